/*
 * Checks the layout, background, animation and VR behaviour shared by material dialogs, using
 * alerts as the example. An alert is created, initialized and shown, and then gets its size in the
 * next frame's layout, which runs only if the dialog is dirty. The size follows the text but is
 * kept between a minimum and the dialog area less a margin. Showing also fades in a background and
 * disables the authored UI; hiding animates out first and destroys the dialog and its background
 * at the end. The expected numbers rest on the fixture's fixed text metrics.
 */
#include <string>

#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Application.h"
#include "engine/ui/events/EventData.h"
#include "resource_ui/UIRootLoader.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogBackground.h"

namespace Quorvanta::Tests {
namespace {

using UI::DialogAlert;
using UI::DialogManager;

class MaterialDialogTest : public DialogFixture {
 protected:
  // A shown alert, laid out by one frame.
  DialogAlert* Alert(const std::string& body, const std::string& title,
                     const std::string& affirmative, const std::string& dismissive = "") {
    // The order matters: Initialize supplies the texts that the layout measures, Show makes the
    // dialog live, and the frame runs the layout. Sizes read before that frame would not be the
    // final ones.
    DialogAlert* alert = DialogManager::CreateAlert();
    alert->Initialize(body, {}, affirmative, title, nullptr, {}, dismissive);
    alert->Show();
    Frame();
    return alert;
  }
  static std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
      out += text;
    return out;
  }
};

TEST_F(MaterialDialogTest, TheSizeIsClampedBetweenTheMinimumAndTheDialogArea) {
  // Text metrics: a 14-point character is 7 wide, a line 16.8 high.
  struct Case {
    const char* name;
    std::string body;
    float width;
    float height;
  };
  // In the first case "Hi" needs only 2 x 7 + 10 = 24 of width and 40 + 20 + (16.8 + 10) + 60 =
  // 146.8 of height, so both minimums apply. The height misses 150 by just 3.2, so a small change
  // in the spacing would show up here.
  const Case cases[] = {
      {"small body: at least 450 x 150", "Hi", 450.0f, 150.0f},
      // 200 characters: 1400 + 10 wide; area 1000 - 100; the body wraps to two lines:
      // title 40 + 20 + (33.6 + 10) + buttons 60.
      {"wide body stops at the area - 100", Repeat("w", 200), 900.0f, 163.6f},
      // 60 lines: 1008 + 10 high; area 700 - 150.
      {"tall body stops at the area - 150", Repeat("line\n", 60), 450.0f, 550.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogAlert* alert = Alert(c.body, "Title", "OK");
    EXPECT_FLOAT_EQ(alert->preferredWidth(), c.width);
    EXPECT_FLOAT_EQ(alert->preferredHeight(), c.height);
    EXPECT_FLOAT_EQ(alert->rectTransform()->sizeDelta().x, c.width);
    EXPECT_FLOAT_EQ(alert->rectTransform()->sizeDelta().y, c.height);
  }
}

TEST_F(MaterialDialogTest, AMediumBodyGivesItsOwnHeight) {
  // title 40 + 20 + body (5 lines: 84 + 10) + buttons 40 + 20.
  DialogAlert* alert = Alert(Repeat("line\n", 4) + "line", "Title", "OK");
  // The sum of 214 lies between the minimum of 150 and the limit of 550, so neither clamp hides a
  // mistake in one of the parts.
  EXPECT_FLOAT_EQ(alert->preferredHeight(), 40 + 20 + 94 + 60);
  EXPECT_FLOAT_EQ(alert->contentHeight, 94);
}

TEST_F(MaterialDialogTest, WithoutATitleFortyStayFreeAtTheTop) {
  for (const char* title : {"", "Title"}) {
    SCOPED_TRACE(title);
    DialogAlert* alert = Alert("Body", title, "OK");
    auto* scroll = static_cast<engine::RectTransform*>(alert->scrollView->transform());
    // With a title: its text height (18-point: 21.6) + 20 below the top.
    EXPECT_FLOAT_EQ(scroll->offsetMax().y, *title ? -(21.6f + 20.0f) : -40.0f);
  }
}

TEST_F(MaterialDialogTest, ButtonsWiderThanTheAreaShrinkAlikeAndTheDialogTakesTheRow) {
  // The area has to be narrowed before the alert is created, because Alert() already runs the
  // frame that lays it out.
  MakeArea(600, 700);
  // Each button: 40 characters (280) + 40 = 320; row 10 + 2 x 330 = 670 > 600 - 120.
  DialogAlert* alert = Alert("Body", "T", Repeat("a", 40), Repeat("b", 40));
  // The factor compares the allowed width with the whole row, gaps included: 480 / 670 is about
  // 0.716, which takes each button from 320 to about 229.3.
  const float factor = 480.0f / 670.0f;
  EXPECT_FLOAT_EQ(alert->affirmativeButtonWidth, 320.0f * factor);
  EXPECT_FLOAT_EQ(alert->dismissiveButtonWidth, 320.0f * factor);
  EXPECT_FLOAT_EQ(alert->preferredWidth(), 480.0f);
  auto* dismissive = static_cast<engine::RectTransform*>(alert->dismissiveButton->transform());
  // The gap of 10 is not scaled along with the buttons, so the dismissive one sits about 239.3
  // left of the right edge.
  EXPECT_FLOAT_EQ(dismissive->anchoredPosition().x, -(320.0f * factor + 10.0f))
      << "placed left of the affirmative button";
}

TEST_F(MaterialDialogTest, ABackgroundClickReachesTheDialogAndOnlyANonModalOneCloses) {
  for (bool modal : {true, false}) {
    SCOPED_TRACE(modal ? "modal" : "non-modal");
    int cancels = 0;
    DialogAlert* alert = DialogManager::CreateAlert();
    alert->Initialize("Body", {}, "OK", "Title", nullptr, {}, "");
    // Assigned separately because Initialize takes no cancel callback for this. It counts the
    // click for both kinds of dialog, even when the modal one stays open.
    alert->callbackCancel = [&] { ++cancels; };
    modal ? alert->ShowModal() : alert->Show();
    Frame();
    // A non-modal alert offers a close button, while a modal one hides it so that it can be left
    // only through its own buttons.
    EXPECT_EQ(alert->closeButton->activeSelf(), !modal);
    engine::SceneObject* background = alert->dialogAnimator()->background();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->transform()->GetSiblingIndex(), 0) << "behind every dialog";
    engine::PointerEventData click;
    // The click goes through the background's own component, so this also tests that the
    // background is wired to its dialog.
    background->GetComponent<UI::DialogBackground>()->OnPointerClick(click);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(alert->isShown(), modal);
    if (modal) alert->Hide();
    // Enough frames for the hide animation to finish, so the first alert and its background are
    // gone before the second pass starts.
    engine::Player::Run(40);
  }
}

TEST_F(MaterialDialogTest, ShowFadesTheBackgroundInAndHideDestroysBothAtTheEnd) {
  DialogAlert* alert = Alert("Body", "Title", "OK");
  int hidden = 0;
  alert->callbackHideAnimationOver = [&] { ++hidden; };
  engine::Player::Run(40);  // past 0.5 s
  // Held as Ref rather than as a raw pointer because the object is destroyed later in the test; a
  // Ref then tests false, whereas a raw pointer would dangle.
  const engine::Ref<engine::SceneObject> background = alert->dialogAnimator()->background();
  EXPECT_FLOAT_EQ(alert->backgroundCanvasGroup()->alpha(), 0.5f);
  EXPECT_FLOAT_EQ(alert->rectTransform()->anchoredPosition().y, 0.0f) << "slid to the centre";
  const engine::Ref<engine::SceneObject> object = alert->sceneObject();
  alert->Hide();
  Frame();
  EXPECT_TRUE(object) << "still animating out";
  // The callback belongs to the end of the animation, not to the call of Hide(), so after one
  // frame it must not have run yet.
  EXPECT_EQ(hidden, 0);
  engine::Player::Run(40);
  EXPECT_FALSE(object);
  EXPECT_FALSE(background);
  EXPECT_EQ(hidden, 1);
}

TEST_F(MaterialDialogTest, HidingOneOfTwoDialogsMakesTheAuthoredUIInteractive) {
  auto* loader =
      engine::SceneObject::Create("UIRoot")->AddComponent<UI::ResourceUI::UIRootLoader>();
  DialogAlert* first = Alert("First", "One", "OK");
  DialogAlert* second = Alert("Second", "Two", "OK");
  auto* group = loader->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->interactable());
  EXPECT_FALSE(group->blocksRaycasts());
  second->Hide();
  EXPECT_TRUE(first->isShown());
  EXPECT_TRUE(group->interactable()) << "the manager counts no dialogs";
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "outside VR the alpha stays";
}

