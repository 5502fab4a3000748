#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta::UI {

// Slides a dialog in from below the bottom edge of its root canvas and out again, over a
// dimmed background made from "Dialogs/Dialog Background" behind every dialog of the
// dialog's parent. Lives on the dialog's own object.
class DialogAnimator : public engine::Behaviour {
 public:
  QV_CLONEABLE(DialogAnimator)

  static constexpr const char* kBackgroundTemplate = "Dialogs/Dialog Background";
  static constexpr float kDuration = 0.5f;

  float backgroundAlpha = 0.5f;
  // Run on a click on the background.
  engine::Delegate<> onBackgroundClick;

  // Places the dialog below the canvas and tweens it to the centre of its parent; the
  // background catches pointer events and fades to backgroundAlpha.
  void AnimateShow(engine::RectTransform* dialog, engine::Delegate<> onComplete);
  // The background stops catching pointer events, fades out and is destroyed; the dialog
  // slides back below the canvas and `onComplete` runs at the end.
  void AnimateHide(engine::RectTransform* dialog, engine::Delegate<> onComplete);
  void OnBackgroundClick() { onBackgroundClick.InvokeIfNotNull(); }

  engine::SceneObject* background() const { return background_.get(); }
  engine::CanvasGroup* backgroundCanvasGroup() const;

  // Registers the background template unless one is registered.
  static void RegisterDefaultTemplate();

 private:
  engine::SceneObject* MakeBackground(engine::RectTransform* dialog);
  static float BelowCanvas(const engine::RectTransform* dialog);
  void EndTweens();

  engine::Ref<engine::SceneObject> background_;
  int32_t moveTween_ = 0;
  int32_t fadeTween_ = 0;
};

}  // namespace Quorvanta::UI
