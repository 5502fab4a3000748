#include "resource_ui/UIData.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "platform/AdminController.h"
#include "platform/assets/AssetBridge.h"
#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRecordTree.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/IAssessable.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "resource_ui/views/UIView.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

namespace Ext = PropertyDataExtensions;

namespace {

// The record whose Initialize the walk in UIData::Initialize is calling: its own call of
// the base Initialize then has nothing to do, as the walk initialised its children before.
thread_local const UIData* initializing = nullptr;

// The hidden states of a chain of ancestors while UIData::isHidden works them out from the
// top down, so that no call asks more than one level up.
thread_local std::unordered_map<const UIData*, bool>* chainHidden = nullptr;

// One level of an explicit-stack walk: the children of a record and the next to visit.
struct WalkLevel {
  std::vector<UIDataPtr> children;
  size_t next = 0;
  UIDataPtr record;
};

// The records below `top`, each once, every record after its children and siblings in
// order: the order in which a recursive walk finishes them. A loop of ids is walked once.
std::vector<UIDataPtr> FinishingOrder(const UIData& top) {
  std::vector<UIDataPtr> order;
  std::unordered_set<const UIData*> seen{&top};
  std::vector<WalkLevel> stack;
  stack.push_back({top.children(), 0, nullptr});
  while (!stack.empty()) {
    WalkLevel& level = stack.back();
    if (level.next >= level.children.size()) {
      if (level.record) order.push_back(level.record);
      stack.pop_back();
      continue;
    }
    UIDataPtr child = level.children[level.next++];
    if (!child || !seen.insert(child.get()).second) continue;
    // A record that initialises its own subtree is finished without its children.
    std::vector<UIDataPtr> below;
    if (!child->InitializesOwnSubtree()) below = child->children();
    stack.push_back({std::move(below), 0, std::move(child)});
  }
  return order;
}

// Depth first from the children of `top` in order, each record once; `visit` returns true
// to stop, and the record it stopped at is returned.
template <class Visit>
UIDataPtr FindBelow(const UIData& top, Visit visit) {
  std::unordered_set<const UIData*> seen{&top};
  std::vector<WalkLevel> stack;
  stack.push_back({top.children(), 0, nullptr});
  while (!stack.empty()) {
    WalkLevel& level = stack.back();
    if (level.next >= level.children.size()) {
      stack.pop_back();
      continue;
    }
    UIDataPtr child = level.children[level.next++];
    if (!child || !seen.insert(child.get()).second) continue;
    if (visit(child)) return child;
    std::vector<UIDataPtr> below = child->children();
    stack.push_back({std::move(below), 0, nullptr});
  }
  return nullptr;
}

// How many steps an upward walk may take: a loop of parents ends it.
size_t UpwardSteps() {
  UIRootLoader* loader = UIRootLoader::Instance();
  return loader ? loader->sceneData.size() + 1 : 1;
}

// The parent lookups remembered while a ParentLookupScope lives.
thread_local int parentScopes = 0;
thread_local std::unordered_map<const UIData*, std::weak_ptr<UIData>> parentMemo;
// The hidden state of each record asked while a scope lives.
thread_local std::unordered_map<const UIData*, bool> hiddenMemo;
// The resolved children of each record asked while a scope lives. Map nodes stay in place
// as others are added, so a list handed out stays valid until the scope ends.
thread_local std::unordered_map<const UIData*, std::vector<UIDataPtr>> childrenMemo;

// The loader while a scope lives: a pass asks for parents thousands of times, and each
// Instance() takes the singleton lock. Asked again once the one found is gone.
thread_local engine::Ref<UIRootLoader> scopeLoader;

UIRootLoader* ScopeLoader() {
  if (parentScopes == 0) return UIRootLoader::Instance();
  UIRootLoader* known = scopeLoader.get();
  if (known == nullptr || !known->alive()) {
    known = UIRootLoader::Instance();
    scopeLoader = known;
  }
  return known;
}

UIDataPtr IndexedSceneData(const UIRootLoader& loader, const std::string& id) {
  // The loader keeps its id index between passes; a copy built per pass cost a walk of the
  // whole list every pass.
  return loader.GetSceneData(id);
}

}  // namespace

