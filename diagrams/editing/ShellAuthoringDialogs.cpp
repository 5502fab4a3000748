/*
 * Implements the authoring dialogs on top of DialogManager. Each method that opens a dialog
 * converts plain rows, fields or glyph names to the manager's types and wraps the caller's
 * function in an engine delegate. Answers come back through those delegates in the interface's own
 * terms, such as an index, flags or texts. The class holds no state between calls, so whatever a
 * callback needs is captured in its delegate.
 */
#include "diagrams/editing/ShellAuthoringDialogs.h"

#include <memory>
#include <utility>

#include "diagrams/WiringDiagramIconHelper.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// A dialog's title glyph: a name of the solid icon font; none for an empty or unknown name.
std::shared_ptr<ImageData> TitleGlyph(const std::string& name) {
  return name.empty() ? nullptr : FontAwesomeSolidHelper::GetIcon(name);
}

// A row's glyph: a wiring-diagram icon (the icons a locale shows), else a solid-font glyph.
std::shared_ptr<ImageData> RowGlyph(const std::string& name) {
  if (name.empty()) return nullptr;
  // The order decides for a name that both icon sets know: the wiring-diagram icon wins.
  if (auto icon = WiringDiagramIconHelper::GetIcon(name)) return icon;
  return FontAwesomeSolidHelper::GetIcon(name);
}

// Keeps the row order, which gives the flags of a checkbox list their meaning, and drops the
// glyphs.
DialogManager::Texts Texts(const std::vector<AuthoringDialogs::Row>& rows) {
  DialogManager::Texts texts;
  for (const auto& row : rows)
    texts.push_back(row.text);
  return texts;
}

}  // namespace

void ShellAuthoringDialogs::ShowList(const std::string& title, const std::string& glyph,
                                     const std::vector<Row>& rows,
                                     std::function<void(int32_t)> onChoose) {
  auto list = std::make_shared<OptionDataList>();
  // The options keep the order of the rows, because the choice is reported as an index. Each
  // option's own delegate stays empty: the one delegate given to the list handles the choice.
  for (const Row& row : rows)
    list->options.push_back(
        std::make_shared<OptionData>(row.text, RowGlyph(row.glyph), engine::Delegate<>()));
  DialogManager::ShowSimpleList(std::move(list), engine::Delegate<int32_t>(std::move(onChoose)),
                                title, TitleGlyph(glyph));
}

void ShellAuthoringDialogs::ShowAlert(const std::string& text, const std::string& title,
                                      const std::string& glyph, const std::string& affirmative,
                                      const std::string& dismissive,
                                      std::function<void()> onAffirm) {
  DialogManager::ShowAlert(text, engine::Delegate<>(std::move(onAffirm)), affirmative, title,
                           TitleGlyph(glyph), engine::Delegate<>([] {}), dismissive);
}

void ShellAuthoringDialogs::ShowPrompt(const std::string& title, const std::string& glyph,
                                       const std::vector<Field>& fields,
                                       const std::string& affirmative,
                                       const std::string& dismissive, const std::string& neutral,
                                       PromptHandler onButton) {
  DialogPrompt* prompt = DialogManager::CreatePrompt();
  // Without a prompt the call ends here, and onButton is never run.
  if (prompt == nullptr) return;
  DialogPrompt::Fields controls;
  for (const Field& field : fields)
    controls.push_back(std::make_shared<DialogPromptTextField>(
        field.name, engine::Delegate<std::string>(), field.text));
  // Up to three button delegates need the same handler, so it is moved once into shared storage.
  // It lives as long as the last delegate that captures it.
  auto handler = std::make_shared<PromptHandler>(std::move(onButton));
  auto onAffirm = engine::Delegate<DialogPrompt::Answers>([handler](DialogPrompt::Answers answers) {
    // An answer that holds no string becomes an empty text, so texts has one entry per answer and
    // later entries do not shift.
    std::vector<std::string> texts;
    for (const auto& answer : answers)
      texts.push_back(std::holds_alternative<std::string>(answer) ? std::get<std::string>(answer)
                                                                  : std::string());
    (*handler)(PromptButton::Affirmative, texts);
  });
  // Dismissive and neutral hand over an empty list, so a handler must look at the button before it
  // reads a text by position.
  auto onDismiss = engine::Delegate<>([handler] { (*handler)(PromptButton::Dismissive, {}); });
  if (neutral.empty()) {
    prompt->Initialize(std::move(controls), std::move(onAffirm), affirmative, title,
                       TitleGlyph(glyph), std::move(onDismiss), dismissive);
  } else {
    // The neutral button leaves a dialog open by itself; the handler's answer closes it.
    engine::Ref<DialogPrompt> self = prompt;
    // The handler runs before self is tested, because it may itself cause the prompt to go away.
    // The Ref is then null and Hide is skipped.
    auto onNeutral = engine::Delegate<>([handler, self] {
      if ((*handler)(PromptButton::Neutral, {}) && self) self->Hide();
    });
    prompt->Initialize(std::move(controls), std::move(onAffirm), affirmative, title,
                       TitleGlyph(glyph), std::move(onDismiss), dismissive, std::move(onNeutral),
                       neutral);
  }
  prompt->Show();
}

void ShellAuthoringDialogs::ShowCheckboxList(const std::vector<Row>& rows,
                                             const std::string& button,
                                             std::function<void(const std::vector<bool>&)> onOk) {
  DialogManager::ShowCheckboxList(
      Texts(rows), engine::Delegate<DialogManager::Flags>([onOk](DialogManager::Flags flags) {
        // Null flags mean there is no answer to pass on, and onOk is not called.
        if (flags) onOk(*flags);
      }),
      button);
}

void ShellAuthoringDialogs::ShowLocalePicker(
    const std::vector<int32_t>& initialPath,
    std::function<void(const std::vector<int32_t>&)> onChoose, std::function<void()> onCancel) {
  // Stays unbound when there is no onCancel. Wrapping an empty std::function in the lambda would
  // make the dismissive button throw std::bad_function_call.
  engine::Delegate<> dismissive;
  if (onCancel) dismissive = engine::Delegate<>([onCancel] { onCancel(); });
  DialogManager::ShowLocalePicker(engine::Delegate<std::vector<int32_t>>(
                                      [onChoose](std::vector<int32_t> path) { onChoose(path); }),
                                  initialPath, dismissive);
}

void ShellAuthoringDialogs::Toast(const std::string& text) {
  DialogManager::ShowToast(text);
}

}  // namespace Quorvanta::UI::ResourceUI
