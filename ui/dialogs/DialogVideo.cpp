/*
 * Drives a video player from the dialog's buttons and a seek slider. Awake finds the named
 * children and connects the clicks; Initialize has to come before Show, since it creates the
 * player when there is none, gives it the URL and starts preparing it. Play waits in a routine
 * until the player is prepared, then starts it along with a repeating slider update, and Pause
 * ends both. Hide reports the fraction played, and each layout pass sets the size again from the
 * dialog area.
 */
#include "ui/dialogs/DialogVideo.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/host/HeadlessVideoPlayer.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/controls/Button.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogVideoTimeSlider.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogVideo) {
  engine::RegisterClass<DialogVideo>("Quorvanta.UI.DialogVideo", kSystemModule, registry)
      .Base<MaterialDialog>()
      .Method("Play", &DialogVideo::Play)
      .Method("Pause", &DialogVideo::Pause)
      .Method("UpdateTimeSlider", &DialogVideo::UpdateTimeSlider);
}

namespace {
engine::SceneObject* Child(const engine::SceneObject* parent, std::string_view path) {
  const engine::Transform* found = parent->transform()->Find(path);
  return found ? found->sceneObject() : nullptr;
}

// A missing object, or one without a Button, is passed over, so a dialog may lack some of these
// controls.
void OnClick(engine::SceneObject* object, const engine::Object* owner, engine::Delegate<> call) {
  if (object == nullptr) return;
  if (auto* button = object->GetComponent<engine::Button>())
    button->onClick.AddListener(owner, std::move(call));
}

engine::Vector2 AreaSize() {
  const auto area = DialogManager::areaSize();
  return area ? *area : engine::Vector2();
}
}  // namespace

// Covers the Ref members; BindParts looks up only parts that are still empty, so a remapped one is
// kept.
void DialogVideo::RemapRefs(const engine::RefRemap& remap) {
  MaterialDialog::RemapRefs(remap);
  remap(image);
  remap(aspectRatioFitter);
  remap(playButton);
  remap(pauseButton);
  remap(fullScreenSize);
  remap(windowScreenSize);
  remap(timeSlider);
}

void DialogVideo::Awake() {
  MaterialDialog::Awake();
  BindParts();
}

void DialogVideo::BindParts() {
  engine::SceneObject* self = sceneObject();
  if (!playButton) playButton = Child(self, playButtonRoute);
  if (!pauseButton) pauseButton = Child(self, pauseButtonRoute);
  if (!fullScreenSize) fullScreenSize = Child(self, fullScreenRoute);
  if (!windowScreenSize) windowScreenSize = Child(self, windowScreenRoute);
  if (!timeSlider) {
    if (engine::SceneObject* slider = Child(self, timeSliderRoute))
      timeSlider = slider->GetComponent<DialogVideoTimeSlider>();
  }
  // The slider reaches the player through this link; without it UpdateTime returns at once.
  if (timeSlider) timeSlider->dialog = this;
  engine::Ref<DialogVideo> dialog(this);
  OnClick(playButton.get(), this, [dialog] {
    if (dialog) dialog->Play();
  });
  OnClick(pauseButton.get(), this, [dialog] {
    if (dialog) dialog->Pause();
  });
  OnClick(fullScreenSize.get(), this, [dialog] {
    if (dialog) dialog->FullScreenWindow(true);
  });
  OnClick(windowScreenSize.get(), this, [dialog] {
    if (dialog) dialog->FullScreenWindow(false);
  });
}

void DialogVideo::Initialize(const std::string& url,
                             engine::Delegate<float> percentagePlayedCallback) {
  percentagePlayed = std::move(percentagePlayedCallback);
  // A player set beforehand is kept, so a host has to assign its own before this call.
  if (!videoPlayer) videoPlayer = std::make_shared<engine::HeadlessVideoPlayer>();
  if (engine::SceneObject* holder = Child(sceneObject(), videoPlayerRoute)) {
    image = holder->GetComponent<engine::RawImage>();
    aspectRatioFitter = holder->GetComponent<engine::AspectRatioFitter>();
  }
  videoPlayer->url(url);
  videoPlayer->Prepare();
  MaterialDialog::Initialize(0.8f);
  engine::Canvas::ForceUpdateCanvases();
  fullScreen_ = false;
  ApplySize();
  if (timeSlider) timeSlider->UpdateTime();
}

void DialogVideo::Show() {
  isModal = true;
  MaterialDialog::Show();
  Play();
}

