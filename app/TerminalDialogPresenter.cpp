/*
 * Plays the part of screen and pointer for dialogs and notifications on a text stream. Show events
 * only queue references; a pass, run in the Render stage once attached, drains the queues, prints
 * and records each entry, and feeds it answers until it closes, an answer ends its turn or no
 * answer is left. AnswerShown is the second way in: it runs a pass first and then gives one answer
 * to the newest window still showing. Records are kept after a window has closed, and the JSON
 * reports are built from them.
 */
#include "app/TerminalDialogPresenter.h"

#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

#include "engine/core/Strings.h"
#include "engine/reflect/TypeName.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/ExecuteEvents.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/notifications/NotificationEvents.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogEvents.h"
#include "ui/dialogs/DialogFeedbackReport.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogProgress.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::App {

namespace {
using engine::Strings::Trim;

// The completion alert and the end confirmation leave the scenario on their affirmative
// button.
bool LeavesTheScenario(const UI::MaterialDialog& dialog) {
  const auto* alert = dynamic_cast<const UI::DialogAlert*>(&dialog);
  if (alert == nullptr) return false;
  // The alert is recognised by its title alone, so the keys go through the same translation table
  // before comparing. Without a controller the key itself is compared.
  auto* translations = Globalization::GlobalizationController::Instance();
  const auto translated = [translations](const char* key) {
    return translations != nullptr ? translations->GetTranslation(key) : std::string(key);
  };
  return alert->titleText == translated("Congratulations!") ||
         alert->titleText == translated("Do you want to End Simulation?");
}

// The answer names the entry: its number (1-based) or its text, in any case.
bool Names(const std::string& answer, size_t index, const std::string& text) {
  // The number is compared as text: index 1 answers to "2", but not to "02".
  return answer == std::to_string(index + 1) || engine::EqualsIgnoreCase(answer, text);
}

// A pointer click on a dialog's row, toggle or button, as the event system sends it: the
// control answers through the handler it bound, not through a call made for it.
void ClickRow(engine::SceneObject* object) {
  if (object == nullptr) return;
  engine::PointerEventData click;
  engine::ExecuteEvents::Execute(object, click, engine::ExecuteEvents::pointerClickHandler);
}

// Puts the indent before each line. Empty text prints nothing, and a line break at the very end
// adds no extra line.
void PrintLines(std::ostream& out, const std::string& text, const char* indent) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    out << indent << line << "\n";
}

std::string Mark(bool on) {
  return on ? "[x]" : "[ ]";
}

// The presenter that called Attach last. It is not owned here; the destructor clears it.
TerminalDialogPresenter* attached = nullptr;
}  // namespace

TerminalDialogPresenter::TerminalDialogPresenter(std::ostream& out,
                                                 std::vector<std::string> answers,
                                                 std::istream* input)
    : out_(out), answers_(answers.begin(), answers.end()), input_(input) {
  // The dialogs and notifications that show are heard of, not looked for every frame.
  dialogShown_ = UI::DialogEvents::shown().Connect(engine::Delegate<UI::MaterialDialog*>(
      [this](UI::MaterialDialog* dialog) { shownDialogs_.emplace_back(dialog); }));
  notificationShown_ = UI::ResourceUI::NotificationEvents::shown().Connect(
      engine::Delegate<UI::ResourceUI::ResourceNotificationWindowView*>(
          [this](UI::ResourceUI::ResourceNotificationWindowView* view) {
            // Only a reference is queued. The pass checks it again, since the window may be hidden
            // or gone by then.
            shownNotifications_.emplace_back(view);
          }));
  // Those already showing when the presenter starts are looked for once.
  for (UI::MaterialDialog* dialog : engine::FindObjectsOfType<UI::MaterialDialog>())
    if (dialog->isShown()) shownDialogs_.emplace_back(dialog);
  for (UI::ResourceUI::ResourceNotificationWindowView* view :
       engine::FindObjectsOfType<UI::ResourceUI::ResourceNotificationWindowView>())
    if (view->isVisible) shownNotifications_.emplace_back(view);
}

