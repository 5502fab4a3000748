#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace Quorvanta::UI {
class MaterialDialog;
}

namespace Quorvanta::App {

// Shows on the terminal what a screen would show of the dialogs: every dialog that opens
// is printed once (title, body, buttons). A driver picks a button by its number or its
// text: the given answers are used first, one per dialog with buttons, then a line of the
// input stream (when there is one). Without an answer the dialog stays open.
class TerminalDialogPresenter {
 public:
  TerminalDialogPresenter(std::ostream& out, std::vector<std::string> answers, std::istream* input);
  TerminalDialogPresenter(const TerminalDialogPresenter&) = delete;
  TerminalDialogPresenter& operator=(const TerminalDialogPresenter&) = delete;

  // Runs PresentOpenDialogs at the end of every frame while this presenter lives.
  void Attach();
  // Prints the dialogs shown since the last pass and answers them.
  void PresentOpenDialogs();

 private:
  struct Button {
    std::string text;
    int32_t kind;  // 0 affirmative, 1 dismissive, 2 neutral
  };
  static std::vector<Button> ButtonsOf(const UI::MaterialDialog& dialog);
  void Print(const UI::MaterialDialog& dialog, const std::vector<Button>& buttons);
  bool NextAnswer(std::string& answer);
  void Answer(UI::MaterialDialog& dialog, const std::vector<Button>& buttons,
              const std::string& answer);

  std::ostream& out_;
  std::deque<std::string> answers_;
  std::istream* input_;
  std::set<int32_t> presented_;
  engine::Connection frameHook_;
};

}  // namespace Quorvanta::App
