/*
 * Records timed downloads grouped by kind and turns them into a JSON report that is posted under a
 * scene key. Awake makes one recorder the shared instance, through which the static Record reaches
 * AddEntry. Entries are shared with whoever recorded them, and StopProcessingForAsset later fills
 * in their processing time. Report first has BuildReport copy the entries into results, then picks
 * the key and starts the post. The date in results comes from BeginRecording alone, so that has to
 * run before Report for the report to carry one.
 */
#include "platform/DownloadedDataDebug.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include "core/ActivityContext.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "engine/serial/FieldJson.h"
#include "platform/Bridge.h"
#include "platform/PlatformBridge.h"
#include "platform/PlatformSettings.h"
#include "platform/Scene.h"
#include "platform/SceneRegistry.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(DownloadedDataDebug) {
  const char* module = kSystemModule;
  engine::RegisterStruct<DownloadedDataEntry>("Quorvanta.WebPlatform.DownloadedDataEntry", module,
                                              registry)
      .Field("dataURL", &DownloadedDataEntry::dataURL)
      .Field("dataType", &DownloadedDataEntry::dataType)
      .Field("startTime", &DownloadedDataEntry::startTime)
      .Field("loadDuration", &DownloadedDataEntry::loadDuration)
      .Field("processDuration", &DownloadedDataEntry::processDuration)
      .Field("loadBytes", &DownloadedDataEntry::loadBytes);
  engine::RegisterStruct<DownloadedDataCategory>("Quorvanta.WebPlatform.DownloadedDataCategory",
                                                 module, registry)
      .Field("dataEntries", &DownloadedDataCategory::dataEntries)
      .Field("earliestStartTime", &DownloadedDataCategory::earliestStartTime)
      .Field("latestEndTime", &DownloadedDataCategory::latestEndTime)
      .Field("name", &DownloadedDataCategory::name);
  engine::RegisterStruct<DownloadedDataResults>("Quorvanta.WebPlatform.DownloadedDataResults",
                                                module, registry)
      .Field("sceneName", &DownloadedDataResults::sceneName)
      .Field("dateTime", &DownloadedDataResults::dateTime)
      .Field("dataCategories", &DownloadedDataResults::dataCategories);
  engine::RegisterClass<DownloadedDataDebug>("Quorvanta.WebPlatform.DownloadedDataDebug", module,
                                             registry)
      .SceneSaverIgnore()
      .Field("fromActivityController", &DownloadedDataDebug::fromActivityController);
}

namespace {
// "Ns.Sub.DownloadHandlerTexture" gives "Texture".
std::string KindOf(const std::string& dataType) {
  std::string kind = dataType;
  const std::size_t dot = kind.find_last_of('.');
  if (dot != std::string::npos) kind = kind.substr(dot + 1);
  constexpr std::string_view kPrefix = "DownloadHandler";
  // The strict size test leaves a bare "DownloadHandler" as it is, so that its kind does not
  // become empty.
  if (kind.size() > kPrefix.size() && kind.compare(0, kPrefix.size(), kPrefix) == 0)
    kind = kind.substr(kPrefix.size());
  return kind;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  // The length test comes first, since the subtraction would wrap round for a tail longer than the
  // text.
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Null both without a registry and for a registry that has no scene, so callers need a single
// test.
std::shared_ptr<Scene> RegistryScene() {
  SceneRegistry* registry = SceneRegistry::GetRegistry();
  return registry ? registry->scene : nullptr;
}
}  // namespace

void DownloadedDataDebug::Awake() {
  DownloadedDataDebug* current = instance.get();
  // An instance that is no longer alive does not count, so a new recorder can take over from a
  // destroyed one.
  if (current != nullptr && current != this && current->alive()) {
    engine::Object::Destroy(this);
    return;
  }
  instance = this;
}

void DownloadedDataDebug::BeginRecording() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // The formatted text is 19 characters plus the terminator, which fits.
  char text[32];
  std::strftime(text, sizeof(text), "%m/%d/%Y %H:%M:%S", &local);
  results.dateTime = text;
}

std::shared_ptr<DownloadedDataEntry> DownloadedDataDebug::Record(const std::string& dataURL,
                                                                 const std::string& dataType,
                                                                 float startTime,
                                                                 float loadDuration,
                                                                 int64_t loadBytes) {
  DownloadedDataDebug* recorder = instance.get();
  if (recorder == nullptr) return nullptr;
  return recorder->AddEntry(dataURL, dataType, startTime, loadDuration, loadBytes);
}