TerminalDialogPresenter::~TerminalDialogPresenter() {
  // Another presenter may have attached since; its entry must stay.
  if (attached == this) attached = nullptr;
}

TerminalDialogPresenter* TerminalDialogPresenter::Attached() {
  return attached;
}

void TerminalDialogPresenter::Attach() {
  attached = this;
  // The callback holds a bare this, so the registration must not outlast the presenter; the
  // connection is kept in a member for that reason.
  frameHook_ = engine::Player::AddService(engine::PlayerStage::Render,
                                          engine::Delegate<>([this] { PresentOpenDialogs(); }));
}

std::vector<TerminalDialogPresenter::Button> TerminalDialogPresenter::ButtonsOf(
    const UI::MaterialDialog& dialog) {
  // An empty text means the dialog has no such button. The kind is stored because the position
  // does not tell it: without a dismissive text, the neutral button is second, is answered with
  // "2", and still has kind 2.
  std::vector<Button> buttons;
  if (!dialog.affirmativeButtonText.empty()) buttons.push_back({dialog.affirmativeButtonText, 0});
  if (!dialog.dismissiveButtonText.empty()) buttons.push_back({dialog.dismissiveButtonText, 1});
  if (!dialog.neutralButtonText.empty()) buttons.push_back({dialog.neutralButtonText, 2});
  return buttons;
}

// The first matching cast wins, so a class derived from another one tested here would have to be
// tested before it. A kind that matches none is reported as "dialog".
std::string TerminalDialogPresenter::KindOf(const UI::MaterialDialog& dialog) {
  if (dynamic_cast<const UI::DialogAlert*>(&dialog)) return "alert";
  if (dynamic_cast<const UI::DialogSimpleList*>(&dialog)) return "simple_list";
  if (dynamic_cast<const UI::DialogCheckboxList*>(&dialog)) return "checkbox_list";
  if (dynamic_cast<const UI::DialogRadioList*>(&dialog)) return "radio_list";
  if (dynamic_cast<const UI::DialogPrompt*>(&dialog)) return "prompt";
  if (dynamic_cast<const UI::DialogLoading*>(&dialog)) return "loading";
  if (dynamic_cast<const UI::DialogTimePicker*>(&dialog)) return "time_picker";
  if (dynamic_cast<const UI::DialogDatePicker*>(&dialog)) return "date_picker";
  if (dynamic_cast<const UI::DialogLocalePicker*>(&dialog)) return "locale_picker";
  if (dynamic_cast<const UI::DialogProgress*>(&dialog)) return "progress";
  return "dialog";
}

std::vector<std::string> TerminalDialogPresenter::RowsOf(const UI::MaterialDialog& dialog) {
  std::vector<std::string> rows;
  if (const auto* list = dynamic_cast<const UI::DialogSimpleList*>(&dialog)) {
    // A missing option still gets an empty row, so that row positions keep matching the positions
    // in options.
    for (const auto& row : list->options)
      rows.push_back(row ? row->text() : std::string());
  } else if (const auto* checks = dynamic_cast<const UI::DialogCheckboxList*>(&dialog)) {
    rows = checks->options;
  } else if (const auto* radio = dynamic_cast<const UI::DialogRadioList*>(&dialog)) {
    rows = radio->options;
  } else if (const auto* prompt = dynamic_cast<const UI::DialogPrompt*>(&dialog)) {
    for (const auto& field : prompt->fields) {
      if (const auto* text = dynamic_cast<const UI::DialogPromptTextField*>(field.get()))
        rows.push_back(text->label);
      else if (const auto* box = dynamic_cast<const UI::DialogPromptCheckboxField*>(field.get()))
        rows.push_back(box->name);
    }
  }
  return rows;
}

