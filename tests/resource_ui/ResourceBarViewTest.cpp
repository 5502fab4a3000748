// The resource bar: drawing it with its buttons and laying the buttons out in rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/rect/RectTransform.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/tours/InteractionHelperController.h"
#include "platform/AdminController.h"
#include "platform/PlatformSettings.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/bar/VRLockButton.h"
#include "resource_ui/narration/TTSController.h"
#include "resource_ui/narration/TTSMute.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::Tests {
namespace {

using engine::RectTransform;
using UI::ResourceUI::ResourceBar;
using UI::ResourceUI::ResourceBarButtonData;
using UI::ResourceUI::ResourceBarButtonView;
using UI::ResourceUI::ResourceBarData;
using UI::ResourceUI::ResourceBarView;
using UI::ResourceUI::UIData;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::UIView;

// A bar entry of a fixed minimum width.
class FixedButton : public UIData {
 public:
  // Takes the width as given, so the layout tests can work with round numbers that do not depend
  // on fonts or label texts.
  explicit FixedButton(float width) : width_(width) {}
  using UIData::Draw;
  // Overriding this one overload would hide the base class's other Draw overloads by C++ name
  // lookup; the using-declaration above keeps them callable.
  void Draw() override {
    auto* object = engine::UIFactory::CreateUIObject("Button", contentParent.get());
    auto* view = object->AddComponent<UIView>();
    resourceElement = view;
    // weak_from_this().lock() gives the owning shared_ptr, or null if there is none, so the record
    // has to be made by make_shared, as Add does. The width is set after the view's Draw, so that
    // drawing cannot overwrite it.
    view->Draw(weak_from_this().lock());
    view->minWidth(width_);
  }

 private:
  float width_;
};

// Fixture with a bottom region of known size and an empty bar record. ResourceBar is a single
// shared instance, so it is reset on both sides of each test, and the tests reach the drawn view
// through it.
class ResourceBarViewTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The bar and the helper's queue both outlive a test. A bar left drawn would make the next
    // Draw replace only the record, and an old queue entry would break the comparison with exactly
    // one tour id.
    ResourceBar::Reset();
    InteractionHelperController::queue().clear();
    canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    region = engine::UIFactory::CreateUIObject("Bottom", canvas->transform());
    // The row tests count on this size: 800 less the home button's 100 leaves 700 for buttons, and
    // a row is 60 high.
    static_cast<RectTransform*>(region->transform())->sizeDelta({800, 60});
    bar = std::make_shared<ResourceBarData>("Resource Bar");
    engine::Player::Run(1);
  }
  void TearDown() override {
    ResourceBar::Reset();
    InteractionHelperController::queue().clear();
    // Switched off here too, because a failed ASSERT leaves a test before it reaches its own
    // reset.
    engine::Application::isVR(false);
    EngineTest::TearDown();
  }
  // Makes a record of any kind from its constructor arguments, gives it to the loader and links it
  // to the bar. The order of the calls is the order of the buttons, and they must come before
  // Drawn.
  template <class T, class... A>
  std::shared_ptr<T> Add(A&&... args) {
    auto record = std::make_shared<T>(std::forward<A>(args)...);
    loader->sceneData.push_back(record);
    bar->childrenIDs.push_back(record->id);
    return record;
  }
  // Runs no frames, so whatever a test reads straight afterwards was made during the Draw call
  // itself.
  ResourceBarView* Drawn() {
    ResourceBar::Instance()->Draw(region->transform(), bar);
    return ResourceBar::Instance()->resourceElement.get();
  }
  // Runs the layout passes by hand in their fixed order: measuring, then horizontal, then
  // vertical. The tests repeat it after a change and need no frame for it.
  static void Layout(ResourceBarView* view) {
    view->CalculateLayoutInputHorizontal();
    view->SetLayoutHorizontal();
    view->SetLayoutVertical();
  }
  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = nullptr;
  engine::SceneObject* region = nullptr;
  std::shared_ptr<ResourceBarData> bar;
};

