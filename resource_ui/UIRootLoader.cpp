#include "resource_ui/UIRootLoader.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/DBug.h"
#include "core/JsonLoaderObject.h"
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/Scene.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(UIRootLoader) {
  engine::RegisterClass<UIRootLoader>("Quorvanta.UI.ResourceUI.UIRootLoader", kSystemModule,
                                      registry)
      .Field("welcomeScreenCompleted", &UIRootLoader::welcomeScreenCompleted)
      .Method("ToggleResourceButtonByID", &UIRootLoader::ToggleResourceButtonByID);
}

void UIRootLoader::ToggleResourceButtonByID(std::string /*id*/) {}

std::shared_ptr<UIData> UIRootLoader::GetSceneData(const std::string& id) const {
  for (const auto& record : sceneData) {
    if (record && record->id == id) return record;
  }
  return nullptr;
}

std::shared_ptr<UIData> UIRootLoader::GetDataParent(const std::string& id) const {
  for (const auto& record : sceneData) {
    if (record && std::find(record->childrenIDs.begin(), record->childrenIDs.end(), id) !=
                      record->childrenIDs.end()) {
      return record;
    }
  }
  return nullptr;
}

std::shared_ptr<UIData> UIRootLoader::rootElem() const {
  auto roots = ListDataOfType(typeid(UIDataRoot));
  return roots.empty() ? nullptr : roots.front();
}

std::vector<std::shared_ptr<UIData>> UIRootLoader::ListDataOfType(std::type_index kind) const {
  std::vector<std::shared_ptr<UIData>> result;
  for (const auto& record : sceneData) {
    if (!record) continue;
    const UIData& value = *record;
    if (std::type_index(typeid(value)) == kind) result.push_back(record);
  }
  return result;
}

std::string UIRootLoader::ConvertUIDataListToJson(
    const std::vector<std::shared_ptr<UIData>>& data,
    const std::shared_ptr<WebPlatform::ResourceData>& parentResourceData) {
  if (!parentResourceData) return UIDataFormat::WriteList(data);
  std::vector<std::shared_ptr<UIData>> chosen;
  for (const auto& record : data) {
    if (record && record->parentResourceData == parentResourceData) chosen.push_back(record);
  }
  return UIDataFormat::WriteList(chosen);
}

std::string UIRootLoader::ConvertUIDataToJson(const UIData& data) {
  return UIDataFormat::WriteRecord(data);
}

std::optional<std::vector<std::shared_ptr<UIData>>> UIRootLoader::LoadUIDataFromJson(
    std::string_view json, std::string_view documentId) {
  std::string error;
  auto records = UIDataFormat::ReadList(json, &error);
  if (!records) {
    DBUG(LogWarning("UI document \"" + std::string(documentId) + "\" not read: " + error));
  }
  return records;
}

void UIRootLoader::IsInteractable(bool interactable) {
  auto* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  group->interactable(interactable);
  group->blocksRaycasts(interactable);
  if (engine::Application::isVR()) group->alpha(interactable ? 1.0f : 0.2f);
}

void UIRootLoader::OnLevelLoad() {
  init = false;
  sceneData.clear();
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
  // The records of each document, kept in document order whatever order the texts arrive
  // in. A document that cannot be read contributes none (the reader logs why).
  auto read = std::make_shared<std::vector<std::vector<std::shared_ptr<UIData>>>>(documents.size());
  for (size_t slot = 0; slot < documents.size(); ++slot) {
    const auto& document = documents[slot];
    // Each arriving text counts down once, empty or not. A failed fetch is the fatal load
    // error, whose alert leads home; the load then waits behind it.
    auto counted = std::make_shared<bool>(false);
    auto countDown = [self, counted] {
      if (*counted) return;
      *counted = true;
      if (self) --self->sceneUIDataLoading;
    };
    WebPlatform::ResourceDataExtensions::GetJsonData(
        document,
        [countDown, counted, read, slot, document](std::string text) {
          if (!*counted && !text.empty()) {
            if (auto records = LoadUIDataFromJson(text, document ? document->id : "")) {
              for (auto& record : *records)
                record->parentResourceData = document;
              (*read)[slot] = std::move(*records);
            }
          }
          countDown();
        },
        {},
        [](std::string error) {
          if (error.empty()) return;
          Json::JsonLoaderObject::HandleFatalError(kSceneDocumentError);
        });
  }
  while (sceneUIDataLoading > 0) {
    co_await engine::Wait::NextFrame();
  }
  for (auto& records : *read) {
    sceneData.insert(sceneData.end(), records.begin(), records.end());
  }
  while (!Globalization::GlobalizationController::Instance()->init) {
    co_await engine::Wait::NextFrame();
  }
  init = true;
}

}  // namespace Quorvanta::UI::ResourceUI