void TerminalDialogPresenter::PresentOpenDialogs() {
  // The counter is a position in the whole toast list: with 3 printed and 5 in the list, the
  // fourth and fifth come out now. This relies on the list only growing.
  const std::vector<std::string>& toasts = UI::DialogManager::toasts();
  for (; toastsShown_ < toasts.size(); ++toastsShown_)
    out_ << "[toast] " << toasts[toastsShown_] << "\n";
  // Dialogs shown while these are answered wait for the next pass.
  const std::vector<engine::Ref<UI::MaterialDialog>> shown = std::exchange(shownDialogs_, {});
  // The loop walks a list moved out of the member, because a show event during an answer appends
  // to the member and could invalidate the iteration.
  for (const engine::Ref<UI::MaterialDialog>& ref : shown) {
    UI::MaterialDialog* dialog = ref.get();
    // A dialog that closed or went away before this pass is dropped, and an instance id already
    // presented is not printed a second time.
    if (dialog == nullptr || !dialog->isShown() || presented_.count(dialog->GetInstanceID()) != 0)
      continue;
    const std::vector<Button> buttons = ButtonsOf(*dialog);
    // Recording comes before answering, because PressButton looks the record up by instance id to
    // store the chosen text.
    Remember(*dialog, buttons);
    Print(*dialog, buttons);
    // A dialog with neither buttons nor rows takes no answer, so the waiting ones are kept for the
    // next dialog that can use them.
    const bool answerable = !buttons.empty() || !RowsOf(*dialog).empty();
    std::string answer;
    // Only kMore keeps the dialog reading. An answer that fits nothing is used up and ends the
    // turn too, with the dialog left open. When the answers come from a stream, reading waits for
    // a line and the frame waits with it.
    while (answerable && dialog->isShown() && NextAnswer(answer)) {
      if (Answer(*dialog, buttons, answer) != Applied::kMore) break;
    }
  }
  PresentNotifications();
  UpdateSizes();
  out_.flush();
}

std::vector<std::string> TerminalDialogPresenter::NotificationButtons(
    const UI::ResourceUI::ResourceNotificationWindowView& view) {
  // The label is the text component on the button's child named "Text". If a link in that chain is
  // missing the label is empty, but the button keeps its place and number.
  const auto labelOf = [](const engine::Button* button) {
    engine::Transform* node = button ? button->transform()->Find("Text") : nullptr;
    const auto* text = node ? node->sceneObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : std::string();
  };
  std::vector<std::string> texts;
  for (const auto& button : view.buttons)
    texts.push_back(labelOf(button.get()));
  // Cancel goes last so that its index equals the number of choices, which AnswerNotification uses
  // to find it: with two choices it is index 2 and answers to "3".
  if (view.cancelButton) texts.push_back(labelOf(view.cancelButton.get()));
  return texts;
}

