#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/graphics/Graphic.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/controls/DropdownListItem.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI {

// The event of a dropdown choice: the index chosen, -1 for none.
using MaterialDropdownEvent = engine::EngineEvent<int32_t>;

// The themed dropdown: a button-like base control that opens an animated list of its
// options on a top-level canvas of its own, placed against the base control and kept
// inside the screen, scrolled to the current option, and reports the index chosen. While
// the list is open the dropdown holds keyboard focus.
class MaterialDropdown : public engine::Behaviour {
 public:
  enum class VerticalPivotType : int32_t {
    BelowBase = 0,
    Top = 1,
    FirstItem = 2,
    Center = 3,
    LastItem = 4,
    Bottom = 5,
    AboveBase = 6,
  };
  enum class HorizontalPivotType : int32_t { Left = 0, Center = 1, Right = 2 };
  enum class ExpandStartType : int32_t {
    ExpandFromNothing = 0,
    ExpandFromBaseTransformWidth = 1,
    ExpandFromBaseTransformHeight = 2,
    ExpandFromBaseTransformSize = 3,
  };

  // The object template of the open list and the parts bound in it.
  static constexpr const char* panelTemplatePath = "Menus/Dropdown Panel";
  static constexpr const char* dropdownCanvasName = "Dropdown Canvas";
  static constexpr const char* panelLayerRoute = "PanelLayer";
  static constexpr const char* shadowRoute = "Shadow";
  static constexpr const char* cancelPanelRoute = "Cancel Panel";
  static constexpr const char* itemRoute = "Item";
  static constexpr const char* itemTextRoute = "Text";
  static constexpr const char* itemIconRoute = "Icon";
  static constexpr const char* handleRoute = "Handle";
  static constexpr const char* scrollRectRoute = "ScrollRect";
  static constexpr int32_t kSortingOrder = 30000;

  MaterialDropdown() = default;
  MaterialDropdown(const MaterialDropdown&) = default;
  QV_CLONEABLE(MaterialDropdown)
  void RemapRefs(const engine::RefRemap& remap) override;

  // Registers the panel template unless one is registered.
  static void RegisterDefaultTemplates();

  VerticalPivotType m_VerticalPivotType = VerticalPivotType::FirstItem;
  HorizontalPivotType m_HorizontalPivotType = HorizontalPivotType::Left;
  ExpandStartType m_ExpandStartType = ExpandStartType::ExpandFromBaseTransformSize;
  float m_IgnoreInputAfterShowTimer = 0.0f;
  float m_MaxHeight = 200.0f;
  bool m_CapitalizeButtonText = true;
  bool m_HighlightCurrentlySelected = true;
  bool m_UpdateHeader = true;
  float m_AnimationDuration = 0.3f;
  float m_MinDistanceFromEdge = 16.0f;
  engine::Ref<engine::RectTransform> m_BaseTransform;
  engine::Ref<engine::Selectable> m_BaseSelectable;
  engine::Ref<engine::Text> m_ButtonTextContent;
  engine::Ref<engine::Graphic> m_ButtonImageContent;
  int32_t m_CurrentlySelected = 0;
  OptionDataList m_OptionDataList;
  MaterialDropdownEvent m_OnItemSelected;
  std::vector<DropdownListItem> m_ListItems;
  engine::Ref<engine::CanvasScaler> m_Scaler;
  engine::Ref<engine::RectTransform> m_DropdownPanel;
  engine::Ref<engine::RectTransform> m_PanelLayer;
  engine::Ref<engine::CanvasGroup> m_DropdownCanvasGroup;
  engine::Ref<engine::Canvas> m_DropdownCanvas;
  engine::Ref<engine::CanvasGroup> m_ShadowCanvasGroup;
  DropdownListItem m_ListItemTemplate;
  engine::Ref<engine::RectTransform> m_CancelPanel;
  engine::Vector2 m_ExpandedSize;
  engine::Vector3 m_ExpandedPosition;
  float m_FullHeight = 0.0f;
  bool m_IsExapanded = false;
  float m_TempMaxHeight = 0.0f;
  float m_ScrollPosOffset = 0.0f;
  float m_TimeShown = 0.0f;
  engine::Ref<engine::SceneObject> m_DropdownCanvasSceneObject;
  std::vector<int32_t> m_AutoTweeners;
  std::vector<int32_t> m_ListItemAutoTweeners;
  engine::Ref<engine::SceneObject> placeholder;

  OptionDataList& optionDataList() { return m_OptionDataList; }
  int32_t currentlySelected() const { return m_CurrentlySelected; }
  bool isExpanded() const { return m_IsExapanded; }
  MaterialDropdownEvent& onItemSelected() { return m_OnItemSelected; }

  void AddData(std::shared_ptr<OptionData> data);
  void AddData(const std::vector<std::shared_ptr<OptionData>>& data);
  // One option per text, stored as written (not translated).
  void AddData(const std::vector<std::string>& texts);
  void RemoveData(const std::shared_ptr<OptionData>& data);
  void RemoveData(const std::vector<std::shared_ptr<OptionData>>& data);
  void ClearData();

  void Show();
  void Hide();
  void Select(int32_t selectedItem, bool submitted = false);
  void HasFocus(bool focused);
  engine::Vector3 CalculatedPosition();
  DropdownListItem CreateItem(const std::shared_ptr<OptionData>& data, int32_t index);
  float CalculateMaxItemWidth();

 protected:
  void Start() override;

 private:
  void SetUpCanvas();
  engine::Canvas* rootCanvas() const;
  float scaleFactor();
  void ClampSelection();
  static bool HasImage(const OptionData& option, ImageDataType listType);
  void EndTweens(std::vector<int32_t>& ids);

  // The preferred height of a row, measured on the template at each opening.
  float itemHeight_ = 0.0f;
};

}  // namespace Quorvanta::UI
