#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::UI::MainUIScene {

// The name of the main canvas object.
inline constexpr const char* kCanvasName = "Main UI";

// Registers the builder of the engine scene "MainUI": the main canvas with its manager,
// the docking area and its six regions, the dialog manager and the authored UI's root.
void Register();
// Builds those objects into the scene being loaded.
void Build();

// The screen section of a play report: the display size, the canvas scaler's reference
// resolution, the theme (id to "#hex") and the docked region sizes; in VR also the wrist
// display's state.
nlohmann::ordered_json Report();
// The same in a few lines of text.
void WriteText(const nlohmann::ordered_json& screen, std::ostream& out);

}  // namespace Quorvanta::UI::MainUIScene
