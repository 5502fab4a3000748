/*
 * Playback is a state machine moved by outside calls: Prepare only marks a request,
 * CompletePrepare or FailPrepare answers it, and Advance moves the clock. A Play that comes before
 * preparation is remembered and takes effect in CompletePrepare. The position is stored in seconds
 * only; frame numbers are derived from it and the frame rate.
 */
#include "engine/host/HeadlessVideoPlayer.h"

#include <algorithm>
#include <cmath>

namespace engine {

HeadlessVideoPlayer::~HeadlessVideoPlayer() {
  DropTexture();
}

void HeadlessVideoPlayer::DropTexture() {
  if (Texture2D* texture = texture_.get()) Object::DestroyImmediate(texture);
  texture_ = nullptr;
}

void HeadlessVideoPlayer::url(const std::string& value) {
  if (value == url_) return;
  url_ = value;
  // A new source must be prepared again.
  prepared_ = preparing_ = playing_ = paused_ = playWhenPrepared_ = false;
  frameCount_ = 0;
  frameRate_ = 0.0;
  time_ = 0.0;
  width_ = height_ = 0;
  DropTexture();
}

void HeadlessVideoPlayer::Prepare() {
  ++prepareCalls_;
  if (!prepared_) preparing_ = true;
}

void HeadlessVideoPlayer::Play() {
  paused_ = false;
  if (prepared_) {
    playing_ = true;
    return;
  }
  playWhenPrepared_ = true;
  Prepare();
}

void HeadlessVideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void HeadlessVideoPlayer::Stop() {
  playing_ = paused_ = playWhenPrepared_ = false;
  // prepared_ stays set, so the next Play starts from 0 without preparing again.
  time_ = 0.0;
}

double HeadlessVideoPlayer::length() const {
  return frameRate_ > 0.0 ? static_cast<double>(frameCount_) / frameRate_ : 0.0;
}

int64_t HeadlessVideoPlayer::frame() const {
  if (!prepared_) return -1;
  // The small addend keeps a time set from a frame number from rounding down to the frame before.
  const auto f = static_cast<int64_t>(std::floor(time_ * frameRate_ + 1e-9));
  // At the very end, 300 frames at 30 per second give 10 s * 30 = 300, held to the last index,
  // 299.
  return std::min<int64_t>(f, frameCount_ > 0 ? static_cast<int64_t>(frameCount_) - 1 : 0);
}

void HeadlessVideoPlayer::frame(int64_t value) {
  if (frameRate_ <= 0.0) return;
  time(static_cast<double>(std::max<int64_t>(value, 0)) / frameRate_);
}

void HeadlessVideoPlayer::time(double seconds) {
  // Without a frame rate length() is 0, so every seek lands on 0.
  time_ = std::clamp(seconds, 0.0, length());
}

void HeadlessVideoPlayer::CompletePrepare(uint64_t frameCount, double frameRate, int width,
                                          int height) {
  preparing_ = false;
  prepared_ = true;
  frameCount_ = frameCount;
  frameRate_ = frameRate;
  width_ = width;
  height_ = height;
  if (!texture_ || texture_->width() != width || texture_->height() != height) {
    DropTexture();
    if (width > 0 && height > 0) texture_ = Texture2D::Create(width, height, false);
  }
  if (playWhenPrepared_) {
    playWhenPrepared_ = false;
    playing_ = true;
  }
  // Raised last, so handlers already see the final size, texture and playing state.
  prepareCompleted.Raise();
}

void HeadlessVideoPlayer::FailPrepare(const std::string& error) {
  preparing_ = playWhenPrepared_ = false;
  errorReceived.Raise(error);
}

void HeadlessVideoPlayer::Advance(double seconds) {
  if (!playing_ || seconds <= 0.0) return;
  const double end = length();
  time_ += seconds;
  if (time_ < end) return;
  if (looping_ && end > 0.0) {
    // Keeps the overshoot: with a length of 10, 9.5 + 1 becomes 0.5. A step spanning several loops
    // still raises the event once.
    time_ = std::fmod(time_, end);
  } else {
    time_ = end;
    playing_ = false;
  }
  loopPointReached.Raise();
}

}  // namespace engine
