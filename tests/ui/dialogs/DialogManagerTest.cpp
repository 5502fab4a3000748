/*
 * Checks the static functions of the dialog manager that build alerts, lists, pickers, loading
 * dialogs and toasts, and how the manager places itself on a canvas or in VR. Most tests follow
 * one path: call a Show function, inspect the dialog it returns, press a button, then compare what
 * the callback received. DialogFixture supplies the manager and the captured log. Some tests
 * change state that outlives a dialog, such as the VR flag or the locale picker factory, and put
 * it back themselves.
 */
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Find.h"
#include "engine/ui/canvas/Canvas.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::DialogManager;

class DialogManagerTest : public DialogFixture {};

TEST_F(DialogManagerTest, TheShortAlertHasOneOKButtonThatOnlyHidesIt) {
  UI::DialogAlert* alert = DialogManager::ShowAlert("Saved.", "Information", nullptr);
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->transform()->parent(), manager->transform());
  EXPECT_TRUE(alert->isShown());
  EXPECT_FALSE(alert->isModal);
  EXPECT_EQ(alert->affirmativeButtonText, "OK");
  EXPECT_TRUE(alert->affirmativeButton->activeSelf());
  EXPECT_FALSE(alert->dismissiveButton->activeSelf());
  EXPECT_FALSE(alert->neutralButton->activeSelf());
  EXPECT_EQ(alert->bodyTextPart->text(), "Saved.");
  // The click goes through the button's own event and not through a method of the dialog, so the
  // wiring between the two is tested as well.
  alert->affirmativeButton->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_FALSE(alert->isShown());
}

TEST_F(DialogManagerTest, ASimpleListOfTextsShowsTheirTranslationsAndReportsTheIndex) {
  auto* globalization = Globalization::GlobalizationController::Instance();
  // The table is keyed by the text itself. An entry that is already there is replaced, so the
  // result doesn't depend on what was loaded before.
  globalization->staticTranslations.insert_or_assign("Yes", "Sí");
  globalization->staticTranslations.insert_or_assign("No", "No");
  std::vector<int32_t> clicks;
  UI::DialogSimpleList* list = DialogManager::ShowSimpleList(
      {"Maybe", "Yes", "No"}, [&](int32_t i) { clicks.push_back(i); });
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->options.size(), 3u);
  EXPECT_EQ(list->options[1]->text(), "Sí");
  EXPECT_EQ(list->options[0]->text(), "Maybe") << "a text without translation stays";
  // The index counts in the order the caller gave, so "Yes" reports 1 whatever its translation.
  // The same click also closes the list.
  list->options[1]->button->onClick.Invoke();
  EXPECT_EQ(clicks, std::vector<int32_t>{1});
  EXPECT_FALSE(list->isShown());
}

TEST_F(DialogManagerTest, TheRadioListStartIsClampedToItsRows) {
  struct Case {
    int32_t start;
    int32_t selected;
  };
  // Three rows have the indices 0 to 2, so -1 becomes 0, 1 stays, and both 3 and 7 become 2. The
  // value 3 is the first one past the end.
  for (const Case c : {Case{-1, 0}, Case{1, 1}, Case{3, 2}, Case{7, 2}}) {
    SCOPED_TRACE(c.start);
    // No row can report -100, so a callback that never ran can't pass for a right answer.
    int32_t reported = -100;
    UI::DialogRadioList* list = DialogManager::ShowRadioList(
        {"A", "B", "C"}, [&](int32_t i) { reported = i; }, "OK", c.start);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->selectedIndex, c.selected);
    // The index and the toggles are separate state. Just the toggle of the selected row may be on.
    for (size_t i = 0; i < 3; ++i)
      EXPECT_EQ(list->selectionItems[i]->toggle->isOn(), static_cast<int32_t>(i) == c.selected);
    list->AffirmativeButtonClicked();
    EXPECT_EQ(reported, c.selected);
  }
}

TEST_F(DialogManagerTest, ARadioListWithoutOptionsIsNotShownAndNeverCallsBack) {
  bool called = false;
  UI::DialogRadioList* list = DialogManager::ShowRadioList(
      {}, [&](int32_t) { called = true; }, "OK", "Pick one", nullptr);
  EXPECT_EQ(list, nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "A radio list without options"));
  EXPECT_TRUE(engine::FindObjectsOfType<UI::DialogRadioList>(true).empty());
  // A few frames are run so that a callback put off to a later frame would be noticed too.
  engine::Player::Run(5);
  EXPECT_FALSE(called);
}

