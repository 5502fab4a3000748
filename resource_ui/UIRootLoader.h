#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Routine.h"
#include "resource_ui/UIDataFormat.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::WebPlatform {
class ResourceData;
}

namespace Quorvanta::UI::ResourceUI {

class ResourceBarData;
class ResourceNotificationWindowData;
class ResourceNotificationWindowView;
class UIData;
class UIView;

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
  // The override document has been merged, or there is none.
  bool overrideUIDataLoaded = false;
  // The answer key and the authoring data of the scenario.
  std::vector<AnswerKey> answers;
  std::vector<ActionObjectAdminData> actionObjectAdminDatas;
  std::vector<InspectionTargetAdminData> inspectionTargetAdminDatas;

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

  // The option popup of an action object as shown: its notification.
  struct ActionObjectPopup {
    std::string actionObjectId;
    std::optional<engine::Vector3> position;
    engine::Ref<ResourceNotificationWindowView> notification;
  };
  // Hands a notification record with its options and world position to the notifications
  // controller.
  static void ShowNotification(const std::shared_ptr<ResourceNotificationWindowData>& record,
                               const UI::OptionDataList* options,
                               std::optional<engine::Vector3> position = {});
  // Shows the choices of an action object: the scene's notification record bound to the
  // id when there is one, else the controller's notification for the id; a pick runs the
  // option and closes the notification.
  static void ShowActionObjectDialogPopup(const std::string& actionObjectId,
                                          UI::OptionDataList options,
                                          std::optional<engine::Vector3> position = {});
  // The popup shown last in this world.
  static std::optional<ActionObjectPopup>& shownActionObjectPopup();

  // The draw queue: records waiting for their view, each at most once, in queue order.
  std::vector<std::shared_ptr<UIData>> toDraw;
  // The drawn views, each at most once, in registration order.
  std::vector<engine::Ref<UIView>> resourceElements;

  // Queues the record unless it is queued or drawn already.
  void AddToDrawQueue(const std::shared_ptr<UIData>& data);
  bool UIDataIsInDrawQueue(const std::shared_ptr<UIData>& data) const;
  // The number of queued records.
  int32_t ChildrenDrawingCount() const { return static_cast<int32_t>(toDraw.size()); }
  // The number of queued records that lie in that window.
  int32_t ChildrenDrawingCount(const std::shared_ptr<UIData>& window) const;
  // How many records one late step may draw at this smoothed frame time: about the frame
  // rate, from 50 to 1000.
  static double DrawBudget(double smoothDeltaTime);

  // The views marked for the next layout pass, for the whole program, in marking order.
  static const std::vector<UIView*>& toRebuild();
  static void MarkUIViewForRebuild(UIView* view);
  static void RemoveUIViewForRebuild(UIView* view);

  void RegisterResourceElement(UIView* view);
  void DeregisterResourceElement(UIView* view);
  // The first registered view of a record with the id, or null.
  UIView* GetResourceElementById(const std::string& id) const;
  template <class T>
  T* GetResourceElementById(const std::string& id) const {
    return dynamic_cast<T*>(GetResourceElementById(id));
  }
  // The registered views that are a T, in registry order.
  template <class T>
  std::vector<T*> GetResourceElementsOfType() const {
    std::vector<T*> result;
    for (const auto& view : resourceElements) {
      if (auto* typed = dynamic_cast<T*>(view.get())) result.push_back(typed);
    }
    return result;
  }
  template <class T>
  std::vector<UIView*> ListElementsOfType() const {
    std::vector<UIView*> result;
    for (T* view : GetResourceElementsOfType<T>())
      result.push_back(view);
    return result;
  }

  // Each late step: draws queued records within the budget, then lays out the views
  // marked dirty and re-docks the windows; the marks are dropped afterwards.
  void LateUpdate() override;
  void DrawQueue();
  static void LayoutPass();