UIData::ParentLookupScope::ParentLookupScope() {
  ++parentScopes;
}

UIData::ParentLookupScope::~ParentLookupScope() {
  if (--parentScopes == 0) {
    ++UIRecordTree::scopesEnded();
    parentMemo.clear();
    hiddenMemo.clear();
    childrenMemo.clear();
    scopeLoader.reset();
  }
}

UIData::UIData() : id(engine::Guid::NewGuid().ToString()) {}

UIData::UIData(const std::string& text) : UIData() {
  UIData::label(text);
}

UIData::UIData(const UIData& data)
    : std::enable_shared_from_this<UIData>(),
      id(data.id),
      childrenIDs(data.childrenIDs),
      propertyData(data.propertyData) {}

void UIData::Draw(engine::Transform* parent, bool immediate) {
  contentParent = parent;
  if (immediate) {
    Draw();
  } else if (UIRootLoader* loader = UIRootLoader::Instance()) {
    if (auto self = weak_from_this().lock()) loader->AddToDrawQueue(self);
  }
  // The window this record lies in covers its content while records are queued.
  if (auto window = std::dynamic_pointer_cast<ResourceWindowData>(resourceWindow())) {
    if (ResourceWindowView* view = window->windowView()) view->LoadingScreen();
  }
}

UIDataPtr UIData::resourceWindow() const {
  size_t steps = UpwardSteps();
  for (UIDataPtr up = parent(); up && steps-- > 0; up = up->parent()) {
    if (std::dynamic_pointer_cast<ResourceWindowData>(up)) return up;
  }
  return nullptr;
}

std::string UIData::label() const {
  std::string text = "Label";
  if (Ext::HasPropertyData<StringPropertyData>(propertyData, "label")) {
    auto entry = GetPropertyData<StringPropertyData>("label");
    if (entry && entry->data && !entry->data->empty()) text = entry->GetTranslation(id);
  }
  return engine::Strings::ReplaceAll(engine::Strings::Trim(text), "\t", "   ");
}

void UIData::label(const std::string& text) {
  SetPropertyData(std::make_shared<StringPropertyData>("label", text));
}

std::string UIData::iconURL() const {
  auto entry = GetPropertyData<StringPropertyData>("icon");
  return entry && entry->data ? *entry->data : std::string();
}

void UIData::iconURL(const std::string& url) {
  SetPropertyData(std::make_shared<StringPropertyData>("icon", url));
  if (UIView* view = resourceElement.get()) view->SetIcon();
}

bool UIData::hidden() const {
  if (!Ext::HasPropertyData<BoolPropertyData>(propertyData, "hidden") &&
      !Ext::HasPropertyData<BoolPropertyData>(overridePropertyData, "hidden")) {
    return false;
  }
  auto entry = GetPropertyData<BoolPropertyData>("hidden");
  return entry && entry->data;
}

void UIData::hidden(bool value) {
  SetPropertyData(std::make_shared<BoolPropertyData>("hidden", value));
}

