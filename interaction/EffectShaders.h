#pragma once

namespace Quorvanta::InteractionSystem {

// Registers the shaders of the glow and the screen-space highlight effects ("Halvex/
// GlowVisible", "Halvex/GlowHidden", "Custom/Highlight", "Custom/Hightlight_Secondary",
// "Hidden/FastBlur") with their properties; once, on first call.
void RegisterEffectShaders();

}  // namespace Quorvanta::InteractionSystem
