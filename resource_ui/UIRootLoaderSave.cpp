// The loader's authoring operations: the answer key, the authoring data lists, the choice of
// the scene document for new records, and Save with its five document saves.
//
// In this file, top to bottom:
//   - the save state (`PendingLink`, `SaveState`) and the dialogs' helpers (`ShowProgress`,
//     `ShowRetry`, `Outcome`: one report per request, "Try Again" on an error);
//   - rights (`UserMayEdit`, `SetEditMode`);
//   - the answer key (`AddCorrectAnswer`, `GetCorrectAnswer`, `DeleteCorrectAnswer`);
//   - the authoring data (`AddActionObjectAdminData` ... `GetInspectionTargetAdminDataJson`);
//   - the document for new records (`GetCurrentEditingUIDataResourceDataParent`,
//     `SetCurrentEditingUIDataResourceDataParent`);
//   - saving: `Save`, the queued links of created documents (`RunNextLink`, `QueueLink`),
//     updates and creates (`UpdateDocument`, `CreateDocument`), then the five saves
//     (`SaveSceneUIData`, `SaveOverrideUIData`, `SaveAnswerKey`,
//     `SaveActionObjectAdminData`, `SaveInspectionTargetAdminData`).
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ActivityContext.h"
#include "core/ScenarioStages.h"
#include "electrical/SystemController.h"
#include "engine/core/Log.h"
#include "platform/ActivityBridge.h"
#include "platform/AdminController.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"
#include "platform/Scene.h"
#include "platform/UserBridge.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/targets/InspectorTargetEditCamera.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogProgressQuorvantaLogo.h"
#include "ui/dialogs/DialogSimpleList.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

using WebPlatform::ActivityBridge;
using WebPlatform::LearningResource;
using WebPlatform::ResourceData;
using WebPlatform::Scene;
using DocumentPtr = std::shared_ptr<ResourceData>;

// How a created document is linked into the record that lists it.
enum class LinkKind { SceneVersion, Scene, LearningResource };

// A created document whose link into its scene or learning resource has not yet gone
// through; every later save of it sends the link again until it does.
struct PendingLink {
  // Links are matched by this pointer, not by the document's id, so the same object must stay in
  // use from its creation until its link succeeds.
  DocumentPtr document;
  LinkKind kind;
};

// Held through a shared pointer by the loader and by every queued link, so a request that reports
// after the loader is gone can still clear the running flag and start the next link.
struct UIRootLoader::SaveState {
  std::vector<PendingLink> pending;
  // Updates of the scene record and the learning resource run one after the other: each
  // sends the whole record, so two at once could drop each other's new document id.
  std::deque<std::function<void()>> linkQueue;
  // True from the start of one record update until its report; RunNextLink starts nothing in
  // between.
  bool linkRunning = false;
};

// Created at the first save and then kept for the loader's life, so links left pending by one save
// are found by the next.
std::shared_ptr<UIRootLoader::SaveState> UIRootLoader::saveStateShared() {
  if (!saveState_) saveState_ = std::make_shared<SaveState>();
  return saveState_;
}

