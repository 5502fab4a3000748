#pragma once

#include <cstdint>

#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off control: a click (primary button) or a submit flips it. Setting `isOn`
// raises `onValueChanged` when the value changes; `SetIsOnWithoutNotify` does not. In a
// group, turning it on turns the others off, and turning the only one off is refused
// unless the group allows switching off. `graphic` (the checkmark) fades in and out.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  enum class ToggleTransition : int32_t { None = 0, Fade = 1 };

  Toggle() = default;
  Toggle(const Toggle& other);
  QV_CLONEABLE(Toggle)
  void RemapRefs(const RefRemap& remap) override;

  bool isOn() const { return isOn_; }
  void isOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  void group(ToggleGroup* value);
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Graphic* graphic() const { return graphic_.get(); }
  void graphic(Graphic* value);
  EngineEvent<bool> onValueChanged;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override { PlayEffect(true); }

 private:
  void Set(bool value, bool sendCallback);
  void InternalToggle();
  void PlayEffect(bool instant);

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
  Ref<Graphic> graphic_;
};

}  // namespace engine