void DialogVideo::Play() {
  // Stopping first leaves a single play routine, however often Play is called while the video is
  // still being prepared.
  StopRoutine("play");
  StartRoutine(PlayRoutine(), "play");
}

engine::Routine DialogVideo::PlayRoutine() {
  if (playButton) playButton->SetActive(false);
  // The routine holds its own shared pointer, so the player it waits for stays alive, and stays
  // the same one, even if videoPlayer is replaced meanwhile.
  std::shared_ptr<engine::IVideoPlayer> player = videoPlayer;
  if (!player) co_return;
  // A video that never gets prepared leaves both buttons hidden.
  auto prepared = engine::Wait::Until([player] { return player->isPrepared(); });
  co_await prepared;
  // A 1920 x 1080 video gives about 1.78; without a height the division is skipped and the fitter
  // keeps its ratio.
  if (aspectRatioFitter && player->height() > 0)
    aspectRatioFitter->aspectRatio(static_cast<float>(player->width()) /
                                   static_cast<float>(player->height()));
  if (image) image->texture(player->texture());
  player->Play();
  UpdateTimeSlider();
  // Cancelling first avoids a second repeating update when Play is called on a video that is
  // already playing.
  CancelInvoke(engine::Bind(this, &DialogVideo::UpdateTimeSlider));
  InvokeRepeating(engine::Bind(this, &DialogVideo::UpdateTimeSlider), kSliderUpdateSeconds,
                  kSliderUpdateSeconds);
  if (pauseButton) pauseButton->SetActive(true);
}

void DialogVideo::Pause() {
  // Without this, a Play still waiting for the video to be prepared would start it after the
  // pause.
  StopRoutine("play");
  if (videoPlayer) videoPlayer->Pause();
  CancelInvoke(engine::Bind(this, &DialogVideo::UpdateTimeSlider));
  if (playButton) playButton->SetActive(true);
  if (pauseButton) pauseButton->SetActive(false);
}

float DialogVideo::fractionPlayed() const {
  if (!videoPlayer || videoPlayer->frameCount() == 0) return 0.0f;
  // Dividing as doubles avoids rounding frame numbers above 16777216, which a float cannot all
  // hold; frame 300 of 1200 gives 0.25.
  return static_cast<float>(static_cast<double>(videoPlayer->frame()) /
                            static_cast<double>(videoPlayer->frameCount()));
}

void DialogVideo::Hide() {
  MaterialDialog::Hide();
  // Hide may run more than once, but the fraction is reported the first time only.
  if (reported_) return;
  reported_ = true;
  // An unprepared or empty video has played nothing: 0, not frame / 0.
  percentagePlayed.InvokeIfNotNull(fractionPlayed());
}

void DialogVideo::JumpToPercentageTime(float fraction) {
  if (!videoPlayer) return;
  // The fraction runs from 0 to 1, not to 100, and the frame is cut to a whole number: 0.5 of 301
  // frames is frame 150.
  videoPlayer->frame(
      static_cast<int64_t>(static_cast<double>(videoPlayer->frameCount()) * fraction));
}

void DialogVideo::JumpToTime(float seconds) {
  if (videoPlayer) videoPlayer->time(seconds);
}

void DialogVideo::UpdateTimeSlider() {
  if (timeSlider) timeSlider->UpdateTime();
}

void DialogVideo::FullScreenWindow(bool fullScreen) {
  engine::Canvas::ForceUpdateCanvases();
  fullScreen_ = fullScreen;
  ApplySize();
  if (fullScreenSize) fullScreenSize->SetActive(!fullScreen);
  if (windowScreenSize) windowScreenSize->SetActive(fullScreen);
}

void DialogVideo::ApplySize() {
  const engine::Vector2 area = AreaSize();
  // An area of 1280 x 720 gives a window of 1080 x 670, or the whole area in full screen.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
    rect->sizeDelta(fullScreen_ ? area : area - engine::Vector2(200, 50));
}

void DialogVideo::SetLayoutHorizontal() {
  MaterialDialog::SetLayoutHorizontal();
  ApplySize();
}

void DialogVideo::SetLayoutVertical() {
  MaterialDialog::SetLayoutVertical();
  ApplySize();
}

// Other players fail the cast and are left to run on their own.
void DialogVideo::Update() {
  // The headless player has no decoder clock: its frames follow the engine's time.
  if (auto* headless = dynamic_cast<engine::HeadlessVideoPlayer*>(videoPlayer.get()))
    headless->Advance(engine::Time::deltaTime());
}

}  // namespace Quorvanta::UI
