/*
 * Copies a UI record and its descendants from the scene into a process-wide clipboard, and pastes
 * clones of them under another record. Copying walks the loader's scene list by child id and
 * rebuilds the same tree among the copies, linked by ids alone. Pasting clones the clipboard
 * records again, gives a new GUID to those whose id the scene already holds, and appends the
 * clones to the scene list before the topmost one is attached to the target. Both walks keep their
 * own stack and a visited set, so a cycle in the child ids ends instead of looping.
 */
#include "resource_ui/UIDataCopier.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarData.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// The copies form a flat list in which descendants precede their parent and the primary comes
// last; the tree exists only in their childrenIDs.
struct Clipboard {
  std::string primaryId;
  std::vector<UIDataPtr> copied;
};

// The static lives as long as the process, so the clipboard does not depend on any one loader or
// scene.
Clipboard& TheClipboard() {
  static Clipboard clipboard;
  return clipboard;
}

// Points at the loader's own list, so a push through it changes the scene; null while there is no
// loader, which callers must check.
std::vector<UIDataPtr>* SceneList() {
  UIRootLoader* loader = UIRootLoader::Instance();
  return loader != nullptr ? &loader->sceneData : nullptr;
}

// The ids of the scene's records, checked once per record of a paste.
std::unordered_set<std::string> SceneIds(const std::vector<UIDataPtr>& scene) {
  std::unordered_set<std::string> ids;
  ids.reserve(scene.size() * 2);
  for (const auto& record : scene)
    if (record) ids.insert(record->id);
  return ids;
}

// A pasted record: into the scene's list and the id set.
void AddToScene(const UIDataPtr& record, std::vector<UIDataPtr>& scene,
                std::unordered_set<std::string>& ids, std::vector<UIDataPtr>* created) {
  scene.push_back(record);
  // Keeping the set in step with the list lets later records of the same paste see this id as
  // taken.
  ids.insert(record->id);
  if (created != nullptr) created->push_back(record);
}

// Pastes the clipboard children of `clipboardRecord` under `pasted`, depth first, on an
// explicit stack; a clipboard record met twice in one paste is left out.
void PasteChildren(const UIDataPtr& clipboardRecord, const UIDataPtr& pasted,
                   std::vector<UIDataPtr>& scene, std::unordered_set<std::string>& ids,
                   std::vector<UIDataPtr>* created) {
  std::unordered_map<std::string, UIDataPtr> byId;
  for (const auto& record : TheClipboard().copied)
    if (record) byId.emplace(record->id, record);
  // The starting record counts as visited, so a descendant that lists it cannot paste it again
  // beneath itself.
  std::unordered_set<const UIData*> visited{clipboardRecord.get()};
  struct Level {
    UIDataPtr source;
    UIDataPtr target;
    size_t next;
  };
  // The target starts with the same id list, so index i names the same child in both lists when an
  // id is replaced below.
  pasted->childrenIDs = clipboardRecord->childrenIDs;
  std::vector<Level> stack{{clipboardRecord, pasted, 0}};
  while (!stack.empty()) {
    // The push at the end of the loop may reallocate the stack, so this reference is good for the
    // current pass only.
    Level& level = stack.back();
    if (level.next >= level.source->childrenIDs.size()) {
      stack.pop_back();
      continue;
    }
    const size_t i = level.next++;
    const UIDataPtr source = level.source;
    const UIDataPtr target = level.target;
    auto found = byId.find(source->childrenIDs[i]);
    if (found == byId.end()) continue;
    UIDataPtr child = found->second;
    if (!visited.insert(child.get()).second) {
      engine::Log::Warning("Clipboard record \"" + child->id + "\" met twice; left out");
      continue;
    }
    // A taken id is replaced in the clipboard record itself and in both parents' lists, before the
    // clone is made. With child B still in the scene, B becomes G1 in the clipboard, the clone is
    // also G1, and the pasted parent lists G1. A second paste finds G1 taken and draws another id.
    // A child whose id is free keeps it.
    if (ids.count(child->id) != 0) {
      const std::string fresh = engine::Guid::NewGuid().ToString();
      byId.erase(found);
      child->id = fresh;
      byId.emplace(fresh, child);
      source->childrenIDs[i] = fresh;
      if (i < target->childrenIDs.size()) target->childrenIDs[i] = fresh;
    }
    UIDataPtr copy = UIDataCopier::Copy(*child);
    if (!copy) {
      engine::Log::Warning("Clipboard record \"" + child->id + "\" is of a kind no longer known");
      continue;
    }
    copy->childrenIDs = child->childrenIDs;
    AddToScene(copy, scene, ids, created);
    stack.push_back({child, copy, 0});
  }
}

}  // namespace

std::string& UIDataCopier::primaryId() {
  return TheClipboard().primaryId;
}

std::vector<UIDataPtr>& UIDataCopier::copied() {
  return TheClipboard().copied;
}

// Looks the record up by id on every call; null when no copied record has the primary id.
UIDataPtr UIDataCopier::primaryCopied() {
  const Clipboard& clipboard = TheClipboard();
  for (const auto& record : clipboard.copied)
    if (record && record->id == clipboard.primaryId) return record;
  return nullptr;
}

// Stores the id only. The record is not added to the list, so the getter finds it only if copied()
// holds a record with that id.
void UIDataCopier::primaryCopied(const UIDataPtr& record) {
  TheClipboard().primaryId = record ? record->id : std::string();
}