TEST_F(DialogManagerTest, ATemplateThatDoesNotResolveGivesNoneAndIsLoggedOnce) {
  EXPECT_EQ(DialogManager::CreateCustomDialog<UI::DialogAlert>("Dialogs/Missing"), nullptr);
  // The second request fails in the same way and returns null again, but adds no second warning.
  EXPECT_EQ(DialogManager::CreateCustomDialog<UI::DialogAlert>("Dialogs/Missing"), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Dialogs/Missing"), 1u);
}

TEST_F(DialogManagerTest, PickersCallBackWithTheInitialValueOrTheOneChosen) {
  std::vector<UI::PickerDateTime> times;
  UI::DialogTimePicker* time = DialogManager::ShowTimePicker(
      {2026, 3, 4, 9, 30}, [&](UI::PickerDateTime t) { times.push_back(t); });
  ASSERT_NE(time, nullptr);
  // Confirming without a change reports the start value. The date picker below is changed first,
  // and its result has hour and minute 0, since it was given only a date.
  time->AffirmativeButtonClicked();
  UI::DialogDatePicker* date =
      DialogManager::ShowDatePicker(2026, 3, 4, [&](UI::PickerDateTime t) { times.push_back(t); });
  ASSERT_NE(date, nullptr);
  date->SetDate(2027, 12, 31);
  date->AffirmativeButtonClicked();
  EXPECT_EQ(times, (std::vector<UI::PickerDateTime>{{2026, 3, 4, 9, 30}, {2027, 12, 31, 0, 0}}));

  // The plain picker (the model authoring tools install one that reads the model).
  const UI::DialogLocalePicker::Factory installed = UI::DialogLocalePicker::factory();
  UI::DialogLocalePicker::factory() = nullptr;
  std::vector<int32_t> path;
  UI::DialogLocalePicker* locale =
      DialogManager::ShowLocalePicker([&](std::vector<int32_t> p) { path = p; }, {1, 4});
  // Put back before the assertion, because a failing ASSERT leaves the test at once and the tests
  // after it would run without the factory.
  UI::DialogLocalePicker::factory() = installed;
  ASSERT_NE(locale, nullptr);
  EXPECT_FALSE(locale->isModal);
  locale->AffirmativeButtonClicked();
  // The start path comes back unchanged when it is confirmed without a choice.
  EXPECT_EQ(path, (std::vector<int32_t>{1, 4}));
}

TEST_F(DialogManagerTest, TheLoadingDialogIsForgottenOnceItIsGone) {
  UI::DialogLoading* loading = DialogManager::ShowLoading("Heat Pump", "Training");
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(DialogManager::LoadingDialog(), loading);
  // The object is destroyed directly, without Hide, so LoadingDialog has to notice by itself that
  // its dialog no longer exists and must not return a stale pointer.
  engine::Object::DestroyImmediate(loading->sceneObject());
  EXPECT_EQ(DialogManager::LoadingDialog(), nullptr);
}

TEST_F(DialogManagerTest, InitDialogSystemStretchesTheManagerOverTheOutermostCanvas) {
  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Root Canvas");
  engine::SceneObject* main = engine::UIFactory::CreateUIObject("Main UI", canvas->transform());
  main->AddComponent<engine::Canvas>();  // nested: the outer one is taken
  // The manager is detached and scaled first, so the parent and the scale of 1 found afterwards
  // must come from InitDialogSystem.
  manager->transform()->SetParent(nullptr, true);
  manager->transform()->localScale(engine::Vector3(2, 2, 2));
  manager->InitDialogSystem();
  EXPECT_EQ(manager->m_ParentCanvas.get(), canvas);
  EXPECT_EQ(manager->transform()->parent(), canvas->transform());
  EXPECT_EQ(manager->transform()->localScale(), engine::Vector3::one);
  auto* rect = static_cast<engine::RectTransform*>(manager->transform());
  // Anchors from (0, 0) to (1, 1) with a size difference of zero make the rectangle as large as
  // the canvas and keep it so when the canvas changes size.
  EXPECT_EQ(rect->anchorMin(), engine::Vector2(0, 0));
  EXPECT_EQ(rect->anchorMax(), engine::Vector2(1, 1));
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(0, 0));
}

TEST_F(DialogManagerTest, ToastsAreRecordedInOrder) {
  DialogManager::ShowToast("Copied");
  DialogManager::ShowToast("Pasted");
  // The comparison covers the whole list, so it also requires that no toast was recorded before
  // these two.
  EXPECT_EQ(DialogManager::toasts(), (std::vector<std::string>{"Copied", "Pasted"}));
}

TEST_F(DialogManagerTest, InVRTheDialogCanvasGlidesBackOnlyWhenItLeavesTheView) {
  engine::Application::isVR(true);
  engine::SceneObject* eyes = engine::SceneObject::Create("UI Camera");
  auto* camera = eyes->AddComponent<engine::Camera>();
  auto* main = engine::SceneObject::Create("Main UI")->AddComponent<MainUIManager>();
  main->uiCamera(camera);
  DialogManager::UpdateVRPosition();
  engine::Transform* canvas = manager->transform();
  // The canvas is put on its target straight away, so the next step starts from rest and any
  // movement seen there is caused by the turn.
  canvas->position(manager->newPosition);
  // The camera stands at the origin and looks along z, so half a unit in front of it is (0, 0,
  // 0.5).
  EXPECT_EQ(manager->newPosition, engine::Vector3(0, 0, 0.5f));

  // A small turn keeps the canvas in view: it stays where it is.
  eyes->transform()->rotation(engine::Quaternion::Euler(0, 10, 0));
  engine::Player::Run(30);
  EXPECT_EQ(manager->newPosition, engine::Vector3(0, 0, 0.5f));
  EXPECT_LT(engine::Vector3::Distance(canvas->position(), engine::Vector3(0, 0, 0.5f)), 1e-4f);

  // Turning away puts it out of view: it glides to 0.5 in front again.
  eyes->transform()->rotation(engine::Quaternion::Euler(0, 120, 0));
  engine::Player::Run(120);
  // After the turn of 120 degrees the point ahead has z = 0.5 * cos(120) = -0.25, on the other
  // side of the camera from the old place.
  const engine::Vector3 ahead = eyes->transform()->forward() * 0.5f;
  EXPECT_LT(engine::Vector3::Distance(manager->newPosition, ahead), 1e-4f);
  // The target is compared closely, but the canvas only to 0.01, because it approaches the target
  // gradually.
  EXPECT_LT(engine::Vector3::Distance(canvas->position(), ahead), 0.01f);
  // The VR flag is application-wide and would otherwise stay on for the tests that follow.
  engine::Application::isVR(false);
}

}  // namespace
}  // namespace Quorvanta::Tests
