#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>

namespace Quorvanta::App {

class PlayWindow;

// The pictures of "quorvanta play": `--screenshot FILE` writes the screen as a PNG file once
// the options and the learner have acted, before the scenario is left; `--window` shows the
// scenario in a window where a display exists, and the play after the load runs in it;
// `--window-map FILE` writes where its controls and interactables are each time it rests
// and four times a second while it draws.
class PlayPictures {
 public:
  PlayPictures();
  ~PlayPictures();
  // Adds the options to the play command.
  void AddOptions(CLI::App& play);

  // Before the load: opens the window when one is asked for. False (the reason printed)
  // when it cannot be opened; the play then ends with exit code 2.
  bool Open();
  // Once the options and the learner have acted: lets what they opened finish its
  // animations (`step` runs one frame; at most kLongestSettle seconds), then writes the
  // screenshot. The exit code the play ends with when not 0 (a screenshot that cannot be
  // written is 2).
  int BeforeLeaving(const std::function<void()>& step);
  static constexpr double kLongestSettle = 2.0;
  // `--window` was given.
  bool windowAsked() const { return window_; }
  // The open window, or null.
  PlayWindow* window() const { return open_.get(); }

 private:
  std::string screenshot_;
  std::string windowMap_;
  bool window_ = false;
  std::unique_ptr<PlayWindow> open_;
};

}  // namespace Quorvanta::App
