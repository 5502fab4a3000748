#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "tests/support/SamplePlay.h"

namespace qv::test {

// A copy of the sample store under `folder` whose documents a test changes before a play.
class StoreCopy {
 public:
  using Json = nlohmann::ordered_json;

  explicit StoreCopy(const std::filesystem::path& folder) : root_(folder / "store") {
    std::filesystem::copy(std::string(QV_SOURCE_DIR) + "/scenarios/store", root_,
                          std::filesystem::copy_options::recursive);
  }
  const std::filesystem::path& root() const { return root_; }

  // The stored text of resource data `id` ("rd-ui-notes").
  std::string Text(const std::string& id) const {
    return Json::parse(std::ifstream(File(id)))["json_text"].get<std::string>();
  }
  void SetText(const std::string& id, const std::string& text) const {
    Json record = Json::parse(std::ifstream(File(id)));
    record["json_text"] = text;
    std::ofstream(File(id)) << record.dump(2);
  }
  // Hands the parsed record list of document `id` to `change` and stores the result.
  void ChangeRecords(const std::string& id, const std::function<void(Json&)>& change) const {
    Json records = Json::parse(Text(id));
    change(records);
    SetText(id, records.dump());
  }

 private:
  std::filesystem::path File(const std::string& id) const {
    return root_ / "resource_data" / (id + ".json");
  }
  std::filesystem::path root_;
};

// The record of that id in a parsed record list.
inline nlohmann::ordered_json& RecordOf(nlohmann::ordered_json& records, const std::string& id) {
  for (auto& record : records)
    if (record.value("id", std::string()) == id) return record;
  throw std::runtime_error("no record " + id);
}

// Runs "quorvanta play" on the copy with the sample launch, the login file of that user
// ("login" or "author") and `arguments`, and captures what it prints.
inline PlayOutcome PlayStore(const StoreCopy& store, const std::string& user,
                             const std::vector<std::string>& arguments) {
  const std::string source = QV_SOURCE_DIR;
  std::vector<std::string> line = {"play",
                                   "--store",
                                   store.root().string(),
                                   "--launch",
                                   source + "/scenarios/default/launch.json",
                                   "--login",
                                   source + "/scenarios/default/" + user + ".json"};
  line.insert(line.end(), arguments.begin(), arguments.end());
  // An earlier test of the same process may have left a scripted transport in place.
  engine::HttpClient::Main().SetTransport(std::make_unique<engine::CurlTransport>());
  return RunPlay(line);
}

}  // namespace qv::test