void TerminalDialogPresenter::PresentNotifications() {
  using UI::ResourceUI::ResourceNotificationWindowView;
  const std::vector<engine::Ref<ResourceNotificationWindowView>> shown =
      std::exchange(shownNotifications_, {});
  for (const engine::Ref<ResourceNotificationWindowView>& ref : shown) {
    ResourceNotificationWindowView* view = ref.get();
    if (view == nullptr) continue;
    // Unlike a dialog, a notification view can be presented again. A view not seen before starts
    // at 0 here, and the reference updates the map directly.
    int32_t& presented = notificationShows_[view->GetInstanceID()];
    // One showing queued twice is presented once, while a view shown for the third time with two
    // showings presented is printed again.
    if (!view->isVisible || view->showCount <= presented) continue;
    presented = view->showCount;
    const std::string title = view->data ? view->data->label() : std::string();
    // The cast gives null for no data or for data of another class; the action object is then
    // recorded as an empty string.
    const auto* record =
        dynamic_cast<const UI::ResourceUI::ResourceNotificationWindowData*>(view->data.get());
    const std::vector<std::string> texts = NotificationButtons(*view);
    out_ << "[notification] " << title;
    if (view->isWorldSpace) out_ << "  (in the world)";
    out_ << "\n  buttons:";
    for (size_t i = 0; i < texts.size(); ++i)
      out_ << "  [" << i + 1 << "] " << texts[i];
    out_ << "\n";
    nlohmann::ordered_json entry;
    entry["title"] = title;
    entry["action_object"] = record ? record->actionObjectID() : std::string();
    entry["buttons"] = texts;
    entry["world_space"] = view->isWorldSpace;
    entry["answer"] = nullptr;
    // Recorded before an answer is read, so a notification nobody answers still appears in the
    // report, with a null answer.
    notifications_.push_back({view, std::move(entry)});
    std::string answer;
    // Here an answer that fits nothing does not end the turn: the next one is tried until a button
    // matches or the answers run out. After one match the loop stops, even if the view stays
    // visible.
    while (view->isVisible && NextAnswer(answer)) {
      if (AnswerNotification(*view, answer, &notifications_.back().entry)) break;
    }
  }
}

bool TerminalDialogPresenter::AnswerNotification(
    UI::ResourceUI::ResourceNotificationWindowView& view, const std::string& answer,
    nlohmann::ordered_json* entry) {
  const std::vector<std::string> texts = NotificationButtons(view);
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!Names(answer, i, texts[i])) continue;
    out_ << "  pressed: " << texts[i] << "\n";
    // Stored before the listeners run: entry points into notifications_, and would dangle if they
    // led to another record being added.
    if (entry != nullptr) (*entry)["answer"] = texts[i];
    // An index past the choices can only be Cancel, as NotificationButtons lists it last.
    engine::Button* button =
        i < view.buttons.size() ? view.buttons[i].get() : view.cancelButton.get();
    if (button != nullptr) button->onClick.Invoke();
    return true;
  }
  out_ << "  no button '" << answer << "' on this notification; it stays open\n";
  return false;
}

nlohmann::ordered_json TerminalDialogPresenter::NotificationsReport() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const NotificationRecord& record : notifications_)
    list.push_back(record.entry);
  return list;
}

void TerminalDialogPresenter::Print(const UI::MaterialDialog& dialog,
                                    const std::vector<Button>& buttons) {
  out_ << "[dialog] " << (dialog.titleText.empty() ? "(no title)" : dialog.titleText);
  if (dialog.isModal) out_ << "  (modal)";
  out_ << "\n";
  PrintBody(dialog);
  PrintButtons(dialog, buttons);
}

