#include "resource_ui/UIRootLoader.h"

#include <memory>
#include <string>

#include "core/JsonLoaderObject.h"
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/Scene.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(UIRootLoader) {
  engine::RegisterClass<UIRootLoader>("Quorvanta.UI.ResourceUI.UIRootLoader", kSystemModule,
                                      registry)
      .Field("welcomeScreenCompleted", &UIRootLoader::welcomeScreenCompleted)
      .Method("ToggleResourceButtonByID", &UIRootLoader::ToggleResourceButtonByID);
}

void UIRootLoader::ToggleResourceButtonByID(std::string /*id*/) {}

void UIRootLoader::OnLevelLoad() {
  init = false;
  StartRoutine(InitializeUI(), "InitializeUI");
  Globalization::GlobalizationController::Instance()->LoadGlobalization();
}

engine::Routine UIRootLoader::InitializeUI() {
  // The scene documents of the running launch: those of the scene being loaded.
  std::vector<std::shared_ptr<WebPlatform::ResourceData>> documents;
  if (Json::JsonLoaderObject* loader = Json::JsonLoaderObject::Instance()) {
    if (auto scene = loader->getScene()) documents = scene->GetResourceDataOfType("UIData");
  }
  sceneUIDataLoading = static_cast<int32_t>(documents.size());
  engine::Ref<UIRootLoader> self(this);
  for (const auto& document : documents) {
    // Each arriving text counts down once, empty or not. A failed fetch is the fatal load
    // error, whose alert leads home; the load then waits behind it.
    auto counted = std::make_shared<bool>(false);
    auto countDown = [self, counted] {
      if (*counted) return;
      *counted = true;
      if (self) --self->sceneUIDataLoading;
    };
    WebPlatform::ResourceDataExtensions::GetJsonData(
        document, [countDown](std::string) { countDown(); }, {},
        [](std::string error) {
          if (error.empty()) return;
          Json::JsonLoaderObject::HandleFatalError(kSceneDocumentError);
        });
  }
  while (sceneUIDataLoading > 0) {
    co_await engine::Wait::NextFrame();
  }
  while (!Globalization::GlobalizationController::Instance()->init) {
    co_await engine::Wait::NextFrame();
  }
  init = true;
}

}  // namespace Quorvanta::UI::ResourceUI