  // The records of the authored UI, flat; joined into a tree by their child ids.
  std::vector<std::shared_ptr<UIData>> sceneData;
  // Edits go to the scenario's override bags instead of the scene's base bags.
  bool saveDataToOverride = false;
  // The scene document that receives new records: the one chosen, else the scene's first.
  std::shared_ptr<WebPlatform::ResourceData> currentEditingResourceData() const;
  void currentEditingResourceData(std::shared_ptr<WebPlatform::ResourceData> document) {
    editingDocument_ = std::move(document);
  }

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
  // Reads an override document into the override bags of the records with the same ids;
  // records of no known id are dropped, and of one id twice the later wins. False (nothing
  // merged) when the text does not read.
  bool MergeOverrideUIData(std::string_view json, std::string_view documentId = {});
  // The ids of the documents of this load whose text could not be fetched or did not read:
  // a save keeps them as stored instead of writing what was read (nothing) over them.
  std::set<std::string> unreadDocuments;
  // Remembers the document as unread, with a log line giving the reason.
  void MarkUnread(const std::string& documentId, const std::string& reason);
  bool IsUnread(const std::string& documentId) const;
  // A fresh bar record holding the stored buttons, each once, handed to the resource bar.
  std::shared_ptr<ResourceBarData> AssembleResourceBar();
  // Initialises every record tree once after the load: each top record (one that is no
  // record's child) except the bars and their buttons, which the bar's assembly does.
  void InitializeRecordTrees();

  // --- Authoring: the answer key, the authoring data and saving (UIRootLoaderSave.cpp).
  // Editing and saving are for a logged-in admin only.
  static bool UserMayEdit();
  // Turns admin edit mode on or off; turning it on is refused (and logged) for others.
  static bool SetEditMode(bool on);
  void AddCorrectAnswer(const std::string& id, const std::string& answer);
  std::string GetCorrectAnswer(const std::string& id) const;
  void DeleteCorrectAnswer(const std::string& id, bool includeMultiPage);
  void AddActionObjectAdminData(const std::string& actionID);
  void AddActionObjectAdminData(const std::string& actionID, const std::string& expectedStateName);
  void AddInspectionTargetAdminData(const std::string& locationName, const std::string& json);
  void UpdateInspectionTargetAdminData(const std::string& locationName, const std::string& json);
  void RemoveInspectionTargetAdminData(const std::string& locationName);
  std::optional<std::string> GetInspectionTargetAdminDataJson(
      const std::string& locationName) const;
  void SaveDataToOverride(bool toOverride) { saveDataToOverride = toOverride; }
  void SetCurrentEditingUIDataResourceDataParent(engine::Delegate<> onItemClick);
  std::shared_ptr<WebPlatform::ResourceData> GetCurrentEditingUIDataResourceDataParent();
  // Saves the five documents; false when the save is refused (not an admin, or the
  // production version). A document that did not read is kept (see KeepUnread).
  bool Save();
  void SaveSceneUIData();
  void SaveOverrideUIData();
  void SaveAnswerKey();
  void SaveActionObjectAdminData();
  void SaveInspectionTargetAdminData();
  // The result of a save that leaves a document as stored because it did not read.
  static constexpr const char* kKeptUnread = "kept: did not read";
  // For a document that did not read: logs, adds the "kept" outcome and answers true.
  bool KeepUnread(const WebPlatform::ResourceData& document);
  // One finished document request of a save: "created", "updated", "failed" or kKeptUnread.
  struct SaveOutcome {
    std::string document;
    std::string type;
    std::string result;
  };
  std::vector<SaveOutcome> saves;
  // What the saves share: created documents still to be linked, the queue of record updates.
  struct SaveState;
  std::shared_ptr<SaveState> saveStateShared();

 private:
  std::shared_ptr<SaveState> saveState_;
  std::shared_ptr<WebPlatform::ResourceData> editingDocument_;
  // Records and parents by id, rebuilt when the list or a child list changed (see
  // GetSceneData).
  struct RecordIndex;
  mutable std::shared_ptr<RecordIndex> recordIndex_;
  RecordIndex& FreshIndex() const;
  engine::Routine InitializeUI();
  engine::Routine LoadAuthoringData(std::shared_ptr<WebPlatform::ResourceData> actionObjects,
                                    std::shared_ptr<WebPlatform::ResourceData> targets);
};

}  // namespace Quorvanta::UI::ResourceUI