// The casts are tried in order and one branch prints. A kind that matches none of them gets no
// body lines.
void TerminalDialogPresenter::PrintBody(const UI::MaterialDialog& dialog) {
  if (const auto* alert = dynamic_cast<const UI::DialogAlert*>(&dialog)) {
    PrintLines(out_, alert->bodyText, "  ");
  } else if (const auto* progress = dynamic_cast<const UI::DialogProgress*>(&dialog)) {
    if (progress->bodyText) PrintLines(out_, progress->bodyText->text(), "  ");
  } else if (const auto* report = dynamic_cast<const UI::DialogFeedbackReport*>(&dialog)) {
    if (report->m_BodyText) PrintLines(out_, report->m_BodyText->text(), "  ");
  } else if (const auto* list = dynamic_cast<const UI::DialogSimpleList*>(&dialog)) {
    for (size_t i = 0; i < list->options.size(); ++i)
      out_ << "  " << i + 1 << ". " << (list->options[i] ? list->options[i]->text() : "") << "\n";
  } else if (const auto* checks = dynamic_cast<const UI::DialogCheckboxList*>(&dialog)) {
    for (size_t i = 0; i < checks->options.size(); ++i) {
      // Despite its name, selectedIndexes is read as one flag per option and not as a list of
      // positions. An option beyond its end prints unticked.
      const bool on = i < checks->selectedIndexes->size() && (*checks->selectedIndexes)[i];
      out_ << "  " << Mark(on) << " " << checks->options[i] << "\n";
    }
  } else if (const auto* radio = dynamic_cast<const UI::DialogRadioList*>(&dialog)) {
    for (size_t i = 0; i < radio->options.size(); ++i) {
      // Compared as signed numbers, so a negative selectedIndex marks no row.
      const bool on = static_cast<int32_t>(i) == radio->selectedIndex;
      out_ << "  " << (on ? "(o)" : "( )") << " " << radio->options[i] << "\n";
    }
  } else if (const auto* prompt = dynamic_cast<const UI::DialogPrompt*>(&dialog)) {
    for (const auto& field : prompt->fields) {
      if (const auto* text = dynamic_cast<const UI::DialogPromptTextField*>(field.get())) {
        out_ << "  " << text->label << ": [" << (text->inputField ? text->inputField->text() : "")
             << "]\n";
        if (!text->validationMessage().empty())
          out_ << "    ! " << text->validationMessage() << "\n";
      } else if (const auto* box =
                     dynamic_cast<const UI::DialogPromptCheckboxField*>(field.get())) {
        out_ << "  " << Mark(box->ticked()) << " " << box->name << "\n";
      }
    }
  }
}

void TerminalDialogPresenter::PrintButtons(const UI::MaterialDialog& dialog,
                                           const std::vector<Button>& buttons) {
  // A list without buttons is answered through its rows, so the note about missing buttons is
  // printed only when there are no rows either.
  if (buttons.empty()) {
    if (RowsOf(dialog).empty()) out_ << "  (no buttons)\n";
    return;
  }
  const auto* prompt = dynamic_cast<const UI::DialogPrompt*>(&dialog);
  out_ << "  buttons:";
  for (size_t i = 0; i < buttons.size(); ++i) {
    out_ << "  [" << i + 1 << "] " << buttons[i].text;
    // A disabled button is still listed and keeps its number, so the numbers do not shift when the
    // fields become valid.
    if (prompt && buttons[i].kind == 0 && !prompt->affirmativeEnabled()) out_ << " (disabled)";
  }
  out_ << "\n";
}

// The stream is read only once the given answers are used up. A blank line still counts as an
// answer, an empty one. False means that neither source has more, which ends the caller's loop and
// leaves the window open.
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

