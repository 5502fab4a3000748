// The loader's draw queue, its registry of drawn views and the once-a-frame layout pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/views/UIView.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::UIData;
using UI::ResourceUI::UIRootLoader;
using UI::ResourceUI::UIView;

// Writes each layout step it runs to a shared log; one step may be told to throw.
class LoggingView : public UIView {
 public:
  QV_CLONEABLE(LoggingView)
  static inline std::vector<std::string>* log = nullptr;
  // Name of the step that throws, such as "setH"; empty means that no step does.
  std::string throwIn;
  UIView* marksDuringPass = nullptr;
  UIView* destroysDuringPass = nullptr;

  // Destroys the chosen view from inside the first sizing sweep. The pointer is cleared
  // afterwards, since it would otherwise point to a freed view in the next pass.
  void CalculateLayoutInputHorizontal() override {
    Step("calcH");
    if (destroysDuringPass) engine::Object::DestroyImmediate(destroysDuringPass->sceneObject());
    destroysDuringPass = nullptr;
  }
  // Marks another view while the pass is running, which is how a test reaches the loader's
  // handling of late marks.
  void SetLayoutHorizontal() override {
    Step("setH");
    if (marksDuringPass) marksDuringPass->SetDirty();
  }
  void CalculateLayoutInputVertical() override { Step("calcV"); }
  void SetLayoutVertical() override { Step("setV"); }

 private:
  // The step is logged before it may throw, so a failing step still appears in the log and the
  // tests can compare the complete order.
  void Step(const std::string& step) {
    if (log) log->push_back(step + " " + data->label());
    if (step == throwIn) throw std::runtime_error("layout failed");
  }
};

// A second view type without logging, used to check that typed lookups filter by type.
class OtherView : public UIView {
 public:
  QV_CLONEABLE(OtherView)
};

// A record kind that makes its view under the content parent, or throws while drawing.
class TestData : public UIData {
 public:
  explicit TestData(const std::string& text) : UIData(text) {}
  using UIData::Draw;
  bool throws = false;
  bool other = false;
  // A throw comes before anything is created, so a failing record leaves no object behind and
  // stays undrawn. Otherwise resourceElement is set before the view draws, so that record and view
  // already know each other at that point.
  void Draw() override {
    if (throws) throw std::runtime_error("no template");
    auto* object = engine::SceneObject::Create(label(), contentParent.get());
    UIView* view = other ? static_cast<UIView*>(object->AddComponent<OtherView>())
                         : object->AddComponent<LoggingView>();
    resourceElement = view;
    // The view gets shared ownership of the record, so the record has to live in a shared_ptr;
    // Make sees to that.
    view->Draw(weak_from_this().lock());
  }
};

// Builds a loader on a bare canvas. Make puts a record into the loader's scene data, and a test
// then either draws it at once through DrawNow or queues it by calling Draw with false.
class UIRootLoaderTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The number of records drawn in a frame depends on frame time, so a virtual clock at 60
    // frames a second keeps the queue tests independent of the machine's speed.
    engine::Time::UseVirtualClock(1.0 / 60.0);
    canvas = engine::SceneObject::Create("Canvas");
    loader = canvas->AddComponent<UIRootLoader>();
    LoggingView::log = &log;
    // One frame lets the loader start before a test queues or marks something.
    engine::Player::Run(1);
  }
  void TearDown() override {
    // The static pointer refers to this fixture's log, which is gone after the test, so views must
    // not keep writing to it.
    LoggingView::log = nullptr;
    EngineTest::TearDown();
  }
  // Records have to be in sceneData to be found by id. A parent is linked only by listing the
  // child's id, and view depths and parent lookups are worked out from those lists.
  std::shared_ptr<TestData> Make(const std::string& label,
                                 const std::shared_ptr<UIData>& parent = nullptr) {
    auto record = std::make_shared<TestData>(label);
    loader->sceneData.push_back(record);
    if (parent) parent->childrenIDs.push_back(record->id);
    return record;
  }
  // Passing true draws at once and skips the queue. The result is null for a record that makes an
  // OtherView.
  LoggingView* DrawNow(const std::shared_ptr<TestData>& record) {
    record->Draw(canvas->transform(), true);
    return dynamic_cast<LoggingView*>(record->resourceElement.get());
  }
  engine::SceneObject* canvas = nullptr;
  UIRootLoader* loader = nullptr;
  std::vector<std::string> log;
};

