#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {
class CanvasGroup;
class Object;
class RectTransform;
class SceneObject;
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

}  // namespace ResourceBarPopup

}  // namespace Quorvanta::UI::ResourceUI
