// Registers the canvas kinds, so that a scene can hold a world-space canvas and its
// canvas group (a conversation's chat window hangs on one).
#include <string>

#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"

namespace engine {

QV_REGISTER_TYPES(EngineCanvasTypes) {
  const char* const module = "engine";
  RegisterEnum<RenderMode>("engine.RenderMode", module, registry)
      .Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
      .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
      .Value("WorldSpace", RenderMode::WorldSpace);
  RegisterClass<Canvas>("engine.Canvas", module, registry)
      .Base<Behaviour>()
      .Property<RenderMode>(
          "renderMode", [](const Canvas& c) { return c.renderMode(); },
          [](Canvas& c, RenderMode value) { c.renderMode(value); });
  RegisterClass<CanvasGroup>("engine.CanvasGroup", module, registry)
      .Base<Behaviour>()
      .Property<float>(
          "alpha", [](const CanvasGroup& g) { return g.alpha(); },
          [](CanvasGroup& g, float value) { g.alpha(value); });
}

}  // namespace engine
