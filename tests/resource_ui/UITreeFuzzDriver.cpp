/*
 * Runs arbitrary bytes through the loader in a world of its own. The bytes become the text of the
 * scene's single document, and frames are stepped until the loader reports that it is ready or the
 * limit is reached. After a finished load the windows are opened, drawn and laid out, and the tree
 * walks run over the records. The engine is reset before and after, so that no input sees the
 * state of another.
 */
#include "tests/resource_ui/UITreeFuzzDriver.h"

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "platform/ResourceData.h"
#include "platform/Scene.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarButtonView.h"

namespace Quorvanta::Tests {

bool FuzzUITree(const uint8_t* data, size_t size) {
  using UI::ResourceUI::UIRootLoader;
  engine::LogCapture quiet;
  engine::Engine::Reset();
  auto scene = std::make_shared<WebPlatform::Scene>();
  auto document = std::make_shared<WebPlatform::ResourceData>(
      "UIData", std::string(reinterpret_cast<const char*>(data), size));
  document->id = "fuzz";
  document->jsonDataReceived = true;
  scene->resource_data = {document};
  engine::SceneObject::Create("SceneLoader")->AddComponent<Json::JsonLoaderObject>()->scene = scene;
  auto* canvas = engine::UIFactory::CreateUIObject("Canvas");
  UIRootLoader* loader = canvas->AddComponent<UIRootLoader>();
  loader->OnLevelLoad();
  // The limit of 120 frames turns a load that does not finish into a false result instead of a
  // hang.
  for (int i = 0; i < 120 && !loader->init; ++i)
    engine::Player::Frame();
  // Kept in a local because the reset at the end takes the loader away.
  const bool loaded = loader->init;
  if (loaded) {
    // Open every window the bar offers, then let the draw queue and the layout run.
    for (auto* button : loader->GetResourceElementsOfType<UI::ResourceUI::ResourceBarButtonView>())
      button->Toggle(true);
    engine::Player::Run(10);
    // A copy, so the loop and its records stay valid even if a walk changes the loader's list.
    const std::vector<std::shared_ptr<UI::ResourceUI::UIData>> records = loader->sceneData;
    for (const auto& record : records) {
      if (!record) continue;
      record->GetChildren(true);
      record->isHidden();
      record->resourceWindow();
      record->FindDescendentById("none");
    }
  }
  engine::Engine::Reset();
  return loaded;
}

}  // namespace Quorvanta::Tests