TEST_F(UIRootLoaderTest, QueuedRecordsDrainAtHalfTheQueueAFrame) {
  struct Case {
    int queued;
    std::vector<int> drawnPerFrame;
  };
  // A frame draws half the queue, rounded up. Eight records go as 4, then 2 of the remaining 4,
  // then 1 of 2, then the last one; three go as 2 and 1. Rounding down would leave the last record
  // waiting forever.
  for (const Case& c : {Case{1, {1}}, Case{2, {1, 1}}, Case{3, {2, 1}}, Case{8, {4, 2, 1, 1}}}) {
    SCOPED_TRACE(c.queued);
    std::vector<std::shared_ptr<TestData>> records;
    for (int i = 0; i < c.queued; ++i) {
      records.push_back(Make("r" + std::to_string(i)));
      records.back()->Draw(canvas->transform(), false);
    }
    EXPECT_EQ(loader->ChildrenDrawingCount(), c.queued);
    std::vector<int> perFrame;
    int before = 0;
    // The limit of ten frames ends the loop if the queue does not drain, so the test fails instead
    // of hanging.
    while (loader->ChildrenDrawingCount() > 0 && perFrame.size() < 10) {
      engine::Player::Run(1);
      int drawn = 0;
      for (const auto& record : records)
        drawn += record->isDrawn() ? 1 : 0;
      // isDrawn gives the total so far, so the count of the previous frame is taken off to get
      // this frame's share.
      perFrame.push_back(drawn - before);
      before = drawn;
    }
    EXPECT_EQ(perFrame, c.drawnPerFrame);
    EXPECT_EQ(records.front()->resourceElement->sceneObject()->transform()->parent(),
              canvas->transform())
        << "drawn under the content parent it was given";
  }
}

TEST_F(UIRootLoaderTest, TheBudgetFollowsTheFrameRateWithinItsBounds) {
  struct Case {
    double smoothed;
    double budget;
  };
  // The budget is one divided by the smoothed frame time, held between 50 and 1000. A time of 0.1
  // gives 10 and is raised to 50; 0.0005 gives 2000 and is cut to 1000. A zero time takes the
  // upper bound instead of dividing by zero.
  for (const Case& c : {Case{0.01, 100.0}, Case{0.1, 50.0}, Case{0.0005, 1000.0},
                        Case{1.0 / 60.0, 60.0}, Case{0.0, 1000.0}}) {
    EXPECT_NEAR(UIRootLoader::DrawBudget(c.smoothed), c.budget, 1e-9) << c.smoothed;
  }
}

// Draw may be called repeatedly for one record. A waiting record keeps its single place in the
// queue, and one that is already drawn is not queued at all, so neither gets a second view.
TEST_F(UIRootLoaderTest, ARecordQueuedOrDrawnIsNotQueuedAgain) {
  auto queued = Make("queued");
  queued->Draw(canvas->transform(), false);
  queued->Draw(canvas->transform(), false);
  auto drawn = Make("drawn");
  DrawNow(drawn);
  drawn->Draw(canvas->transform(), false);
  EXPECT_EQ(loader->toDraw, (std::vector<std::shared_ptr<UIData>>{queued}));
  EXPECT_TRUE(loader->UIDataIsInDrawQueue(queued));
  EXPECT_FALSE(loader->UIDataIsInDrawQueue(drawn));
}

TEST_F(UIRootLoaderTest, ARecordWhoseDrawThrowsIsDroppedAndTheFrameGoesOn) {
  auto bad = Make("bad");
  bad->throws = true;
  auto good = Make("good");
  LoggingView* dirty = DrawNow(Make("dirty"));
  engine::Player::Run(1);  // the first layout pass of the drawn view
  log.clear();
  // The failing record is queued first, so its throw comes before the good one has had its turn.
  bad->Draw(canvas->transform(), false);
  good->Draw(canvas->transform(), false);
  dirty->SetDirty();
  // Two queued records drain one a frame, so the throw falls into the first frame and the good
  // record is drawn in the second.
  engine::Player::Run(2);
  EXPECT_TRUE(good->isDrawn());
  EXPECT_FALSE(bad->isDrawn());
  EXPECT_EQ(loader->ChildrenDrawingCount(), 0);
  EXPECT_NE(std::find(log.begin(), log.end(), "setV dirty"), log.end())
      << "the layout pass of the frame still ran";
}

