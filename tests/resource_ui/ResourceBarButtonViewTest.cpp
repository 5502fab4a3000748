// Resource bar buttons: captions, labels taken from their only window, and switching
// their windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "interaction/ActionObject.h"
#include "interaction/ActionObjectController.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarActionObjectButtonData.h"
#include "resource_ui/bar/ResourceBarActionObjectButtonView.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/style/FontIcon.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ResourceBarActionObjectButtonData;
using UI::ResourceUI::ResourceBarActionObjectButtonView;
using UI::ResourceUI::ResourceBarButtonData;
using UI::ResourceUI::ResourceBarButtonView;
using UI::ResourceUI::ResourceWindowData;
using UI::ResourceUI::ResourceWindowView;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIRootLoader;

// A window view that records how it is opened and closed.
class RecordingWindowView : public ResourceWindowView {
 public:
  QV_CLONEABLE(RecordingWindowView)
  void ToggleWindow(bool isOn) override { calls.push_back(isOn); }
  // Holds one entry per call, in order. The override doesn't call the base, so no real window
  // opens or closes and repeated calls stay visible.
  std::vector<bool> calls;
};

// The fixture stores one bar button in the loader. AddWindow hangs windows under it and Drawn
// draws it, so windows that should be drawn with the button are added first.
class ResourceBarButtonViewTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    button = std::make_shared<ResourceBarButtonData>("Manual");
    loader->sceneData.push_back(button);
    engine::Player::Run(1);
  }
  // An empty label selects the constructor without one, which makes a window that has no label at
  // all, the case in which the button must keep its own.
  std::shared_ptr<ResourceWindowData> AddWindow(const std::string& label) {
    auto window = label.empty() ? std::make_shared<ResourceWindowData>()
                                : std::make_shared<ResourceWindowData>(label);
    loader->sceneData.push_back(window);
    // The child is linked by its id, which is why the window is stored in the loader as well.
    button->childrenIDs.push_back(window->id);
    return window;
  }
  // Draws the button's record under the canvas and returns its view, which the record holds from
  // then on.
  ResourceBarButtonView* Drawn() {
    button->Draw(canvas->transform(), true);
    return button->buttonView();
  }
  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = nullptr;
  std::shared_ptr<ResourceBarButtonData> button;
};

// Words are split at single spaces and spread over at most three lines, earlier lines taking the
// surplus: four words give 2, 1 and 1, six give 2, 2 and 2. The double space in "w1  w2" yields an
// empty word between the two, so there are three words and an empty middle line.
TEST(ResourceBarButtonCaptionTest, TheLabelIsBrokenOverUpToThreeLines) {
  struct Case {
    const char* label;
    const char* caption;
  };
  const std::vector<Case> cases = {
      {"Manual", "Manual"},
      {"Wiring Diagram", "Wiring\nDiagram"},
      {"a b c", "a\nb\nc"},
      {"w1 w2 w3 w4", "w1 w2\nw3\nw4"},
      {"a b c d e f", "a b\nc d\ne f"},
      {"w1  w2", "w1\n\nw2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ResourceBarButtonView::Caption(c.label), c.caption);
  }
}

TEST_F(ResourceBarButtonViewTest, DrawingShowsTheCaptionAndStartsOff) {
  button->label("Wiring Diagram Of Unit");
  ResourceBarButtonView* view = Drawn();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->tooltip.get(), nullptr);
  // Four words over three lines: the first line takes two, the others one each.
  EXPECT_EQ(view->tooltip->text(), "Wiring Diagram\nOf\nUnit");
  ASSERT_NE(view->toggleControl(), nullptr);
  EXPECT_FALSE(view->toggleControl()->isOn());
  // The width is the caption's preferred width plus a fixed part for the icon, so a longer caption
  // widens the button.
  EXPECT_FLOAT_EQ(view->minWidth(),
                  view->tooltip->preferredWidth() + ResourceBarButtonView::kIconWidth);
}

TEST_F(ResourceBarButtonViewTest, AnOnlyChildWithALabelOwnsTheCaption) {
  auto window = AddWindow("Manual Pages");
  // The button was made with the label "Manual", yet it reports its only child's label, even
  // before anything is drawn.
  EXPECT_EQ(button->label(), "Manual Pages");
  ResourceBarButtonView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // The window is drawn after its button, so frames run before its view is used.
  engine::Player::Run(2);
  ASSERT_NE(window->windowView(), nullptr);
  EXPECT_EQ(view->tooltip->text(), "Manual\nPages");

  // Setting the label goes the same way as reading it. The button's caption follows at once,
  // without another draw.
  button->label("Service Manual");
  EXPECT_EQ(window->label(), "Service Manual") << "the text is written to the window's record";
  EXPECT_EQ(view->tooltip->text(), "Service\nManual");
  EXPECT_EQ(window->windowView()->title->text(), "Manual Pages")
      << "the window keeps its title until it is relabelled";
}