namespace {

using Dialog = engine::Ref<DialogProgressQuorvantaLogo>;

std::shared_ptr<Scene> CurrentScene() {
  return ScenarioStages::scene();
}

// Gives an empty name when there is no user, and that is then written as the author.
std::string UserName() {
  const auto& user = WebPlatform::UserBridge::user();
  return user ? user->name : std::string();
}

// Null for an empty list. The learning resource and admin saves use just the first document of
// their type; the scene UI save goes through all of them.
DocumentPtr FirstOf(const std::vector<DocumentPtr>& documents) {
  return documents.empty() ? nullptr : documents.front();
}

Dialog ShowProgress(const std::string& text) {
  return Dialog(DialogManager::ShowProgressQuorvanta(text));
}

// A create's progress keeps the dialog open: the link update that follows closes it.
WebPlatform::ProgressCallback CreateProgress(Dialog dialog) {
  return [dialog](float progress, bool) {
    if (dialog) dialog->SetProgress(progress);
  };
}

// Used where no further request follows on the same dialog, so the final progress report hides it.
WebPlatform::ProgressCallback UpdateProgress(Dialog dialog) {
  return [dialog](float progress, bool done) {
    if (!dialog) return;
    dialog->SetProgress(progress);
    if (done) dialog->Hide();
  };
}

// Without a dialog the error is not shown and no retry is offered.
void ShowRetry(const Dialog& dialog, const std::string& error, engine::Delegate<> retry) {
  if (dialog) dialog->Error(error, std::move(retry), "Try Again", {}, "Cancel");
}

// The error report of one request: an empty text is the request's success and runs
// `onDone`; a non-empty one shows the error with "Try Again" running `retry`. Each request
// reports once.
WebPlatform::ErrorCallback Outcome(Dialog dialog, engine::Delegate<> retry,
                                   std::function<void(bool)> onDone) {
  // The flag lives on the heap because the callback is copied around: all copies must share one
  // flag for the single report to hold.
  auto reported = std::make_shared<bool>(false);
  return [dialog, retry, onDone, reported](std::string error) {
    if (*reported) return;
    *reported = true;
    if (!error.empty()) ShowRetry(dialog, error, retry);
    // Runs after success and failure alike, with true for success. The link queue depends on this,
    // since its next entry starts from here.
    if (onDone) onDone(error.empty());
  };
}

}  // namespace

// --- Rights.

bool UIRootLoader::UserMayEdit() {
  // All three are needed: a user, a non-empty token and the admin right.
  const auto& user = WebPlatform::UserBridge::user();
  return user && !user->token.empty() && WebPlatform::UserBridge::userIsAdmin();
}

bool UIRootLoader::SetEditMode(bool on) {
  // Only switching on is checked, so someone who has lost the admin right can still leave edit
  // mode.
  if (on && !UserMayEdit()) {
    engine::Log::Warning("Admin edit mode refused: the user is not a logged-in admin");
    return false;
  }
  // The bar exists before the parts that add buttons to it hear of the switch.
  SimulationUIEditorBar::Initialize();
  AdminController::Instance()->SetAdminMode(on);
  // The target camera and the electrical model may be absent from a scene, so each is told of the
  // switch only when it exists.
  if (auto* targets = ViewHandling::InspectorTargetEditCamera::Instance())
    targets->OnEditModeEnter(on);
  if (auto* model = Electrical::SystemController::Instance()) model->OnEditModeEnter(on);
  return true;
}

// --- Answer key.

void UIRootLoader::AddCorrectAnswer(const std::string& id, const std::string& answer) {
  // Replaces the answer of a known id, which keeps one entry per id and leaves its place in the
  // list unchanged.
  for (auto& entry : answers) {
    if (entry.id == id) {
      entry.answer = answer;
      return;
    }
  }
  answers.push_back({id, answer});
}

std::string UIRootLoader::GetCorrectAnswer(const std::string& id) const {
  for (const auto& entry : answers) {
    if (entry.id == id) return entry.answer;
  }
  // An unknown id gives the same empty text as an id stored with an empty answer, so callers
  // cannot tell the two apart.
  return {};
}

void UIRootLoader::DeleteCorrectAnswer(const std::string& id, bool includeMultiPage) {
  if (includeMultiPage) {
    // The per-page answers of a multi-page question are "<id>_<page>".
    std::erase_if(answers, [&id](const AnswerKey& entry) {
      // Each entry id is cut at its first underscore and compared: for id "q7", "q7_1" and "q7_2"
      // are cut to "q7" and go, while "q70_1" gives "q70" and stays. An id without an underscore
      // is compared whole.
      return entry.id.substr(0, entry.id.find('_')) == id;
    });
  }
  // Without includeMultiPage this is the only pass, so deleting "q7" leaves "q7_1". It also
  // removes a single page by its full id: "q7_2" is not matched by the pass above, which compares
  // "q7" with it.
  std::erase_if(answers, [&id](const AnswerKey& entry) { return entry.id == id; });
}

// --- Authoring data.

