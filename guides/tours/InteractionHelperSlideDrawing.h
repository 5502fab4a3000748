#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/tours/InteractionHelperSlideView.h"

namespace engine {
class Sprite;
}

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

// The tour panel drawn on the canvas: header with the title and "Close", the step's
// picture and text, the step buttons and the progress bar under the header, above the
// highlight on its own canvas. Each frame it lays the panel's model out and shows it; its
// buttons act through the controller.
class InteractionHelperSlideDrawing : public engine::Behaviour {
 public:
  QV_CLONEABLE(InteractionHelperSlideDrawing)

  static constexpr int32_t kSortingOrder = 450;
  static constexpr float kWidth = 300.0f;
  static constexpr float kProgressSeconds = 0.2f;
  static constexpr float kImageFadeSeconds = 0.5f;
  // The row of step buttons under the text, its margins included.
  static constexpr float kButtonRow = 40.0f;
  // Margin round the step's text.
  static constexpr float kTextMargin = 10.0f;

  engine::Ref<engine::RectTransform> panel;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::RectTransform> content;
  engine::Ref<engine::RectTransform> imageContainer;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::RectTransform> errorOverlay;
  engine::Ref<engine::RectTransform> textContainer;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Button> previousStepButton;
  engine::Ref<engine::Button> nextStepButton;
  engine::Ref<engine::Button> finalStepButton;
  engine::Ref<engine::Button> addStepButton;
  // The editor menus of the tour (in the header) and of the step, in admin edit mode.
  engine::Ref<engine::Button> headerEditorDropdown;
  engine::Ref<engine::Button> stepEditorDropdown;
  engine::Ref<engine::RectTransform> progressBarContainer;
  engine::Ref<engine::Image> progressBar;

  // The panel's content and layout; the drawing only shows it.
  InteractionHelperSlideView* model = nullptr;
  // The picture of an address, when it has arrived.
  std::function<engine::Sprite*(const std::string& url)> sprite;

  // Builds the panel under `parent` (hidden) and wires its buttons to the controller.
  void Build(engine::Transform* parent);
  // Lays the model out when it changed and shows it.
  void Sync();
  // The height the step's text takes at the panel's width with the button row under it.
  float TextHeight(const std::string& value);
  void LateUpdate() override;

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void Tween(float from, float to, float seconds, std::function<void(float)> apply, int32_t& id);
  float shownProgress_ = 0.0f;
  float imageAlpha_ = 0.0f;
  bool pictureShown_ = false;
  int32_t progressTween_ = -1;
  int32_t imageTween_ = -1;
};

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