TEST_F(ResourceBarButtonViewTest, WithoutAnOnlyLabelledChildTheButtonKeepsItsOwnLabel) {
  struct Case {
    const char* name;
    std::vector<std::string> windows;  // "" adds a window without a label
  };
  const std::vector<Case> cases = {
      {"no children", {}},
      {"an only child without a label", {""}},
      {"two labelled children", {"One", "Two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Windows from earlier cases stay in the loader, but with their ids gone from the list they
    // are no longer children of this button.
    button->childrenIDs.clear();
    for (const auto& label : c.windows)
      AddWindow(label);
    button->label("Tools");
    EXPECT_EQ(button->label(), "Tools");
    // The new text must not reach any child either, which would happen if the label were passed on
    // as it is for an only labelled child.
    for (const auto& child : button->children())
      EXPECT_NE(child->label(), "Tools");
  }
}

TEST_F(ResourceBarButtonViewTest, SwitchingOnFromOffShowsTheWindowsTwice) {
  auto window = AddWindow("Manual");
  auto other = AddWindow("Wiring");
  ResourceBarButtonView* view = Drawn();
  ASSERT_NE(view, nullptr);
  std::vector<RecordingWindowView*> recorders;
  // The recorders replace the windows' views after the button is drawn, so the calls come from
  // toggling and not from drawing.
  for (const auto& record : {window, other}) {
    auto* object = engine::UIFactory::CreateUIObject("Window", canvas->transform());
    auto* recorder = object->AddComponent<RecordingWindowView>();
    record->resourceElement = recorder;
    recorders.push_back(recorder);
  }
  struct Case {
    const char* name;
    bool startOn;
    bool request;
    std::vector<bool> calls;
  };
  // A change of the switch notifies the windows, and the call then tells them again. From off to
  // on gives {true, true}; asking for the state it already has changes no switch, so a single call
  // remains.
  const std::vector<Case> cases = {
      {"on from off: by the switch, then by the call", false, true, {true, true}},
      {"on while on: once", true, true, {true}},
      {"off from on: twice", true, false, {false, false}},
      {"off while off: once", false, false, {false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting state is set without a notification, which would otherwise toggle the windows
    // before the measured call.
    view->toggleControl()->SetIsOnWithoutNotify(c.startOn);
    for (auto* recorder : recorders)
      recorder->calls.clear();
    view->Toggle(c.request);
    EXPECT_EQ(view->toggleControl()->isOn(), c.request);
    for (auto* recorder : recorders)
      EXPECT_EQ(recorder->calls, c.calls);
  }

  view->toggleControl()->SetIsOnWithoutNotify(false);
  recorders[0]->calls.clear();
  // Starting from off, the call without an argument asks for on, so the windows get the same two
  // calls as in the first case.
  view->Toggle();
  EXPECT_TRUE(view->toggleControl()->isOn()) << "the plain toggle flips the switch";
  EXPECT_EQ(recorders[0]->calls, (std::vector<bool>{true, true}));
}

TEST_F(ResourceBarButtonViewTest, ABarButtonOpensARealWindow) {
  auto window = AddWindow("Manual");
  ResourceBarButtonView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // The child window's view appears some frames after the button's, and starts out closed.
  engine::Player::Run(2);
  ASSERT_NE(window->windowView(), nullptr) << "the child window is drawn through the queue";
  EXPECT_FALSE(window->windowView()->isVisible());
  view->Toggle();
  EXPECT_TRUE(window->windowView()->isVisible());
  view->Toggle();
  EXPECT_FALSE(window->windowView()->isVisible());
}

// The close button of a window under a bar button switches the button off, so the next
// press opens the window again instead of closing it.
TEST_F(ResourceBarButtonViewTest, ClosingTheWindowSwitchesItsButtonOff) {
  auto window = AddWindow("Manual");
  ResourceBarButtonView* view = Drawn();
  engine::Player::Run(2);
  ResourceWindowView* opened = window->windowView();
  ASSERT_NE(opened, nullptr);
  // The window knows the button it hangs under, which lets its close button reach the switch.
  EXPECT_EQ(opened->resourceBarButtonView.get(), view);
  // On is asked for explicitly, so the window is open whatever the switch showed before.
  view->Toggle(true);
  ASSERT_TRUE(opened->isVisible());
  opened->closeButton->onClick.Invoke();
  EXPECT_FALSE(opened->isVisible());
  EXPECT_FALSE(view->toggleControl()->isOn());
  // A plain toggle flips the switch. Had it stayed on after the closing, this press would turn it
  // off and the window would remain closed.
  view->Toggle();
  EXPECT_TRUE(opened->isVisible());
}

// A button without an icon shows neither icon part; an action-object button falls back to
// its play glyph, shown in the glyph part only.
TEST_F(ResourceBarButtonViewTest, TheIconPartsFollowTheKindOfIcon) {
  AddWindow("Manual");
  ResourceBarButtonView* plain = Drawn();
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->fontIcon->sceneObject()->activeSelf());
  EXPECT_FALSE(plain->spriteIcon->sceneObject()->activeSelf());

  auto action = std::make_shared<ResourceBarActionObjectButtonData>("Replace igniter");
  loader->sceneData.push_back(action);
  // The action button has a record of its own, so it is drawn directly instead of through the
  // fixture's helper.
  action->Draw(canvas->transform(), true);
  auto* view = dynamic_cast<ResourceBarButtonView*>(action->resourceElement.get());
  ASSERT_NE(view, nullptr);
  const auto expected = ResourceBarActionObjectButtonData::icon();
  ASSERT_NE(expected, nullptr) << "the shipped icon set has the play glyph";
  EXPECT_TRUE(view->fontIcon->sceneObject()->activeSelf());
  EXPECT_FALSE(view->spriteIcon->sceneObject()->activeSelf());
  // The name is compared, not just the presence of a glyph, so a wrong fallback would be noticed.
  EXPECT_EQ(view->fontIcon->iconImageData->glyph->m_Name, "play_circle");

  // Clearing the icon must also hide a part that was shown before, not just leave a fresh button
  // without one.
  view->SetIcon(nullptr);
  EXPECT_FALSE(view->fontIcon->sceneObject()->activeSelf());
}

TEST_F(ResourceBarButtonViewTest, TheLoaderFlipsAButtonByItsRecordId) {
  auto window = AddWindow("Manual");
  ResourceBarButtonView* view = Drawn();
  ASSERT_NE(view, nullptr);
  engine::Player::Run(2);
  // An unknown id is ignored and leaves the switch as it was.
  loader->ToggleResourceButtonByID("no such record");
  EXPECT_FALSE(view->toggleControl()->isOn());
  loader->ToggleResourceButtonByID(window->id);
  EXPECT_FALSE(view->toggleControl()->isOn()) << "a window's id names no button";
  loader->ToggleResourceButtonByID(button->id);
  EXPECT_TRUE(view->toggleControl()->isOn());
  EXPECT_TRUE(window->windowView()->isVisible());
  // The same call flips the button back, so by id it acts like the toggle without an argument.
  loader->ToggleResourceButtonByID(button->id);
  EXPECT_FALSE(window->windowView()->isVisible());
}

// The object starts in "Closed". In the first case the press fires the event, the state becomes
// "Open" and the button stays on after one event. In the second the state stays "Closed", so the
// button goes off again and that fires a second event. In the third there is no state to hold, so
// it goes off after a single event.
TEST_F(ResourceBarButtonViewTest, AnActionObjectButtonFiresItsEventAndStaysOnInItsState) {
  struct Case {
    const char* name;
    const char* activeState;
    bool eventReachesState;
    int events;
    bool endsOn;
  };
  const std::vector<Case> cases = {
      {"the event moves the object into the state", "Open", true, 1, true},
      {"the event leaves the state alone", "Open", false, 2, false},
      {"no active state: a push button", "", true, 1, false},
  };
  int caseNumber = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has an id of its own. Listeners are not removed, and the counter a listener refers
    // to lives for one pass of the loop, so a later case must not reach an earlier listener.
    const std::string id = "panel-" + std::to_string(++caseNumber);
    auto* object = engine::SceneObject::Create("Panel");
    auto* action = object->AddComponent<InteractionSystem::ActionObject>();
    action->id = id;
    action->CurrentStateName = "Closed";
    int events = 0;
    EventManager::Instance()->StartListening(id, engine::Delegate<>([&, action, c] {
                                               ++events;
                                               if (c.eventReachesState)
                                                 action->CurrentStateName = "Open";
                                             }));
    auto record = std::make_shared<ResourceBarActionObjectButtonData>("Open Panel");
    record->actionID(id);
    record->activeStateName(c.activeState);
    loader->sceneData.push_back(record);
    record->Draw(canvas->transform(), true);
    auto* view = dynamic_cast<ResourceBarActionObjectButtonView*>(record->resourceElement.get());
    ASSERT_NE(view, nullptr);
    // The controller has to collect the objects after this case's panel has been made and before
    // the press, or it couldn't compare the panel's state.
    InteractionSystem::ActionObjectController::FindAllActionObjects();
    view->toggleControl()->isOn(true);  // the learner's press
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(view->toggleControl()->isOn(), c.endsOn);
  }
}

// With no object behind the id there is no state that could become "Open", so the button behaves
// as in the case where the event leaves the state alone: one event for the press and one for going
// off.
TEST_F(ResourceBarButtonViewTest, AnActionObjectButtonWithoutItsObjectStillFiresAndSpringsBack) {
  int events = 0;
  EventManager::Instance()->StartListening("missing-panel",
                                           engine::Delegate<>([&events] { ++events; }));
  auto record = std::make_shared<ResourceBarActionObjectButtonData>();
  record->actionID("missing-panel");
  record->activeStateName("Open");
  loader->sceneData.push_back(record);
  record->Draw(canvas->transform(), true);
  auto* view = dynamic_cast<ResourceBarActionObjectButtonView*>(record->resourceElement.get());
  ASSERT_NE(view, nullptr);
  // This setter notifies, unlike SetIsOnWithoutNotify, so it counts as a press.
  view->toggleControl()->isOn(true);
  EXPECT_EQ(events, 2) << "once for the press, once more as it springs back off";
  EXPECT_FALSE(view->toggleControl()->isOn());
}

}  // namespace
}  // namespace Quorvanta::Tests