std::shared_ptr<DownloadedDataEntry> DownloadedDataDebug::AddEntry(const std::string& dataURL,
                                                                   const std::string& dataType,
                                                                   float startTime,
                                                                   float loadDuration,
                                                                   int64_t loadBytes) {
  // Callers must expect null: entries are accepted only by a recorder marked as made by the
  // launch, and only until loading has finished.
  if (!fromActivityController || ScenarioStages::finishedLoading()) return nullptr;
  auto entry = std::make_shared<DownloadedDataEntry>();
  entry->dataURL = dataURL;
  entry->dataType = KindOf(dataType);
  entry->startTime = startTime;
  entry->loadDuration = loadDuration;
  entry->loadBytes = loadBytes;
  // Grouping uses the shortened kind, so handlers of the same class name from different namespaces
  // share one list. The index operator creates the list when a kind first appears.
  entries[entry->dataType].push_back(entry);
  return entry;
}

// Matching by the end of the URL lets a caller pass just the asset's path or file name. Several
// entries can match and each is stamped; a repeated call overwrites the earlier time.
void DownloadedDataDebug::StopProcessingForAsset(const std::string& url) {
  const float now = engine::Time::realtimeSinceStartup();
  for (auto& [kind, list] : entries) {
    for (const std::shared_ptr<DownloadedDataEntry>& entry : list) {
      // Measured from the start of the download, so the value includes the loading time. The entry
      // is shared, so the change also shows through the pointer that Record returned.
      if (EndsWith(entry->dataURL, url)) entry->processDuration = now - entry->startTime;
    }
  }
}

void DownloadedDataDebug::BuildReport() {
  std::vector<DownloadedDataCategory> categories;
  for (const auto& [kind, list] : entries) {
    DownloadedDataCategory category;
    category.name = kind;
    category.earliestStartTime = 100000.0f;
    category.latestEndTime = 0.0f;
    for (const std::shared_ptr<DownloadedDataEntry>& entry : list) {
      category.earliestStartTime = std::min(category.earliestStartTime, entry->startTime);
      // The processing time already contains the loading time, so one replaces the other and they
      // are not added. A start of 3.0 with 1.0 of loading and 1.5 of processing ends at 4.5; with
      // processing still 0 it ends at 4.0.
      const float length =
          entry->processDuration != 0.0f ? entry->processDuration : entry->loadDuration;
      category.latestEndTime = std::max(category.latestEndTime, entry->startTime + length);
      // The report holds copies, so later changes to an entry show up only after another
      // BuildReport.
      category.dataEntries.push_back(*entry);
    }
    // Stable, so downloads with equal start times stay in the order they were recorded.
    std::stable_sort(category.dataEntries.begin(), category.dataEntries.end(),
                     [](const DownloadedDataEntry& a, const DownloadedDataEntry& b) {
                       return a.startTime < b.startTime;
                     });
    categories.push_back(std::move(category));
  }
  // Replaces the categories of an earlier build, so building twice does not double them.
  results.dataCategories = std::move(categories);
  if (std::shared_ptr<Scene> scene = RegistryScene()) {
    results.sceneName = scene->name;
  } else if (!ActivityContext::currentSceneId().empty()) {
    results.sceneName = "SceneID: " + ActivityContext::currentSceneId();
  } else {
    results.sceneName = "Scene name not found. ";
  }
}

std::string DownloadedDataDebug::ReportJson() const {
  return engine::FieldJson::ToJson(results);
}

void DownloadedDataDebug::Report() {
  // Runs before the key is looked for, so results are filled in even when nothing can be sent.
  BuildReport();
  // The report is filed under the scene's asset id; without a registry, under the scene
  // id of the activity; without either it has no place and is only logged.
  std::string key;
  if (std::shared_ptr<Scene> scene = RegistryScene()) key = scene->scene_asset_id;
  if (key.empty()) key = ActivityContext::currentSceneId();
  if (key.empty()) {
    engine::Log::Warning("The download report has no scene to be filed under; it is not sent");
    return;
  }
  // The key is escaped because it becomes a single path segment; a slash in it would otherwise add
  // a level to the path.
  const std::string url = PlatformSettings::current().diagnostics_root + kReportPath +
                          PlatformBridge::EscapeDataString(key) + ".json";
  StartRoutine(PostReport(url, ReportJson()), "PostReport");
}

// The parameters are taken by value because a coroutine keeps its own copies of them, while
// references to Report's temporaries could dangle once it is suspended. The co_return is what
// makes this a coroutine, as nothing in it is awaited.
engine::Routine DownloadedDataDebug::PostReport(std::string url, std::string json) {
  engine::HttpHeaders headers;
  headers.Set("Content-Type", "application/json");
  Bridge::Post(url, std::vector<std::uint8_t>(json.begin(), json.end()), headers, {}, {}, {});
  co_return;
}

}  // namespace Quorvanta::WebPlatform
