#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/text/Text.h"
#include "ui/dialogs/DialogVideo.h"

namespace Quorvanta::UI {

// The seek slider of a video dialog: it follows the fraction played, shows the time
// reached as minutes and seconds, pauses the video while it is held and seeks where it
// is let go (playing on when the video was playing).
class DialogVideoTimeSlider : public engine::Behaviour,
                              public engine::IPointerDownHandler,
                              public engine::IPointerUpHandler {
 public:
  QV_CLONEABLE(DialogVideoTimeSlider)
  void RemapRefs(const engine::RefRemap& remap) override;

  engine::Ref<DialogVideo> dialog;
  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> timeText;
  // Whether the video was playing when the slider was pressed.
  bool isPlaying = true;

  // The slider goes to the fraction of the frames played.
  void UpdateTime();
  void UpdateTimeReadout(float value);
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  // "mm:ss" of `value` x the video's length (frames over rate); empty when the length
  // is not known.
  static std::string FormatReadout(float value, double frameCount, double frameRate);

 protected:
  void Awake() override;
};

}  // namespace Quorvanta::UI
