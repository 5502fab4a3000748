#pragma once

#include <memory>
#include <string>

#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

class WindowElementData;
class WindowElementView;

// The admin editors of an element's add-ons: list and prompt dialogs over the targets the
// running scene and the loader's admin lists know, writing the choice to the record at
// once, and the rich-text summary of the add-ons that cards show in their label.
namespace AddOnEditors {

// U+F071 and two spaces: the marker of entries that come from the stored admin lists.
std::string AdminMarker();

// The options of the teleport list: "Add New Inspection Target", the admin records and
// the live targets, sorted as a whole by the culture's collation, then "None".
std::shared_ptr<OptionDataList> TeleportLocationOptions(WindowElementView& view);
void SetTeleportLocationAdminEditor(WindowElementView& view);
// The tools in list order, "Create New Tool", "None". A probe tool asks for its
// measurement type next; "None" there removes the tool add-on.
std::shared_ptr<OptionDataList> ToolOptions(WindowElementView& view);
void SetToolAdminEditor(WindowElementView& view);
// "Add New Action Object", the admin records and the live action objects, sorted as a
// whole, then "None".
std::shared_ptr<OptionDataList> ActionObjectOptions(WindowElementView& view);
void SetActionObjectAdminEditor(WindowElementView& view);
// The prompt for one goal: prefilled only when the element has exactly one goal.
void AddNewActionObjectPrompt(WindowElementView& view);
void SetHelpTextEditorAdminEditor(WindowElementView& view);
// "Answer Dependent Element": the question's own answer editor when the element already
// depends on an input (the base prompt when that input has no view), else a list of the
// inputs drawn in the element's answer group, then "None".
void AnswerDependentElementEditor(WindowElementView& view);
void SetExternalLinkEditorAdminEditor(WindowElementView& view);

// "Set Action Object" (regular PLAY_CIRCLE); the field, toggle and guide inputs add it.
std::shared_ptr<OptionData> SetActionObjectEditorOptionData(WindowElementView& view);

// Empty without add-ons; else "\n<b>AddOns:</b>" and one linked line per add-on.
std::string AddOnAdminSummary(const WindowElementData& data);

}  // namespace AddOnEditors
}  // namespace Quorvanta::UI::ResourceUI
