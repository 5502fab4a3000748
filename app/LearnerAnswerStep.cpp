// {"answer": "<button or row>"}: answers the newest dialog on screen as the terminal's
// driver does, by the button's or row's number or text; with no dialog, an edit handle's
// open list takes it.
#include <string>

#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "app/TerminalDialogPresenter.h"
#include "resource_ui/EditorWindowElementDropdown.h"
#include "resource_ui/views/UIView.h"
#include "ui/controls/MaterialDropdown.h"

namespace Quorvanta::App {

namespace {

// Frames after the answer in which the dialog may close or the next one open.
constexpr int kSettleFrames = 2;

// The open list of an edit handle (its own dropdown), or null.
UI::MaterialDropdown* OpenHandleList() {
  UI::ResourceUI::UIRootLoader* loader = UI::ResourceUI::UIRootLoader::Instance();
  if (loader == nullptr) return nullptr;
  for (auto* view : loader->GetResourceElementsOfType<UI::ResourceUI::UIView>()) {
    if (!view->editorDropdown) continue;
    UI::MaterialDropdown* list = view->editorDropdown->dropdown.get();
    if (list != nullptr && list->isExpanded()) return list;
  }
  return nullptr;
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

LearnerOutcome Answer(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                      LearnerContext& context) {
  std::string answer;
  if (argument.is_string())
    answer = argument.get<std::string>();
  else if (argument.is_number_integer())
    answer = std::to_string(argument.get<int64_t>());
  else
    return {false, "the answer names no button or row"};
  TerminalDialogPresenter* presenter = TerminalDialogPresenter::Attached();
  std::string result = "no dialog shows";
  const bool ok = presenter != nullptr && presenter->AnswerShown(answer, result);
  if (!ok && result == "no dialog shows") {
    if (UI::MaterialDropdown* list = OpenHandleList()) return AnswerList(*list, answer, context);
  }
  if (ok) context.Frames(kSettleFrames);
  return {ok, result};
}

const LearnerSteps::Registrar registered("answer", {false, &Answer, {}});

}  // namespace

}  // namespace Quorvanta::App
