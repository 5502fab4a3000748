#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/Language.h"

namespace Quorvanta::WebPlatform {
class LearningResource;
}

namespace Quorvanta {

// The current activity context every subsystem reads: the learning resource being played,
// the app, the level mode, the language, region and measurement system. Values only; the
// platform client fills in the few things that need its records (see Hooks), so this
// header names nothing above the foundation. Each engine world starts afresh.
class ActivityContext {
 public:
  enum class CacheMode : int32_t { LoadCacheOnly = 0, DownloadAndCache = 1, Off = 2 };
  enum class BothandsMode : int32_t { None = 0, PlayScenario = 1, Screenshots = 2 };
  enum class LevelMode : int32_t { None = 0, Training, Challenge, Assessment };

  // Filled in by the platform client when it starts: the level mode of a learning
  // resource record, a new empty record, and what a change of app name refreshes.
  struct Hooks {
    LevelMode (*levelMode)(const WebPlatform::LearningResource&) = nullptr;
    std::shared_ptr<WebPlatform::LearningResource> (*emptyResource)() = nullptr;
    void (*appNameChanged)() = nullptr;
  };
  static Hooks& hooks();

  static std::shared_ptr<WebPlatform::LearningResource>& currentLearningResource();
  static const std::string& currentAppName();
  // Stores the name, then lets the platform client refresh what depends on it (the
  // logged-in user's membership).
  static void currentAppName(const std::string& value);
  static const std::string& currentAppId();
  static void currentAppId(const std::string& value);
  static const std::string& currentSceneId();
  static void currentSceneId(const std::string& value);
  static const std::string& currentLearningResourceId();
  static void currentLearningResourceId(const std::string& value);
  // Attempts go unencrypted to a SCORM host.
  static bool& scormMode();
  static BothandsMode& botHands();
  static std::string& language_str();
  static std::string& measurementSystem_str();
  static std::string& region_str();

  // The level mode of the current learning resource; None without one.
  static LevelMode levelMode();
  static bool isTrainingMode() { return levelMode() == LevelMode::Training; }
  static bool isChallengeMode() { return levelMode() == LevelMode::Challenge; }
  static bool isAssessmentMode() { return levelMode() == LevelMode::Assessment; }
  // Exact, case-sensitive readings of the raw codes: "es_mx" and "en_za" (else EN_US),
  // "za" (else US), "Metric" (else Imperial).
  static Globalization::Language GetLanguage();
  static Globalization::Region GetRegion();
  static Globalization::MeasurementSystem GetMeasurementSystem();
  // Always Off: the record's cache mode has no effect.
  static CacheMode cacheMode() { return CacheMode::Off; }
  // The current learning resource becomes a new, empty record.
  static void Reset();
};

}  // namespace Quorvanta
