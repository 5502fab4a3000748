#include "app/TerminalDialogPresenter.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "engine/core/Strings.h"
#include "engine/reflect/TypeName.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::App {

namespace {
using engine::Strings::Trim;
}  // namespace

TerminalDialogPresenter::TerminalDialogPresenter(std::ostream& out,
                                                 std::vector<std::string> answers,
                                                 std::istream* input)
    : out_(out), answers_(answers.begin(), answers.end()), input_(input) {}

void TerminalDialogPresenter::Attach() {
  frameHook_ = engine::Player::AddService(engine::PlayerStage::Render,
                                          engine::Delegate<>([this] { PresentOpenDialogs(); }));
}

std::vector<TerminalDialogPresenter::Button> TerminalDialogPresenter::ButtonsOf(
    const UI::MaterialDialog& dialog) {
  std::vector<Button> buttons;
  if (!dialog.affirmativeButtonText.empty()) buttons.push_back({dialog.affirmativeButtonText, 0});
  if (!dialog.dismissiveButtonText.empty()) buttons.push_back({dialog.dismissiveButtonText, 1});
  if (!dialog.neutralButtonText.empty()) buttons.push_back({dialog.neutralButtonText, 2});
  return buttons;
}

void TerminalDialogPresenter::PresentOpenDialogs() {
  for (UI::MaterialDialog* dialog : engine::FindObjectsOfType<UI::MaterialDialog>()) {
    if (!dialog->isShown() || presented_.count(dialog->GetInstanceID()) != 0) continue;
    presented_.insert(dialog->GetInstanceID());
    const std::vector<Button> buttons = ButtonsOf(*dialog);
    Print(*dialog, buttons);
    std::string answer;
    if (!buttons.empty() && NextAnswer(answer)) Answer(*dialog, buttons, answer);
  }
}

void TerminalDialogPresenter::Print(const UI::MaterialDialog& dialog,
                                    const std::vector<Button>& buttons) {
  out_ << "[dialog] " << (dialog.titleText.empty() ? "(no title)" : dialog.titleText);
  if (dialog.isModal) out_ << "  (modal)";
  out_ << "\n";
  if (const auto* alert = dynamic_cast<const UI::DialogAlert*>(&dialog)) {
    std::istringstream body(alert->bodyText);
    for (std::string line; std::getline(body, line);)
      out_ << "  " << line << "\n";
  }
  if (buttons.empty()) {
    out_ << "  (no buttons)\n";
  } else {
    out_ << "  buttons:";
    for (size_t i = 0; i < buttons.size(); ++i)
      out_ << "  [" << i + 1 << "] " << buttons[i].text;
    out_ << "\n";
  }
  out_.flush();
}

bool TerminalDialogPresenter::NextAnswer(std::string& answer) {
  if (!answers_.empty()) {
    answer = Trim(answers_.front());
    answers_.pop_front();
    return true;
  }
  if (input_ != nullptr && std::getline(*input_, answer)) {
    answer = Trim(answer);
    return true;
  }
  return false;
}

void TerminalDialogPresenter::Answer(UI::MaterialDialog& dialog, const std::vector<Button>& buttons,
                                     const std::string& answer) {
  const Button* chosen = nullptr;
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (answer == std::to_string(i + 1) || engine::EqualsIgnoreCase(answer, buttons[i].text)) {
      chosen = &buttons[i];
      break;
    }
  }
  if (chosen == nullptr) {
    out_ << "  no button '" << answer << "' on this dialog; it stays open\n";
    out_.flush();
    return;
  }
  out_ << "  pressed: " << chosen->text << "\n";
  out_.flush();
  switch (chosen->kind) {
    case 0:
      dialog.AffirmativeButtonClicked();
      break;
    case 1:
      dialog.DismissiveButtonClicked();
      break;
    default:
      dialog.NeutralButtonClicked();
      break;
  }
}

}  // namespace Quorvanta::App
