#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GenericHierarchy.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/controls/HierarchyLevelInfo.h"
#include "ui/controls/NestedListItemView.h"

namespace Quorvanta::UI {

// A collapsible tree list: one row per node below the root, built from a template per
// depth; groups expand and collapse, leaves are selected one per group.
class NestedListElement : public engine::Behaviour {
 public:
  QV_CLONEABLE(NestedListElement)

  static constexpr const char* itemContainerRoute = "Scroll View/Viewport/Item Container";
  static constexpr float kCollapsedSpacing = -35.0f;
  static constexpr float kSpacing = 5.0f;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::VerticalLayoutGroup> layoutGroup;
  std::vector<engine::Ref<NestedListItemView>> items;
  std::vector<engine::Ref<engine::SceneObject>> protoItems;
  bool startExpanded = true;
  engine::Ref<engine::Transform> itemContainer;
  bool inited = false;
  ItemEvent itemEvent;

  // Clears the list and fills it from the hierarchy at the end of the frame. No hierarchy
  // is an argument error: logged, the list stays cleared.
  template <class T>
  requires std::derived_from<T, HierarchyLevelInfo>
  void Init(const std::shared_ptr<GenericHierarchy<T>>& root) {
    Clear();
    if (root == nullptr) {
      ArgumentError();
      return;
    }
    StartFill(Convert(root));
  }

  bool Inited() const;
  NestedListItemView* AddItem(std::shared_ptr<ListNode> node, int32_t depth,
                              const std::string& name);
  // -1 selects the first leaf; an index outside the rows does nothing (logged).
  void SelectItem(int32_t index);
  void SelectFirstItem();
  void Show();
  void Clear();
  void HandleItemEvent(NestedListItemView* row, ItemEventType type);

  void Awake() override;
  void Start() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  template <class T>
  static std::shared_ptr<ListNode> Convert(const std::shared_ptr<GenericHierarchy<T>>& node) {
    auto converted = std::make_shared<ListNode>();
    converted->info = std::shared_ptr<const HierarchyLevelInfo>(node, &node->info);
    for (const auto& child : node->children) {
      if (child) converted->children.push_back(Convert(child));
    }
    return converted;
  }
  static void ArgumentError();
  void StartFill(std::shared_ptr<ListNode> root);
  engine::Routine Fill(std::shared_ptr<ListNode> root);
  NestedListItemView* InitHierarchyLevel(const std::shared_ptr<ListNode>& node, int32_t depth,
                                         NestedListItemView* parentRow);
  int32_t alphaTween_ = -1, spacingTween_ = -1;
};

}  // namespace Quorvanta::UI
