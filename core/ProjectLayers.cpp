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
    // Colliders that hide interactables from the pointer's sight tests.
    engine::Layers::SetProjectLayer(14, "Occluder");
    engine::Layers::SetProjectLayer(15, "ActionObject");
    // 16 is the VR loading area's layer, kept out of scene lights while a bundle loads.
    engine::Layers::SetProjectLayer(16, "LoadingArea");
    // Objects a culling area hides: every camera leaves the layer out.
    engine::Layers::SetProjectLayer(19, "Culled");
    // Walls that silence (20) or dim (21) the sounds behind them.
    engine::Layers::SetProjectLayer(20, "AudioOcclude");
    engine::Layers::SetProjectLayer(21, "AudioAttenuate");
    // Scene components look the layer up under this spelling as well.
    engine::Layers::SetProjectLayer(22, "Action Object");
    engine::Layers::SetProjectLayer(24, "ProbeTools");
    // The VR controllers' own layer, and ground the teleport arc never lands on.
    engine::Layers::SetProjectLayer(25, "VrController");
    engine::Layers::SetProjectLayer(26, "Terrain");
  }
};
const ProjectLayers registered;

}  // namespace
}  // namespace Quorvanta