void UIRootLoader::AddActionObjectAdminData(const std::string& actionID) {
  // An action id that is already listed keeps its entry and its expected states, so repeated calls
  // are harmless to the list.
  for (const auto& entry : actionObjectAdminDatas) {
    if (entry.actionID == actionID) return;
  }
  actionObjectAdminDatas.emplace_back(actionID);
}

void UIRootLoader::AddActionObjectAdminData(const std::string& actionID,
                                            const std::string& expectedStateName) {
  // Makes sure an entry exists, so the loop below is bound to find one.
  AddActionObjectAdminData(actionID);
  for (auto& entry : actionObjectAdminDatas) {
    if (entry.actionID != actionID) continue;
    // The name list is optional and stays absent until the first expected state is added, so an
    // entry made by id alone differs from one with an empty list.
    if (!entry.expectedStateNames) entry.expectedStateNames.emplace();
    auto& names = *entry.expectedStateNames;
    // A state name is stored once; adding "open" twice leaves one "open", in the place where it
    // was first added.
    if (std::find(names.begin(), names.end(), expectedStateName) == names.end())
      names.push_back(expectedStateName);
    return;
  }
}

void UIRootLoader::AddInspectionTargetAdminData(const std::string& locationName,
                                                const std::string& json) {
  // A location that is already listed keeps its old json; UpdateInspectionTargetAdminData is the
  // call that replaces it.
  for (const auto& entry : inspectionTargetAdminDatas) {
    if (entry.locationName == locationName) return;
  }
  inspectionTargetAdminDatas.emplace_back(locationName, json);
}

void UIRootLoader::UpdateInspectionTargetAdminData(const std::string& locationName,
                                                   const std::string& json) {
  for (auto& entry : inspectionTargetAdminDatas) {
    if (entry.locationName == locationName) {
      entry.json = json;
      return;
    }
  }
  // Reached when no entry has the name, so an update of an unknown location adds it.
  AddInspectionTargetAdminData(locationName, json);
}

void UIRootLoader::RemoveInspectionTargetAdminData(const std::string& locationName) {
  // Removes the first entry with the name. An unknown name changes nothing.
  auto found = std::find_if(
      inspectionTargetAdminDatas.begin(), inspectionTargetAdminDatas.end(),
      [&locationName](const auto& entry) { return entry.locationName == locationName; });
  if (found != inspectionTargetAdminDatas.end()) inspectionTargetAdminDatas.erase(found);
}

std::optional<std::string> UIRootLoader::GetInspectionTargetAdminDataJson(
    const std::string& locationName) const {
  for (const auto& entry : inspectionTargetAdminDatas) {
    if (entry.locationName == locationName) return entry.json;
  }
  // Unlike GetCorrectAnswer, an unknown name is told apart from an entry whose json is empty.
  return std::nullopt;
}

// --- The document for new records.

std::shared_ptr<ResourceData> UIRootLoader::GetCurrentEditingUIDataResourceDataParent() {
  // The choice is made once and then kept, even if the scene's document list changes. With no
  // scene or no UI document it stays null, and the next call tries again.
  if (!editingDocument_) {
    if (auto scene = CurrentScene())
      editingDocument_ = FirstOf(scene->GetResourceDataOfType("UIData"));
  }
  return editingDocument_;
}

void UIRootLoader::SetCurrentEditingUIDataResourceDataParent(engine::Delegate<> onItemClick) {
  std::vector<DocumentPtr> documents;
  if (auto scene = CurrentScene()) documents = scene->GetResourceDataOfType("UIData");
  // With nothing to choose from, no list is opened and the callback runs before this method
  // returns. A lone document replaces an earlier choice; with none, the earlier choice stays.
  if (documents.size() <= 1) {
    if (!documents.empty()) editingDocument_ = documents.front();
    if (onItemClick) onItemClick();
    return;
  }
  auto list = std::make_shared<OptionDataList>();
  // The pick comes later, from the dialog, so the option checks this reference again before it
  // writes the choice.
  engine::Ref<UIRootLoader> self(this);
  for (const auto& document : documents) {
    const std::string label = document->name.empty() ? "NO NAME" : document->name;
    list->options.push_back(std::make_shared<OptionData>(label, nullptr, [self, document] {
      if (self) self->editingDocument_ = document;
    }));
  }
  DialogManager::ShowSimpleList(
      list,
      [onItemClick](int32_t) {
        // The index is not used, because the picked option itself stores its document.
        if (onItemClick) onItemClick();
      },
      "Add Window to which Resource Data?",
      FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::WINDOW_MAXIMIZE));
}