TEST_F(ResourceBarViewTest, DrawingMakesTheBarWithItsButtonsOnce) {
  auto manual = Add<ResourceBarButtonData>("Manual");
  auto wiring = Add<ResourceBarButtonData>("Wiring");
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->data, bar);
  EXPECT_EQ(view->transform()->parent(), region->transform());
  EXPECT_EQ(view->windowAlignment(), UI::WindowAlignment::Bottom);
  EXPECT_TRUE(view->isVisible());
  ASSERT_NE(view->homeButton.get(), nullptr);
  for (const auto& button : {manual, wiring}) {
    ASSERT_NE(button->buttonView(), nullptr) << "buttons are drawn at once, not queued";
    EXPECT_EQ(button->buttonView()->transform()->parent(), view->transform());
  }
  // Exactly one entry: drawing the bar queues its tour once, and the two buttons add nothing to
  // the queue.
  EXPECT_EQ(InteractionHelperController::queue(),
            std::deque<std::string>{WebPlatform::PlatformSettings::current().resource_bar_tour_id});

  // A second load while the bar is drawn only replaces the record.
  auto next = std::make_shared<ResourceBarData>("Resource Bar");
  ResourceBar::Instance()->Draw(region->transform(), next);
  EXPECT_EQ(ResourceBar::Instance()->resourceElement.get(), view);
  EXPECT_EQ(ResourceBar::Instance()->barData(), next);
  EXPECT_EQ(engine::FindObjectsOfType<ResourceBarView>().size(), 1u);

  // Reset drops the view and the record together; SetUp relies on this to start each test without
  // a bar.
  ResourceBar::Reset();
  EXPECT_EQ(ResourceBar::Instance()->resourceElement.get(), nullptr);
  EXPECT_EQ(ResourceBar::Instance()->barData(), nullptr);
}

// A procedure-guide window placed on the bar itself ends under a hidden button of its own.
TEST_F(ResourceBarViewTest, AGuideWindowOnTheBarEndsUnderAHiddenButton) {
  auto manual = Add<ResourceBarButtonData>("Manual");
  auto guide = Add<UI::ResourceUI::ProcedureGuideWindowData>("Guide");
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // Still two children, in the same places: the new button stands where the window stood.
  const auto children = bar->children();
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0], manual);
  auto wrapper = std::dynamic_pointer_cast<ResourceBarButtonData>(children[1]);
  ASSERT_NE(wrapper, nullptr);
  // The qualified call reads UIData's own label, whatever the button class may answer for itself.
  EXPECT_EQ(wrapper->UIData::label(), "Procedure Guide");
  EXPECT_TRUE(wrapper->hidden());
  EXPECT_EQ(wrapper->childrenIDs, std::vector<std::string>{guide->id});
  // The window's id moves and is not copied. If the bar kept it as well, the window would have two
  // parents and would be listed twice.
  EXPECT_EQ(std::count(bar->childrenIDs.begin(), bar->childrenIDs.end(), guide->id), 0);
  EXPECT_EQ(loader->GetSceneData(wrapper->id), wrapper) << "the button joins the scene's records";
  ASSERT_NE(wrapper->resourceElement.get(), nullptr);
  // The hidden button is drawn all the same: it has a view, and only the view's object is
  // inactive.
  EXPECT_FALSE(wrapper->resourceElement->sceneObject()->activeSelf())
      << "hidden outside admin edit mode";
}

