#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::WebPlatform {
class ResourceData;
}

namespace Quorvanta::UI {
class DialogSimpleList;
}

namespace Quorvanta::UI::ResourceUI {

class UIData;

// Owns the authored in-scene UI of the running scenario, on the canvas that holds it. A
// scene singleton: found, never created. So far it fetches the scene's UI documents and
// reports ready once they are in and the translations are ready; reading, merging and
// drawing the records come with the resource UI framework.
class UIRootLoader : public SingletonComponent<UIRootLoader> {
 public:
  QV_CLONEABLE(UIRootLoader)

  // The fatal load error of a scene UI document that cannot be fetched.
  static constexpr const char* kSceneDocumentError = "error loading scene ui data";

  // True once the UI of the scenario is loaded and the translations are ready.
  bool init = false;
  // Set by the loading dialog when it hides and by the welcome screen when it completes.
  bool welcomeScreenCompleted = false;
  // Scene documents not yet read.
  int32_t sceneUIDataLoading = 0;

  // Clears `init`, starts the load of the authored UI and reloads the translations.
  // Called by the scenario loader in its UI stage.
  void OnLevelLoad();
  // Makes the whole authored UI usable or not: the loader's group fader takes the flag for
  // interaction and pointer hits; in VR the UI also dims to alpha 0.2 while not usable.
  // Dialogs call it with false when they show and true when they hide.
  void IsInteractable(bool interactable);
  // Called when the scenario is left; there is nothing to do.
  void Unload() {}
  // Shows or hides the resource bar button of the scene UI record `id`; nothing happens
  // when no record has that id or the record has no button view (none is drawn yet).
  void ToggleResourceButtonByID(std::string id);

  // The option popup of an action object as shown.
  struct ActionObjectPopup {
    std::string actionObjectId;
    std::optional<engine::Vector3> position;
    engine::Ref<UI::DialogSimpleList> list;
  };
  // Shows the options of an action object at a world position. Until the notification
  // window exists the popup is a list dialog of the options; a pick runs the option.
  static void ShowActionObjectDialogPopup(const std::string& actionObjectId,
                                          UI::OptionDataList options,
                                          std::optional<engine::Vector3> position = {});
  // The popup shown last in this world.
  static std::optional<ActionObjectPopup>& shownActionObjectPopup();

  // The records of the authored UI, flat; joined into a tree by their child ids.
  std::vector<std::shared_ptr<UIData>> sceneData;
  // Edits go to the scenario's override bags instead of the scene's base bags.
  bool saveDataToOverride = false;

  // The first record with the id, or null.
  std::shared_ptr<UIData> GetSceneData(const std::string& id) const;
  // The first record that lists the id among its children, or null.
  std::shared_ptr<UIData> GetDataParent(const std::string& id) const;
  // The first record of exact kind UIDataRoot, or null.
  std::shared_ptr<UIData> rootElem() const;
  // Every record of exactly that kind, in list order.
  std::vector<std::shared_ptr<UIData>> ListDataOfType(std::type_index kind) const;

  // The record-list text of the records of `parentResourceData` (of all records when null).
  static std::string ConvertUIDataListToJson(
      const std::vector<std::shared_ptr<UIData>>& data,
      const std::shared_ptr<WebPlatform::ResourceData>& parentResourceData = nullptr);
  static std::string ConvertUIDataToJson(const UIData& data);
  // The records of a record-list text, or nullopt when it cannot be read (the reason is
  // logged with `documentId`).
  static std::optional<std::vector<std::shared_ptr<UIData>>> LoadUIDataFromJson(
      std::string_view json, std::string_view documentId = {});

 private:
  engine::Routine InitializeUI();
};

}  // namespace Quorvanta::UI::ResourceUI
