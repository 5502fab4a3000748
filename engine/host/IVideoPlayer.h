#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Signal.h"

namespace engine {

class Texture;

// A video player: a URL, prepared before it plays, read by frame or by time.
class IVideoPlayer {
 public:
  virtual ~IVideoPlayer() = default;

  virtual std::string url() const = 0;
  virtual void url(const std::string& value) = 0;
  virtual bool isLooping() const = 0;
  virtual void isLooping(bool value) = 0;

  // Starts preparing the URL; prepareCompleted or errorReceived follows.
  virtual void Prepare() = 0;
  virtual bool isPrepared() const = 0;
  // Plays, preparing first when needed.
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Stop() = 0;
  virtual bool isPlaying() const = 0;
  virtual bool isPaused() const = 0;

  virtual int64_t frame() const = 0;
  virtual void frame(int64_t value) = 0;
  virtual uint64_t frameCount() const = 0;
  virtual double frameRate() const = 0;
  virtual double time() const = 0;
  virtual void time(double seconds) = 0;
  virtual double length() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // The picture the player draws into, of the video's size once prepared; none before.
  virtual Texture* texture() const = 0;

  Signal<> prepareCompleted;
  Signal<const std::string&> errorReceived;
  Signal<> loopPointReached;
};

}  // namespace engine
