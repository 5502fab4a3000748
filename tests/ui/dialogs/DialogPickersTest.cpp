/*
 * Operates the time and date pickers as a user would: the pointer is moved to a control, pressed
 * and released, and the shown texts and reported values are compared. SetUp puts the dialog area
 * under a canvas so that the controls have positions on the screen, and a picker must settle
 * before it is pressed, since a press goes to a position and not to an object. The tables cover
 * stepping, wrapping and months of different length. The other tests cover Cancel, starts out of
 * range and the layout of the fields.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogPickers.h"

namespace Quorvanta::Tests {
namespace {

using UI::DialogManager;
using UI::PickerDateTime;

// The dialog area on a screen canvas with an event system: presses are the pointer's, at
// the centre of a control on the screen.
class DialogPickersTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    engine::Input::Reset();
    canvas = engine::UIFactory::CreateCanvas();
    engine::UIFactory::CreateEventSystem();
    // The area comes from the base fixture, so DialogFixture::SetUp must run first. Moving it
    // under the canvas makes the corners of its controls usable as pointer positions.
    area->transform()->SetParent(canvas->transform(), false);
  }
  void TearDown() override {
    DialogFixture::TearDown();
    // Input state is shared between tests. Without the reset a button still held or an old pointer
    // position could reach the next one.
    engine::Input::Reset();
  }

  // Lets the dialog slide in and lay itself out.
  static void Settle() { engine::Player::Run(40); }

  // A failing ASSERT in here returns from this helper only; the test that called it goes on with
  // its next statement.
  static void PressAndRelease(const engine::SceneObject* control) {
    ASSERT_NE(control, nullptr);
    auto* rect = dynamic_cast<engine::RectTransform*>(control->transform());
    ASSERT_NE(rect, nullptr);
    const auto c = rect->GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite each other, so their average is the centre.
    const engine::Vector3 centre((c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, 0);
    engine::Input::state().SetMousePosition(centre);
    engine::Input::state().SetMouseButton(0, true);
    // Press and release each get a frame of their own. Without the frame between them the event
    // system would see no button down, and there would be no click.
    engine::Player::Frame();
    engine::Input::state().SetMouseButton(0, false);
    engine::Player::Frame();
  }

  // Presses "<Field>/Up" or "<Field>/Down" of the picker's fields.
  static void PressField(const UI::MaterialDialog& picker, const std::string& path) {
    engine::Transform* found = picker.contentParent()->transform()->Find("Fields/" + path);
    ASSERT_NE(found, nullptr) << path;
    PressAndRelease(found->sceneObject());
  }

  static std::string Shown(const UI::PickerField& field) {
    // A field without a text part gives a readable mismatch and not a null access.
    return field.value ? field.value->text() : "<none>";
  }
  // Presses a field's button, then Cancel; true when the picker closed and is gone.
  static bool PressThenCancel(UI::MaterialDialog& picker, const std::string& field) {
    Settle();
    PressField(picker, field);
    // The reference is taken before Cancel, because the picker may no longer be touched once it
    // has closed. The object has to be gone after the second Settle for the result to be true.
    const engine::Ref<engine::SceneObject> object = picker.sceneObject();
    PressAndRelease(picker.dismissiveButton.get());
    Settle();
    return !object;
  }

  engine::Canvas* canvas = nullptr;
};

TEST_F(DialogPickersTest, TimePresses) {
  struct Case {
    PickerDateTime start;
    std::vector<std::string> presses;
    std::string hour, minute;
  };
  // Hour and minute wrap separately and nothing carries over: 09:59 with Minute/Up gives 09:00 and
  // not 10:00. From 23:59 both steps up give 00:00, and the date doesn't move to the next day.
  const Case cases[] = {
      {{2026, 3, 4, 7, 45}, {}, "07", "45"},
      {{2026, 3, 4, 7, 45}, {"Hour/Up", "Minute/Down", "Minute/Down"}, "08", "43"},
      {{2026, 3, 4, 23, 59}, {"Hour/Up", "Minute/Up"}, "00", "00"},
      {{2026, 3, 4, 0, 0}, {"Hour/Down", "Minute/Down"}, "23", "59"},
      {{2026, 3, 4, 9, 59}, {"Minute/Up"}, "09", "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour + ":" + c.minute);
    std::vector<PickerDateTime> reported;
    UI::DialogTimePicker* picker =
        DialogManager::ShowTimePicker(c.start, [&](PickerDateTime t) { reported.push_back(t); });
    ASSERT_NE(picker, nullptr);
    Settle();
    for (const std::string& press : c.presses)
      PressField(*picker, press);
    EXPECT_EQ(Shown(picker->hourField), c.hour);
    EXPECT_EQ(Shown(picker->minuteField), c.minute);
    EXPECT_EQ(picker->titleText, c.hour + ":" + c.minute);
    EXPECT_TRUE(reported.empty()) << "nothing is reported before OK";
    const engine::Ref<engine::SceneObject> object = picker->sceneObject();
    PressAndRelease(picker->affirmativeButton.get());
    // Only hour and minute are replaced, so the comparison also proves that year, month and day
    // come back as they were given.
    PickerDateTime expected = c.start;
    expected.hour = std::stoi(c.hour);
    expected.minute = std::stoi(c.minute);
    EXPECT_EQ(reported, std::vector<PickerDateTime>{expected}) << "the date stays as given";
    Settle();
    EXPECT_FALSE(object) << "closed and gone";
  }
}

TEST_F(DialogPickersTest, DatePresses) {
  struct Case {
    int32_t year, month, day;
    std::vector<std::string> presses;
    std::string shown;
  };
  // Month and day wrap without carrying: 2026-12-28 goes to January of the same year, and
  // 2026-01-31 to 2026-01-01. A day too large for the new month is cut to its last day, so
  // 2024-03-31 becomes 2024-02-29. The cut is lasting: four steps from 2024-02-29 down to 2020
  // pass 2023, and the 28 stays although 2020 has a 29th. February 28 steps to 29 in 2000 but back
  // to 1 in 2100, which is no leap year.
  const Case cases[] = {
      {2026, 12, 28, {}, "2026-12-28"},
      {2026, 12, 28, {"Month/Up", "Day/Up"}, "2026-01-29"},
      {2026, 1, 1, {"Month/Down", "Day/Down"}, "2026-12-31"},
      {2026, 1, 31, {"Day/Up"}, "2026-01-01"},
      {2024, 2, 29, {"Year/Up"}, "2025-02-28"},
      {2024, 2, 29, {"Year/Down", "Year/Down", "Year/Down", "Year/Down"}, "2020-02-28"},
      {2024, 3, 31, {"Month/Down"}, "2024-02-29"},
      {2023, 2, 28, {"Day/Up"}, "2023-02-01"},
      {2100, 2, 28, {"Day/Up"}, "2100-02-01"},
      {2000, 2, 28, {"Day/Up"}, "2000-02-29"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    std::vector<PickerDateTime> reported;
    UI::DialogDatePicker* picker = DialogManager::ShowDatePicker(
        c.year, c.month, c.day, [&](PickerDateTime t) { reported.push_back(t); });
    ASSERT_NE(picker, nullptr);
    Settle();
    for (const std::string& press : c.presses)
      PressField(*picker, press);
    EXPECT_EQ(picker->titleText, c.shown);
    // The title and the three fields are set separately and must show the same date, with month
    // and day padded to two digits.
    EXPECT_EQ(
        Shown(picker->yearField) + "-" + Shown(picker->monthField) + "-" + Shown(picker->dayField),
        c.shown);
    PressAndRelease(picker->affirmativeButton.get());
    // The expected value is read from the text by position: the year at 0, the month at 5, the day
    // at 8. A date picker reports hour and minute as 0.
    const PickerDateTime expected{std::stoi(c.shown.substr(0, 4)), std::stoi(c.shown.substr(5, 2)),
                                  std::stoi(c.shown.substr(8, 2)), 0, 0};
    EXPECT_EQ(reported, std::vector<PickerDateTime>{expected});
    // The closed picker gets time to go before the next case presses controls in the same part of
    // the screen.
    Settle();
  }
}

TEST_F(DialogPickersTest, CancelReportsNoValue) {
  std::vector<PickerDateTime> reported;
  int32_t dismissed = 0;
  UI::DialogTimePicker* time = DialogManager::ShowTimePicker(
      {2026, 3, 4, 7, 45}, [&](PickerDateTime t) { reported.push_back(t); });
  ASSERT_NE(time, nullptr);
  // A field is changed before Cancel, so the test shows that a changed value is dropped too. This
  // first picker has no dismiss callback; the second has one, which must run exactly once.
  EXPECT_TRUE(PressThenCancel(*time, "Hour/Up")) << "closed and gone";

  UI::DialogDatePicker* date = DialogManager::ShowDatePicker(
      2026, 3, 4, [&](PickerDateTime t) { reported.push_back(t); }, [&] { ++dismissed; },
      DialogManager::kitAccentColor());
  ASSERT_NE(date, nullptr);
  EXPECT_TRUE(PressThenCancel(*date, "Day/Up")) << "closed and gone";
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(dismissed, 1);
}

TEST_F(DialogPickersTest, OutOfRangeStartsAreBroughtIntoRangeAndTheValuesCarryTheAccent) {
  const engine::Color accent(0.8f, 0.1f, 0.2f, 1.0f);
  UI::DialogDatePicker* date = DialogManager::ShowDatePicker(
      2025, 2, 31, [](PickerDateTime) {}, accent);
  ASSERT_NE(date, nullptr);
  // February 2025 has 28 days, so day 31 is cut to 28.
  EXPECT_EQ(date->currentDate, (PickerDateTime{2025, 2, 28, 0, 0}));
  EXPECT_EQ(date->dayField.value->color(), accent);
  UI::DialogTimePicker* time = DialogManager::ShowTimePicker(
      {2026, 3, 4, 24, 60}, [](PickerDateTime) {}, accent);
  ASSERT_NE(time, nullptr);
  // Hour 24 and minute 60 both become 0; they aren't held at 23 and 59.
  EXPECT_EQ(time->titleText, "00:00");
  EXPECT_EQ(time->minuteField.value->color(), accent);
}

TEST_F(DialogPickersTest, TheFieldsLieInsideTheBodyAboveTheButtons) {
  struct Case {
    UI::MaterialDialog* picker;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {DialogManager::ShowTimePicker({2026, 3, 4, 7, 45}, [](PickerDateTime) {}),
       {"Hour", "Minute"}},
      {DialogManager::ShowDatePicker(2026, 3, 4, [](PickerDateTime) {}), {"Year", "Month", "Day"}},
  };
  // The corners are read only after both pickers have slid in and been laid out; before that they
  // wouldn't show the final places.
  Settle();
  const auto corners = [](const engine::SceneObject* object) {
    return dynamic_cast<engine::RectTransform*>(object->transform())->GetWorldCorners();
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.picker, nullptr);
    const auto body = corners(c.picker->scrollView.get());
    // y grows upward, so corner 2 gives the top edge of the button, and the lower edge of each
    // part must lie above it.
    const float buttonsTop = corners(c.picker->affirmativeButton.get())[2].y;
    // Starts at the left edge of the body, so the first column is checked against the body and
    // each later one against the column before it.
    float lastRight = body[0].x;
    for (const std::string& field : c.fields) {
      for (const char* part : {"Up", "Value", "Down"}) {
        SCOPED_TRACE(field + "/" + part);
        engine::Transform* found =
            c.picker->contentParent()->transform()->Find("Fields/" + field + "/" + part);
        ASSERT_NE(found, nullptr);
        const auto box = corners(found->sceneObject());
        EXPECT_GE(box[0].x, lastRight) << "columns in order, apart";
        EXPECT_LE(box[2].x, body[2].x);
        EXPECT_GE(box[0].y, body[0].y);
        EXPECT_LE(box[2].y, body[2].y);
        EXPECT_GT(box[0].y, buttonsTop);
      }
      // Moved on only after all three parts of a column are checked, because Up, Value and Down
      // stand in the same column and must be compared with the same edge.
      lastRight = corners(c.picker->contentParent()
                              ->transform()
                              ->Find("Fields/" + field + "/Up")
                              ->sceneObject())[2]
                      .x;
    }
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
