#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "tsl/ordered_map.h"

namespace Quorvanta::WebPlatform {

// One download: where from, what kind, when it started and how long loading and the
// work on its result took (seconds of real time since start-up), and its size.
struct DownloadedDataEntry {
  std::string dataURL;
  std::string dataType;
  float startTime = 0.0f;
  float loadDuration = 0.0f;
  float processDuration = 0.0f;
  int64_t loadBytes = 0;
};

// The downloads of one kind, sorted by start, and the span they cover.
struct DownloadedDataCategory {
  std::vector<DownloadedDataEntry> dataEntries;
  float earliestStartTime = 0.0f;
  float latestEndTime = 0.0f;
  std::string name;
};

// The report of the download-timing recorder.
struct DownloadedDataResults {
  std::string sceneName;
  std::string dateTime;
  std::vector<DownloadedDataCategory> dataCategories;
};

// The diagnostics recorder of the download pipeline that a launch may start: it keeps
// the downloads of a scenario load by kind and, once loading has finished, posts them as
// a report to the diagnostics database.
class DownloadedDataDebug : public engine::Behaviour {
 public:
  // The path under the diagnostics root; the report goes to <path><scene asset id>.json.
  static constexpr const char* kReportPath = "/development/DownloadData/";

  // The one recorder.
  static inline engine::Ref<DownloadedDataDebug> instance;
  // Created by the launch.
  bool fromActivityController = false;
  DownloadedDataResults results;
  // The entries of each kind, in the order the kinds first appeared.
  tsl::ordered_map<std::string, std::vector<std::shared_ptr<DownloadedDataEntry>>> entries;

  // Stamps the report with the current local date and time.
  void BeginRecording();
  // Records a download while a recorder made by the launch exists and the scenario has
  // not finished loading; null otherwise. The kind is `dataType` without its namespace
  // and class-name prefix ("...DownloadHandlerTexture" gives "Texture").
  static std::shared_ptr<DownloadedDataEntry> Record(const std::string& dataURL,
                                                     const std::string& dataType, float startTime,
                                                     float loadDuration, int64_t loadBytes);
  std::shared_ptr<DownloadedDataEntry> AddEntry(const std::string& dataURL,
                                                const std::string& dataType, float startTime,
                                                float loadDuration, int64_t loadBytes);
  // Every entry whose URL ends with `url` has finished its processing now.
  void StopProcessingForAsset(const std::string& url);
  // Builds the report (categories, scene name) into `results`.
  void BuildReport();
  // Builds the report and posts it as JSON; the reply is not examined.
  void Report();
  // The report's JSON text as posted.
  std::string ReportJson() const;

  // A second recorder removes itself; the first becomes `instance`.
  void Awake() override;

 private:
  engine::Routine PostReport(std::string url, std::string json);
};

}  // namespace Quorvanta::WebPlatform