// Creates a record of the source's dynamic type, then clones its base entries, so the two do not
// share them as the UIData copy constructor would. The id is kept, while child ids and override
// entries are not carried over; callers rebuild the child list and settle id clashes.
UIDataPtr UIDataCopier::Copy(const UIData& source) {
  UIDataPtr copy = UIDataFormat::Create(typeid(source));
  if (!copy) return nullptr;
  copy->id = source.id;
  copy->propertyData.clear();
  copy->propertyData.reserve(source.propertyData.size());
  for (const auto& property : source.propertyData)
    if (property) copy->propertyData.push_back(property->Clone());
  return copy;
}

void UIDataCopier::CopyToClipboard(const UIDataPtr& record) {
  if (!record) return;
  // Copied before the clipboard is cleared, so a kind that cannot be copied leaves the earlier
  // contents in place.
  UIDataPtr top = Copy(*record);
  if (!top) {
    engine::Log::Warning("UI record \"" + record->id + "\" is of a kind that cannot be copied");
    return;
  }
  Clipboard& clipboard = TheClipboard();
  clipboard.copied.clear();
  clipboard.primaryId = record->id;
  CopyChildrenToClipboard(record, top);
  clipboard.copied.push_back(top);
}

// Adds the descendants of `source` to the clipboard and links them under `copy`, which the caller
// must add itself. Existing clipboard contents are kept.
void UIDataCopier::CopyChildrenToClipboard(const UIDataPtr& source, const UIDataPtr& copy) {
  std::vector<UIDataPtr>* scene = SceneList();
  if (scene == nullptr || !source || !copy) return;
  std::unordered_map<std::string, UIDataPtr> byId;
  for (const auto& record : *scene)
    if (record) byId.emplace(record->id, record);
  // Post-order on an explicit stack: a copy joins the clipboard after its descendants.
  struct Level {
    UIDataPtr source;
    UIDataPtr copy;
    size_t next;
  };
  std::unordered_set<const UIData*> visited{source.get()};
  std::vector<Level> stack{{source, copy, 0}};
  while (!stack.empty()) {
    Level& level = stack.back();
    if (level.next >= level.source->childrenIDs.size()) {
      UIDataPtr done = level.copy;
      stack.pop_back();
      // An empty stack means the finished record is the starting copy, which is left to the
      // caller.
      if (!stack.empty()) TheClipboard().copied.push_back(done);
      continue;
    }
    const std::string childId = level.source->childrenIDs[level.next++];
    const UIDataPtr parentCopy = level.copy;
    auto found = byId.find(childId);
    if (found == byId.end()) continue;
    if (!visited.insert(found->second.get()).second) {
      engine::Log::Warning("UI record \"" + childId + "\" met twice while copying; left out");
      continue;
    }
    UIDataPtr childCopy = Copy(*found->second);
    // Skipped before AddChild, so the parent copy never lists a child that has no copy; that
    // child's descendants are left out too.
    if (!childCopy) continue;
    parentCopy->AddChild(*childCopy);
    stack.push_back({found->second, childCopy, 0});
  }
}

bool UIDataCopier::CanPaste() {
  return primaryCopied() != nullptr;
}

// Compares the exact dynamic type: a primary of a class derived from `kind` does not match.
bool UIDataCopier::CanPaste(std::type_index kind) {
  UIDataPtr primary = primaryCopied();
  if (!primary) return false;
  const UIData& value = *primary;
  return std::type_index(typeid(value)) == kind;
}

UIDataPtr UIDataCopier::PasteAsNew(const UIDataPtr& target, bool includeChildren,
                                   std::vector<UIDataPtr>* created) {
  std::vector<UIDataPtr>* scene = SceneList();
  UIDataPtr primary = primaryCopied();
  if (scene == nullptr || !primary || !target) {
    engine::Log::Warning("Paste refused: no clipboard record or no target record");
    return nullptr;
  }
  std::unordered_set<std::string> ids = SceneIds(*scene);
  // The bar record of the current load is built afresh and never stored, yet takes pastes.
  const ResourceBar* bar = ResourceBar::Instance();
  const bool isBar = bar != nullptr && bar->barData() == target;
  if (ids.count(target->id) == 0 && !isBar) {
    engine::Log::Warning("Paste refused: the target record \"" + target->id + "\" is gone");
    return nullptr;
  }
  UIDataPtr top = Copy(*primary);
  if (!top) {
    engine::Log::Warning("Paste refused: the clipboard record is of a kind no longer known");
    return nullptr;
  }
  // Children go in first, so `created` lists the descendants and then the top record.
  if (includeChildren) PasteChildren(primary, top, *scene, ids, created);
  // Only the clone is renamed; the clipboard primary keeps its id, so primaryCopied() still finds
  // it for the next paste. This must precede AddChild, which needs the final id.
  if (ids.count(top->id) != 0) top->id = engine::Guid::NewGuid().ToString();
  AddToScene(top, *scene, ids, created);
  target->AddChild(*top);
  return top;
}

// Pastes descendants only: `pasted` has its child list overwritten but is not itself added to the
// scene list.
void UIDataCopier::PasteAsNewIncludeChildren(const UIDataPtr& clipboardRecord,
                                             const UIDataPtr& pasted,
                                             std::vector<UIDataPtr>* created) {
  std::vector<UIDataPtr>* scene = SceneList();
  if (scene == nullptr || !clipboardRecord || !pasted) return;
  std::unordered_set<std::string> ids = SceneIds(*scene);
  PasteChildren(clipboardRecord, pasted, *scene, ids, created);
}

// Scans the whole scene list on each call and answers false without a loader; pasting builds an id
// set once instead.
bool UIDataCopier::IDExists(const std::string& id) {
  std::vector<UIDataPtr>* scene = SceneList();
  if (scene == nullptr) return false;
  for (const auto& record : *scene)
    if (record && record->id == id) return true;
  return false;
}

}  // namespace Quorvanta::UI::ResourceUI