// --- Saving.

namespace {

// Runs the next queued record update once the one before has reported.
void RunNextLink(const std::shared_ptr<UIRootLoader::SaveState>& state) {
  // Does nothing while an update is in flight; the report of that update calls this again, so a
  // waiting entry is not lost.
  if (state->linkRunning || state->linkQueue.empty()) return;
  std::function<void()> next = std::move(state->linkQueue.front());
  state->linkQueue.pop_front();
  // Set before the call: if the update reports at once, its report clears the flag, and setting it
  // afterwards would leave the queue blocked.
  state->linkRunning = true;
  next();
}

}  // namespace

bool UIRootLoader::Save() {
  // The rights are checked here and not in the five saves, so they should be reached through this
  // method or from a retry that it led to.
  if (!UserMayEdit()) {
    engine::Log::Warning("Save refused: the user is not a logged-in admin");
    return false;
  }
  // Any value other than -1 stops the whole save before a single request is sent.
  if (ActivityBridge::productAppVersion() != -1) {
    DialogManager::ShowAlert(
        "You have not pulled the staging version of this scene. You cannot save here!Swap to "
        "the staging URL or if you are in editor, make sure your editor preferences are set to "
        "-1.",
        "You are about to overwrite staging with production!",
        FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::HAND_PAPER));
    return false;
  }
  // The five saves are started in turn and none waits for another's result. The true returned
  // below means that they were started; how each request ended is added to `saves`.
  SaveSceneUIData();
  SaveOverrideUIData();
  SaveAnswerKey();
  SaveActionObjectAdminData();
  SaveInspectionTargetAdminData();
  return true;
}

bool UIRootLoader::KeepUnread(const WebPlatform::ResourceData& document) {
  // A true result tells the caller to skip the document. It must be asked before the document's
  // text is replaced, as UpdateDocument does that at once.
  if (!IsUnread(document.id)) return false;
  engine::Log::Warning("Save of " + document.resource_type + " document \"" + document.id +
                       "\" refused: it did not read, so it is kept as stored");
  saves.push_back({document.id, document.resource_type, kKeptUnread});
  return true;
}

