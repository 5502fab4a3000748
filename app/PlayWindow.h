#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace Quorvanta::App {

// A window showing the world through the renderer on the real clock; the mouse, the
// keyboard, touches and the focus in it go to the engine's input. One per process: the
// window's OpenGL context becomes the renderer's.
//
// It redraws only when the picture may have changed (window events, a resize, a change
// the engine counts as visible); an ambient change alone (a hover pulse) is drawn at a
// low rate that keeps a still window's cost small. While nothing changes the loop waits on window
// events and runs the world only a few times a second, so that timers still fire.
class PlayWindow {
 public:
  // Null with the reason when there is no display or no OpenGL 3.3 context.
  static std::unique_ptr<PlayWindow> Open(std::string& error);
  ~PlayWindow();
  PlayWindow(const PlayWindow&) = delete;
  PlayWindow& operator=(const PlayWindow&) = delete;

  // One frame: the window's events into the input, `step` (a frame of the world), a
  // redraw when needed, then the wait for the next frame. False once the window is closed.
  bool Frame(const std::function<void()>& step);
  // The window has been closed (by the person or the window system).
  bool closed() const { return closed_; }
  // Frames drawn so far.
  int64_t drawn() const { return drawn_; }
  // Called with true each time the window comes to rest (it stops drawing after a
  // change), and with false every quarter of a second while it draws.
  void Watch(std::function<void(bool still)> call) { watch_ = std::move(call); }

 private:
  PlayWindow() = default;
  // Passes pending window events on. A mouse button's change takes a frame of its own, so
  // that a quick click (press and release between two frames) and a press followed by a
  // move reach the frame as they happened; the rest waits in the queue. True when any
  // event arrived.
  bool Pump();
  void Start();
  void Pace(bool active);

  void* window_ = nullptr;
  void* context_ = nullptr;
  bool started_ = false;
  bool closed_ = false;
  bool exposed_ = true;
  bool wasActive_ = true;
  std::function<void(bool)> watch_;
  std::chrono::steady_clock::time_point lastWatch_;
  int64_t drawn_ = 0;
  uint64_t seen_ = 0;
  uint64_t ambientSeen_ = 0;
  std::chrono::steady_clock::time_point nextAmbient_;
  std::chrono::steady_clock::time_point next_;
  std::chrono::steady_clock::time_point lastChange_;
};

}  // namespace Quorvanta::App
