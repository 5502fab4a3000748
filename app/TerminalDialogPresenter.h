#pragma once

#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::UI::ResourceUI {
class ResourceNotificationWindowView;
}

namespace Quorvanta::App {

// Shows on the terminal what a screen would show of the dialogs: every dialog that opens
// is printed once, as its kind shows it (an alert's title, body and buttons; a list's
// numbered rows; checkbox and radio marks; a prompt's fields with their validation line).
// A driver answers: the given answers first, then lines of the input stream (when there
// is one). An answer picks a button by number or text, a list row by number or text,
// or fills a prompt field with "field=text". A row of a checkbox or radio list and a
// filled field take the next answer as well; an answer that fits nothing leaves the
// dialog open. Every dialog shown is recorded for the report, with its laid-out size.
// Notifications are printed each time they are shown, with their buttons (the choices,
// then Cancel), and take an answer by button number or text in the same way.
class TerminalDialogPresenter {
 public:
  TerminalDialogPresenter(std::ostream& out, std::vector<std::string> answers, std::istream* input);
  ~TerminalDialogPresenter();
  TerminalDialogPresenter(const TerminalDialogPresenter&) = delete;
  TerminalDialogPresenter& operator=(const TerminalDialogPresenter&) = delete;

  // Runs PresentOpenDialogs at the end of every frame while this presenter lives.
  void Attach();
  // Prints the dialogs shown since the last pass and answers them.
  void PresentOpenDialogs();
  // Applies one answer to the newest dialog still shown, as a driver's answer would be.
  // False, with the reason in `result`, when no dialog shows or nothing on it matches.
  bool AnswerShown(const std::string& answer, std::string& result);
  // The newest dialog still shown (after printing those shown since the last pass), or null.
  UI::MaterialDialog* NewestShown();
  // While held, an answer that would leave the scenario (the affirmative button of the
  // completion alert or of the end confirmation) is kept instead of pressed, so that a
  // scripted play finishes its steps and its report first.
  void HoldLeaving(bool hold) { holdLeaving_ = hold; }
  // Presses the kept leaving answer when its dialog still shows; false when none is kept.
  bool PressHeldLeave();
  // The text of the kept leaving button ("" when none).
  const std::string& heldLeaveText() const { return heldLeaveText_; }
  // Presses a dialog's button, 0 affirmative, 1 dismissive, 2 neutral, with a pointer click
  // on its object as the event system sends it.
  static void PressKind(UI::MaterialDialog& dialog, int kind);
  // The presenter attached to the frames, or null.
  static TerminalDialogPresenter* Attached();
  // Every dialog shown, in order: kind, title, body, buttons or rows, modal, size.
  nlohmann::ordered_json Report() const;
  // Every showing of a notification, in order: title, action object, buttons, answer.
  nlohmann::ordered_json NotificationsReport() const;

 private:
  struct Button {
    std::string text;
    int32_t kind;  // 0 affirmative, 1 dismissive, 2 neutral
  };
  struct Record {
    engine::Ref<UI::MaterialDialog> dialog;
    nlohmann::ordered_json entry;
  };
  static std::vector<Button> ButtonsOf(const UI::MaterialDialog& dialog);
  static std::string KindOf(const UI::MaterialDialog& dialog);
  static std::vector<std::string> RowsOf(const UI::MaterialDialog& dialog);
  void Print(const UI::MaterialDialog& dialog, const std::vector<Button>& buttons);
  void PrintBody(const UI::MaterialDialog& dialog);
  void PrintButtons(const UI::MaterialDialog& dialog, const std::vector<Button>& buttons);
  bool NextAnswer(std::string& answer);
  // What one answer did: fitted nothing, was taken, or was taken and the dialog waits for
  // another one.
  enum class Applied { kNone, kTaken, kMore };
  Applied Answer(UI::MaterialDialog& dialog, const std::vector<Button>& buttons,
                 const std::string& answer);
  bool PressButton(UI::MaterialDialog& dialog, const std::vector<Button>& buttons,
                   const std::string& answer);
  void Remember(UI::MaterialDialog& dialog, const std::vector<Button>& buttons);
  void UpdateSizes();
  void PresentNotifications();
  // The texts of a notification's buttons: its choices, then Cancel.
  static std::vector<std::string> NotificationButtons(
      const UI::ResourceUI::ResourceNotificationWindowView& view);
  // Presses the button the answer names; false when it names none.
  bool AnswerNotification(UI::ResourceUI::ResourceNotificationWindowView& view,
                          const std::string& answer, nlohmann::ordered_json* entry);

  // Dialogs and notifications shown since the last pass, as their events told.
  std::vector<engine::Ref<UI::MaterialDialog>> shownDialogs_;
  std::vector<engine::Ref<UI::ResourceUI::ResourceNotificationWindowView>> shownNotifications_;
  engine::Connection dialogShown_;
  engine::Connection notificationShown_;
  std::ostream& out_;
  std::deque<std::string> answers_;
  std::istream* input_;
  std::map<int32_t, size_t> presented_;  // instance id -> record index
  std::vector<Record> records_;
  struct NotificationRecord {
    engine::Ref<UI::ResourceUI::ResourceNotificationWindowView> view;
    nlohmann::ordered_json entry;
  };
  std::map<int32_t, int32_t> notificationShows_;  // instance id -> showings presented
  std::vector<NotificationRecord> notifications_;
  size_t toastsShown_ = 0;
  engine::Connection frameHook_;
  bool holdLeaving_ = false;
  engine::Ref<UI::MaterialDialog> heldLeave_;
  std::string heldLeaveText_;
};

}  // namespace Quorvanta::App
