/*
 * Runs the house builder scene, in a window or on a virtual clock, and saves what it made. The
 * order matters: open the window or choose the clock, open the house, hook up saving and the
 * window map, run the script, let the author edit until the window's frame loop ends, settle,
 * capture, then count and write.
 */
#include "app/HouseSceneRun.h"

#include <functional>
#include <memory>

#include "app/PlayWindow.h"
#include "engine/core/FileReplace.h"
#include "engine/core/Log.h"
#include "engine/render/ScreenCapture.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "house/builder/BuilderSceneHost.h"

namespace Quorvanta::App {

namespace {

// Frames run after the script before the screenshot: the panel's layout and the guides of
// the last step settle in them.
constexpr int kSettleFrames = 3;

}  // namespace

int HouseSceneRun::Run(House::AuthoringHost::Json& counts, std::string& error) {
  std::unique_ptr<PlayWindow> shown;
  if (window) {
    shown = PlayWindow::Open(error);
    if (shown == nullptr) {
      error = "no window: " + error;
      return 2;
    }
  } else {
    engine::Time::UseVirtualClock();
  }
  House::BuilderSceneHost scene;
  if (!scene.Open(houseText, &error)) {
    error = "the house file: " + error;
    return 2;
  }
  const std::string target = out;
  scene.OnSave([target](const std::string& text, std::string* why) {
    // A panel save without --out is refused with a reason; it does not end the run.
    if (target.empty()) {
      if (why) *why = "no --out file was given";
      return false;
    }
    if (!engine::FileReplace::Write(target, text, why)) return false;
    engine::Log::InfoFormat("The house is saved to {0}", target);
    return true;
  });
  PlayWindow* w = shown.get();
  const std::function<void()> frame = [w] {
    // With no window, or once its Frame() returns false, the player frame runs directly, so that
    // the script and the settling frames below still move on after the window is closed.
    if (w == nullptr || !w->Frame([] { engine::Player::Frame(); })) engine::Player::Frame();
  };
  if (w != nullptr && !windowMap.empty()) {
    // The serial lives in the callback and goes up by one on each call, 1, 2, 3 and so on, so a
    // reader can tell a fresh map from one it has seen. A failed write is only logged.
    w->Watch([&scene, file = windowMap, serial = 0](bool still) mutable {
      House::AuthoringHost::Json map;
      map["serial"] = ++serial;
      map["still"] = still;
      map.update(scene.Map());
      std::string why;
      if (!engine::FileReplace::Write(file, map.dump(1) + "\n", &why))
        engine::Log::WarningFormat("The window map is not written: {0}", why);
    });
  }
  if (script && !scene.RunScript(*script, frame, &error)) return 2;
  if (w != nullptr) {
    engine::Log::Info("The house builder is open in the window");
    while (w->Frame([] { engine::Player::Frame(); })) {
    }
  }
  for (int i = 0; i < kSettleFrames; ++i)
    frame();
  if (!screenshot.empty()) {
    // A missing renderer is only a warning, but a capture that fails ends the run before the house
    // is written.
    if (!engine::ScreenCapture::available())
      engine::Log::Warning("The screenshot is blank: no OpenGL renderer");
    if (!engine::ScreenCapture::CaptureScreenshot(screenshot, &error)) {
      error = "the screenshot is not written: " + error;
      return 2;
    }
  }
  counts = scene.host().Counts();
  const std::optional<std::string> written = scene.host().WriteHouseJson(&error);
  if (!written) {
    error = "the house JSON was not written: " + error;
    return 2;
  }
  // Written at the end even if the panel has saved before, so that the file holds the final state.
  if (!out.empty() && !engine::FileReplace::Write(out, *written, &error)) {
    error = "cannot write " + out + ": " + error;
    return 2;
  }
  return 0;
}

}  // namespace Quorvanta::App
