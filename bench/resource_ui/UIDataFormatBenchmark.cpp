/*
 * Times the reading and writing of 5,000 UI records as text. MakeRecords builds the same tree on
 * each call, and Document writes it once and keeps the text for both benchmarks. Reading parses
 * that text; writing starts from records that were themselves read from it. Region and measurement
 * system are process-wide settings, so each benchmark sets them before it touches the document.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {
namespace {

// Includes the root, so the loop in MakeRecords adds 4,999 records.
constexpr int kRecords = 5000;

// A root and 4,999 records in a tree of three children each: a label (one in four with a region
// section, one in eight with a named measurement set), a hidden switch and one entry of a value
// kind taken in turn. About 2 MB once written.
std::vector<UIDataPtr> MakeRecords() {
  std::vector<UIDataPtr> records;
  records.reserve(kRecords);
  auto root = std::make_shared<UIDataRoot>();
  root->id = "root";
  records.push_back(root);
  for (int i = 1; i < kRecords; ++i) {
    auto record = std::make_shared<UIData>();
    record->id = "record-" + std::to_string(i);
    // Integer division gives each parent three consecutive children: records 1 to 3 go under the
    // root, 4 to 6 under record 1, and 4999 under record 1666. The parent's index is always below
    // i, so it is already in the list.
    records[static_cast<size_t>((i - 1) / 3)]->childrenIDs.push_back(record->id);
    std::string label = "Check the supply at panel " + std::to_string(i);
    // Multiples of 8 are multiples of 4 as well, so record 8 gets both sections and record 4 only
    // this one.
    if (i % 4 == 0) label += R"( {{"us":"120v","za":"240v"}})";
    if (i % 8 == 0) label += R"( from 10 {{"$feet"}} away)";
    label += " before you open the cover";
    auto& bag = record->propertyData;
    bag.push_back(std::make_shared<StringPropertyData>("label", label));
    // 5 and 8 share no factor, so over 40 records every value kind below appears both hidden and
    // not hidden.
    bag.push_back(std::make_shared<BoolPropertyData>("hidden", i % 5 == 0));
    // One more entry of a kind taken in turn.
    switch (i % 8) {
      // The braces give the local pointer its own scope; without them the later case labels would
      // jump past its initialisation, which does not compile.
      case 0: {
        auto options = std::make_shared<StringListPropertyData>("options");
        *options->data = {"Yes", "No", R"(Maybe {{"us":"120v","za":"240v"}})"};
        bag.push_back(std::move(options));
        break;
      }
      case 1:
        bag.push_back(std::make_shared<IntPropertyData>("order", i));
        break;
      case 2:
        bag.push_back(std::make_shared<FloatPropertyData>("scale", 0.25f * static_cast<float>(i)));
        break;
      case 3:
        bag.push_back(std::make_shared<Vector2PropertyData>(
            "position", engine::Vector2{static_cast<float>(i), 12.5f}));
        break;
      case 4:
        // Thirds such as 4 / 3 have no short decimal form, unlike the quarter steps of the float
        // entry, so longer numbers occur in the text too.
        bag.push_back(std::make_shared<Vector3PropertyData>(
            "anchor", engine::Vector3{1.5f, static_cast<float>(i) / 3.0f, -2.0f}));
        break;
      case 5:
        bag.push_back(
            std::make_shared<ColorPropertyData>("tint", engine::Color{0.2f, 0.4f, 0.6f, 1.0f}));
        break;
      case 6:
        bag.push_back(std::make_shared<FloatArrayPropertyData>(
            "weights",
            std::make_shared<std::vector<float>>(std::vector<float>{0.5f, 1.0f, 2.25f})));
        break;
      // Only remainder 7 arrives here.
      default:
        bag.push_back(std::make_shared<StringPropertyData>(
            "description", "Read the meter and note the value in the log book."));
        break;
    }
    records.push_back(std::move(record));
  }
  return records;
}

// The text is built on the first call, which both benchmarks make ahead of their timed loop, so
// generating it is not measured.
const std::string& Document() {
  static const std::string text = UIDataFormat::WriteList(MakeRecords());
  return text;
}

// The accessors return references, so these assignments change the shared settings themselves.
// "za" is one of the two keys in the generated region sections.
void SetRegion() {
  ActivityController::region_str() = "za";
  ActivityController::measurementSystem_str() = "Metric";
}

void BM_ReadList(benchmark::State& state) {
  SetRegion();
  const std::string& text = Document();
  for (auto _ : state) {
    auto records = UIDataFormat::ReadList(text);
    // The result can be empty, so that is tested before its size; a short list would make the byte
    // rate meaningless.
    if (!records || records->size() != static_cast<size_t>(kRecords)) {
      state.SkipWithError("the generated document did not read back");
      return;
    }
    benchmark::DoNotOptimize(records);
  }
  state.counters["document_bytes"] = static_cast<double>(text.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadList)->Unit(benchmark::kMillisecond);

void BM_WriteList(benchmark::State& state) {
  SetRegion();
  // Reading the records back makes the writer work on what the reader produces, not on the
  // hand-built ones.
  auto records = UIDataFormat::ReadList(Document());
  if (!records) {
    state.SkipWithError("the generated document did not read back");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = UIDataFormat::WriteList(*records);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  // Size of the last text written; the records do not change between iterations, and the processed
  // total below multiplies it by their number.
  state.counters["document_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_WriteList)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Quorvanta::UI::ResourceUI
