/*
 * Times layout and loading in the procedure guide's window view: repeated layout of a fully drawn
 * editor tree, one "View All Cards" load, and repeated layout of the column a learner has walked.
 * Each benchmark builds a Guide, which resets the engine, fills the loader and starts the guide in
 * the shared model. The view, also shared, then draws from that model, so the guide must exist
 * before DrawGuide. Setup is kept out of the timing, either ahead of the loop or with the timer
 * paused.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "guides/ProcedureGuideCardElementData.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "platform/LearningResource.h"
#include "resource_ui/UIRootLoader.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

// A fresh world with a guide whose cards fill a tree three wide, level by level, or
// (`chain`) hang one under the other.
struct Guide {
  UIRootLoader* loader = nullptr;
  std::shared_ptr<ProcedureGuideWindowData> window;
  std::vector<std::shared_ptr<ProcedureGuideCardElementData>> cards;

  Guide(int count, bool chain) {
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
    for (int i = 0; i < count; ++i) {
      auto card = std::make_shared<ProcedureGuideCardElementData>("Card " + std::to_string(i));
      card->id = "card-" + std::to_string(i);
      card->question("Question " + std::to_string(i) + "?");
      std::shared_ptr<UIData> parent = window;
      if (i > 0) {
        // In the tree, cards 1 to 3 hang under card 0 and cards 4 to 6 under card 1. A guide of
        // 1,000 cards fills six levels with 364 cards and puts the other 636 on a seventh.
        parent = cards[static_cast<size_t>(chain ? i - 1 : (i - 1) / 3)];
        card->answer("Answer " + std::to_string(i));
      }
      parent->childrenIDs.push_back(card->id);
      loader->sceneData.push_back(card);
      cards.push_back(card);
    }
    // The last card is the target, so in a chain the right path runs through every card.
    loader->answers.push_back({window->id, cards.back()->id});
    // Starting comes last, once the cards and the target are in the loader.
    ProcedureGuideModel::Get().Reset();
    window->Initialize();
  }
};

// Draws every card in the editor, one level per "View All Cards" load.
void DrawAll(ProcedureGuideWindowView& view) {
  view.OnAdminEditMode(true);
  view.SetUpWindowDefaultsForTreeView(true);
  // The cap of 100 rounds ends the loop even if a load adds no cards; the caller can tell from
  // loadedCards.
  for (int round = 0; round < 100 && view.loadedCards < view.totalCards(); ++round) {
    view.isLoadingAllCards = true;
    view.LoadAllCards();
    view.FinishLoadingAllCards();
  }
}

void BM_GuideEditorTreeLayout(benchmark::State& state) {
  engine::LogCapture quiet;
  Guide guide(1000, false);
  ProcedureGuideWindowView& view = ProcedureGuideWindowView::Get();
  view.DrawGuide(ProcedureGuideModel::Get());
  DrawAll(view);
  if (view.loadedCards != 1000) state.SkipWithError("not every card is drawn");
  view.viewportWidth = 800;
  view.viewportHeight = 600;
  // An untimed first pass, so the loop measures repeat layouts of cards already laid out once.
  view.LayoutPass();
  for (auto _ : state) {
    view.LayoutPass();
    benchmark::DoNotOptimize(view.formatter().content());
  }
  state.counters["cards"] = static_cast<double>(view.views().size());
}
BENCHMARK(BM_GuideEditorTreeLayout)->Unit(benchmark::kMillisecond);

// "View All Cards" over a drawn first level of 1,000 cards: the views draw, and the
// collected layout requests leave one marking for the end.
void BM_GuideViewAllCards(benchmark::State& state) {
  engine::LogCapture quiet;
  Guide guide(1000, false);
  double markings = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ProcedureGuideWindowView& view = ProcedureGuideWindowView::Get();
    view.Reset();
    view.DrawGuide(ProcedureGuideModel::Get());
    view.OnAdminEditMode(true);
    // Cleared after the setup, so that the flag read after the load reflects the load alone.
    view.waitingForDirty = false;
    state.ResumeTiming();
    // The load itself, without the dialog's half-second wait.
    view.isLoadingAllCards = true;
    view.LoadAllCards();
    view.FinishLoadingAllCards();
    // The flag adds at most one per iteration, so the counter is the share of runs that ended with
    // a layout marked: 3 runs out of 4 would report 0.75.
    markings += view.waitingForDirty ? 1 : 0;
  }
  state.counters["markings_per_run"] = markings / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GuideViewAllCards)->Unit(benchmark::kMillisecond);

// The learner's column of a walked path of 50 cards.
void BM_GuideLearnerColumnLayout(benchmark::State& state) {
  engine::LogCapture quiet;
  Guide guide(50, true);
  GuideModel& model = ProcedureGuideModel::Get();
  // Walk the whole path: each card answered right.
  for (int i = 0; i < 49; ++i) {
    auto card = std::dynamic_pointer_cast<ProcedureGuideCardElementData>(model.currentCard());
    if (card == nullptr) break;
    card->Answered(0);
    engine::Player::Run(1);
  }
  ProcedureGuideWindowView& view = ProcedureGuideWindowView::Get();
  view.DrawGuide(model);
  // The column is drawn after the walk and laid out once here, which keeps the first pass out of
  // the timing.
  view.LayoutPass();
  for (auto _ : state) {
    view.LayoutPass();
    benchmark::DoNotOptimize(view.formatter().content());
  }
  state.counters["cards"] = static_cast<double>(view.views().size());
}
BENCHMARK(BM_GuideLearnerColumnLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