// An old stored bar with the guide window among its children: the bar the loader assembles
// from it wraps the window, which then answers the button, not the stored bar, as parent.
TEST_F(ResourceBarViewTest, AGuideWindowOfAnOldStoredBarAnswersItsButtonAsParent) {
  auto stored = std::make_shared<ResourceBarData>("Stored bar");
  auto guide = std::make_shared<UI::ResourceUI::ProcedureGuideWindowData>("Guide");
  stored->childrenIDs.push_back(guide->id);
  loader->sceneData = {stored, guide};
  // A window finds its parent through the childrenIDs that name it. Checking this first shows that
  // the later answer comes from assembling the bar.
  ASSERT_EQ(guide->parent(), stored);
  const auto assembled = loader->AssembleResourceBar();
  ASSERT_NE(assembled, nullptr);
  const auto wrapper = guide->parent();
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->UIData::label(), "Procedure Guide");
  EXPECT_EQ(assembled->childrenIDs, std::vector<std::string>{wrapper->id});
  // The stored bar has to let go of the window. While its list still named the id, it could answer
  // as the parent in place of the button.
  EXPECT_TRUE(stored->childrenIDs.empty());
}

// The emulation bot finds the bar record and a button's switch by their member names.
TEST_F(ResourceBarViewTest, TheBotReadsTheBarRecordAndTheSwitchesByName) {
  auto manual = Add<ResourceBarButtonData>("Manual");
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  const engine::Registry& registry = engine::Registry::Instance();
  const engine::TypeInfo* barType = registry.Find<ResourceBar>();
  ASSERT_NE(barType, nullptr);
  // The registered name differs from the accessor barData(), so nothing but this lookup ties the
  // string to the code. The member is not public, yet it has to be found.
  const engine::MemberInfo* record = barType->FindMember("resourceBarData");
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->isPublic());
  // any_cast needs the exact stored type, here the shared_ptr to the bar record; reading another
  // pointer type would throw.
  auto read =
      std::any_cast<std::shared_ptr<ResourceBarData>>(record->GetFrom(*ResourceBar::Instance()));
  EXPECT_EQ(read, bar);

  const engine::TypeInfo* buttonType = registry.Find<ResourceBarButtonView>();
  ASSERT_NE(buttonType, nullptr);
  const engine::MemberInfo* toggle = buttonType->FindMember("toggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->isPublic());
  auto* button = manual->buttonView();
  ASSERT_NE(button, nullptr);
  // The value read by name has to be the very switch the view uses, not just some Toggle.
  EXPECT_EQ(std::any_cast<engine::Ref<engine::Toggle>>(toggle->GetFrom(*button)).get(),
            button->toggleControl());
}

TEST_F(ResourceBarViewTest, FlatButtonsWrapIntoRowsRightOfHome) {
  for (int i = 0; i < 5; ++i)
    Add<FixedButton>(150.0f);
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  Layout(view);
  // The minimum width is that of a single row, 100 + 750 = 850. It is more than the region's 800,
  // which is why the buttons wrap.
  EXPECT_FLOAT_EQ(view->minWidth(), 100.0f + 5 * 150.0f);
  EXPECT_FLOAT_EQ(view->rectTransform()->rect().width, 800.0f) << "flat: the bar fills its region";
  struct Slot {
    float left;
    float top;
  };
  // 700 is left for buttons: the fourth ends exactly there and still fits.
  const std::vector<Slot> slots = {{100, 0}, {250, 0}, {400, 0}, {550, 0}, {100, 60}};
  // activeChildren lists the five buttons without the home button, so its indexes match the slots.
  const auto buttons = view->activeChildren();
  ASSERT_EQ(buttons.size(), slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(i);
    RectTransform* rect = buttons[i]->rectTransform();
    EXPECT_FLOAT_EQ(rect->offsetMin().x, slots[i].left);
    EXPECT_FLOAT_EQ(rect->offsetMax().x, slots[i].left + 150.0f);
    // Offsets count upwards from the top edge, so a button 60 further down has -60.
    EXPECT_FLOAT_EQ(rect->offsetMax().y, -slots[i].top);
    EXPECT_FLOAT_EQ(rect->rect().height, 60.0f);
  }
  EXPECT_EQ(view->rows, 2);
  // Two rows of 60: the bar asks for more height than the region's 60.
  EXPECT_FLOAT_EQ(view->minHeight(), 120.0f);
  auto* home = static_cast<RectTransform*>(view->homeButton->transform());
  EXPECT_FLOAT_EQ(home->offsetMin().x, 0.0f);
  EXPECT_FLOAT_EQ(home->rect().width, 100.0f);
}

