/*
 * Declares the row of a nested list and the event it raises. One engine toggle serves both kinds
 * of row: on a leaf it means selected, on a group expanded. A row is ready once inited and
 * setChildren are both true; Init sets the first, SetChildren or, for a leaf, the list sets the
 * second.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/controls/HierarchyLevelInfo.h"
#include "ui/controls/SmallControls.h"
#include "ui/controls/ToggleTransitions.h"
#include "ui/controls/ToggleWidth.h"
#include "ui/style/IThemeStylable.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI {

// Only declared, since the list's header includes this one and including it back would form a
// cycle.
class NestedListElement;
// ItemEvent names the row type before the class is defined.
class NestedListItemView;

enum class ItemEventType : int32_t { selected = 0, deselected = 1, expanded = 2, contracted = 3 };

// Used twice: a row raises its own, and the list passes it on through an event of the same type.
class ItemEvent : public engine::EngineEvent<NestedListItemView*, ItemEventType> {};

// One row of a nested list: a group (with children) that expands and collapses, or a leaf
// that can be selected, one per group.
class NestedListItemView : public engine::Behaviour,
                           public IThemeStylable,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler {
 public:
  QV_CLONEABLE(NestedListItemView)

  static constexpr float kAnimSeconds = 0.3f;
  static constexpr float kShowDelay = 0.2f;

  engine::Ref<NestedListElement> list;
  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::shared_ptr<ListNode> hierarchyInfo;
  std::vector<engine::Ref<NestedListItemView>> children;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> text;
  // The label's colours for switch off and on; for a group onColor is overwritten with offColor.
  StyleColor offColor{"Black"};
  StyleColor onColor{"Black"};
  StyleColor backgroundColor{"Black"};
  engine::Ref<engine::RectTransform> backgroundRect;
  engine::Ref<HighlightAnimation> highlight;
  engine::Ref<engine::CanvasGroup> hoverHighlight;
  // Full height of the row alone, without children. Init replaces the default with the measured
  // size.
  float height = 35.0f;
  bool inited = false;
  bool setChildren = false;
  // Null for top-level rows, because the hierarchy's root has no row.
  engine::Ref<NestedListItemView> parent;
  bool deselectItemWhenHidden = false;
  ItemEvent itemEvent;
  // False while the row is being shown or hidden, and afterwards as long as it is hidden.
  bool interactable = true;
  engine::Ref<UI::ToggleWidth> toggleWidth;
  // A group's open/closed marker: shown once the row has children, turned as it expands.
  engine::Ref<ToggleRotation> expandIcon;
  int32_t stylableTween = -1;

  // The base version makes no use of depth.
  virtual void Init(std::shared_ptr<ListNode> node, int32_t depth, const std::string& itemName,
                    NestedListElement* owner, bool initedValue);
  virtual void SetChildren(const std::vector<NestedListItemView*>& rows);
  virtual void Highlight(bool isOn);
  virtual void Show(bool isOn);
  void Style(float tweenDuration, float delay) override;

  // False for each row until SetChildren has given it rows, so answers before that are
  // provisional.
  bool isGroup() const { return !children.empty(); }
  void Toggle(bool isOn);
  void Expand(bool isOn);
  float GetHeight() const;
  void UpdateBackgroundSize();
  static void SelectFirstChild(const std::vector<engine::Ref<NestedListItemView>>& rows);
  void ToggleWidth(bool isOn);

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  engine::Routine ShowRoutine(bool isOn);
  void Hover(float alpha);
  // One slot per animated property, with -1 for no tween yet; labelTween_ is shared by Highlight
  // and ToggleWidth.
  int32_t hoverTween_ = -1, labelTween_ = -1, fadeTween_ = -1, heightTween_ = -1,
          backgroundTween_ = -1;
};

}  // namespace Quorvanta::UI