TEST_F(UIRootLoaderTest, TheLayoutPassSizesDeepestFirstAndPlacesShallowestFirst) {
  // A holds B and B holds C, which gives the depths 0, 1 and 2 that the views report as their
  // layout priority.
  auto a = Make("A");
  auto b = Make("B", a);
  auto c = Make("C", b);
  LoggingView* va = DrawNow(a);
  LoggingView* vb = DrawNow(b);
  LoggingView* vc = DrawNow(c);
  EXPECT_EQ(va->layoutPriority(), 0);
  EXPECT_EQ(vb->layoutPriority(), 1);
  EXPECT_EQ(vc->layoutPriority(), 2);
  // Drawing marks the views as well, so one frame is run and the log is emptied before the marks
  // that the test is about.
  engine::Player::Run(1);
  log.clear();
  // Marked in the order depth 0, 2, 1, and one of them twice.
  va->SetDirty();
  vc->SetDirty();
  vb->SetDirty();
  va->SetDirty();
  engine::Player::Run(1);
  // Four sweeps: sizes go from the deepest view up, since a parent's size builds on its children,
  // and placing goes from the top down, since a child is placed within its parent. The horizontal
  // axis is finished before the vertical one starts. The double mark of A adds no second entry.
  EXPECT_EQ(log, (std::vector<std::string>{"calcH C", "calcH B", "calcH A", "setH A", "setH B",
                                           "setH C", "calcV C", "calcV B", "calcV A", "setV A",
                                           "setV B", "setV C"}));
  EXPECT_TRUE(UIRootLoader::toRebuild().empty());
}

TEST_F(UIRootLoaderTest, AThrowingStepStopsNeitherTheOtherViewsNorTheRedocking) {
  auto* windows = engine::SceneObject::Create("Windows")->AddComponent<UI::WindowManager>();
  LoggingView* first = DrawNow(Make("first"));
  LoggingView* second = DrawNow(Make("second"));
  engine::Player::Run(1);
  log.clear();
  // Only this one step of the first view fails. Its vertical steps still run afterwards, so a
  // throw costs a view a single step and not the rest of the pass.
  first->throwIn = "setH";
  windows->activeTweens = {987654};  // a stale docking tween that a re-dock ends
  first->SetDirty();
  second->SetDirty();
  engine::Player::Run(1);
  // Equal depths: sized in marking order, placed in the reverse order.
  EXPECT_EQ(log,
            (std::vector<std::string>{"calcH first", "calcH second", "setH second", "setH first",
                                      "calcV first", "calcV second", "setV second", "setV first"}));
  // The stale id is gone, so the re-docking that follows the sweeps was reached despite the throw.
  EXPECT_EQ(std::count(windows->activeTweens.begin(), windows->activeTweens.end(), 987654), 0);
}

// The list of marked views is emptied at the end of the pass, together with marks made while it
// ran. A layout step that marks another view therefore causes no endless chain of passes, and that
// mark is lost.
TEST_F(UIRootLoaderTest, AViewMarkedDuringThePassIsDropped) {
  LoggingView* marker = DrawNow(Make("marker"));
  LoggingView* late = DrawNow(Make("late"));
  engine::Player::Run(1);
  log.clear();
  marker->marksDuringPass = late;
  marker->SetDirty();
  engine::Player::Run(1);
  // Without this reset a further layout of the marker would mark the late view again and blur what
  // the second frame shows.
  marker->marksDuringPass = nullptr;
  engine::Player::Run(1);
  for (const std::string& entry : log)
    EXPECT_EQ(entry.find("late"), std::string::npos) << entry;
}

// A view that an earlier step of the same pass destroys runs none of its later steps, and
// records and parents are looked up in the pass as outside it.
TEST_F(UIRootLoaderTest, AViewDestroyedDuringThePassIsSkipped) {
  auto parent = Make("parent");
  auto child = Make("child", parent);
  auto other = Make("other");
  // The child is now listed by two parents. The first in scene data order wins, so its depth and
  // its parent come from "parent".
  other->childrenIDs.push_back(child->id);  // a second parent: lookups take the first
  LoggingView* parentView = DrawNow(parent);
  LoggingView* childView = DrawNow(child);
  LoggingView* victim = DrawNow(Make("victim"));
  engine::Player::Run(1);
  log.clear();
  // The child is the deepest view, so its sizing step runs first and destroys the victim before
  // the victim has had a step. The log therefore holds no entry for the victim, although it was
  // marked.
  childView->destroysDuringPass = victim;
  childView->SetDirty();
  parentView->SetDirty();
  victim->SetDirty();
  engine::Player::Run(1);
  EXPECT_EQ(log,
            (std::vector<std::string>{"calcH child", "calcH parent", "setH parent", "setH child",
                                      "calcV child", "calcV parent", "setV parent", "setV child"}));
  // Lookups made after the pass still answer from the current records.
  EXPECT_EQ(loader->GetDataParent(child->id), parent);
}

