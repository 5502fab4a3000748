#pragma once

#include <memory>
#include <string>

#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

class WindowElementView;

// The add-on editors that link an element to another authored thing: a guided tour, a
// resource window, a procedure guide and one of its end cards. Each list ends in "None",
// which removes the add-on; a choice is written to the record at once.
namespace AddOnEditors {

// One option per tour the tour controller knows, in its order, then "None".
std::shared_ptr<OptionDataList> InteractionHelperOptions(WindowElementView& view);
void SetInteractionHelperEditorAdminEditor(WindowElementView& view);
// One option per resource window view registered with the loader, in registration
// order, named by the window's label, then "None".
std::shared_ptr<OptionDataList> ResourceWindowToggleOptions(WindowElementView& view);
void SetResourceWindowToggleEditorAdminEditor(WindowElementView& view);
// One option per procedure-guide window record of the scene data, then "None"; a guide
// opens the list of its end cards ("Set Branch Answer"), without "None".
std::shared_ptr<OptionDataList> ProcedureGuideOptions(WindowElementView& view);
std::shared_ptr<OptionDataList> BranchAnswerOptions(WindowElementView& view,
                                                    const std::string& guideId);
void SetProcedureGuideEditorAdminEditor(WindowElementView& view);

}  // namespace AddOnEditors
}  // namespace Quorvanta::UI::ResourceUI