bool UIData::isHidden() const {
  auto up = parent();
  if (!up) return hidden();
  if (chainHidden != nullptr) {
    // Worked out from the top down: the parent's state is known (a loop counts as shown).
    auto known = chainHidden->find(up.get());
    return (known != chainHidden->end() && known->second) || hidden();
  }
  // The ancestors, nearest first, then their states from the top down, each asking only
  // its own parent.
  std::vector<UIDataPtr> chain;
  std::unordered_set<const UIData*> seen{this};
  size_t steps = UpwardSteps();
  for (UIDataPtr at = up; at && steps-- > 0 && seen.insert(at.get()).second; at = at->parent()) {
    chain.push_back(at);
    // A state a layout pass already knows ends the climb.
    if (parentScopes > 0 && hiddenMemo.count(at.get()) != 0) break;
  }
  std::unordered_map<const UIData*, bool> states;
  struct Scope {
    explicit Scope(std::unordered_map<const UIData*, bool>* states) { chainHidden = states; }
    ~Scope() { chainHidden = nullptr; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  } scope(&states);
  for (auto at = chain.rbegin(); at != chain.rend(); ++at)
    states[at->get()] = (*at)->isHiddenInPass();
  return states[up.get()] || hidden();
}

bool UIData::isHiddenInPass() const {
  if (parentScopes == 0) return isHidden();
  if (auto known = hiddenMemo.find(this); known != hiddenMemo.end()) return known->second;
  const bool value = isHidden();
  hiddenMemo.emplace(this, value);
  return value;
}

void UIData::Initialize() {
  // The walk below calls this record's own Initialize: its children are done already,
  // unless it initialises its own subtree.
  if (initializing == this && !InitializesOwnSubtree()) return;
  // Records that initialise their own subtree nest walks; a document nesting them without
  // end stops here.
  static thread_local int nested = 0;
  constexpr int kMaxNested = 32;
  if (nested >= kMaxNested) {
    engine::Log::Warning("UI record \"" + id +
                         "\" lies below more than 32 guides; its subtree "
                         "is not initialised");
    return;
  }
  ++nested;
  struct Leave {
    ~Leave() { --nested; }
  } leave;
  // Children before their parents, as a recursive walk would finish them, but on an
  // explicit stack: a chain of any length initialises without deep recursion.
  const UIData* outer = initializing;
  struct Restore {
    const UIData* value;
    ~Restore() { initializing = value; }
  } restore{outer};
  for (const auto& record : FinishingOrder(*this)) {
    initializing = record.get();
    record->Initialize();
  }
}

uint64_t& UIData::treeEdits() {
  static uint64_t edits = 0;
  return edits;
}

void UIData::AddChild(const UIData& child) {
  ++treeEdits();
  childrenIDs.push_back(child.id);
  ClearChildAssessables();
  // A child that moved here must not answer its old parent.
  child.cachedParent.reset();
}

void UIData::DeleteChild(const UIData& child) {
  ++treeEdits();
  ClearChildAssessables();
  child.cachedParent.reset();
  auto it = std::find(childrenIDs.begin(), childrenIDs.end(), child.id);
  if (it != childrenIDs.end()) childrenIDs.erase(it);
}

void UIData::AddChild(const UIData& child, int index) {
  if (index >= 0 && index < static_cast<int>(childrenIDs.size())) {
    ++treeEdits();
    childrenIDs.insert(childrenIDs.begin() + index, child.id);
    ClearChildAssessables();
    child.cachedParent.reset();
  } else {
    AddChild(child);
  }
}

void UIData::GetIconImageData(IconCallback callback) const {
  const std::string url = iconURL();
  if (url.empty()) {
    callback(nullptr);
    return;
  }
  WebPlatform::AssetBridge::GetSprite(url,
                                      [callback](engine::Sprite* sprite) {
                                        if (sprite != nullptr)
                                          callback(std::make_shared<ImageData>(sprite));
                                      },
                                      {}, {});
}

UIDataPtr UIData::parent() const {
  UIRootLoader* loader = ScopeLoader();
  if (!loader) return nullptr;
  if (auto cached = cachedParent.lock()) return cached;
  if (parentScopes > 0) {
    if (auto known = parentMemo.find(this); known != parentMemo.end()) return known->second.lock();
  }
  UIDataPtr found = loader->GetDataParent(id);
  cachedParent = found;
  if (parentScopes > 0) parentMemo[this] = found;
  return found;
}

std::string UIData::parentId() const {
  auto up = parent();
  return up ? up->id : std::string();
}

std::vector<UIDataPtr> UIData::children() const {
  std::vector<UIDataPtr> result;
  UIRootLoader* loader = UIRootLoader::Instance();
  if (!loader) return result;
  for (const auto& childId : childrenIDs) {
    auto child =
        parentScopes > 0 ? IndexedSceneData(*loader, childId) : loader->GetSceneData(childId);
    if (child) result.push_back(std::move(child));
  }
  return result;
}

const std::vector<UIDataPtr>* UIData::childrenInScope() const {
  if (parentScopes == 0) return nullptr;
  if (auto known = childrenMemo.find(this); known != childrenMemo.end()) return &known->second;
  std::vector<UIDataPtr> resolved = children();
  return &childrenMemo.emplace(this, std::move(resolved)).first->second;
}

std::vector<UIDataPtr> UIData::GetChildren(bool recursive) const {
  std::vector<UIDataPtr> direct = children();
  if (!recursive) return direct;
  // Each child's descendants, then the direct children, at every level; a record's
  // descendants are taken once (a loop of ids ends).
  std::vector<UIDataPtr> result;
  std::unordered_set<const UIData*> expanded{this};
  std::vector<WalkLevel> stack;
  stack.push_back({std::move(direct), 0, nullptr});
  while (!stack.empty()) {
    WalkLevel& level = stack.back();
    if (level.next < level.children.size()) {
      const UIDataPtr& child = level.children[level.next++];
      if (child && expanded.insert(child.get()).second) {
        std::vector<UIDataPtr> below = child->children();
        stack.push_back({std::move(below), 0, nullptr});
      }
      continue;
    }
    result.insert(result.end(), level.children.begin(), level.children.end());
    stack.pop_back();
  }
  return result;
}

const std::vector<std::shared_ptr<IAssessable>>& UIData::GetChildAssesables(bool recursive) const {
  if (!childAssessables) {
    std::vector<std::shared_ptr<IAssessable>> found;
    for (const auto& child : GetChildren(recursive)) {
      if (auto scored = std::dynamic_pointer_cast<IAssessable>(child))
        found.push_back(std::move(scored));
    }
    childAssessables = std::move(found);
  }
  return *childAssessables;
}

IUIDataGroup* UIData::uiDataGroup() const {
  if (auto cached = uiDataGroupInParent.lock()) return dynamic_cast<IUIDataGroup*>(cached.get());
  UIRootLoader* loader = UIRootLoader::Instance();
  size_t steps = loader ? loader->sceneData.size() : 0;
  for (UIDataPtr up = parent(); up && steps-- > 0; up = up->parent()) {
    if (auto* group = dynamic_cast<IUIDataGroup*>(up.get())) {
      uiDataGroupInParent = up;
      return group;
    }
  }
  return nullptr;
}

UIDataPtr UIData::FindDescendentById(const std::string& searchId) const {
  return FindBelow(*this, [&searchId](const UIDataPtr& at) { return at->id == searchId; });
}

int UIData::GetDescendantCountOfType(std::type_index kind) const {
  int count = std::type_index(typeid(*this)) == kind ? 1 : 0;
  FindBelow(*this, [&count, kind](const UIDataPtr& at) {
    const UIData& record = *at;
    if (std::type_index(typeid(record)) == kind) ++count;
    return false;
  });
  return count;
}

bool UIData::HasPropertyData(const std::string& key) const {
  return Ext::HasPropertyData(propertyData, key);
}
bool UIData::HasPropertyData(const std::string& key, std::type_index kind) const {
  return Ext::HasPropertyData(propertyData, key, kind);
}
bool UIData::HasPropertyData(std::type_index kind) const {
  return Ext::HasPropertyData(propertyData, kind);
}
bool UIData::HasOverridePropertyData(const std::string& key) const {
  return Ext::HasPropertyData(overridePropertyData, key);
}
bool UIData::HasOverridePropertyData(const std::string& key, std::type_index kind) const {
  return Ext::HasPropertyData(overridePropertyData, key, kind);
}
bool UIData::HasOverridePropertyData(std::type_index kind) const {
  return Ext::HasPropertyData(overridePropertyData, kind);
}

bool UIData::EditingBase() const {
  UIRootLoader* loader = UIRootLoader::Instance();
  const bool saveToOverride = loader && loader->saveDataToOverride;
  return AdminEditMode() && !saveToOverride;
}

PropertyDataPtr UIData::GetPropertyData(const std::string& key) const {
  if (!EditingBase() && Ext::HasPropertyData(overridePropertyData, key)) {
    return Ext::GetPropertyData(overridePropertyData, key);
  }
  return Ext::GetPropertyData(propertyData, key);
}

PropertyDataPtr UIData::GetPropertyData(std::type_index kind) const {
  if (!EditingBase() && Ext::HasPropertyData(overridePropertyData, kind)) {
    return Ext::GetPropertyData(overridePropertyData, kind);
  }
  return Ext::GetPropertyData(propertyData, kind);
}

PropertyBag& UIData::WriteBag() {
  UIRootLoader* loader = UIRootLoader::Instance();
  return loader && loader->saveDataToOverride ? overridePropertyData : propertyData;
}

void UIData::SetPropertyData(PropertyDataPtr data) {
  Ext::SetPropertyData(WriteBag(), std::move(data));
}

bool UIData::SetPropertyDataOfType(PropertyDataPtr data) {
  if (!data) {
    engine::Log::Error("UI record \"" + id + "\": no add-on given; the stored one is kept");
    return false;
  }
  Ext::SetPropertyDataOfType(WriteBag(), std::move(data));
  return true;
}

void UIData::DeletePropertyData(const std::string& key) {
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader && loader->saveDataToOverride && Ext::HasPropertyData(overridePropertyData, key)) {
    Ext::DeletePropertyData(overridePropertyData, key);
  } else {
    Ext::DeletePropertyData(propertyData, key);
  }
}

