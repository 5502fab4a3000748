/*
 * Builds the rows of a tree list from a node hierarchy and passes their selection events on. Init
 * clears the list and starts Fill, which waits for the end of the frame, creates the rows depth
 * first through InitHierarchyLevel and AddItem, then opens or folds them by startExpanded. The
 * rows are siblings under itemContainer; the nesting is held by their parent and children refs,
 * while items keeps tree order, a group ahead of its descendants. Clear sets the alpha to 0, so a
 * list with a canvas group stays unseen until Show.
 */
#include "ui/controls/NestedListElement.h"

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/layout/LayoutRebuilder.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(NestedListElement) {
  engine::RegisterClass<NestedListElement>("Quorvanta.UI.NestedListElement", kSystemModule,
                                           registry)
      .Base<engine::Behaviour>()
      .Field("protoItems", &NestedListElement::protoItems)
      .Field("startExpanded", &NestedListElement::startExpanded)
      .Field("itemContainer", &NestedListElement::itemContainer);
}

void NestedListElement::Awake() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  layoutGroup = GetComponent<engine::VerticalLayoutGroup>();
  if (!itemContainer) itemContainer = transform()->Find(itemContainerRoute);
  // The templates stay hidden; AddItem switches its copies back on.
  for (const auto& proto : protoItems) {
    if (proto.get() != nullptr) proto->SetActive(false);
  }
}

// Clear stops the routines and drops the rows, so a fill requested before Start is lost: Init
// belongs after it.
void NestedListElement::Start() {
  Clear();
}

void NestedListElement::Clear() {
  // A Fill from an earlier Init may still be waiting; left running, it would add its rows to the
  // emptied list.
  StopAllRoutines();
  // Init may reach this before Awake has filled the two refs.
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!layoutGroup) layoutGroup = GetComponent<engine::VerticalLayoutGroup>();
  for (const auto& row : items) {
    if (row.get() != nullptr) engine::Object::Destroy(row->sceneObject());
  }
  items.clear();
  if (engine::CanvasGroup* group = canvasGroup.get()) group->alpha(0.0f);
  if (engine::VerticalLayoutGroup* layout = layoutGroup.get()) layout->spacing = kCollapsedSpacing;
  inited = false;
}

void NestedListElement::ArgumentError() {
  engine::Log::Error("NestedListElement.Init needs a hierarchy of the requested kind");
}

void NestedListElement::StartFill(std::shared_ptr<ListNode> root) {
  StartRoutine(Fill(std::move(root)), "Fill");
}

engine::Routine NestedListElement::Fill(std::shared_ptr<ListNode> root) {
  co_await engine::Wait::EndOfFrame();
  InitHierarchyLevel(root, 0, nullptr);
  inited = true;
  engine::Ref<NestedListElement> self(this);
  // The predicate holds a Ref, so the wait also ends when the list is destroyed.
  auto ready = engine::Wait::Until([self] { return !self || self->Inited(); });
  co_await ready;
  // A copy, because Expand can select a leaf and so run itemEvent listeners, which may clear or
  // refill items.
  const auto rows = items;
  for (const auto& row : rows) {
    if (row.get() != nullptr) row->Expand(startExpanded);
  }
}

// Creates the row for a node, then those of its subtree, and returns the row or null. The root, at
// depth 0, gets none, so top-level rows have a null parent. A root holding group G (a, b) and leaf
// c gives items G, a, b, c.
NestedListItemView* NestedListElement::InitHierarchyLevel(const std::shared_ptr<ListNode>& node,
                                                          int32_t depth,
                                                          NestedListItemView* parentRow) {
  NestedListItemView* row = nullptr;
  if (depth > 0) {
    row = AddItem(node, depth, node->info ? node->info->name : std::string());
    if (row != nullptr) {
      row->itemEvent.RemoveAllListeners();
      engine::Ref<NestedListElement> self(this);
      row->itemEvent.AddListener(this, [self](NestedListItemView* item, ItemEventType type) {
        if (self) self->HandleItemEvent(item, type);
      });
    }
  }
  std::vector<NestedListItemView*> collected;
  for (const auto& child : node->children) {
    if (NestedListItemView* made = InitHierarchyLevel(child, depth + 1, row))
      collected.push_back(made);
  }
  // Comes after the recursion: by now each child knows whether it is a group, which SetChildren
  // asks when it picks the rows that share a toggle group.
  if (row != nullptr) {
    if (collected.empty()) {
      // A leaf gets no SetChildren call, so the flag that Inited checks is set here.
      row->setChildren = true;
    } else {
      row->SetChildren(collected);
    }
    if (parentRow != nullptr) row->parent = parentRow;
  }
  return row;
}

