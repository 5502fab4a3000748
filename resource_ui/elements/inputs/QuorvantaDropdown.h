#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class SceneObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// The compact answer picker: a button showing the chosen answer (or a placeholder) that
// opens a popup list of options above its surroundings. Picking an option hands its
// untranslated answer text to the option's action, closes the popup and shows the
// translated text on the button. Hosts decide what a pick means.
//
// Children bound by Initialize: "Placeholder", "Text", "Content" (canvas group, canvas)
// holding "Scroll View" (rows under "Viewport/Content", the inactive "Option Template"
// with "Background" and "Text") and "Header" (with "Text" and "Close").
class QuorvantaDropdown : public engine::UIBehaviour {
 public:
  QV_CLONEABLE(QuorvantaDropdown)
  void RemapRefs(const engine::RefRemap& remap) override;

  // A code-built control with the children above.
  static constexpr const char* kTemplate = "ResourceUI/WindowElements/QuorvantaDropdown";
  static void RegisterTemplate();
  // The popup is cut to the screen height less this margin on the flat screen.
  static constexpr float kScreenMargin = 70.0f;

  // One entry of the list, built by the host.
  struct DropdownOption {
    using Select = std::function<void(const std::string&)>;
    // Shown text: the translation of `text`.
    DropdownOption(std::string text, Select onSelect);
    // Shown text: the translation of `text` in the translation set of element `id`.
    DropdownOption(std::string text, std::string_view id, Select onSelect);

    std::string text;
    std::string answerText;
    Select onSelect;
  };

  // The view of one row, added to each clone of the row template.
  class DropdownOptionView : public engine::UIBehaviour {
   public:
    QV_CLONEABLE(DropdownOptionView)
    void RemapRefs(const engine::RefRemap& remap) override;

    void Initialize(DropdownOption option, QuorvantaDropdown* control);
    // "Highlight 1" / "Light Text" when on, "Background" / "Dark Text" when off, at once.
    void Highlight(bool on);
    // The preferred width of the row text plus 20.
    float width() const;
    void Click();

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> text;
    DropdownOption option{"", nullptr};
    engine::Ref<QuorvantaDropdown> control;
  };

  // Binds the children and closes the popup. A click on the control runs onClick (else
  // Show(true)); a click on "Close" runs onClose (else Hide()).
  void Initialize(std::function<void()> onClick, std::function<void()> onClose);
  // Replaces every row, lays out and shows the translation of "Select an option".
  void SetDropdownOptions(std::vector<DropdownOption> options);
  void SetText(const std::string& value);
  // The placeholder shows only while the control is interactable and shows no text.
  void SetPlaceholder();
  void Show(bool show);
  void Hide() { Show(false); }
  void HighlightOption(int32_t index);
  bool interactable() const;
  void interactable(bool value);
  float minWidth() const;
  engine::RectTransform* rectTransform() const;
  void SetLayoutHorizontal();
  void SetLayoutVertical();

  engine::Ref<engine::Button> dropdown;
  engine::Ref<engine::Text> placeholder;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::CanvasGroup> popupContent;
  engine::Ref<engine::Canvas> popupCanvas;
  engine::Ref<engine::ScrollRect> popupScrollRect;
  engine::Ref<engine::SceneObject> dropdownOptionTemplate;
  std::vector<engine::Ref<DropdownOptionView>> dropdownOptions;
  engine::Ref<engine::RectTransform> header;
  engine::Ref<engine::Text> headerText;
  engine::Ref<engine::Button> closeButton;
  std::vector<int32_t> activeTweens;
  engine::Vector2 popupPivot{0.0f, 1.0f};
  engine::Vector2 popupContentSize{0.0f, 0.0f};

 protected:
  // Running tweens end without their completion; the popup stays as it is.
  void OnDisable() override;

 private:
  void EndTweens();
  engine::RectTransform* popupRect() const;
};

}  // namespace Quorvanta::UI::ResourceUI
