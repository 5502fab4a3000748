#pragma once

#include <cstdint>

#include "engine/core/Signal.h"

namespace engine {

enum class PlatformKind { Linux, Windows, MacOS, WebGL, Android, IOS };

namespace detail {
struct ApplicationState {
  bool quitRequested = false;
  int32_t exitCode = 0;
  bool isPlaying = true;
  PlatformKind platform = PlatformKind::Linux;
  bool isVR = false;
  bool isFocused = true;
  bool isDevelopmentEnvironment = false;
  Signal<> quitting;
};
}  // namespace detail

// The process: the exit sink and the global switches.
class Application {
 public:
  // Records the exit code (the first request wins) and ends the frame loop: Player::Run
  // and RunUntil return, and the program exits with the code. OnApplicationQuit and
  // `quitting` run at the end of the frame.
  static void Quit(int32_t exitCode = 0);
  static bool quitRequested();
  static int32_t exitCode();

  // Playing (true) or an authoring host (false); some operations branch on it.
  static bool isPlaying();
  static void isPlaying(bool value);
  static PlatformKind platform();
  static void platform(PlatformKind value);
  static bool isMobilePlatform();
  // The global switch between VR and flat behaviour. The frame time for VR is a separate
  // clock setting (Time::UseVirtualClock(Time::kVrFrameTime)).
  static bool isVR();
  static void isVR(bool value);
  // Whether the application's window has the input focus (true until a host says
  // otherwise).
  static bool isFocused();
  static void isFocused(bool value);
  // Running inside the development environment (off unless a host says so): some tools
  // log elsewhere or start by themselves there.
  static bool isDevelopmentEnvironment();
  static void isDevelopmentEnvironment(bool value);

  // Raised once, at the end of the frame in which Quit was asked.
  static Signal<>& quitting();
};

}  // namespace engine
