#pragma once

#include <string>

namespace Quorvanta::UI::ResourceUI::InteractionHelper::TourDialogs {

// "Add Interaction Helper": a title prompt whose confirmation starts authoring a new tour.
void AskAddInteractionHelper();
// The authoring prompt of that name for the current tour and step, shown with the UI
// shell's dialogs ("Add Step", "Edit Title", "Edit Text", "Edit Image URL", "Set External
// Link", "Set UI Element Path", "Delete Step", "Delete Interaction Helper", "Supported
// Platforms", "Supported Modes", "Set Tool", "Set Teleport Location", "Set Action Object"). Other
// names are logged and show nothing.
void Prompt(const std::string& name);
// The save's progress dialog: "Saving..." opens it, "Saved" completes it and "Try Again"
// turns it into its error state with the text, offering to save again.
void SaveDialog(const std::string& state, const std::string& text);

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper::TourDialogs