namespace {

// What a queued link needs when its turn comes, possibly long after the save that asked for it.
// The loader may be gone by then, while the state is kept alive by this request.
struct LinkRequest {
  engine::Ref<UIRootLoader> self;
  std::shared_ptr<UIRootLoader::SaveState> state;
  DocumentPtr document;
  LinkKind kind;
  Dialog dialog;
  engine::Delegate<> retry;
  std::string type;
};

// Compares pointers, so a second object with the same id would not count as pending.
bool IsPending(const UIRootLoader::SaveState& state, const DocumentPtr& document) {
  return std::any_of(state.pending.begin(), state.pending.end(),
                     [&document](const PendingLink& p) { return p.document == document; });
}

// Queues the update that links a created document into its scene or learning resource.
// On success the pending mark goes and the save counts as created; on failure the mark
// stays, so the next save of the document sends the link again.
void QueueLink(LinkRequest request) {
  auto state = request.state;
  // The entry only describes the update; RunNextLink decides when it runs. It holds its own copy
  // of the request, dialog and retry included.
  state->linkQueue.push_back([request] {
    auto finish = [request](bool ok) {
      if (ok) {
        std::erase_if(request.state->pending,
                      [&request](const PendingLink& p) { return p.document == request.document; });
      }
      // Only the outcome needs the loader. The flag below is cleared without it, or the remaining
      // links would never start.
      if (request.self)
        request.self->saves.push_back(
            {request.document->id, request.type, ok ? "created" : "failed"});
      // Must come before RunNextLink, which returns at once while the flag is set. A failed link
      // passes the turn on as well, so one error does not hold up the others.
      request.state->linkRunning = false;
      RunNextLink(request.state);
    };
    auto progress = UpdateProgress(request.dialog);
    auto error = Outcome(request.dialog, request.retry, finish);
    // The scene or learning resource is looked up when the link runs, not when it was queued, so
    // the update carries the ids listed by then. If documents A and B are both listed before A's
    // link starts, that update already holds both, and B's link still runs to clear its own mark.
    switch (request.kind) {
      case LinkKind::SceneVersion:
        ActivityBridge::UpdateSceneVersion<Scene>(CurrentScene(), {}, progress, error);
        break;
      case LinkKind::Scene:
        ActivityBridge::UpdateScene<Scene>(CurrentScene(), {}, progress, error);
        break;
      case LinkKind::LearningResource:
        ActivityBridge::UpdateLearningResource<LearningResource>(
            ActivityContext::currentLearningResource(), {}, progress, error);
        break;
    }
  });
  // Starts the link now if the queue is idle; otherwise the running one starts it when it reports.
  RunNextLink(state);
}

// Sends an existing document with its new text; a document still waiting for its link
// sends the link afterwards.
void UpdateDocument(engine::Ref<UIRootLoader> self, std::shared_ptr<UIRootLoader::SaveState> state,
                    DocumentPtr document, std::string text, Dialog dialog, engine::Delegate<> retry,
                    engine::Delegate<> linkRetry, LinkKind kind) {
  // The document in memory changes before the request is sent, so after a failure it already holds
  // the new text and author.
  document->json_text = std::move(text);
  document->author = UserName();
  const std::string type = document->resource_type;
  // Read once and captured below, because the link may clear the mark before the update reports.
  const bool linkPending = IsPending(*state, document);
  // With a link still to come the dialog must stay open, so its progress leaves the hiding to the
  // link's.
  ActivityBridge::UpdateResourceData<ResourceData>(
      document, {}, linkPending ? CreateProgress(dialog) : UpdateProgress(dialog),
      Outcome(dialog, retry, [self, document, type, linkPending](bool ok) {
        // A successful update with a link pending is not recorded here: the link adds its own
        // outcome, "created" or "failed", and the document would otherwise be counted twice.
        if (self && (!ok || !linkPending))
          self->saves.push_back({document->id, type, ok ? "updated" : "failed"});
      }));
  // Queued without waiting for the update's report. A failed link offers linkRetry, while a failed
  // update offers retry.
  if (linkPending) QueueLink({self, state, document, kind, dialog, linkRetry, type});
}

// Where a created document is listed.
struct Listing {
  // Points into the scene or learning resource that owns the lists, so it is fetched right before
  // use and not kept. Ids and documents are appended together, which keeps the two lists in step.
  std::vector<std::string>* ids;
  std::vector<DocumentPtr>* documents;
};

// Creates a new document; once it is back it is listed in memory, marked as waiting for its
// link and the link is queued. A failed create adds nothing.
void CreateDocument(engine::Ref<UIRootLoader> self, std::shared_ptr<UIRootLoader::SaveState> state,
                    std::string type, std::string text, Dialog dialog, LinkKind kind,
                    engine::Delegate<> linkRetry, std::function<Listing()> listing,
                    std::function<void(const DocumentPtr&)> onCreated = {}) {
  auto document = std::make_shared<ResourceData>(type, std::move(text));
  // A failed create has listed nothing, so retrying the whole save finds no document and creates
  // it again.
  engine::Delegate<> retrySave = [self] {
    if (self) self->Save();
  };
  ActivityBridge::CreateResourceData<ResourceData>(
      document,
      [self, state, type, dialog, kind, linkRetry, listing, onCreated](DocumentPtr created) {
        if (!self || !created) return;
        // Asked for only now, so the document goes to the scene or learning resource that is
        // current when the create returns.
        Listing where = listing();
        // Without a scene or resource the document is not listed and no link is queued.
        if (where.ids == nullptr) return;
        where.ids->push_back(created->id);
        where.documents->push_back(created);
        if (onCreated) onCreated(created);
        // Marked before the link is queued: the link may start and finish inside QueueLink, and a
        // mark added later would then stay for good.
        state->pending.push_back({created, kind});
        QueueLink({self, state, created, kind, dialog, linkRetry, type});
      },
      CreateProgress(dialog), Outcome(dialog, retrySave, [self, type](bool ok) {
        // Only a failure is recorded here, with an empty id because no document came back. A
        // success is recorded by the link that follows.
        if (self && !ok) self->saves.push_back({"", type, "failed"});
      }));
}

// Both pointers are null when there is no scene, which CreateDocument takes as nowhere to list.
Listing SceneListing() {
  if (auto scene = CurrentScene()) return {&scene->resource_data_ids, &scene->resource_data};
  return {nullptr, nullptr};
}

Listing ResourceListing() {
  if (auto resource = ActivityContext::currentLearningResource())
    return {&resource->resource_data_ids, &resource->resource_data};
  return {nullptr, nullptr};
}

}  // namespace

void UIRootLoader::SaveSceneUIData() {
  auto scene = CurrentScene();
  if (!scene) return;
  engine::Ref<UIRootLoader> self(this);
  auto state = saveStateShared();
  Dialog dialog = ShowProgress("Saving Scene Data...");
  // Also the retry for a failed link. By then the document is listed and still pending, so the new
  // save goes through UpdateDocument, which sends the link again instead of creating a second
  // document.
  engine::Delegate<> retrySave = [self] {
    if (self) self->Save();
  };
  const auto documents = scene->GetResourceDataOfType("UIData");
  if (documents.empty()) {
    // With no document yet, every record is written to the new one, whatever its parent.
    CreateDocument(self, state, "UIData", ConvertUIDataListToJson(sceneData), dialog,
                   LinkKind::SceneVersion, retrySave, SceneListing,
                   [self](const DocumentPtr& created) {
                     if (!self) return;
                     // Once the document exists the records are assigned to it. The next save
                     // writes only the records whose parent is the document, so without this step
                     // it would write none of them.
                     for (const auto& record : self->sceneData)
                       if (record) record->parentResourceData = created;
                   });
    return;
  }
  engine::Delegate<> retry = [self] {
    if (self) self->SaveSceneUIData();
  };
  // All documents share one dialog, which is hidden by an update's progress. If every document was
  // kept unread no update runs, so the dialog is hidden here instead.
  bool sent = false;
  for (const auto& document : documents) {
    if (KeepUnread(*document)) continue;
    // Each document gets only its own records, chosen by parent; a scene with two documents sends
    // two texts.
    UpdateDocument(self, state, document, ConvertUIDataListToJson(sceneData, document), dialog,
                   retry, retrySave, LinkKind::SceneVersion);
    sent = true;
  }
  if (!sent && dialog) dialog->Hide();
}

void UIRootLoader::SaveOverrideUIData() {
  std::vector<std::shared_ptr<UIData>> overrides;
  // Only records with override properties are written, in their override form. When there are none
  // the method ends before a dialog opens.
  for (const auto& record : sceneData) {
    if (record && !record->overridePropertyData.empty())
      overrides.push_back(record->GetOverrideUIData());
  }
  if (overrides.empty()) return;
  auto resource = ActivityContext::currentLearningResource();
  if (!resource) return;
  // Asked before the dialog opens, so a kept document leaves no dialog behind.
  if (auto document = FirstOf(resource->GetResourceDataOfType("UIData"));
      document && KeepUnread(*document))
    return;
  engine::Ref<UIRootLoader> self(this);
  auto state = saveStateShared();
  Dialog dialog = ShowProgress("Saving Scenario Data...");
  engine::Delegate<> retrySave = [self] {
    if (self) self->Save();
  };
  std::string text = ConvertUIDataListToJson(overrides);
  // An existing document is updated, so the overrides stay in the resource's first UI document;
  // one is created only when there is none.
  if (auto document = FirstOf(resource->GetResourceDataOfType("UIData"))) {
    engine::Delegate<> retry = [self] {
      if (self) self->SaveOverrideUIData();
    };
    UpdateDocument(self, state, document, std::move(text), dialog, retry, retrySave,
                   LinkKind::LearningResource);
    return;
  }
  CreateDocument(self, state, "UIData", std::move(text), dialog, LinkKind::LearningResource,
                 retrySave, ResourceListing);
}

void UIRootLoader::SaveAnswerKey() {
  auto resource = ActivityContext::currentLearningResource();
  if (!resource) return;
  if (auto document = FirstOf(resource->GetResourceDataOfType("AnswerKey"));
      document && KeepUnread(*document))
    return;
  engine::Ref<UIRootLoader> self(this);
  auto state = saveStateShared();
  Dialog dialog = ShowProgress("Saving Answer Key...");
  // Serves a failed update, a failed link and the link after a create. Running this save again is
  // enough for the link too, since the document is then listed and pending.
  engine::Delegate<> retry = [self] {
    if (self) self->SaveAnswerKey();
  };
  // The key is written even when it has no answers, unlike the admin lists, where an empty list
  // creates no document.
  std::string text = UIDataFormat::WriteAnswerKey(answers);
  if (auto document = FirstOf(resource->GetResourceDataOfType("AnswerKey"))) {
    UpdateDocument(self, state, document, std::move(text), dialog, retry, retry,
                   LinkKind::LearningResource);
    return;
  }
  CreateDocument(self, state, "AnswerKey", std::move(text), dialog, LinkKind::LearningResource,
                 retry, ResourceListing);
}

namespace {

// The action-object and inspection-target documents of the scene save alike.
void SaveAdminDocument(UIRootLoader* loader, const std::string& dialogText, const std::string& type,
                       std::string text, bool listEmpty, engine::Delegate<> retry) {
  // The caller has already turned its list into text, so this part needs only the type, the text
  // and whether the list was empty.
  auto scene = CurrentScene();
  if (!scene) return;
  if (auto document = FirstOf(scene->GetResourceDataOfType(type));
      document && loader->KeepUnread(*document))
    return;
  engine::Ref<UIRootLoader> self(loader);
  auto state = loader->saveStateShared();
  Dialog dialog = ShowProgress(dialogText);
  engine::Delegate<> retrySave = [self] {
    if (self) self->Save();
  };
  // Comes before the check for an empty list, so removing the last entry still updates the stored
  // document; the check only prevents creating a document for nothing.
  if (auto document = FirstOf(scene->GetResourceDataOfType(type))) {
    UpdateDocument(self, state, document, std::move(text), dialog, retry, retrySave,
                   LinkKind::Scene);
    return;
  }
  if (listEmpty) {
    if (dialog) dialog->Hide();
    return;
  }
  CreateDocument(self, state, type, std::move(text), dialog, LinkKind::Scene, retrySave,
                 SceneListing);
}

}  // namespace

void UIRootLoader::SaveActionObjectAdminData() {
  engine::Ref<UIRootLoader> self(this);
  // The type name both finds the stored document and becomes the type of a new one. The retry
  // repeats this method, so the text is written afresh from the list as it is then.
  SaveAdminDocument(this, "Saving Action Object Admin Data...", "ActionObjectAdminData",
                    UIDataFormat::WriteActionObjectAdminData(actionObjectAdminDatas),
                    actionObjectAdminDatas.empty(), [self] {
                      if (self) self->SaveActionObjectAdminData();
                    });
}

void UIRootLoader::SaveInspectionTargetAdminData() {
  engine::Ref<UIRootLoader> self(this);
  SaveAdminDocument(this, "Saving Inspection Target Admin Data...", "InspectionTargetAdminData",
                    UIDataFormat::WriteInspectionTargetAdminData(inspectionTargetAdminDatas),
                    inspectionTargetAdminDatas.empty(), [self] {
                      // Goes back through this method and not to the shared helper, so changes
                      // made since the failure are included.
                      if (self) self->SaveInspectionTargetAdminData();
                    });
}

}  // namespace Quorvanta::UI::ResourceUI
