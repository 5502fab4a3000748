/*
 * Describes an open image or video dialog as short text lines, by testing its concrete type and
 * reading the player or texture behind it.
 */
#include "ui/dialogs/MediaDialogText.h"

#include "engine/render/Texture.h"
#include "ui/dialogs/DialogImage.h"
#include "ui/dialogs/DialogImageZoomable.h"
#include "ui/dialogs/DialogVideo.h"
#include "ui/dialogs/DialogVideoTimeSlider.h"

namespace Quorvanta::UI::MediaDialogText {

namespace {
// The order matters: a player that reports playing is never called preparing, and "paused" covers
// every prepared player that is not playing, also one not yet started.
std::string VideoState(const engine::IVideoPlayer& player) {
  if (player.isPlaying()) return "playing";
  if (!player.isPrepared()) return "preparing";
  return "paused";
}
}  // namespace

std::vector<std::string> Describe(const MaterialDialog& dialog) {
  if (const auto* video = dynamic_cast<const DialogVideo*>(&dialog)) {
    const engine::IVideoPlayer* player = video->videoPlayer.get();
    if (player == nullptr) return {"video (no player)"};
    const auto frames = static_cast<double>(player->frameCount());
    const std::string reached =
        DialogVideoTimeSlider::FormatReadout(video->fractionPlayed(), frames, player->frameRate());
    // A fraction of 1 makes the same formatter return the full length, so both times share one
    // format. An empty readout is printed as "--:--".
    const std::string length =
        DialogVideoTimeSlider::FormatReadout(1.0f, frames, player->frameRate());
    std::string position = reached.empty() ? "--:--" : reached;
    position += " of " + (length.empty() ? std::string("--:--") : length);
    return {"video " + player->url(), position + "  " + VideoState(*player)};
  }
  if (const auto* image = dynamic_cast<const DialogImage*>(&dialog)) {
    const engine::Texture* texture = image->bodyImage ? image->bodyImage->texture() : nullptr;
    std::string line = texture ? "image " + std::to_string(texture->width()) + " x " +
                                     std::to_string(texture->height())
                               : std::string("image (none)");
    // Level 0 is printed as 1 and every other level as 2.
    if (const auto* zoomable = dynamic_cast<const DialogImageZoomable*>(image))
      line += zoomable->m_ZoomLevel == 0 ? "  zoom 1" : "  zoom 2";
    return {line};
  }
  return {};
}

}  // namespace Quorvanta::UI::MediaDialogText
