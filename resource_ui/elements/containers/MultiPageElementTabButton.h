#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class CanvasGroup;
class Image;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class MultiPageElementView;

// One tab of a multi-page container: on, it is opaque with its shadow and selects its page.
class MultiPageElementTabButton : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(MultiPageElementTabButton)

  static constexpr const char* kShadowRoute = "Shadow";
  static constexpr float kMinWidth = 70.0f;

  engine::Toggle* toggle() const { return toggle_.get(); }
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> shadow;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  int page = 0;

  // Keeps the page, joins the group (one tab on at a time), labels itself from the
  // container's prefix and listens to its toggle.
  void Initialize(int pageNumber, MultiPageElementView* parent, engine::ToggleGroup* group);
  // The page number alone for an empty prefix, else prefix, a space and the number.
  void SetPageLabel(const std::string& prefix);
  // 0 without a text; else the text's width + 8, at least 70.
  float preferredWidth() const;

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void OnToggle(bool on);

  engine::Ref<engine::Toggle> toggle_;
  engine::Ref<MultiPageElementView> parent_;
};

}  // namespace Quorvanta::UI::ResourceUI
