#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/Text.h"
#include "ui/style/FontIcon.h"
#include "ui/style/MaterialImage.h"

namespace Quorvanta::UI {

// The themed push button: a background from the theme, an optional icon and label, and a
// shadow raised while it is interactable. Empty parts are found among the children by
// name on first use.
class QuorvantaButton : public engine::Button {
 public:
  QV_CLONEABLE(QuorvantaButton)

  static constexpr const char* shadowRoute = "Shadow";
  static constexpr const char* backgroundRoute = "Background Image";
  static constexpr const char* iconRoute = "Icon";
  static constexpr const char* textRoute = "Text";
  static constexpr float kShadowSeconds = 0.2f;

  // The shadow is the group fader of the "Shadow" child: raised at alpha 1, lowered at 0.
  engine::Ref<engine::CanvasGroup> shadow;
  engine::Ref<MaterialImage> background;
  engine::Ref<FontIcon> icon;
  engine::Ref<engine::Text> text;

  engine::RectTransform* rectTransform() const;
  // Label preferred width + 40 (or 40 without label), plus 40 with an icon.
  float minWidth();
  bool interactable() const { return engine::Button::interactable(); }
  // Sets the button's interactability, then the shadow.
  void interactable(bool value);
  void SetShadow();
  void SetText(const std::string& value);
  void SetIcon(std::shared_ptr<FontIconImageData> data);
  void SetColor(const StyleColor& color);

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void FindParts();
  int32_t shadowTween_ = -1;
};

}  // namespace Quorvanta::UI
