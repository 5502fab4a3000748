#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

// A loader on a fresh canvas, windows docking through the window manager as in a play.
UIRootLoader* MakeLoader(engine::Canvas*& canvas) {
  engine::Engine::Reset();
  engine::Screen::Reset();
  canvas = engine::UIFactory::CreateCanvas();
  auto* loader = canvas->sceneObject()->AddComponent<UIRootLoader>();
  engine::UIFactory::CreateUIObject("Windows", canvas->transform())->AddComponent<WindowManager>();
  return loader;
}

// `inputs` decimal fields in one window, each keyed once in a key of `keyEntries` entries
// (the rest keyed to ids no input has).
std::vector<std::shared_ptr<InputElementFieldData>> MakeInputs(UIRootLoader& loader,
                                                               ResourceWindowData& window,
                                                               int inputs, int keyEntries) {
  std::vector<std::shared_ptr<InputElementFieldData>> fields;
  for (int i = 0; i < inputs; ++i) {
    auto field = std::make_shared<InputElementFieldData>("Reading at point " + std::to_string(i));
    field->contentType(3);
    loader.sceneData.push_back(field);
    window.childrenIDs.push_back(field->id);
    loader.answers.push_back({field->id, std::to_string(i % 50) + ".5"});
    fields.push_back(field);
  }
  for (int i = inputs; i < keyEntries; ++i)
    loader.answers.push_back({"other-question-" + std::to_string(i), "True"});
  return fields;
}

// The load step that builds the attempts of 500 inputs from a key of 5,000 entries.
void BM_AttemptsOf500InputsFromKeyOf5000(benchmark::State& state) {
  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = MakeLoader(canvas);
  auto window = std::make_shared<ResourceWindowData>("Readings");
  loader->sceneData.push_back(window);
  auto fields = MakeInputs(*loader, *window, 500, 5000);
  size_t attempts = 0;
  for (auto _ : state) {
    attempts = 0;
    for (const auto& field : fields) {
      field->InitializeAnswerAttempts();
      attempts += field->AnswerAttempts().size();
    }
  }
  state.counters["attempts"] = static_cast<double>(attempts);
  engine::Engine::Reset();
}
BENCHMARK(BM_AttemptsOf500InputsFromKeyOf5000)->Unit(benchmark::kMillisecond);

// One answer given in a drawn window of 200 inputs: judged, marked and reported to the window.
void BM_OneAnswerInWindowOf200Inputs(benchmark::State& state) {
  engine::Canvas* canvas = nullptr;
  UIRootLoader* loader = MakeLoader(canvas);
  auto window = std::make_shared<ResourceWindowData>("Readings");
  loader->sceneData.push_back(window);
  auto fields = MakeInputs(*loader, *window, 200, 200);
  for (const auto& field : fields)
    field->Initialize();
  window->Draw(canvas->transform(), true);
  window->windowView()->ToggleWindow(true);
  while (!loader->toDraw.empty()) {
    auto next = loader->toDraw.front();
    loader->toDraw.erase(loader->toDraw.begin());
    next->Draw();
  }
  InputElementFieldData& field = *fields[100];
  bool right = false;
  for (auto _ : state) {
    right = !right;
    field.Answered(right ? "50.5" : "1", right);
  }
  state.counters["inputs"] = static_cast<double>(fields.size());
  engine::Engine::Reset();
}
BENCHMARK(BM_OneAnswerInWindowOf200Inputs)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
