#include <benchmark/benchmark.h>

#include <string>

#include "core/scenario/ActivityController.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta {
namespace {

// About 1 MB of authored text: JSON-like records, one in four with a region section and
// one in eight with a named measurement set.
std::string MakeText() {
  std::string text;
  text.reserve(1 << 20);
  for (int i = 0; text.size() < (1u << 20); ++i) {
    text += "{\"id\":\"record-" + std::to_string(i) + "\",\"label\":\"Check the supply ";
    if (i % 4 == 0) text += R"({{\"us\":\"120v\",\"za\":\"240v\"}})";
    if (i % 8 == 0) text += R"( over 10 {{"$feet"}})";
    text += " before you open the panel\"},\n";
  }
  return text;
}

void BM_GetRegionText(benchmark::State& state) {
  ActivityController::region_str() = "za";
  ActivityController::measurementSystem_str() = "Metric";
  const std::string text = MakeText();
  for (auto _ : state) {
    std::string out = Globalization::GlobalizationController::GetRegionText(text);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_GetRegionText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvanta
