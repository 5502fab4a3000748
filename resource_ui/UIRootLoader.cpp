// The loader of the authored UI: the scene's records, their drawing and layout, and their
// load. Its authoring operations and saves are in UIRootLoaderSave.cpp, the notification
// and action-object pop-ups in UIRootLoaderPopup.cpp.
//
// In this file, top to bottom:
//   - the resource bar's buttons (`ToggleResourceButtonByID`);
//   - the draw queue (`AddToDrawQueue` ... `DrawBudget`): records waiting to draw, a time
//     budget a frame;
//   - rebuilding and the views by id (`MarkUIViewForRebuild` ... `GetResourceElementById`);
//   - the frame (`LateUpdate`): the queue's share (`DrawQueue`), then the layout pass
//     (`LayoutPass`, on an index of the records built at its start: `PassIndex`);
//   - record lookups (`GetSceneData`, `GetDataParent`, `rootElem`, `ListDataOfType`);
//   - record text (`ConvertUIDataListToJson`, `ConvertUIDataToJson`, `LoadUIDataFromJson`);
//   - the record trees (`InitializeRecordTrees`, `AssembleResourceBar`) and the override
//     merge (`MergeOverrideUIData`);
//   - the load (`LoadAuthoringData`, `OnLevelLoad`, `InitializeUI`): scene documents,
//     overrides, answer key and authoring data, then the trees; `IsInteractable` sits
//     among them.
#include "resource_ui/UIRootLoader.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "core/ActivityContext.h"
#include "core/DBug.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Workers.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "platform/LearningResource.h"
#include "platform/ResourceData.h"
#include "platform/ResourceDataExtensions.h"
#include "platform/Scene.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIDataFormatNotes.h"
#include "resource_ui/UIRecordTree.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/views/UIView.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(UIRootLoader) {
  engine::RegisterClass<UIRootLoader>("Quorvanta.UI.ResourceUI.UIRootLoader", kSystemModule,
                                      registry)
      .Field("welcomeScreenCompleted", &UIRootLoader::welcomeScreenCompleted)
      .Method("ToggleResourceButtonByID", &UIRootLoader::ToggleResourceButtonByID);
}

void UIRootLoader::ToggleResourceButtonByID(std::string id) {
  // A notification record opens through the notifications controller, without choices.
  if (auto notification =
          std::dynamic_pointer_cast<ResourceNotificationWindowData>(GetSceneData(id))) {
    ShowNotification(notification, nullptr);
    return;
  }
  if (auto* button = GetResourceElementById<ResourceBarButtonView>(id)) button->Toggle();
}

namespace {

// The dialogs tell the authored UI when it stops and resumes taking input.
const bool listening = [] {
  DialogManager::AddModalListener([](bool shown) {
    if (auto* loader = UIRootLoader::Instance()) loader->IsInteractable(!shown);
  });
  DialogManager::AddWelcomeListener([] {
    if (auto* loader = UIRootLoader::Instance()) loader->welcomeScreenCompleted = true;
  });
  return true;
}();

using ParsedRecords = std::optional<std::vector<std::shared_ptr<UIData>>>;

std::vector<UIView*>& RebuildList() {
  static std::vector<UIView*> list;
  return list;
}

// One layout pass. Its record lookups go through the loader's id index, which the pass
// keeps valid as it does not change the tree.
struct PassIndex {
  // The views of the pass not destroyed so far.
  std::unordered_set<UIView*> alive;
};
PassIndex* passIndex = nullptr;

// Hands `onText` the document's text once: on a failed fetch the empty text, so that a
// document that cannot be fetched counts as none and the load goes on; the loader then
// keeps it from being saved over.
void FetchText(engine::Ref<UIRootLoader> loader,
               const std::shared_ptr<WebPlatform::ResourceData>& document,
               std::function<void(std::string)> onText) {
  auto handled = std::make_shared<bool>(false);
  auto once = [handled, onText](std::string text) {
    if (*handled) return;
    *handled = true;
    onText(std::move(text));
  };
  const std::string id = document->id;
  WebPlatform::ResourceDataExtensions::GetJsonData(
      document, [once](std::string text) { once(std::move(text)); }, {},
      [once, id, loader](std::string error) {
        if (error.empty()) return;
        if (loader) loader->MarkUnread(id, "not fetched: " + error);
        once({});
      });
}

std::shared_ptr<WebPlatform::ResourceData> FirstOf(
    const std::vector<std::shared_ptr<WebPlatform::ResourceData>>& documents) {
  return documents.empty() ? nullptr : documents.front();
}

// Runs one layout step of one view; a step that throws is dropped so the pass goes on.
template <class Step>
void Guarded(UIView* view, Step step) {
  try {
    (view->*step)();
  } catch (...) {  // NOLINT(bugprone-empty-catch): one view's fault must not stop the pass
  }
}
}  // namespace

void UIRootLoader::AddToDrawQueue(const std::shared_ptr<UIData>& data) {
  if (!data || data->isDrawn() || UIDataIsInDrawQueue(data)) return;
  toDraw.push_back(data);
}

bool UIRootLoader::UIDataIsInDrawQueue(const std::shared_ptr<UIData>& data) const {
  return std::find(toDraw.begin(), toDraw.end(), data) != toDraw.end();
}

int32_t UIRootLoader::ChildrenDrawingCount(const std::shared_ptr<UIData>& window) const {
  return static_cast<int32_t>(std::count_if(toDraw.begin(), toDraw.end(), [&window](const auto& r) {
    return r && window && r->resourceWindow() == window;
  }));
}

double UIRootLoader::DrawBudget(double smoothDeltaTime) {
  const double rate = smoothDeltaTime > 0.0 ? 1.0 / smoothDeltaTime : 1000.0;
  return std::clamp(rate, 50.0, 1000.0);
}

const std::vector<UIView*>& UIRootLoader::toRebuild() {
  return RebuildList();
}

void UIRootLoader::MarkUIViewForRebuild(UIView* view) {
  auto& list = RebuildList();
  if (view != nullptr && std::find(list.begin(), list.end(), view) == list.end())
    list.push_back(view);
}

void UIRootLoader::RemoveUIViewForRebuild(UIView* view) {
  if (passIndex != nullptr) passIndex->alive.erase(view);
  auto& list = RebuildList();
  list.erase(std::remove(list.begin(), list.end(), view), list.end());
}

void UIRootLoader::RegisterResourceElement(UIView* view) {
  if (view == nullptr) return;
  for (const auto& known : resourceElements) {
    if (known.get() == view) return;
  }
  resourceElements.emplace_back(view);
}

void UIRootLoader::DeregisterResourceElement(UIView* view) {
  std::erase_if(resourceElements,
                [view](const engine::Ref<UIView>& known) { return known.get() == view || !known; });
}

UIView* UIRootLoader::GetResourceElementById(const std::string& id) const {
  for (const auto& view : resourceElements) {
    if (view && view->data && view->data->id == id) return view.get();
  }
  return nullptr;
}

void UIRootLoader::LateUpdate() {
  DrawQueue();
  if (!RebuildList().empty()) LayoutPass();
  RebuildList().clear();
}

void UIRootLoader::DrawQueue() {
  // The queue shortens by one as the counter grows by one, so a queue that nothing joins
  // drains at half its length a frame, never more than the budget.
  for (double counter = 0.0;; counter += 1.0) {
    const double budget = DrawBudget(engine::Time::smoothDeltaTime());
    if (!(std::min(budget, static_cast<double>(toDraw.size())) > counter)) break;
    std::shared_ptr<UIData> record = toDraw.front();
    try {
      record->Draw();
    } catch (const std::exception& error) {
      DBUG(LogWarning("UI record \"" + record->id + "\" not drawn: " + error.what()));
    } catch (...) {
      DBUG(LogWarning("UI record \"" + record->id + "\" not drawn"));
    }
    if (!toDraw.empty()) toDraw.erase(toDraw.begin());
  }
}

