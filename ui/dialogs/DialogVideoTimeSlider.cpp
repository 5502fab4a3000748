/*
 * Keeps a slider and a text readout in step with a dialog's video. UpdateTime writes the fraction
 * played to the slider, whose listener, added in Awake, renews the readout, so dragging changes
 * the text by the same path. Pressing pauses the video; releasing seeks first and then resumes it
 * if it was playing.
 */
#include "ui/dialogs/DialogVideoTimeSlider.h"

#include <cmath>
#include <cstdio>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogVideoTimeSlider) {
  engine::RegisterClass<DialogVideoTimeSlider>("Quorvanta.UI.DialogVideoTimeSlider", kSystemModule,
                                               registry)
      .Field("isPlaying", &DialogVideoTimeSlider::isPlaying)
      .Method("UpdateTime", &DialogVideoTimeSlider::UpdateTime);
}

void DialogVideoTimeSlider::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(dialog);
  remap(slider);
  remap(timeText);
}

void DialogVideoTimeSlider::Awake() {
  if (!slider) slider = GetComponent<engine::Slider>();
  if (!timeText) {
    // Takes the first direct child that has a Text; the loop condition ends the search there.
    for (int32_t i = 0; i < transform()->childCount() && !timeText; ++i)
      timeText = transform()->GetChild(i)->sceneObject()->GetComponent<engine::Text>();
  }
  if (slider) {
    engine::Ref<DialogVideoTimeSlider> self(this);
    slider->onValueChanged.AddListener(this, [self](float value) {
      if (self) self->UpdateTimeReadout(value);
    });
  }
}

void DialogVideoTimeSlider::UpdateTime() {
  if (!dialog || !dialog->videoPlayer || !slider) return;
  slider->value(dialog->fractionPlayed());
}

std::string DialogVideoTimeSlider::FormatReadout(float value, double frameCount, double frameRate) {
  // The length and the time reached are single precision, as the player reports them.
  const float length = static_cast<float>(frameCount) / static_cast<float>(frameRate);
  // No frames or no rate: the length is not known, and neither is the time reached.
  if (!std::isfinite(length) || frameCount <= 0.0) return {};
  // Half of 3600 frames at 30 a second is 60 of 120 seconds, shown as 01:00; there is no hour
  // part, so 5400 seconds read 90:00.
  const float seconds = value * length;
  // These bounds keep the conversion to long long defined and the text well within its 48 bytes.
  if (!std::isfinite(seconds) || seconds < 0.0f || seconds > 1e12f) return {};
  const auto whole = static_cast<long long>(seconds);
  char text[48];
  std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60, whole % 60);
  return text;
}

void DialogVideoTimeSlider::UpdateTimeReadout(float value) {
  if (!timeText) return;
  const engine::IVideoPlayer* player = dialog ? dialog->videoPlayer.get() : nullptr;
  timeText->text(
      player ? FormatReadout(value, static_cast<double>(player->frameCount()), player->frameRate())
             : std::string());
}

void DialogVideoTimeSlider::OnPointerDown(engine::PointerEventData&) {
  if (!dialog) return;
  // This is read before Pause, which stops the player and would make the answer false.
  isPlaying = dialog->videoPlayer && dialog->videoPlayer->isPlaying();
  // Pause also ends the repeating slider update, which would otherwise pull the handle away from
  // the pointer.
  dialog->Pause();
}

void DialogVideoTimeSlider::OnPointerUp(engine::PointerEventData&) {
  if (!dialog) return;
  // The seek comes before Play, so that playback resumes from the new frame.
  dialog->JumpToPercentageTime(slider ? slider->value() : 0.0f);
  if (isPlaying) dialog->Play();
}

}  // namespace Quorvanta::UI