// The mute switch takes 70 at the right end while it is active, and nothing once hidden.
TEST_F(ResourceBarViewTest, AnActiveMuteSwitchTakesRoomAtTheRightEnd) {
  for (int i = 0; i < 4; ++i)
    Add<FixedButton>(150.0f);
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  engine::SceneObject* mute = engine::UIFactory::CreateUIObject("Mute", view->transform());
  // Takes the place of the template's own switch, which is hidden on the flat bar and so would
  // take no room.
  view->ttsMuteButton = mute->transform();
  Layout(view);
  // 100 for home, 600 for the buttons and 70 for the switch make 770.
  EXPECT_FLOAT_EQ(view->minWidth(), 100.0f + 4 * 150.0f + 70.0f);
  auto* muteRect = static_cast<RectTransform*>(mute->transform());
  EXPECT_FLOAT_EQ(muteRect->offsetMax().x, 0.0f);
  EXPECT_FLOAT_EQ(muteRect->rect().width, 70.0f);
  EXPECT_FLOAT_EQ(muteRect->rect().height, 60.0f);
  // 630 is left for buttons: the fourth (550 to 700) wraps.
  EXPECT_EQ(view->rows, 2);
  EXPECT_FLOAT_EQ(view->activeChildren()[3]->rectTransform()->offsetMin().x, 100.0f);

  // The second layout has to forget the first: without the 70 the four buttons fit in one row
  // again, and the minimum width falls to 700.
  mute->SetActive(false);
  Layout(view);
  EXPECT_FLOAT_EQ(view->minWidth(), 100.0f + 4 * 150.0f);
  EXPECT_EQ(view->rows, 1);
}

// The bar's template carries the narration mute switch: shown in VR, where its switch mutes
// the narration, and hidden on the flat bar, which then makes no room for it.
TEST_F(ResourceBarViewTest, TheTemplatesMuteSwitchShowsInVrAndMutesTheNarration) {
  for (const bool vr : {false, true}) {
    SCOPED_TRACE(vr);
    // A bar that is already drawn would only have its record replaced, so the VR round needs a
    // reset to get a bar drawn in its own mode. The mode is set before drawing for the same
    // reason.
    ResourceBar::Reset();
    engine::Application::isVR(vr);
    ResourceBarView* view = Drawn();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->ttsMuteButton.get(), nullptr);
    auto* muteSwitch = view->ttsMuteButton->sceneObject()->GetComponent<UI::ResourceUI::TTSMute>();
    ASSERT_NE(muteSwitch, nullptr);
    EXPECT_EQ(view->ttsMuteButton->sceneObject()->activeSelf(), vr);
    EXPECT_EQ(muteSwitch->animationIcons.size(), 3u);
    ASSERT_NE(muteSwitch->onIcon.get(), nullptr);
    // On the flat bar the switch is inactive, so the rest applies to VR alone.
    if (!vr) continue;
    engine::Player::Run(1);
    EXPECT_TRUE(muteSwitch->onIcon->enabled());
    auto* narration = UI::ResourceUI::TTSController::Instance();
    ASSERT_NE(narration, nullptr);
    // The narration is muted as soon as the switch changes, while the icon is checked only after
    // another frame.
    muteSwitch->toggle->isOn(true);
    EXPECT_TRUE(narration->mute);
    engine::Player::Run(1);
    EXPECT_TRUE(muteSwitch->muteIcon->enabled());
    muteSwitch->toggle->isOn(false);
    EXPECT_FALSE(narration->mute);
  }
  engine::Application::isVR(false);
}

