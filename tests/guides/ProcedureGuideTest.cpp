/*
 * Checks how a guide card becomes active while scenario data is still loading, and how the running
 * guide is cleared. An activation that comes too early is stored as an action in the PG loading
 * bucket; the tests then set the loading flag and run that action by hand. They read the outcome
 * from the card's buttons, the open tool and the bucket's action count. Loading flag, buckets,
 * active tool and guide window data are reached through static calls, so state carries over unless
 * something puts it back.
 */
#include <memory>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "instruments/Tool.h"
#include "instruments/ToolManager.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using Json::JsonLoaderObject;
using Json::LoadingBucket;
using UI::ResourceUI::ProcedureGuideCardElementData;
using UI::ResourceUI::ProcedureGuideTopBar;
using UI::ResourceUI::ProcedureGuideWindowData;

class ProcedureGuideTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The lowered flag is what sends activations to the queue, and the new bucket makes the action
    // counts start at zero. Without both, a test would see what the one before it left.
    JsonLoaderObject::finishedLoading() = false;
    JsonLoaderObject::loadingBuckets()[LoadingBucket::Bucket::PG] =
        std::make_shared<LoadingBucket>();
  }
  void TearDown() override {
    JsonLoaderObject::finishedLoading() = false;
    EngineTest::TearDown();
  }
  // Dereferences the bucket that SetUp stores, so it holds only after SetUp has run.
  LoadingBucket& pg() { return *JsonLoaderObject::loadingBuckets()[LoadingBucket::Bucket::PG]; }
};

TEST_F(ProcedureGuideTest, CardMadeActiveWhileLoadingWaitsInTheGuideBucket) {
  auto card = std::make_shared<ProcedureGuideCardElementData>();
  auto* meter = engine::SceneObject::Create("Multimeter")->AddComponent<Tool>();
  ToolManager::ActiveTool(meter);

  card->SetAsActiveCard();
  ASSERT_EQ(pg().GetNumActions(), 1);
  EXPECT_FALSE(card->buttonsEnabled);
  EXPECT_EQ(ToolManager::ActiveTool(), meter);

  JsonLoaderObject::finishedLoading() = true;
  pg().actions[0].action();  // the first-card step runs the bucket
  EXPECT_TRUE(card->buttonsEnabled);
  EXPECT_EQ(ToolManager::ActiveTool(), nullptr) << "a card without a tool closes the open one";
  EXPECT_EQ(pg().GetNumActions(), 1) << "activating after loading queues nothing more";
}

TEST_F(ProcedureGuideTest, QueuedActivationOfADroppedCardDoesNothing) {
  auto card = std::make_shared<ProcedureGuideCardElementData>();
  auto* meter = engine::SceneObject::Create("Multimeter")->AddComponent<Tool>();
  ToolManager::ActiveTool(meter);
  card->SetAsActiveCard();
  ASSERT_EQ(pg().GetNumActions(), 1);
  // The weak pointer watches without owning. Once the test drops its own reference, expiry proves
  // that the queued action holds no strong one.
  const std::weak_ptr<ProcedureGuideCardElementData> watch = card;
  card.reset();
  EXPECT_TRUE(watch.expired()) << "the queued activation does not keep the card alive";
  JsonLoaderObject::finishedLoading() = true;
  pg().actions[0].action();  // must not touch the freed card
  EXPECT_EQ(ToolManager::ActiveTool(), meter) << "the open tool stays open";
  EXPECT_EQ(pg().GetNumActions(), 1) << "nothing queued again";
}

TEST_F(ProcedureGuideTest, CardOutsideASharedPointerIsNotQueued) {
  // The card lives on the stack, so no shared pointer owns it and a queued action would have no
  // way to tell that it is gone.
  ProcedureGuideCardElementData card;
  card.SetAsActiveCard();
  EXPECT_EQ(pg().GetNumActions(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot be made active"));
}

TEST_F(ProcedureGuideTest, ResetClearsTheRunningGuide) {
  auto card = std::make_shared<ProcedureGuideCardElementData>();
  ProcedureGuideWindowData::window() = std::make_shared<ProcedureGuideWindowData>();
  auto* bar = engine::SceneObject::Create("Top Bar")->AddComponent<ProcedureGuideTopBar>();
  ProcedureGuideWindowData::topBar() = bar;
  ProcedureGuideWindowData::procedureGuideCards().push_back(card);
  ProcedureGuideWindowData::activePath().push_back(card);
  ProcedureGuideWindowData::correctAnswerPath().push_back("c1");
  int raised = 0;
  ProcedureGuideWindowData::OnPGCardLoaded().Add([&raised] { ++raised; });

  ProcedureGuideWindowData::Reset();
  EXPECT_EQ(ProcedureGuideWindowData::window(), nullptr);
  EXPECT_FALSE(ProcedureGuideWindowData::topBar());
  EXPECT_TRUE(ProcedureGuideWindowData::procedureGuideCards().empty());
  EXPECT_TRUE(ProcedureGuideWindowData::activePath().empty());
  EXPECT_TRUE(ProcedureGuideWindowData::correctAnswerPath().empty());
  // Raised after the reset, so the count stays 0 only if the listener added above was removed.
  ProcedureGuideWindowData::OnPGCardLoaded().Raise();
  EXPECT_EQ(raised, 0);
  EXPECT_TRUE(bar->alive()) << "Reset destroys nothing";
}

}  // namespace
}  // namespace Quorvanta::Tests