void UIRootLoader::LayoutPass() {
  // Layout reads the record tree many times and changes it not at all.
  const UIData::ParentLookupScope parents;
  PassIndex index;
  index.alive.insert(RebuildList().begin(), RebuildList().end());
  // Ends the index with the pass, also when a step lets an exception through.
  struct Scope {
    explicit Scope(PassIndex* index) { passIndex = index; }
    ~Scope() { passIndex = nullptr; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  } scope(&index);
  // Deepest first, equal depths in marking order; the order stays fixed for the pass.
  struct Entry {
    int depth;
    UIView* view;
  };
  std::vector<Entry> order;
  for (UIView* view : RebuildList())
    order.push_back({view->layoutPriority(), view});
  std::stable_sort(order.begin(), order.end(),
                   [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
  // A view destroyed by an earlier step leaves the pass; skip it then.
  const auto alive = [&index](UIView* view) { return index.alive.count(view) > 0; };
  for (const Entry& e : order)
    if (alive(e.view)) Guarded(e.view, &UIView::CalculateLayoutInputHorizontal);
  for (auto e = order.rbegin(); e != order.rend(); ++e)
    if (alive(e->view)) Guarded(e->view, &UIView::SetLayoutHorizontal);
  for (const Entry& e : order)
    if (alive(e.view)) Guarded(e.view, &UIView::CalculateLayoutInputVertical);
  for (auto e = order.rbegin(); e != order.rend(); ++e)
    if (alive(e->view)) Guarded(e->view, &UIView::SetLayoutVertical);
  if (WindowManager* windows = WindowManager::Instance()) windows->SetLayout(false);
}

// The first record of each id and the first record listing each id (with the place of the
// id in its list), as of one state of the list: its size and storage, and the count of
// child-list edits. A hit is checked against the record before it is answered, so a record
// renamed or a child moved by hand is found afresh.
struct UIRootLoader::RecordIndex {
  size_t size = 0;
  const void* storage = nullptr;
  uint64_t edits = 0;
  bool built = false;
  std::unordered_map<std::string, std::weak_ptr<UIData>> records;
  std::unordered_map<std::string, std::pair<std::weak_ptr<UIData>, size_t>> parents;
  // Ids a search of the lists found listed nowhere, as of `missesAt` scope ends: a record
  // asked for its parent again and again (each climb ends at a top record) searches once.
  std::unordered_set<std::string> misses;
  uint64_t missesAt = 0;

  bool Matches(const std::vector<std::shared_ptr<UIData>>& list) const {
    return built && size == list.size() && storage == list.data() && edits == UIData::treeEdits();
  }
  void Build(const std::vector<std::shared_ptr<UIData>>& list) {
    records.clear();
    parents.clear();
    misses.clear();
    records.reserve(list.size());
    for (const auto& record : list) {
      if (!record) continue;
      records.emplace(record->id, record);
      for (size_t i = 0; i < record->childrenIDs.size(); ++i)
        parents.emplace(record->childrenIDs[i], std::make_pair(std::weak_ptr<UIData>(record), i));
    }
    size = list.size();
    storage = list.data();
    edits = UIData::treeEdits();
    built = true;
  }
};

UIRootLoader::RecordIndex& UIRootLoader::FreshIndex() const {
  if (!recordIndex_) recordIndex_ = std::make_shared<RecordIndex>();
  if (!recordIndex_->Matches(sceneData)) recordIndex_->Build(sceneData);
  return *recordIndex_;
}

std::shared_ptr<UIData> UIRootLoader::GetSceneData(const std::string& id) const {
  for (int attempt = 0; attempt < 2; ++attempt) {
    RecordIndex& index = FreshIndex();
    auto found = index.records.find(id);
    if (found == index.records.end()) return nullptr;
    auto record = found->second.lock();
    if (record && record->id == id) return record;
    index.built = false;
  }
  return nullptr;
}

std::shared_ptr<UIData> UIRootLoader::GetDataParent(const std::string& id) const {
  for (int attempt = 0; attempt < 2; ++attempt) {
    RecordIndex& index = FreshIndex();
    auto found = index.parents.find(id);
    if (found == index.parents.end()) {
      // An id no list held when the index was built: a list written directly since
      // (not through AddChild) may hold it now, so the list is searched, and a parent found
      // that way has the index rebuilt for the next lookups. A search that found nothing
      // holds until a lookup scope ends.
      if (index.missesAt != UIRecordTree::scopesEnded()) {
        index.misses.clear();
        index.missesAt = UIRecordTree::scopesEnded();
      }
      if (index.misses.count(id) != 0) return nullptr;
      for (const auto& record : sceneData) {
        if (record && std::find(record->childrenIDs.begin(), record->childrenIDs.end(), id) !=
                          record->childrenIDs.end()) {
          index.built = false;
          return record;
        }
      }
      index.misses.insert(id);
      return nullptr;
    }
    auto record = found->second.first.lock();
    const size_t at = found->second.second;
    if (record && at < record->childrenIDs.size() && record->childrenIDs[at] == id) return record;
    index.built = false;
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
  std::vector<std::string> ignored;
  auto records = UIDataFormatNotes::ReadList(json, ignored, &error);
  for (const std::string& line : ignored)
    engine::Log::Warning("UI document \"" + std::string(documentId) + "\": " + line);
  if (!records) {
    DBUG(LogWarning("UI document \"" + std::string(documentId) + "\" not read: " + error));
  }
  return records;
}

std::shared_ptr<WebPlatform::ResourceData> UIRootLoader::currentEditingResourceData() const {
  if (editingDocument_) return editingDocument_;
  if (auto scene = ScenarioStages::scene()) return FirstOf(scene->GetResourceDataOfType("UIData"));
  return nullptr;
}

void UIRootLoader::InitializeRecordTrees() {
  std::unordered_set<std::string> children;
  for (const auto& record : sceneData) {
    if (record) children.insert(record->childrenIDs.begin(), record->childrenIDs.end());
  }
  // A copy: initialising may add records.
  const std::vector<std::shared_ptr<UIData>> records = sceneData;
  for (const auto& record : records) {
    if (!record || children.count(record->id) != 0) continue;
    if (std::dynamic_pointer_cast<ResourceBarData>(record) ||
        std::dynamic_pointer_cast<ResourceBarButtonData>(record))
      continue;
    // A guide or conversation starts at load only from the resource bar; one outside it
    // waits for its starter (a procedure-guide input, a guide add-on, a scene component),
    // which initialises it then.
    if (record->InitializesOwnSubtree()) continue;
    record->Initialize();
  }
}

std::shared_ptr<ResourceBarData> UIRootLoader::AssembleResourceBar() {
  auto bar = std::make_shared<ResourceBarData>("Resource Bar");
  // Each button once by id: first the children of the stored bars, then every button.
  const auto take = [&bar](const std::shared_ptr<UIData>& button) {
    if (!button || std::find(bar->childrenIDs.begin(), bar->childrenIDs.end(), button->id) !=
                       bar->childrenIDs.end())
      return;
    button->Initialize();
    bar->childrenIDs.push_back(button->id);
  };
  for (const auto& stored : ListDataOfType(typeid(ResourceBarData))) {
    for (const auto& child : stored->children())
      take(child);
  }
  for (const auto& record : sceneData) {
    if (std::dynamic_pointer_cast<ResourceBarButtonData>(record)) take(record);
  }
  ResourceBar::Instance()->Draw(sceneObject()->transform(), bar);
  return bar;
}

bool UIRootLoader::MergeOverrideUIData(std::string_view json, std::string_view documentId) {
  auto records = LoadUIDataFromJson(json, documentId);
  if (!records) return false;
  for (const auto& record : *records) {
    if (!record) continue;
    if (auto known = GetSceneData(record->id)) known->overridePropertyData = record->propertyData;
  }
  return true;
}

void UIRootLoader::MarkUnread(const std::string& documentId, const std::string& reason) {
  if (unreadDocuments.insert(documentId).second)
    engine::Log::Warning("UI document \"" + documentId + "\" " + reason +
                         "; a save keeps it as stored");
}

bool UIRootLoader::IsUnread(const std::string& documentId) const {
  return unreadDocuments.count(documentId) != 0;
}

engine::Routine UIRootLoader::LoadAuthoringData(
    std::shared_ptr<WebPlatform::ResourceData> actionObjects,
    std::shared_ptr<WebPlatform::ResourceData> targets) {
  engine::Ref<UIRootLoader> self(this);
  // A missing, empty or unreadable text leaves a list as it is.
  if (actionObjects) {
    auto handled = std::make_shared<bool>(false);
    const std::string id = actionObjects->id;
    FetchText(self, actionObjects, [self, handled, id](std::string text) {
      *handled = true;
      if (!self || text.empty()) return;
      std::string error;
      if (auto read = UIDataFormat::ReadActionObjectAdminData(text, &error))
        self->actionObjectAdminDatas = std::move(*read);
      else
        self->MarkUnread(id, "did not read: " + error);
    });
    while (!*handled) {
      co_await engine::Wait::NextFrame();
    }
  }
  if (targets) {
    auto handled = std::make_shared<bool>(false);
    const std::string id = targets->id;
    FetchText(self, targets, [self, handled, id](std::string text) {
      *handled = true;
      if (!self || text.empty()) return;
      std::string error;
      if (auto read = UIDataFormat::ReadInspectionTargetAdminData(text, &error))
        self->inspectionTargetAdminDatas = std::move(*read);
      else
        self->MarkUnread(id, "did not read: " + error);
    });
    while (!*handled) {
      co_await engine::Wait::NextFrame();
    }
  }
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
  unreadDocuments.clear();
  StartRoutine(InitializeUI(), "InitializeUI");
  Globalization::GlobalizationController::Instance()->LoadGlobalization();
}

engine::Routine UIRootLoader::InitializeUI() {
  // The scene documents of the running launch: those of the scene being loaded.
  std::vector<std::shared_ptr<WebPlatform::ResourceData>> documents;
  if (auto scene = ScenarioStages::scene()) documents = scene->GetResourceDataOfType("UIData");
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
    // Keeps a parsed document's records in its slot, then counts the document down.
    auto keep = [countDown, counted, read, slot, document](ParsedRecords records) {
      if (!*counted && records) {
        for (auto& record : *records)
          record->parentResourceData = document;
        (*read)[slot] = std::move(*records);
      }
      countDown();
    };
    const std::string id = document ? document->id : "";
    // A text that does not read keeps its document from being saved over.
    auto parsed = [keep, self, id](ParsedRecords records) {
      if (!records && self) self->MarkUnread(id, "did not read");
      keep(std::move(records));
    };
    WebPlatform::ResourceDataExtensions::GetJsonData(
        document,
        [keep, parsed, counted, id](std::string text) {
          if (*counted || text.empty()) {
            keep(std::nullopt);
            return;
          }
          // VR builds parse on a worker so that the headset keeps its frame rate; the
          // records come back to the main thread in a later frame.
          if (engine::Application::isVR()) {
            engine::Workers::Run<ParsedRecords>(
                [text = std::move(text), id] { return LoadUIDataFromJson(text, id); }, parsed,
                [parsed](std::string error) {
                  DBUG(LogWarning("UI document not parsed: " + error));
                  parsed(std::nullopt);
                });
            return;
          }
          parsed(LoadUIDataFromJson(text, id));
        },
        {},
        [self, id](std::string error) {
          if (error.empty()) return;
          if (self) self->MarkUnread(id, "not fetched: " + error);
          ScenarioStages::HandleFatalError(kSceneDocumentError);
        });
  }
  while (sceneUIDataLoading > 0) {
    co_await engine::Wait::NextFrame();
  }
  for (auto& records : *read) {
    sceneData.insert(sceneData.end(), records.begin(), records.end());
  }
  // A record listing itself or an ancestor would send every walk of the tree round a loop.
  UIRecordTree::RefuseCycles(sceneData);

  const std::shared_ptr<WebPlatform::LearningResource> resource =
      ActivityContext::currentLearningResource();
  std::shared_ptr<WebPlatform::ResourceData> overrides;
  std::shared_ptr<WebPlatform::ResourceData> answerKey;
  if (resource) {
    overrides = FirstOf(resource->GetResourceDataOfType("UIData"));
    answerKey = FirstOf(resource->GetResourceDataOfType("AnswerKey"));
  }
  // The scenario's overrides of the scene records.
  overrideUIDataLoaded = false;
  if (const auto& document = overrides) {
    const std::string id = document->id;
    FetchText(self, document, [self, id](std::string text) {
      if (!self) return;
      if (!text.empty() && !self->MergeOverrideUIData(text, id))
        self->MarkUnread(id, "did not read");
      self->overrideUIDataLoaded = true;
    });
  } else {
    overrideUIDataLoaded = true;
  }
  while (!overrideUIDataLoaded) {
    co_await engine::Wait::NextFrame();
  }

  // The answer key: a text that does not read leaves the answers as they are.
  if (const auto& document = answerKey) {
    auto handled = std::make_shared<bool>(false);
    const std::string id = document->id;
    FetchText(self, document, [self, handled, id](std::string text) {
      *handled = true;
      if (!self || text.empty()) return;
      std::string error;
      if (auto read = UIDataFormat::ReadAnswerKey(text, &error)) {
        self->answers = std::move(*read);
      } else {
        self->MarkUnread(id, "did not read: " + error);
      }
    });
    while (!*handled) {
      co_await engine::Wait::NextFrame();
    }
  }

  // The authoring data of the scene. The documents are looked up before the co_await:
  // g++ 12 mis-evaluates conditional operands inside it.
  std::shared_ptr<WebPlatform::ResourceData> actionObjects;
  std::shared_ptr<WebPlatform::ResourceData> targets;
  if (auto scene = ScenarioStages::scene()) {
    actionObjects = FirstOf(scene->GetResourceDataOfType("ActionObjectAdminData"));
    targets = FirstOf(scene->GetResourceDataOfType("InspectionTargetAdminData"));
  }
  co_await LoadAuthoringData(actionObjects, targets);
  AssembleResourceBar();
  InitializeRecordTrees();
  while (!Globalization::GlobalizationController::Instance()->init) {
    co_await engine::Wait::NextFrame();
  }
  init = true;
}

}  // namespace Quorvanta::UI::ResourceUI