TEST_F(ResourceBarViewTest, AButtonWiderThanAnyRowLeavesTheFirstRowEmpty) {
  // Home's 100 and the button's 750 make 850, too much for the first row, so the button wraps
  // although nothing stands there yet. The second row is no wider, but the button stays in it: a
  // button wraps at most once, and the count ends at 2.
  Add<FixedButton>(750.0f);
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  Layout(view);
  const auto buttons = view->activeChildren();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_FLOAT_EQ(buttons[0]->rectTransform()->offsetMax().y, -60.0f);
  EXPECT_EQ(view->rows, 2);
}

TEST_F(ResourceBarViewTest, VRButtonsStandInColumnsOfTwo) {
  const std::vector<float> widths = {120, 150, 100, 90, 130};
  for (float width : widths)
    Add<FixedButton>(width);
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  // VR is on for the layout only. The bar was drawn flat, so the template's mute switch is hidden
  // and the minimum width below contains a single 70, the lock's.
  engine::Application::isVR(true);
  Layout(view);
  engine::Application::isVR(false);
  // Columns (120, 150), (100, 90), (130): each as wide as its wider button; the lock
  // takes 70 at the right end.
  EXPECT_FLOAT_EQ(view->minWidth(), 100.0f + 150.0f + 100.0f + 130.0f + 70.0f);
  ASSERT_NE(view->vrLockButton.get(), nullptr);
  auto* lock = static_cast<RectTransform*>(view->vrLockButton->transform());
  EXPECT_FLOAT_EQ(lock->rect().width, 70.0f);
  EXPECT_FLOAT_EQ(lock->offsetMax().x, 0.0f);
  // The lock spans both rows of 70, however many buttons stand in the last column.
  EXPECT_FLOAT_EQ(lock->rect().height, 140.0f);
  // In VR the bar is as wide as its content, 550, and does not fill the region's 800.
  EXPECT_FLOAT_EQ(view->rectTransform()->rect().width, view->minWidth());
  EXPECT_FLOAT_EQ(view->rectTransform()->rect().height, 140.0f);
  struct Slot {
    float left;
    float top;
    float width;
  };
  // Buttons fill a column downwards before the next one starts, and the narrower one is stretched
  // to the column: the 120 becomes 150 and the 90 becomes 100. The third column starts at 100 +
  // 150 + 100 = 350 and holds the fifth button alone in the upper row.
  const std::vector<Slot> slots = {
      {100, 0, 150}, {100, 70, 150}, {250, 0, 100}, {250, 70, 100}, {350, 0, 130}};
  const auto buttons = view->activeChildren();
  ASSERT_EQ(buttons.size(), slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(i);
    RectTransform* rect = buttons[i]->rectTransform();
    EXPECT_FLOAT_EQ(rect->offsetMin().x, slots[i].left);
    EXPECT_FLOAT_EQ(rect->rect().width, slots[i].width);
    EXPECT_FLOAT_EQ(rect->offsetMax().y, -slots[i].top);
    EXPECT_FLOAT_EQ(rect->rect().height, 70.0f);
  }
}

TEST_F(ResourceBarViewTest, HomeAsksWhetherToEndAndCancelKeepsRunning) {
  ResourceBarView* view = Drawn();
  ASSERT_NE(view, nullptr);
  view->homeButton->onClick.Invoke();
  UI::DialogAlert* shown = nullptr;
  // Alerts that are not shown may exist too, so only one that is shown counts as the question.
  for (UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>()) {
    if (alert->isShown()) shown = alert;
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->titleText, "Do you want to End Simulation?");
  EXPECT_EQ(shown->affirmativeButtonText, "End");
  EXPECT_EQ(shown->dismissiveButtonText, "Cancel");
  ASSERT_NE(shown->dismissiveButton.get(), nullptr);
  auto* cancel = shown->dismissiveButton->GetComponent<engine::Button>();
  ASSERT_NE(cancel, nullptr);
  cancel->onClick.Invoke();
  // 30 frames give a delayed ending time to show itself; neither a request to quit nor the loss of
  // the bar may follow from Cancel.
  engine::Player::Run(30);
  EXPECT_FALSE(engine::Application::quitRequested());
  EXPECT_NE(ResourceBar::Instance()->resourceElement.get(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
