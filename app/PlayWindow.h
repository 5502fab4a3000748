#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Quorvanta::App {

// A window showing the world through the renderer at 60 frames a second on the real clock;
// the mouse, the keyboard and touches in it go to the engine's input. One per process: the
// window's OpenGL context becomes the renderer's.
class PlayWindow {
 public:
  // Null with the reason when there is no display or no OpenGL 3.3 context.
  static std::unique_ptr<PlayWindow> Open(std::string& error);
  ~PlayWindow();
  PlayWindow(const PlayWindow&) = delete;
  PlayWindow& operator=(const PlayWindow&) = delete;

  // Shows frames until the window is closed (or the program is told to quit).
  void Run(const std::function<bool()>& stop);

 private:
  PlayWindow() = default;
  // Passes the pending window events on; false once the window is closed.
  bool Pump();

  void* window_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace Quorvanta::App
