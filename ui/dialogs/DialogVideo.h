#pragma once

#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/host/IVideoPlayer.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::UI {

class DialogVideoTimeSlider;

// A dialog that plays a video from a URL, with play and pause, a seek slider with a time
// readout and a full-screen switch; on hiding it reports the fraction played. Shown
// modal.
class DialogVideo : public MaterialDialog {
 public:
  QV_CLONEABLE(DialogVideo)
  void RemapRefs(const engine::RefRemap& remap) override;

  static constexpr const char* videoPlayerRoute = "VideoPlayer";
  static constexpr const char* playButtonRoute = "Play";
  static constexpr const char* pauseButtonRoute = "Pause";
  static constexpr const char* fullScreenRoute = "FullScreen";
  static constexpr const char* windowScreenRoute = "WindowScreen";
  static constexpr const char* timeSliderRoute = "TimeSlider";
  static constexpr float kSliderUpdateSeconds = 0.5f;

  // The platform's player; the headless one until a host gives another.
  std::shared_ptr<engine::IVideoPlayer> videoPlayer;
  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::AspectRatioFitter> aspectRatioFitter;
  engine::Delegate<float> percentagePlayed;
  engine::Ref<engine::SceneObject> playButton;
  engine::Ref<engine::SceneObject> pauseButton;
  engine::Ref<engine::SceneObject> fullScreenSize;
  engine::Ref<engine::SceneObject> windowScreenSize;
  engine::Ref<DialogVideoTimeSlider> timeSlider;

  using MaterialDialog::Initialize;
  void Initialize(const std::string& url, engine::Delegate<float> percentagePlayedCallback = {});
  void Show() override;
  void Play();
  void Pause();
  void Hide() override;
  void JumpToPercentageTime(float fraction);
  void JumpToTime(float seconds);
  void UpdateTimeSlider();
  void FullScreenWindow(bool fullScreen);

  // The base layout, then the window or full-screen size again: a video dialog is sized
  // by its area, not by its content.
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // Frame over frame count; 0 while the count is 0.
  float fractionPlayed() const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void BindParts();
  void ApplySize();
  engine::Routine PlayRoutine();
  bool reported_ = false;
  bool fullScreen_ = false;
};

}  // namespace Quorvanta::UI