// A kind other than 0 or 1 is treated as neutral, both when choosing the object and in the
// fallback.
void TerminalDialogPresenter::PressKind(UI::MaterialDialog& dialog, int kind) {
  // The button's own object takes a pointer click, so the press runs the listener the dialog
  // bound; a kind that draws no button object for it is pressed as the button would be.
  const engine::Ref<engine::SceneObject>& object = kind == 0   ? dialog.affirmativeButton
                                                   : kind == 1 ? dialog.dismissiveButton
                                                               : dialog.neutralButton;
  if (object && object->GetComponent<engine::Button>() != nullptr) {
    ClickRow(object.get());
    return;
  }
  switch (kind) {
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

bool TerminalDialogPresenter::PressHeldLeave() {
  // The kept dialog is copied and cleared before the press, so it is pressed at most once, even if
  // the press leads back here. If the dialog has closed in the meantime, the kept answer is simply
  // dropped.
  engine::Ref<UI::MaterialDialog> dialog = heldLeave_;
  heldLeave_.reset();
  if (!dialog || !dialog->isShown()) return false;
  out_ << "  pressed: " << heldLeaveText_ << "\n";
  PressKind(*dialog, 0);
  return true;
}

bool TerminalDialogPresenter::PressButton(UI::MaterialDialog& dialog,
                                          const std::vector<Button>& buttons,
                                          const std::string& answer) {
  const Button* chosen = nullptr;
  // The first match wins, so a number that is also the text of a later button picks by position.
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (Names(answer, i, buttons[i].text)) {
      chosen = &buttons[i];
      break;
    }
  }
  if (chosen == nullptr) return false;
  if (const auto* prompt = dynamic_cast<const UI::DialogPrompt*>(&dialog);
      prompt && chosen->kind == 0 && !prompt->affirmativeEnabled()) {
    out_ << "  '" << chosen->text << "' is disabled until every field is valid\n";
    // True although nothing was pressed: the answer did name a button. As the dialog still shows,
    // Answer returns kMore and the fields can be filled next.
    return true;
  }
  // Keeps the dialog open and only notes the press; PressHeldLeave carries it out later. A second
  // held answer replaces the first.
  if (holdLeaving_ && chosen->kind == 0 && LeavesTheScenario(dialog)) {
    out_ << "  pressed after the learner's steps: " << chosen->text << "\n";
    heldLeave_ = &dialog;
    heldLeaveText_ = chosen->text;
    return true;
  }
  out_ << "  pressed: " << chosen->text << "\n";
  // Written before the press runs any listener. The map gives an index and not a pointer, which
  // stays right when records_ grows and moves its elements.
  if (const auto record = presented_.find(dialog.GetInstanceID()); record != presented_.end())
    records_[record->second].entry["answer"] = chosen->text;
  PressKind(dialog, chosen->kind);
  return true;
}

// Tries prompt fields first, then rows, then buttons. On a simple list "1" therefore picks the
// first row, and a button there is reached by its text or by a number no row has.
TerminalDialogPresenter::Applied TerminalDialogPresenter::Answer(UI::MaterialDialog& dialog,
                                                                 const std::vector<Button>& buttons,
                                                                 const std::string& answer) {
  // Prompt fields: "field=text" fills a text field, "field=yes" or "=no" a checkbox.
  if (auto* prompt = dynamic_cast<UI::DialogPrompt*>(&dialog)) {
    // Splits at the first equals sign, so "Note=a=b" fills the field Note with "a=b". The name is
    // trimmed, but a text field gets the value as it stands, including blanks right after the
    // sign.
    const size_t equals = answer.find('=');
    if (equals != std::string::npos) {
      const std::string name = Trim(answer.substr(0, equals));
      const std::string value = answer.substr(equals + 1);
      for (const auto& field : prompt->fields) {
        if (auto* text = dynamic_cast<UI::DialogPromptTextField*>(field.get());
            text && text->inputField && engine::EqualsIgnoreCase(name, Trim(text->label))) {
          text->inputField->text(value);
          out_ << "  " << text->label << ": [" << value << "]\n";
          if (!text->validationMessage().empty())
            out_ << "    ! " << text->validationMessage() << "\n";
          return Applied::kMore;
        }
        if (auto* box = dynamic_cast<UI::DialogPromptCheckboxField*>(field.get());
            box && box->checkbox && box->checkbox->toggle &&
            engine::EqualsIgnoreCase(name, box->name)) {
          const std::string v = Trim(value);
          // Any other value unticks the box, among them "no" and an empty one.
          const bool on = engine::EqualsIgnoreCase(v, "yes") ||
                          engine::EqualsIgnoreCase(v, "true") || v == "1" ||
                          engine::EqualsIgnoreCase(v, "x");
          box->checkbox->toggle->isOn(on);
          out_ << "  " << Mark(on) << " " << box->name << "\n";
          return Applied::kMore;
        }
      }
      // On a prompt, an answer with an equals sign is a field answer only; it is not tried as a
      // button afterwards.
      out_ << "  no field '" << name << "' on this prompt; it stays open\n";
      return Applied::kNone;
    }
  }
  // A row: a simple list closes on it, checkbox and radio lists take more answers.
  if (auto* list = dynamic_cast<UI::DialogSimpleList*>(&dialog)) {
    for (size_t i = 0; i < list->options.size(); ++i) {
      if (list->options[i] && Names(answer, i, list->options[i]->text())) {
        out_ << "  picked: " << list->options[i]->text() << "\n";
        // The click goes to the object of the row's button, so the listener bound there does the
        // work. kTaken ends the dialog's turn whatever that listener does.
        if (list->options[i]->button) ClickRow(list->options[i]->button->sceneObject());
        return Applied::kTaken;
      }
    }
  }
  if (auto* checks = dynamic_cast<UI::DialogCheckboxList*>(&dialog)) {
    // Rows go by text here: numbers pick the buttons, as on an alert.
    for (size_t i = 0; i < checks->selectionItems.size(); ++i) {
      // selectionItems and options are parallel lists: the same index must mean the same row in
      // both, and options must be at least as long.
      const auto& row = checks->selectionItems[i];
      if (row && row->toggle && engine::EqualsIgnoreCase(answer, checks->options[i])) {
        // The mark is printed after the click and read back from the toggle, so it shows the state
        // the click led to.
        ClickRow(row->toggle->sceneObject());
        out_ << "  " << Mark(row->toggle->isOn()) << " " << checks->options[i] << "\n";
        return Applied::kMore;
      }
    }
  }
  if (auto* radio = dynamic_cast<UI::DialogRadioList*>(&dialog)) {
    for (size_t i = 0; i < radio->selectionItems.size(); ++i) {
      // Matched by text alone, as in the checkbox list, which leaves numbers to the buttons.
      if (engine::EqualsIgnoreCase(answer, radio->options[i]) && radio->selectionItems[i]) {
        ClickRow(radio->selectionItems[i]->sceneObject());
        out_ << "  (o) " << radio->options[i] << "\n";
        return Applied::kMore;
      }
    }
  }
  // A press that leaves the dialog showing gives kMore. This covers a disabled button, a held
  // leaving answer and a button that does not close its dialog.
  if (PressButton(dialog, buttons, answer))
    return dialog.isShown() ? Applied::kMore : Applied::kTaken;
  const bool rows = !RowsOf(dialog).empty() && buttons.empty();
  out_ << "  no " << (rows ? "row" : "button") << " '" << answer
       << "' on this dialog; it stays open\n";
  return Applied::kNone;
}

UI::MaterialDialog* TerminalDialogPresenter::NewestShown() {
  // The pass comes first so that dialogs still queued get a record. It may also use up waiting
  // answers and close some of them.
  PresentOpenDialogs();
  // Records are in the order of presentation, so walking backwards finds the newest one that still
  // shows.
  for (auto record = records_.rbegin(); record != records_.rend(); ++record) {
    if (record->dialog && record->dialog->isShown()) return record->dialog.get();
  }
  return nullptr;
}

bool TerminalDialogPresenter::AnswerShown(const std::string& answer, std::string& result) {
  UI::MaterialDialog* dialog = NewestShown();
  if (dialog == nullptr) {
    // No dialog: the newest notification still shown takes the answer.
    for (auto record = notifications_.rbegin(); record != notifications_.rend(); ++record) {
      // Only the newest visible notification is tried; when the answer does not fit it, older ones
      // are not asked.
      if (!record->view || !record->view->isVisible) continue;
      const std::string title = record->entry.value("title", std::string());
      if (!AnswerNotification(*record->view, Trim(answer), &record->entry)) {
        result = "nothing on '" + title + "' matches";
        return false;
      }
      result = "answered '" + title + "'";
      out_.flush();
      return true;
    }
    result = "no dialog shows";
    return false;
  }
  // Copied because the result text needs it after the answer, which may close the dialog.
  const std::string title = dialog->titleText;
  // A prompt's affirmative button that is disabled stays unpressed: the step did not do
  // what it names.
  if (const auto* prompt = dynamic_cast<const UI::DialogPrompt*>(dialog);
      prompt && !prompt->affirmativeEnabled()) {
    const std::vector<Button> buttons = ButtonsOf(*dialog);
    for (size_t i = 0; i < buttons.size(); ++i) {
      if (buttons[i].kind != 0 || !Names(Trim(answer), i, buttons[i].text)) continue;
      // Called only for the line it prints about the disabled button; PressButton does not press
      // it.
      Answer(*dialog, buttons, Trim(answer));
      result =
          "'" + buttons[i].text + "' on '" + title + "' is disabled until every field is valid";
      out_.flush();
      return false;
    }
  }
  // kTaken and kMore both count as success: the answer fitted something, whether or not the dialog
  // closed.
  if (Answer(*dialog, ButtonsOf(*dialog), Trim(answer)) == Applied::kNone) {
    result = "nothing on '" + title + "' matches";
    return false;
  }
  result = "answered '" + title + "'";
  out_.flush();
  return true;
}

void TerminalDialogPresenter::Remember(UI::MaterialDialog& dialog,
                                       const std::vector<Button>& buttons) {
  nlohmann::ordered_json entry;
  entry["kind"] = KindOf(dialog);
  entry["title"] = dialog.titleText;
  const auto* alert = dynamic_cast<const UI::DialogAlert*>(&dialog);
  const auto* report = dynamic_cast<const UI::DialogFeedbackReport*>(&dialog);
  const auto* progress = dynamic_cast<const UI::DialogProgress*>(&dialog);
  // Only these three kinds have a body text to record; for others it is the empty string.
  entry["body"] = alert                            ? alert->bodyText
                  : report && report->m_BodyText   ? report->m_BodyText->text()
                  : progress && progress->bodyText ? progress->bodyText->text()
                                                   : std::string();
  nlohmann::ordered_json texts = nlohmann::ordered_json::array();
  for (const Button& button : buttons)
    texts.push_back(button.text);
  entry["buttons"] = texts;
  const std::vector<std::string> rows = RowsOf(dialog);
  if (!rows.empty()) entry["rows"] = rows;
  entry["modal"] = dialog.isModal;
  // A first value only; UpdateSizes replaces it once the dialog has been laid out.
  entry["size"] = {dialog.preferredWidth(), dialog.preferredHeight()};
  // The count before the push is the index the new record will get, 0 for the first dialog, so
  // this line must stay ahead of the push.
  presented_[dialog.GetInstanceID()] = records_.size();
  records_.push_back({&dialog, std::move(entry)});
}

void TerminalDialogPresenter::UpdateSizes() {
  // A dialog is laid out in the late step after it was shown: keep its latest size.
  for (Record& record : records_) {
    // A dialog not yet laid out, or already gone, keeps the size recorded last.
    if (record.dialog && record.dialog->layoutCount() > 0)
      record.entry["size"] = {record.dialog->preferredWidth(), record.dialog->preferredHeight()};
    // A progress dialog's bar tells whether the work it waited for was done or failed.
    if (const auto* progress = dynamic_cast<const UI::DialogProgress*>(record.dialog.get())) {
      const UI::ProgressBarState& bar = progress->bar();
      // The order decides: a full bar in the failure colour is "failed" and not "done", and a bar
      // at 0.4 whose hiding was requested is "closed". Once the dialog object is gone the cast
      // gives null and the last state stays.
      record.entry["state"] = bar.color == "Highlight 3"  ? "failed"
                              : bar.value >= 1.0f         ? "done"
                              : progress->hideRequested() ? "closed"
                                                          : "running";
    }
  }
}

// Sizes and progress states are those stored by the latest pass; nothing is read from the live
// dialogs here.
nlohmann::ordered_json TerminalDialogPresenter::Report() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Record& record : records_)
    list.push_back(record.entry);
  return list;
}

}  // namespace Quorvanta::App
