#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/Scene.h"
#include "platform/LearningResource.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::Navigation {

// One scenario of a fixed list.
struct SceneSetup {
  SceneSetup() = default;
  SceneSetup(std::string nameValue, std::string sceneNameValue, std::string activityItemIdValue,
             std::string learningResourceIdValue, WebPlatform::LevelMode levelModeValue)
      : name(std::move(nameValue)),
        sceneName(std::move(sceneNameValue)),
        activityItemId(std::move(activityItemIdValue)),
        learningResourceId(std::move(learningResourceIdValue)),
        levelMode(levelModeValue) {}

  std::string name;
  std::string sceneName;
  std::string activityItemId;
  std::string learningResourceId;
  WebPlatform::LevelMode levelMode = WebPlatform::LevelMode::training;
  std::string errorText;
};

// A fixed list of training scenarios read from a text resource; choosing one loads the
// main UI in place of the menu and launches it.
class LearningResourceMenuSpawner : public engine::Behaviour {
 public:
  static constexpr const char* kMainUIScenePath = "Quorvanta-LMS/Scenes/MainUI";
  static constexpr const char* kAppName = "Pelvandorikes";

  // The text resource holding {"scenes": [SceneSetup...]}.
  std::string file;
  engine::Ref<engine::SceneObject> buttonTemplate;
  SceneSetup lrToLoad;
  bool sceneIsLoading = false;

  // The list in the text; empty (logged) when it does not read.
  static std::vector<SceneSetup> ReadList(const std::string& text);

  // The entry's button was pressed.
  void Choose(const SceneSetup& entry);
  // The buttons made for the list, in order.
  const std::vector<engine::Ref<engine::SceneObject>>& buttons() const { return buttons_; }
  // The launch record handed to the application core, "" before.
  const std::string& launchRecord() const { return launchRecord_; }

  void Start() override;

 private:
  void OnSceneLoaded(engine::Scene scene);

  engine::Connection sceneLoaded_;
  std::vector<engine::Ref<engine::SceneObject>> buttons_;
  std::string launchRecord_;
};

}  // namespace Quorvanta::Navigation
