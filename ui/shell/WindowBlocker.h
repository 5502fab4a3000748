#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/events/EventHandlers.h"

namespace Quorvanta::UI {

class IWindow;

// A click-catching veil over a window's content (while a dropdown list or an answer card
// is open); a click on it closes what opened it.
class WindowBlocker : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  QV_CLONEABLE(WindowBlocker)

  static constexpr float kFadeSeconds = 0.2f;

  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Delegate<> callback;

  bool interactable() const;

  // Stores the callback (replacing the previous one) and fades the veil in or out.
  void Show(engine::Delegate<> callbackValue, bool show);
  // Calls the stored callback, then fades out.
  void Hide();
  void OnPointerClick(engine::PointerEventData& eventData) override;

  void Awake() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  int32_t tween_ = -1;
};

// Operations on a window's blocker.
namespace WindowExtensions {
// The first blocker in the window's rectangle or below it shows or hides; none, nothing.
void ShowBlocker(IWindow* window, engine::Delegate<> callback, bool show);
// Fades the blocker out without calling its stored callback.
void HideBlocker(IWindow* window);
}  // namespace WindowExtensions

}  // namespace Quorvanta::UI
