// The record readers' fuzz seeds, replayed as ordinary tests (and under the sanitizers):
// each seed whole, cut off at many places, and with deterministic byte damage.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/EngineTest.h"
#include "tests/fuzz/RecordFuzzDrivers.h"
#include "tests/support/SeedCorpus.h"
#include "tests/support/TempDir.h"

namespace recordfuzz {
namespace {

using Driver = std::function<void(const uint8_t*, size_t)>;

// The driver is a std::function because the store test passes a lambda that captures its folder,
// which a plain function pointer cannot hold.
void ReplayCorpus(const std::string& name, const Driver& driver) {
  const std::vector<std::string> files =
      qv::test::SeedFiles(std::string(QV_TEST_DATA_DIR) + "/fuzz/" + name);
  ASSERT_GE(files.size(), 4u) << name;
  const auto replay = [&driver](const std::string& input) {
    driver(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  };
  // One alphabet serves all the readers here: JSON characters, plus % and / for request targets.
  qv::test::SeedDamage damage(2026, "{}[]\":,0-9eE.\\-ntu\r\n\xff%/", 3, 6);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string seed = qv::test::ReadFile(file);
    replay(seed);
    // A 1600-byte seed steps by 101 and gives 16 prefixes, from 0 to 1515 bytes. Seeds under 16
    // bytes are cut at every length.
    for (size_t n = 0; n < seed.size(); n += 1 + seed.size() / 16)
      replay(seed.substr(0, n));
    if (seed.empty()) continue;
    // Each round damages the original seed, so damage does not pile up from round to round.
    for (int round = 0; round < 8; ++round)
      replay(damage.Damage(seed));
  }
}

class RecordCorpus : public engine::testing::EngineTest {};

TEST_F(RecordCorpus, SystemDefinitions) {
  ReplayCorpus("system_definition", FuzzSystemDefinition);
}

TEST_F(RecordCorpus, ScenarioParameters) {
  ReplayCorpus("scenario_parameters", FuzzScenarioParameters);
}

TEST_F(RecordCorpus, LaunchRecords) {
  ReplayCorpus("launch_record", FuzzLaunchRecord);
}

TEST_F(RecordCorpus, HouseJson) {
  ReplayCorpus("house_json", FuzzHouseJson);
}

TEST_F(RecordCorpus, StoreRequests) {
  // Requests run against a copy, which keeps the checked-in sample store unchanged. The whole
  // corpus shares this copy, so anything a request writes there is still present for later inputs.
  qv::test::TempDir folder("qv-fuzz-store");
  const std::filesystem::path store = folder.path() / "store";
  std::filesystem::copy(std::filesystem::path(QV_TEST_DATA_DIR) / "platform/store", store,
                        std::filesystem::copy_options::recursive);
  ReplayCorpus("store_request",
               [&store](const uint8_t* data, size_t size) { FuzzStoreRequest(store, data, size); });
}

}  // namespace
}  // namespace recordfuzz
