#pragma once

#include <string>

#include "engine/core/Signal.h"

namespace engine {

// A piece of work that completes in a later frame (scene loads and unloads). A failed
// operation is done at once with an error text.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  // Raised once, when the operation completes.
  Signal<AsyncOperation&>& completed() { return completed_; }

  // Set by the operation's owner.
  void progress(float value) { progress_ = value; }
  void Complete(std::string error = {});

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::string error_;
  Signal<AsyncOperation&> completed_;
};

}  // namespace engine
