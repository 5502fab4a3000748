#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/runtime/Routine.h"
#include "platform/App.h"
#include "platform/LearningResource.h"

namespace engine {
class Button;
class Camera;
class SceneObject;
class Text;
}  // namespace engine

namespace Quorvanta::Navigation {

// One option of the native menu: its button and caption.
class TabletMenuOption : public engine::Behaviour {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> text;
};

// The native launcher: apps, then the scenes of the chosen app, then the learning
// resources of the chosen scene, fetched from the learning platform; choosing a learning
// resource launches it.
class TabletMenu : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::Text> backButtonText;
  engine::Ref<TabletMenuOption> optionTemplate;
  std::vector<engine::Ref<TabletMenuOption>> tabletMenuOptions;
  engine::Ref<engine::SceneObject> loadingScreen;
  engine::Ref<engine::Text> loadingText;

  void ListApps();
  void ListScenes(std::shared_ptr<WebPlatform::App> app);
  void ListLRs(std::shared_ptr<WebPlatform::App> app, WebPlatform::App::SceneID scene);
  // Shows the back button when the label is set, as "Back to <label>", with the action
  // as its only click handler.
  void BackButton(const std::string& label, std::function<void()> action);
  void CreateButton(const std::string& text, std::function<void()> action);
  void Reset();
  void Launch(std::shared_ptr<WebPlatform::App> app,
              std::shared_ptr<WebPlatform::LearningResource> resource);
  // The progress of a request: the cover stays until it is done at 1.
  void Loading(float progress, bool done);
  engine::Routine LaunchRoutine(std::shared_ptr<WebPlatform::App> app,
                                std::shared_ptr<WebPlatform::LearningResource> resource);

  // The captions of the options shown, in order.
  std::vector<std::string> OptionTexts() const;
  // Clicks the option with that caption; false when there is none.
  bool Choose(const std::string& text);
  bool launched() const { return launched_; }
  // The record of the latest native launch as JSON, "" before one (kept after the menu
  // scene has gone).
  static std::string& lastLaunchRecord();

  // Options in name order; equal names keep the order the platform sent.
  static bool NameBefore(const std::string& a, const std::string& b);
  static std::string LevelModeName(WebPlatform::LevelMode mode);

  void Awake() override;
  void Start() override;

 private:
  void Build();
  bool launched_ = false;
};

}  // namespace Quorvanta::Navigation
