/*
 * Turns the picture options of the play command into effects around a run. The parsed values land
 * in members, so AddOptions and the parsing must come before Open, and Open before the load.
 * BeforeLeaving then steps frames until the tweens end and writes the screenshot. Failures go to
 * stderr and come back as false or exit code 2, while a window map that cannot be written only
 * logs a warning.
 */
#include "app/PlayPictures.h"

#include <iostream>

#include "app/PlayWindow.h"
#include "app/WindowMap.h"
#include "engine/core/FileReplace.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"

namespace Quorvanta::App {

PlayPictures::PlayPictures() = default;

void PlayPictures::AddOptions(CLI::App& play) {
  play.add_option("--screenshot", screenshot_,
                  "Write the screen as a PNG file once the options and the learner have acted");
  play.add_flag("--window", window_, "Show the scenario in a window (needs a display)");
  play.add_option("--window-map", windowMap_,
                  "With --window: write the screen places of the window's controls and the "
                  "scene's interactables (JSON) to this file while the window plays");
}

// Defined here, where PlayWindow is a complete type, because the unique_ptr member must be able to
// delete it.
PlayPictures::~PlayPictures() = default;

bool PlayPictures::Open() {
  if (!window_) return true;
  std::string error;
  open_ = PlayWindow::Open(error);
  if (open_ == nullptr) {
    std::cerr << "quorvanta: no window: " << error << "\n";
    return false;
  }
  if (!windowMap_.empty()) {
    // The callback owns its copy of the path and its counter, so the first map written has serial
    // 1, the next 2.
    open_->Watch([file = windowMap_, serial = 0](bool still) mutable {
      nlohmann::ordered_json map;
      map["serial"] = ++serial;
      map["still"] = still;
      map.update(WindowMap::Gather());
      std::string error;
      if (!engine::FileReplace::Write(file, map.dump(1) + "\n", &error))
        engine::Log::WarningFormat("The window map is not written: {0}", error);
    });
  }
  return true;
}

int PlayPictures::BeforeLeaving(const std::function<void()>& step) {
  if (!screenshot_.empty()) {
    // A window or dialog opened by the last step is still fading or sliding in: the
    // picture shows it where it comes to rest. A tween that repeats ends the wait at its
    // bound.
    const double end = engine::Time::timeAsDouble() + kLongestSettle;
    // An empty `step` skips the wait. Entered at time 10.0, no new step starts once the time
    // reaches 12.0.
    while (step && engine::TweenManager::Instance().count() > 0 &&
           engine::Time::timeAsDouble() < end)
      step();
    std::string error;
    // Only a warning: the capture is still tried, and its result decides the exit code.
    if (!engine::ScreenCapture::available()) {
      std::cerr << "quorvanta: the screenshot is blank: no OpenGL renderer\n";
    }
    if (!engine::ScreenCapture::CaptureScreenshot(screenshot_, &error)) {
      std::cerr << "quorvanta: the screenshot is not written: " << error << "\n";
      return 2;
    }
    engine::Log::InfoFormat("Screenshot of {0} x {1} written to {2}", engine::Screen::width(),
                            engine::Screen::height(), screenshot_);
  }
  return 0;
}

}  // namespace Quorvanta::App
