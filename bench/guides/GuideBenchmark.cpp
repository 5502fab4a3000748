/*
 * Times two operations on a procedure guide: starting it, with the search for the target card, and
 * giving a wrong answer. Both build a Guide, whose constructor resets the engine and fills a
 * loader with a window, a tree of cards linked by id and the answer that names the target. The
 * work then goes through the shared ProcedureGuideModel, so the guide must be built before its
 * window is initialized. The start runs on one large guide, while the answer is timed at several
 * sizes for comparison.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

constexpr int kCards = 2000;
// Levels count from 1 at the first card, so a guide needs at least this many cards for its target
// to reach the full depth.
constexpr int kDepth = 8;

// A fresh world with a guide of `count` cards whose deepest card is the target.
struct Guide {
  UIRootLoader* loader = nullptr;
  std::shared_ptr<ProcedureGuideWindowData> window;
  std::vector<std::shared_ptr<ProcedureGuideCardElementData>> cards;

  explicit Guide(int count = kCards) {
    engine::Engine::Reset();
    engine::Time::UseVirtualClock(1.0 / 60.0);
    engine::Canvas* canvas = engine::UIFactory::CreateCanvas();
    loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
    Json::JsonLoaderObject::finishedLoading() = true;
    auto resource = std::make_shared<WebPlatform::LearningResource>();
    resource->level_mode = "training";
    resource->learning_resource_version_id = "bench";
    ActivityController::currentLearningResource() = resource;
    window = std::make_shared<ProcedureGuideWindowData>("Guide");
    window->id = "guide";
    loader->sceneData.push_back(window);
    // Each card hangs under an earlier one less than eight deep, picked by a fixed
    // sequence, so the tree is bushy and reaches the full depth.
    std::vector<int> depth;
    std::vector<std::shared_ptr<UIData>> parents;
    uint32_t seed = 12345;
    size_t deepest = 0;
    for (int i = 0; i < count; ++i) {
      auto card = std::make_shared<ProcedureGuideCardElementData>("Card");
      card->id = "card-" + std::to_string(i);
      card->answer("Answer " + std::to_string(i));
      std::shared_ptr<UIData> parent = window;
      int level = 1;
      if (i > 0) {
        // Unsigned wraparound is well defined, so each run grows the same tree. The shift below
        // drops the low bits, which repeat quickly in a generator of this kind.
        seed = seed * 1664525u + 1013904223u;
        size_t pick = (seed >> 8) % cards.size();
        // Steps past cards at the full depth, wrapping at the end. The search always ends, because
        // card 0 is at level 1 and can take a child.
        while (depth[pick] >= kDepth)
          pick = (pick + 1) % cards.size();
        if (i < kDepth) pick = cards.size() - 1;  // one spine the full depth
        parent = cards[pick];
        level = depth[pick] + 1;
      }
      parent->childrenIDs.push_back(card->id);
      loader->sceneData.push_back(card);
      cards.push_back(card);
      depth.push_back(level);
      // The strict comparison keeps the first card to reach the greatest level: card 7 at level 8
      // in a guide of eight or more cards.
      if (level > depth[deepest]) deepest = cards.size() - 1;
    }
    loader->answers.push_back({window->id, cards[deepest]->id});
  }
};

void BM_GuideStartWithTargetSearch(benchmark::State& state) {
  engine::LogCapture quiet;
  Guide guide;
  for (auto _ : state) {
    // The reset sits inside the timed loop, so its cost is part of the result.
    ProcedureGuideModel::Get().Reset();
    guide.window->Initialize();
    benchmark::DoNotOptimize(ProcedureGuideModel::Get().currentCard());
  }
  if (ProcedureGuideModel::Get().state().correctAnswerPath.size() != kDepth) {
    state.SkipWithError("the target is not eight deep");
  }
}
BENCHMARK(BM_GuideStartWithTargetSearch)->Unit(benchmark::kMillisecond);

void BM_GuideAnswerWithAttempt(benchmark::State& state) {
  engine::LogCapture quiet;
  Guide guide(static_cast<int>(state.range(0)));
  guide.window->Initialize();
  auto card = std::dynamic_pointer_cast<ProcedureGuideCardElementData>(
      ProcedureGuideModel::Get().currentCard());
  if (card == nullptr || card->childAnswers().size() < 2) {
    state.SkipWithError("no current card with two answers");
    return;
  }
  // A wrong answer: recorded and sent, the card stays current.
  const int wrong = card->correctAnswerIndex() == 0 ? 1 : 0;
  for (auto _ : state) {
    card->Answered(wrong);
    quiet.Clear();
  }
}
// The cost of an answer does not grow with the guide.
BENCHMARK(BM_GuideAnswerWithAttempt)
    ->Arg(100)
    ->Arg(1600)
    ->Arg(kCards)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
