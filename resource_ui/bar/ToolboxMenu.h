#pragma once

#include <cstdint>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "resource_ui/bar/ToolboxMenuOption.h"

namespace engine {
class Button;
class CanvasGroup;
class RectTransform;
class ScrollRect;
class Text;
class Toggle;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class ResourceBarView;

// The toolbox panel of the resource bar: a switch with a caption that opens a grid with
// one tile per registered tool. Built at its first frame; hidden when there is no tool.
class ToolboxMenu : public SingletonComponent<ToolboxMenu> {
 public:
  QV_CLONEABLE(ToolboxMenu)

  static constexpr const char* kObjectName = "Toolbox";
  static constexpr const char* textRoute = "Text";
  static constexpr const char* windowRoute = "ToolboxMenuWindow";
  static constexpr const char* scrollRoute = "ToolboxMenuWindow/ScrollView";
  static constexpr const char* headerRoute = "ToolboxMenuWindow/Header";
  static constexpr const char* closeRoute = "ToolboxMenuWindow/Header/Close";
  static constexpr const char* templateName = "ToolboxOptionTemplate";
  static constexpr float kIconWidth = 63.0f;
  static constexpr int kMaxColumns = 5;

  engine::Ref<ResourceBarView> resourceBar;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::RectTransform> toolboxMenuWindow;
  engine::Ref<engine::CanvasGroup> windowGroup;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<ToolboxMenuOption> toolboxMenuOptionTemplate;
  std::vector<engine::Ref<ToolboxMenuOption>> toolboxMenuOptions;
  engine::Ref<engine::RectTransform> header;
  engine::Ref<engine::Button> closeButton;
  std::vector<int32_t> activeTweens;
  engine::Vector2 popupContentSize{0.0f, 0.0f};
  engine::Vector2 optionSize{110.0f, 140.0f};
  engine::Vector2 optionPadding{5.0f, 5.0f};
  float minWidth = 0.0f;

  // Adds the panel's parts (switch, caption, pop-up, grid, tile template) under `parent`.
  static engine::SceneObject* Build(engine::Transform* parent);

  void Toggle(bool isOn);
  void Hide() { Toggle(false); }
  bool isOpen() const;
  // A tile for the tool; null adds nothing.
  void AddToolOption(Instruments::Tool* tool);
  void CalculateLayoutInputHorizontal();
  // Tiles per row: the bar's width over a tile and its gap, 1 to 5; 1 without a usable
  // width (none, 0 or not a number).
  int rowMax() const;
  void SetLayoutHorizontal();
  void SetLayoutVertical();
  // Whether the bar reserves room for the panel: started, with tiles, and active.
  bool isShown() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void BindParts();
  void SetTilesInteractable(bool interactable);
  bool started_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
