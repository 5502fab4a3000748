#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {

class Graphic;
class RefRemap;
class Selectable;

// The colours of a colour-tint transition; each is multiplied by `colorMultiplier`.
struct ColorBlock {
  Color normalColor = Color::white;
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
  static ColorBlock defaultColorBlock() { return {}; }
};

// Where the arrow keys move the selection from a selectable.
struct Navigation {
  enum class Mode : int32_t { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
  Mode mode = Mode::Automatic;
  bool wrapAround = false;
  Ref<Selectable> selectOnUp;
  Ref<Selectable> selectOnDown;
  Ref<Selectable> selectOnLeft;
  Ref<Selectable> selectOnRight;
  static Navigation defaultNavigation() { return {}; }
};

// A control with states (normal, highlighted, pressed, selected, disabled) shown by a
// colour-tint transition of its target graphic: a cross-fade to the state's colour x
// multiplier over the fade duration, ignoring the time scale. It is interactable when
// its flag is set and no canvas group above says otherwise. The arrow keys move the
// selection along its navigation: explicit targets, or (automatic, horizontal, vertical)
// the nearest interactable selectable in that direction.
class Selectable : public UIBehaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class Transition : int32_t { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
  enum class SelectionState : int32_t {
    Normal = 0,
    Highlighted = 1,
    Pressed = 2,
    Selected = 3,
    Disabled = 4
  };

  Selectable() = default;
  Selectable(const Selectable& other);
  QV_CLONEABLE(Selectable)
  void RemapRefs(const RefRemap& remap) override;

  Navigation navigation() const { return navigation_; }
  void navigation(const Navigation& value) { navigation_ = value; }
  Transition transition() const { return transition_; }
  void transition(Transition value);
  ColorBlock colors() const { return colors_; }
  void colors(const ColorBlock& value);
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void targetGraphic(Graphic* value);
  bool interactable() const { return interactable_; }
  void interactable(bool value);
  // Interactable, and allowed by the canvas groups above.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  // Makes this the event system's selected object.
  virtual void Select();

  Selectable* FindSelectable(const Vector3& direction) const;
  virtual Selectable* FindSelectableOnLeft() const;
  virtual Selectable* FindSelectableOnRight() const;
  virtual Selectable* FindSelectableOnUp() const;
  virtual Selectable* FindSelectableOnDown() const;

  void OnMove(AxisEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCanvasGroupChanged() override;

  // Every running selectable, in enable order.
  static std::vector<Selectable*> allSelectablesArray();

 protected:
  // Shows a state; the colour tint cross-fades the target graphic (at once when
  // `instant`). Subclasses may add to it.
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransitionToSelectionState();
  void InstantClearState();
  bool isPointerInside() const { return isPointerInside_; }
  bool isPointerDown() const { return isPointerDown_; }
  bool hasSelection() const { return hasSelection_; }

 private:
  void Navigate(AxisEventData& eventData, Selectable* target);

  Navigation navigation_;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> targetGraphic_;
  bool interactable_ = true;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace engine
