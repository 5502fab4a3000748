#include "app/ProjectSetup.h"

#include "core/format/SerializeDeserialize.h"
#include "engine/bundle/Bundle.h"
#include "platform/assets/JsonAssetBundleReader.h"
#include "ui/shell/MainUIScene.h"

namespace Quorvanta::App {

void ConfigureProject() {
  // A bundle's scenes are scene documents, read at once into the scene the bundle makes.
  engine::Bundle::SetSceneReader(
      [](const std::string& json, engine::Scene /*scene*/, std::string* error) {
        return SerializeDeserialize::DeserializeScene(json, false, error);
      });
  // Gallery bundles carry their assets in the JSON bundle format.
  engine::Bundle::SetTemplateReader(JsonAssetBundle::JsonAssetBundleReader::Chain({}));
  // The main UI scene: the main canvas, its docking area, the dialogs and the authored UI.
  UI::MainUIScene::Register();
}

}  // namespace Quorvanta::App
