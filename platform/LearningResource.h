#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ScenarioParameterDataList.h"
#include "platform/Attempt.h"
#include "platform/ResourceData.h"
#include "platform/WebPlatformDatum.h"

namespace Quorvanta::UI {
class DialogLoading;
}

namespace Quorvanta::WebPlatform {

class Scene;

// Translations of a name or description.
struct NameLocalizations {
  std::string en_us;
  std::string es_mx;
  std::string en_za;
};

// A launchable item of the platform.
class ActivityItem : public WebPlatformDatum {
 public:
  std::string name;
  // Null when the platform sent none.
  std::shared_ptr<NameLocalizations> name_localized;
  std::string description;
  std::shared_ptr<NameLocalizations> description_localized;
  std::string screenshot;

  // Does nothing here; a learning resource launches its scenario.
  virtual void Launch(UI::DialogLoading* loadingDialog = nullptr);
  // The entry of the activity context's language when it is ES_MX or EN_ZA and the entry
  // is not empty; `name` (or `description`) in every other case.
  std::string GetLocalizedName() const;
  std::string GetLocalizedDescription() const;
};

enum class LevelMode : int32_t { training = 0, challenge = 1, assessment = 2, none = 3 };

class LearningResource;

// The launch content of a learning resource (its decrypted `meta_data`).
class LearningResourceContent : public Datum,
                                public std::enable_shared_from_this<LearningResourceContent> {
 public:
  // The owning record; set when the content is read from it.
  std::weak_ptr<LearningResource> parent;
  std::string launch_parameter;
  // The scene record fetched by the launch.
  std::shared_ptr<Scene> loadedScene;

  // Shows the loading dialog of the parent's level mode (a new one unless one is given),
  // fetches the parent's scene record and starts its load; the dialog follows the load's
  // progress and closes, or offers its start button, when the load ends.
  void Launch(std::shared_ptr<LearningResource> parentResource,
              UI::DialogLoading* loadingDialog = nullptr);
  // The scene held by the loader object of the parent's scene, or null.
  std::shared_ptr<Scene> GetScene() const;
  // Unloads the scene bundle of the launch.
  void Unlaunch();
};

// One scenario launch: the platform's record of a learning resource.
class LearningResource : public ActivityItem,
                         public std::enable_shared_from_this<LearningResource> {
 public:
  std::string learning_resource_version_id;
  // The launch content, delivered encrypted by the platform.
  std::string meta_data;
  std::string level_mode;
  int32_t version = 1;
  std::string scene_id;
  // The last attempt built by this system; not part of the JSON form.
  std::shared_ptr<Attempt> attempt;
  std::vector<std::string> resource_data_ids;
  std::vector<std::shared_ptr<ResourceData>> resource_data;
  // Set when the launched scene reports completion.
  bool loaded = false;
  // Called when the launched scene reports completion; not part of the JSON form.
  std::function<void()> onLoaded;
  // The scenario parameters, read on the first lookup and dropped when the scenario is
  // left; not part of the JSON form.
  std::shared_ptr<ScenarioParameterDataList> scenarioParameters;

  // The level mode named exactly by `level_mode`; `none` for any other text.
  LevelMode level_mode_enum() const;
  // `meta_data` read as a new content record whose parent is this one; null when it does
  // not read.
  std::shared_ptr<LearningResourceContent> content();
  // Stores the content's JSON into `meta_data`.
  void content(const LearningResourceContent& value);
  // Every document whose resource_type is `type`, in list order.
  std::vector<std::shared_ptr<ResourceData>> GetResourceDataOfType(const std::string& type) const;

  // Launch and attempts are the running scenario's half (core/scenario/LearningResourceLaunch.cpp).
  // Makes this record the current learning resource and, once its launch content is
  // present, launches it. A resource whose launch content is missing or does not read is
  // not launched: the fatal-error alert says so.
  void Launch(UI::DialogLoading* loadingDialog = nullptr) override;
  // Leaving the resource: every document forgets its fetched text and the scene bundle
  // is unloaded.
  void Unlaunch();

  // Builds the attempt (percent complete and score as shares of 0 to 1), keeps it as
  // `attempt` and hands it to the host page: encrypted with the resource's cipher unless
  // SCORM mode is on; posted to the SCORM frame when the launcher names one (which turns
  // SCORM mode on for good). An attempt that cannot be encrypted is not sent (it is
  // logged); without a host page it has nowhere to go and is only logged.
  void UpdateAttempt(float percent_complete, float score, const std::string& answers);
  void UpdateAttempt(float percent_complete, float score);
  // The stored attempt again, or 1, 1 and no answers when there is none.
  void UpdateAttempt();

  // The JSON text of an attempt as the host page receives it: the numbers written as
  // general decimals of at most 7 significant digits with a decimal point.
  static std::string AttemptText(const Attempt& value);
};

}  // namespace Quorvanta::WebPlatform
