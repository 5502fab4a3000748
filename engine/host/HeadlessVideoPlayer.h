#pragma once

#include "engine/core/Ref.h"
#include "engine/host/IVideoPlayer.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A video player without a decoder. A driver answers Prepare (CompletePrepare with the
// video's size and frame figures, or FailPrepare) and advances playback on the
// engine's clock (Advance), so frames follow the simulated time. Once prepared it owns a
// texture of the video's size, which stays blank.
class HeadlessVideoPlayer final : public IVideoPlayer {
 public:
  HeadlessVideoPlayer() = default;
  HeadlessVideoPlayer(const HeadlessVideoPlayer&) = delete;
  HeadlessVideoPlayer& operator=(const HeadlessVideoPlayer&) = delete;
  ~HeadlessVideoPlayer() override;

  std::string url() const override { return url_; }
  void url(const std::string& value) override;
  bool isLooping() const override { return looping_; }
  void isLooping(bool value) override { looping_ = value; }

  void Prepare() override;
  bool isPrepared() const override { return prepared_; }
  void Play() override;
  void Pause() override;
  void Stop() override;
  bool isPlaying() const override { return playing_; }
  bool isPaused() const override { return paused_; }

  int64_t frame() const override;
  void frame(int64_t value) override;
  uint64_t frameCount() const override { return frameCount_; }
  double frameRate() const override { return frameRate_; }
  double time() const override { return time_; }
  void time(double seconds) override;
  double length() const override;
  int width() const override { return width_; }
  int height() const override { return height_; }
  Texture* texture() const override { return texture_.get(); }

  // Driver.
  bool preparing() const { return preparing_; }
  int prepareCalls() const { return prepareCalls_; }
  void CompletePrepare(uint64_t frameCount, double frameRate, int width, int height);
  void FailPrepare(const std::string& error);
  // Moves playback on by `seconds` while playing; at the end it loops or stops,
  // raising loopPointReached.
  void Advance(double seconds);

 private:
  std::string url_;
  bool looping_ = false;
  bool preparing_ = false;
  bool prepared_ = false;
  bool playWhenPrepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  int prepareCalls_ = 0;
  uint64_t frameCount_ = 0;
  double frameRate_ = 0.0;
  double time_ = 0.0;
  int width_ = 0;
  int height_ = 0;
  Ref<Texture2D> texture_;

  void DropTexture();
};

}  // namespace engine
