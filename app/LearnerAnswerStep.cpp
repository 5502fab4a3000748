// {"answer": "<button or row>"}: answers the newest dialog on screen as the terminal's
// driver does, by the button's or row's number or text; with no dialog, an edit handle's
// open list takes it, and without one a shown notification. "{{content_root}}" in the text
// stands for the store's address. "expect" and "contains" check the result, which names the
// dialog answered ("answered '<title>'").
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "app/TerminalDialogPresenter.h"
#include "platform/PlatformSettings.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/views/UIView.h"
#include "ui/controls/MaterialDropdown.h"

namespace Quorvanta::App {

namespace {

constexpr const char* kContentRoot = "{{content_root}}";

// Frames after the answer in which the dialog may close or the next one open.
constexpr int kSettleFrames = 2;

// The open list of an edit handle (its own dropdown) shown last, or null. A list the file
// opened and never answered stays open: the newest is the one the author looks at.
UI::MaterialDropdown* OpenHandleList() {
  UI::ResourceUI::UIRootLoader* loader = UI::ResourceUI::UIRootLoader::Instance();
  if (loader == nullptr) return nullptr;
  UI::MaterialDropdown* newest = nullptr;
  for (auto* view : loader->GetResourceElementsOfType<UI::ResourceUI::UIView>()) {
    if (!view->editorDropdown) continue;
    UI::MaterialDropdown* list = view->editorDropdown->dropdown.get();
    if (list == nullptr || !list->isExpanded()) continue;
    if (newest == nullptr || list->m_TimeShown >= newest->m_TimeShown) newest = list;
  }
  return newest;
}

// Presses the row of an open handle list with that number (from 1, as a list dialog's
// rows count) or text, as the pointer would.
LearnerOutcome AnswerList(UI::MaterialDropdown& list, const std::string& answer,
                          LearnerContext& context) {
  const auto& rows = list.m_ListItems;
  int index = -1;
  if (!answer.empty() && answer.find_first_not_of("0123456789") == std::string::npos)
    index = std::stoi(answer) - 1;
  for (size_t i = 0; index < 0 && i < rows.size(); ++i) {
    if (rows[i].m_Text && rows[i].m_Text->text() == answer) index = static_cast<int>(i);
  }
  if (index < 0 || index >= static_cast<int>(rows.size()) || !rows[index].m_RectTransform)
    return {false, "nothing on the edit menu matches"};
  // The list takes no input until its show delay has passed.
  const engine::Ref<UI::MaterialDropdown> held(&list);
  while (!context.stopped() && held &&
         engine::Time::unscaledTime() - held->m_TimeShown < held->m_IgnoreInputAfterShowTimer)
    context.Frames(1);
  if (!held) return {false, "the edit menu closed"};
  LearnerUi::Press(rows[index].m_RectTransform->sceneObject());
  context.Frames(kSettleFrames);
  return {true, "answered the edit menu"};
}

LearnerOutcome Answer(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                      LearnerContext& context) {
  std::string answer;
  if (argument.is_string())
    answer = argument.get<std::string>();
  else if (argument.is_number_integer())
    answer = std::to_string(argument.get<int64_t>());
  else
    return {false, "the answer names no button or row"};
  // A field's text may name the store's address as its records do: the local store's port
  // differs between plays.
  const std::string root = WebPlatform::PlatformSettings::current().content_delivery_root;
  for (auto at = answer.find(kContentRoot); at != std::string::npos && !root.empty();
       at = answer.find(kContentRoot, at + root.size()))
    answer.replace(at, std::string(kContentRoot).size(), root);
  TerminalDialogPresenter* presenter = TerminalDialogPresenter::Attached();
  // With no dialog up, an open edit-handle list comes before a shown notification: the
  // author opened it on top of the notification (or of its own element).
  if (presenter != nullptr && presenter->NewestShown() == nullptr) {
    if (UI::MaterialDropdown* list = OpenHandleList())
      return LearnerUi::Checked(step, AnswerList(*list, answer, context));
  }
  std::string result = "no dialog shows";
  const bool ok = presenter != nullptr && presenter->AnswerShown(answer, result);
  if (!ok && result == "no dialog shows") {
    if (UI::MaterialDropdown* list = OpenHandleList())
      return LearnerUi::Checked(step, AnswerList(*list, answer, context));
  }
  if (ok) context.Frames(kSettleFrames);
  return LearnerUi::Checked(step, LearnerOutcome{ok, result});
}

const LearnerSteps::Registrar registered("answer", {false, &Answer, {}});

}  // namespace

}  // namespace Quorvanta::App