void UIData::DeletePropertyDataOfType(std::type_index kind) {
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader && loader->saveDataToOverride && Ext::HasPropertyData(overridePropertyData, kind)) {
    Ext::DeletePropertyDataOfType(overridePropertyData, kind);
  } else {
    Ext::DeletePropertyDataOfType(propertyData, kind);
  }
}

UIDataPtr UIData::GetOverrideUIData() const {
  auto result = std::make_shared<UIData>();
  result->id = id;
  result->propertyData = overridePropertyData;
  return result;
}

bool UIData::isAnswerDependentElement() const {
  return Ext::HasPropertyData<AnswerDependentPropertyData>(propertyData);
}

void UIData::OnAnswerDependentElementUpdated(const std::string& answerId,
                                             const std::string& answer) {
  if (!isAnswerDependentElement()) return;
  auto property = GetPropertyData<AnswerDependentPropertyData>();
  if (!property || property->key != answerId) return;
  const bool correct = property->IsCorrectAnswer(answer);
  if (property->mode == AnswerDependentPropertyData::Mode::Hidden) {
    isAnswerDependentVisible = correct;
  } else {
    isAnswerDependentLocked = !correct;
  }
}

namespace UIDataExtensions {

UIDataPtr FindChildByID(const UIDataPtr& data, const std::string& id) {
  if (!data) return nullptr;
  if (data->id == id) return data;
  return FindBelow(*data, [&id](const UIDataPtr& at) { return at->id == id; });
}

std::vector<std::string>& FindPathToObject(const UIData* parent, const UIDataPtr& objectToFind,
                                           std::vector<std::string>& path) {
  UIDataPtr current = objectToFind;
  // Bounded by the list size, so that a cycle of child ids cannot loop forever.
  UIRootLoader* loader = UIRootLoader::Instance();
  size_t steps = loader ? loader->sceneData.size() + 1 : 1;
  while (current && steps-- > 0) {
    path.insert(path.begin(), current->id);
    UIDataPtr up = current->parent();
    if (!up || up.get() == parent) break;
    current = up;
  }
  return path;
}

std::vector<std::string>& FindDefaultPath(const UIDataPtr& parent, std::vector<std::string>& path) {
  UIDataPtr current = parent;
  UIRootLoader* loader = UIRootLoader::Instance();
  size_t steps = loader ? loader->sceneData.size() + 1 : 1;
  while (current && steps-- > 0) {
    path.push_back(current->id);
    auto below = current->children();
    current = below.empty() ? nullptr : below.front();
  }
  return path;
}

std::string FindLastChildOfDefaultPath(const UIDataPtr& parent) {
  std::vector<std::string> path;
  FindDefaultPath(parent, path);
  return path.empty() ? std::string() : path.back();
}

}  // namespace UIDataExtensions
}  // namespace Quorvanta::UI::ResourceUI
