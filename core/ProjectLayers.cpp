// The project's layer table: the named layers the scenes and subsystems use.
#include "engine/core/Layers.h"

namespace Quorvanta {
namespace {

struct ProjectLayers {
  ProjectLayers() {
    engine::Layers::SetProjectLayer(8, "Occludee");
    engine::Layers::SetProjectLayer(9, "ZoomCulling");
    engine::Layers::SetProjectLayer(10, "Wires");
    engine::Layers::SetProjectLayer(11, "Tools");
    engine::Layers::SetProjectLayer(12, "VR");
    engine::Layers::SetProjectLayer(13, "VrTeleportAllow");
    // 16 is the VR loading area's layer, kept out of scene lights while a bundle loads.
    engine::Layers::SetProjectLayer(16, "LoadingArea");
    // Walls that silence (20) or dim (21) the sounds behind them.
    engine::Layers::SetProjectLayer(20, "AudioOcclude");
    engine::Layers::SetProjectLayer(21, "AudioAttenuate");
    engine::Layers::SetProjectLayer(24, "ProbeTools");
  }
};
const ProjectLayers registered;

}  // namespace
}  // namespace Quorvanta