NestedListItemView* NestedListElement::AddItem(std::shared_ptr<ListNode> node, int32_t depth,
                                               const std::string& name) {
  if (protoItems.empty()) return nullptr;
  // Depths beyond the last template reuse it: with 2 templates, depth 3 gives min(2, 1) = 1.
  const size_t index = std::min(static_cast<size_t>(depth - 1), protoItems.size() - 1);
  const engine::SceneObject* proto = protoItems[index].get();
  if (proto == nullptr) return nullptr;
  engine::SceneObject* copy = engine::Instantiate(proto, itemContainer.get());
  copy->transform()->localScale(engine::Vector3::one);
  copy->SetActive(true);
  auto* row = copy->GetComponent<NestedListItemView>();
  if (row == nullptr) return nullptr;
  // Init measures the row through rectTransform, a ref the row's Awake assigns, so Awake must have
  // run by here.
  row->Init(std::move(node), depth - 1, name, this, true);
  engine::LayoutRebuilder::MarkLayoutForRebuild(row->rectTransform.get());
  items.emplace_back(row);
  return row;
}

// Rows destroyed meanwhile are ignored, and a filled list without rows counts as ready.
bool NestedListElement::Inited() const {
  if (!inited) return false;
  for (const auto& row : items) {
    const NestedListItemView* view = row.get();
    if (view != nullptr && (!view->inited || !view->setChildren)) return false;
  }
  return true;
}

void NestedListElement::SelectItem(int32_t index) {
  if (index == -1) {
    SelectFirstItem();
    return;
  }
  if (index < 0 || index >= static_cast<int32_t>(items.size())) {
    engine::Log::WarningFormat("NestedListElement.SelectItem: no row {0} of {1}", index,
                               items.size());
    return;
  }
  NestedListItemView* row = items[static_cast<size_t>(index)].get();
  if (row == nullptr) return;
  // Opening an ancestor also selects its first leaf, so the wanted row is toggled last and takes
  // the selection over within its group. If the index names a group, its ancestors open but Toggle
  // leaves the group itself alone.
  for (NestedListItemView* up = row->parent.get(); up != nullptr; up = up->parent.get())
    up->Expand(true);
  row->Toggle(true);
}

void NestedListElement::SelectFirstItem() {
  for (const auto& row : items) {
    NestedListItemView* view = row.get();
    if (view != nullptr && !view->isGroup()) {
      view->Toggle(true);
      return;
    }
  }
}

void NestedListElement::Show() {
  auto& tweens = engine::TweenManager::Instance();
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    tweens.End(alphaTween_, false);
    engine::Ref<engine::CanvasGroup> target(group);
    engine::TweenSpec<float> spec;
    spec.from = 0.0f;
    spec.to = 1.0f;
    spec.duration = 0.5f;
    spec.delay = 0.2f;
    spec.ease = engine::Ease::OutQuint;
    spec.owner = this;
    spec.onUpdate = [target](float value) {
      if (target) target->alpha(value);
    };
    alphaTween_ = tweens.Start(std::move(spec));
  }
  if (engine::VerticalLayoutGroup* layout = layoutGroup.get()) {
    tweens.End(spacingTween_, false);
    engine::Ref<engine::VerticalLayoutGroup> target(layout);
    engine::TweenSpec<float> spec;
    // With rows 35 high, a spacing of -35 stacks them all in one place; at 5 they sit 40 apart, so
    // the list unfolds as it fades in.
    spec.from = kCollapsedSpacing;
    spec.to = kSpacing;
    spec.duration = 1.0f;
    spec.delay = 0.2f;
    spec.ease = engine::Ease::OutQuint;
    spec.owner = this;
    spec.onUpdate = [target](float value) {
      if (!target) return;
      target->spacing = value;
      engine::LayoutRebuilder::MarkLayoutForRebuild(target->rectTransform());
    };
    spacingTween_ = tweens.Start(std::move(spec));
  }
}

void NestedListElement::HandleItemEvent(NestedListItemView* row, ItemEventType type) {
  itemEvent.Invoke(row, type);
}

// A new Ref field needs its line here too, or a clone keeps the unmapped ref.
void NestedListElement::RemapRefs(const engine::RefRemap& remap) {
  remap(canvasGroup);
  remap(layoutGroup);
  remap(items);
  remap(protoItems);
  remap(itemContainer);
}

}  // namespace Quorvanta::UI
