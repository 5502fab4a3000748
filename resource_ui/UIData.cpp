#include "resource_ui/UIData.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Transform.h"
#include "platform/AdminController.h"
#include "platform/assets/AssetBridge.h"
#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/IAssessable.h"
#include "resource_ui/views/ResourceWindowData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

namespace Ext = PropertyDataExtensions;

namespace {

// Walks down or up the tree no deeper than the loader has records: a document whose
// child ids form a cycle then ends the walk instead of recursing without end.
class DepthGuard {
 public:
  DepthGuard() { ++depth; }
  ~DepthGuard() { --depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  static bool TooDeep() {
    UIRootLoader* loader = UIRootLoader::Instance();
    const size_t limit = loader ? loader->sceneData.size() + 1 : 1;
    const bool tooDeep = static_cast<size_t>(depth) > limit;
    if (tooDeep) limitReached = true;
    return tooDeep;
  }
  // Set whenever a walk is cut short; a result computed meanwhile depends on where the walk
  // began and is not remembered.
  static thread_local bool limitReached;

 private:
  static thread_local int depth;
};

thread_local int DepthGuard::depth = 0;
thread_local bool DepthGuard::limitReached = false;

// The parent lookups remembered while a ParentLookupScope lives.
thread_local int parentScopes = 0;
thread_local std::unordered_map<const UIData*, std::weak_ptr<UIData>> parentMemo;
// The first record of each id, built on first use while a scope lives.
thread_local std::unordered_map<std::string, std::weak_ptr<UIData>> idIndex;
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
  if (idIndex.empty()) {
    for (const auto& record : loader.sceneData) {
      if (record) idIndex.emplace(record->id, record);
    }
  }
  auto found = idIndex.find(id);
  return found == idIndex.end() ? nullptr : found->second.lock();
}

}  // namespace

UIData::ParentLookupScope::ParentLookupScope() {
  ++parentScopes;
}

UIData::ParentLookupScope::~ParentLookupScope() {
  if (--parentScopes == 0) {
    parentMemo.clear();
    idIndex.clear();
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
  std::vector<const UIData*> seen{this};
  for (UIDataPtr up = parent(); up; up = up->parent()) {
    if (std::find(seen.begin(), seen.end(), up.get()) != seen.end()) break;
    if (std::dynamic_pointer_cast<ResourceWindowData>(up)) return up;
    seen.push_back(up.get());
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
  DepthGuard guard;
  if (DepthGuard::TooDeep()) return hidden();
  auto up = parent();
  if (up && up->isHiddenInPass()) return true;
  return hidden();
}

bool UIData::isHiddenInPass() const {
  if (parentScopes == 0) return isHidden();
  if (auto known = hiddenMemo.find(this); known != hiddenMemo.end()) return known->second;
  const bool limitBefore = DepthGuard::limitReached;
  DepthGuard::limitReached = false;
  const bool value = isHidden();
  if (!DepthGuard::limitReached) hiddenMemo.emplace(this, value);
  DepthGuard::limitReached = DepthGuard::limitReached || limitBefore;
  return value;
}

void UIData::Initialize() {
  DepthGuard guard;
  if (DepthGuard::TooDeep()) return;
  for (const auto& child : children())
    child->Initialize();
}

void UIData::AddChild(const UIData& child) {
  childrenIDs.push_back(child.id);
  ClearChildAssessables();
  // A child that moved here must not answer its old parent.
  child.cachedParent.reset();
}

void UIData::DeleteChild(const UIData& child) {
  ClearChildAssessables();
  child.cachedParent.reset();
  auto it = std::find(childrenIDs.begin(), childrenIDs.end(), child.id);
  if (it != childrenIDs.end()) childrenIDs.erase(it);
}

void UIData::AddChild(const UIData& child, int index) {
  if (index >= 0 && index < static_cast<int>(childrenIDs.size())) {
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
  DepthGuard guard;
  std::vector<UIDataPtr> result;
  if (DepthGuard::TooDeep()) return result;
  auto direct = children();
  if (recursive) {
    for (const auto& child : direct) {
      auto below = child->GetChildren(true);
      result.insert(result.end(), below.begin(), below.end());
    }
  }
  result.insert(result.end(), direct.begin(), direct.end());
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
  DepthGuard guard;
  if (DepthGuard::TooDeep()) return nullptr;
  for (const auto& child : children()) {
    if (child->id == searchId) return child;
    if (auto hit = child->FindDescendentById(searchId)) return hit;
  }
  return nullptr;
}

int UIData::GetDescendantCountOfType(std::type_index kind) const {
  DepthGuard guard;
  if (DepthGuard::TooDeep()) return 0;
  int count = std::type_index(typeid(*this)) == kind ? 1 : 0;
  for (const auto& child : children())
    count += child->GetDescendantCountOfType(kind);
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
  DepthGuard guard;
  if (!data || DepthGuard::TooDeep()) return nullptr;
  if (data->id == id) return data;
  for (const auto& child : data->children()) {
    if (auto hit = FindChildByID(child, id)) return hit;
  }
  return nullptr;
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
