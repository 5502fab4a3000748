#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class CanvasGroup;
class Object;
class RectTransform;
class ScrollRect;
class Toggle;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

// The opening and closing animation shared by the bar's pop-ups (menus, the toolbox, the
// teleport menu): a height tween of the pop-up rectangle and an alpha tween of its fader.
namespace ResourceBarPopup {

inline constexpr float kOpenSeconds = 0.8f;
inline constexpr float kCloseSeconds = 0.5f;
inline constexpr float kHeaderHeight = 35.0f;
inline constexpr int32_t kSortingOrder = 250;

// The tallest flat pop-up: the screen height in canvas units less 70.
float FlatHeightLimit();
// The open height: clamped to [0, FlatHeightLimit()] outside VR.
float ClampOpenHeight(float height);
// Ends every tween without its completion step and forgets them.
void StopTweens(std::vector<int32_t>& tweens);

struct Motion {
  engine::RectTransform* popup = nullptr;
  engine::CanvasGroup* fader = nullptr;
  const engine::Object* owner = nullptr;
  bool opening = false;
  // Opening starts from 0; closing and resizing from the current height.
  float fromHeight = 0.0f;
  float toHeight = 0.0f;
  float duration = kCloseSeconds;
  // Receives every step's height.
  std::function<void(float)> onStep;
  // Runs when the height tween ends.
  std::function<void()> onComplete;
};

// Starts the height tween (and, with a fader, the fader's alpha tween towards 1 or 0),
// ease-out-quint on the unscaled clock; appends the ids to `tweens`.
void Animate(const Motion& motion, std::vector<int32_t>& tweens, bool withAlpha = true);
// The pop-up's current height.
float Height(const engine::RectTransform* popup);
void SetHeight(engine::RectTransform* popup, float height);
// Shows the pop-up object above the rest of the interface (canvas sorting order 250).
void Raise(engine::SceneObject* popup);

// The steps every pop-up's switch change shares.
// First: a switch showing the other state is set instead (its change handler runs the
// change again) and false is returned; else the running tweens stop and true is returned.
bool BeginToggle(engine::Toggle* toggle, bool isOn, std::vector<int32_t>& tweens);
// The header along the top and the scroll view below it, its list `listHeight` tall; returns
// the pop-up's content height (list and header).
float LayOutFrame(engine::ScrollRect* scroll, engine::RectTransform* header, float listHeight);
// The open or close motion towards `openHeight` (or 0): the pop-up is raised first when
// opening, and the fader takes clicks only while open. `fromZero`: opening starts from
// height 0 rather than from the current height.
Motion ToggleMotion(engine::RectTransform* popup, engine::CanvasGroup* fader,
                    const engine::Object* owner, bool isOn, float openHeight, bool fromZero);
// The end of a switch change: a closed pop-up's window goes inactive, and with
// `setInteractable` the owner's entries take clicks again when open. Nothing once the owner
// is gone.
template <class T, class W>
std::function<void()> ToggleEnd(T* owner, W T::*window, bool isOn,
                                void (T::*setInteractable)(bool) = nullptr) {
  engine::Ref<T> self(owner);
  return [self, window, isOn, setInteractable] {
    T* o = self.get();
    if (o == nullptr) return;
    if (!isOn && (o->*window)) (o->*window)->sceneObject()->SetActive(false);
    if (setInteractable != nullptr) (o->*setInteractable)(isOn);
  };
}

}  // namespace ResourceBarPopup

}  // namespace Quorvanta::UI::ResourceUI
