/*
 * Drives a menu bar and a paste button frame by frame on a virtual clock, so that waits and fades
 * can be checked at exact moments. SetUp wires a bar by hand while its object is inactive and
 * activates it last. The tests then send pointer events or switch entries, run a number of frames
 * and read alphas, padding and spacing. Each frame counts as 0.05 s, so every frame count below is
 * a time: 20 frames are one second.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/shell/PasteTargets.h"
#include "ui/shell/SimulationMenuBar.h"

namespace Quorvanta::Tests {
namespace {

// A bar with a backdrop, shadows, one group that fades the other way and two entries.
class SimulationMenuBarTest : public engine::testing::EngineTest {
 protected:
  // The root stays inactive until every field of the bar is assigned, so the bar is first enabled
  // with its wiring complete. The first test relies on this, since the slide is timed from that
  // moment.
  void SetUp() override {
    EngineTest::SetUp();
    engine::Time::UseVirtualClock(0.05);
    engine::SceneObject* root = engine::UIFactory::CreateUIObject("MenuBar");
    root->SetActive(false);
    root->AddComponent<engine::LayoutElement>();
    bar = root->AddComponent<SimulationMenuBar>();
    bar->layoutElement = root->GetComponent<engine::LayoutElement>();
    bar->background = engine::UIFactory::CreateUIObject("Backdrop", root->transform())
                          ->AddComponent<engine::CanvasGroup>();
    bar->shadows = engine::UIFactory::CreateUIObject("Shadows", root->transform())
                       ->AddComponent<engine::CanvasGroup>();
    other = engine::UIFactory::CreateUIObject("Other", root->transform())
                ->AddComponent<engine::CanvasGroup>();
    bar->shadowsToDisable.emplace_back(other);
    engine::SceneObject* entries = engine::UIFactory::CreateUIObject("Entries", root->transform());
    bar->layoutGroup = entries->AddComponent<engine::VerticalLayoutGroup>();
    bar->toggleGroup = entries->AddComponent<engine::ToggleGroup>();
    // Lets both entries be off at once. The fixture starts that way, and the backdrop test returns
    // to it at its end.
    bar->toggleGroup->allowSwitchOff = true;
    for (const char* name : {"Tools", "Guides"}) {
      engine::Toggle* toggle = engine::UIFactory::CreateToggle(entries->transform(), name, name);
      toggle->group(bar->toggleGroup.get());
      toggle->isOn(false);
      toggles.push_back(toggle);
    }
    root->SetActive(true);
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine::Player::Frame();
  }

  SimulationMenuBar* bar = nullptr;
  engine::CanvasGroup* other = nullptr;
  std::vector<engine::Toggle*> toggles;
};

TEST_F(SimulationMenuBarTest, EntriesSlideIntoPlaceASecondAfterTheBarIsEnabled) {
  EXPECT_FLOAT_EQ(bar->background->alpha(), 0.0f);
  EXPECT_FALSE(bar->background->blocksRaycasts());
  EXPECT_EQ(bar->layoutGroup->padding.top, -60);
  // After 20 frames, or 1 s, the spacing is still at its start value of -60. Another 21 frames
  // bring the time to 2.05 s, by when the wait and the slide to 10 must both be over.
  Frames(20);
  EXPECT_FLOAT_EQ(bar->layoutGroup->spacing, -60.0f) << "still waiting";
  Frames(21);
  EXPECT_EQ(bar->layoutGroup->padding.top, 10);
  EXPECT_FLOAT_EQ(bar->layoutGroup->spacing, 10.0f);
}

TEST_F(SimulationMenuBarTest, TheBackdropStaysWhileAnEntryIsOn) {
  engine::PointerEventData pointer;
  bar->Toggle(false);
  bar->OnPointerEnter(pointer);
  // 46 frames are 2.3 s, which leaves 0.3 s after the hover delay for the fade. The group in
  // shadowsToDisable ends at 0 while the bar's own shadows end at 1.
  Frames(46);  // a collapsed bar counts as hovered after 2 s
  EXPECT_TRUE(bar->backgroundShown()) << "hovered";
  EXPECT_FLOAT_EQ(bar->background->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(bar->shadows->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(other->alpha(), 0.0f);

  // With an entry on, the pointer's exit must not fade the backdrop. Six frames, or 0.3 s, would
  // be enough for that fade, as the last part of this test shows.
  toggles[1]->isOn(true);
  bar->OnPointerExit(pointer);
  Frames(6);
  EXPECT_TRUE(bar->backgroundShown());
  EXPECT_FLOAT_EQ(bar->background->alpha(), 1.0f);
  EXPECT_TRUE(bar->background->blocksRaycasts());

  toggles[1]->isOn(false);
  // The exit is sent again once the entry is off; this time nothing holds the backdrop, and it
  // fades out while the other group returns to 1.
  bar->OnPointerExit(pointer);
  Frames(6);
  EXPECT_FALSE(bar->backgroundShown());
  EXPECT_FLOAT_EQ(bar->background->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(other->alpha(), 1.0f);
  EXPECT_FALSE(bar->background->interactable());
}

TEST_F(SimulationMenuBarTest, APasteButtonStaysHiddenUntilShownAndPastesIntoItsInput) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Paste");
  object->AddComponent<engine::Button>();
  auto* paste = object->AddComponent<PasteButton>();
  // Adding the component to an active object leaves the object inactive, and running frames does
  // not change that.
  EXPECT_FALSE(object->activeSelf());
  Frames(3);
  EXPECT_FALSE(object->activeSelf());
  object->SetActive(true);
  EXPECT_TRUE(object->activeSelf()) << "shown again by whoever activates it";

  engine::InputField* input = engine::UIFactory::CreateInputField(nullptr, "Field");
  paste->inputField = input;
  // After StartPaste the shared PasteSystem exists. The test then hands the text to Paste itself,
  // so the result does not depend on a real clipboard.
  paste->StartPaste();
  EXPECT_NE(PasteSystem::Instance(), nullptr);
  paste->Paste("L1 to T2");
  EXPECT_EQ(input->text(), "L1 to T2");
}

}  // namespace
}  // namespace Quorvanta::Tests