TEST_F(UIRootLoaderTest, LookupsFindRegisteredViewsAndDestroyedViewsLeaveEveryList) {
  auto record = Make("record");
  LoggingView* first = DrawNow(record);
  // A second view of the same record: the lookup answers the first registered.
  auto* again = engine::SceneObject::Create("again")->AddComponent<LoggingView>();
  again->Draw(record);
  auto otherRecord = Make("other");
  otherRecord->other = true;
  DrawNow(otherRecord);
  // Registering a view again changes nothing, so the count stays at three: the two views of the
  // one record and the view of the other.
  loader->RegisterResourceElement(first);
  EXPECT_EQ(loader->resourceElements.size(), 3u);
  EXPECT_EQ(loader->GetResourceElementById(record->id), first);
  // The record has views, but none of the asked type, so the answer is null and not a view of
  // another type.
  EXPECT_EQ(loader->GetResourceElementById<OtherView>(record->id), nullptr);
  EXPECT_NE(loader->GetResourceElementById<OtherView>(otherRecord->id), nullptr);
  EXPECT_EQ(loader->GetResourceElementsOfType<LoggingView>(),
            (std::vector<LoggingView*>{first, again}));
  EXPECT_EQ(loader->ListElementsOfType<OtherView>().size(), 1u);
  EXPECT_EQ(loader->GetResourceElementById("missing"), nullptr);

  engine::Player::Run(1);
  // The view is destroyed while it waits for layout. It has to leave the rebuild list at once,
  // because the next pass would otherwise work on a freed object.
  first->SetDirty();
  engine::Object::DestroyImmediate(first->sceneObject());
  EXPECT_TRUE(UIRootLoader::toRebuild().empty());
  // With the first view gone, the second view of the same record becomes the answer.
  EXPECT_EQ(loader->GetResourceElementById(record->id), again);
  EXPECT_EQ(loader->resourceElements.size(), 2u);
  engine::Player::Run(1);  // the pass does not reach the destroyed view
}

TEST_F(UIRootLoaderTest, HiddenOrInactiveViewsAreNotMarked) {
  auto shown = Make("shown");
  auto hidden = Make("hidden");
  hidden->hidden(true);
  LoggingView* a = DrawNow(shown);
  LoggingView* b = DrawNow(hidden);
  EXPECT_FALSE(b->sceneObject()->activeSelf());
  // The frame empties the marks left from drawing, so what remains in the list at the end can only
  // come from the two calls below.
  engine::Player::Run(1);
  log.clear();
  // One view is inactive because its object was switched off, the other because its record is
  // hidden; both are refused.
  a->sceneObject()->SetActive(false);
  a->SetDirty();
  b->SetDirty();
  EXPECT_TRUE(UIRootLoader::toRebuild().empty());
}

TEST_F(UIRootLoaderTest, AnUnusableUIDimsInVROnly) {
  struct Case {
    bool vr;
    bool interactable;
    float alpha;
  };
  // Only the pair of VR and not interactable dims to 0.2. Outside VR the UI is blocked but keeps
  // its full alpha.
  for (const Case& c :
       {Case{false, false, 1.0f}, Case{true, false, 0.2f}, Case{true, true, 1.0f}}) {
    SCOPED_TRACE(c.vr);
    engine::Application::isVR(c.vr);
    loader->IsInteractable(c.interactable);
    auto* group = canvas->GetComponent<engine::CanvasGroup>();
    // The test adds no group to the canvas itself; the loader has to provide one.
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->interactable(), c.interactable);
    EXPECT_EQ(group->blocksRaycasts(), c.interactable);
    EXPECT_FLOAT_EQ(group->alpha(), c.alpha);
  }
  // The VR flag is static and would otherwise carry over into later tests.
  engine::Application::isVR(false);
}

}  // namespace
}  // namespace Quorvanta::Tests