TEST_F(MaterialDialogTest, InVRThereIsNoBackgroundAndTheColliderTakesTheDialogsSize) {
  // VR is switched on before the loader and the alert exist, so that both are set up under it, and
  // off again at the end because the flag is global.
  engine::Application::isVR(true);
  auto* loader =
      engine::SceneObject::Create("UIRoot")->AddComponent<UI::ResourceUI::UIRootLoader>();
  DialogAlert* alert = Alert("Body", "Title", "OK");
  Frame();
  EXPECT_FALSE(alert->dialogAnimator()->background()->activeSelf());
  ASSERT_TRUE(alert->boxCollider);
  EXPECT_FLOAT_EQ(alert->boxCollider->size->x, 450.0f);
  EXPECT_FLOAT_EQ(alert->boxCollider->size->y, 150.0f);
  EXPECT_FLOAT_EQ(alert->boxCollider->size->z, 1.0f);
  // In VR the authored UI is dimmed to 0.2 while a dialog shows; outside VR the alpha stays at 1.
  EXPECT_FLOAT_EQ(loader->GetComponent<engine::CanvasGroup>()->alpha(), 0.2f);
  engine::Application::isVR(false);
}

TEST_F(MaterialDialogTest, ADialogIsLaidOutAtMostOnceAFrameAndOnlyWhenDirty) {
  DialogAlert* alert = Alert("Body", "Title", "OK");
  EXPECT_EQ(alert->layoutCount(), 1);
  alert->SetDirty();
  // Three changes before a single frame must merge into one layout, so the count goes from 1 to 2
  // and not to 4.
  alert->SetTitle();
  alert->SetDirty();
  Frame();
  EXPECT_EQ(alert->layoutCount(), 2);
  // Nothing has changed since the last layout, so this frame must not add another.
  Frame();
  EXPECT_EQ(alert->layoutCount(), 2);
}

}  // namespace
}  // namespace Quorvanta::Tests
