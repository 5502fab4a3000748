#include "app/PlayWindow.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"

namespace Quorvanta::App {

namespace {

constexpr auto kFrame = std::chrono::microseconds(16667);

// The engine's key for an SDL key (printable keys share their ASCII codes).
engine::KeyCode KeyOf(SDL_Keycode key) {
  using engine::KeyCode;
  if (key >= 8 && key <= 127) return static_cast<KeyCode>(key);
  switch (key) {
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_INSERT:
      return KeyCode::Insert;
    case SDLK_KP_ENTER:
      return KeyCode::KeypadEnter;
    default:
      break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  }
  return KeyCode::None;
}

// SDL's mouse buttons 1 (left), 2 (middle), 3 (right) as the engine's 0, 2, 1.
int ButtonOf(uint8_t button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

std::unique_ptr<PlayWindow> PlayWindow::Open(std::string& error) {
  // Without a display SDL would try other video drivers; say plainly that there is none.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
    error = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return nullptr;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<PlayWindow> w(new PlayWindow());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  const int width = engine::Screen::width() > 1280 ? 1280 : engine::Screen::width();
  const int height = engine::Screen::height() > 720 ? 720 : engine::Screen::height();
  w->window_ =
      SDL_CreateWindow("Quorvanta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (w->window_ == nullptr) {
    error = std::string("the window cannot be made: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(static_cast<SDL_Window*>(w->window_));
  if (w->context_ == nullptr) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(static_cast<SDL_Window*>(w->window_), w->context_);
  SDL_GL_SetSwapInterval(1);
  engine::gl::GlContext::UseExternalContext();
  engine::Screen::SetResolution(width, height);
  engine::Log::InfoFormat("Window of {0} x {1} open ({2})", width, height,
                          engine::gl::GlContext::rendererName());
  return w;
}

// The window is hidden, not destroyed: destroying it (or quitting SDL) unloads the OpenGL
// driver while the process lives on, and the leak checker could then no longer tell the
// driver's one-time allocations from the program's. The process ends soon after.
PlayWindow::~PlayWindow() {
  if (window_ != nullptr) SDL_HideWindow(static_cast<SDL_Window*>(window_));
}

bool PlayWindow::Pump() {
  engine::InputState& input = engine::Input::state();
  const int height = engine::Screen::height();
  // SDL counts pixels from the top left, the engine from the bottom left.
  const auto at = [height](float x, float y) {
    return engine::Vector2(x, static_cast<float>(height) - 1.0f - y);
  };
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    switch (e.type) {
      case SDL_QUIT:
        return false;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && e.window.data1 > 0 &&
            e.window.data2 > 0) {
          engine::Screen::SetResolution(e.window.data1, e.window.data2);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat == 0) {
          const engine::KeyCode key = KeyOf(e.key.keysym.sym);
          if (key != engine::KeyCode::None) input.SetKey(key, e.type == SDL_KEYDOWN);
        }
        break;
      case SDL_TEXTINPUT:
        input.TypeText(e.text.text);
        break;
      case SDL_MOUSEMOTION: {
        const engine::Vector2 p =
            at(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        input.SetMousePosition(engine::Vector3(p.x, p.y, 0));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && ButtonOf(e.button.button) >= 0) {
          input.SetMouseButton(ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
      case SDL_MOUSEWHEEL:
        input.AddScroll(engine::Vector2(e.wheel.preciseX, e.wheel.preciseY));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
        input.SetTouch(static_cast<int32_t>(e.tfinger.fingerId),
                       at(e.tfinger.x * static_cast<float>(engine::Screen::width()),
                          e.tfinger.y * static_cast<float>(height)));
        break;
      case SDL_FINGERUP:
        input.EndTouch(static_cast<int32_t>(e.tfinger.fingerId));
        break;
      default:
        break;
    }
  }
  return true;
}

void PlayWindow::Run(const std::function<bool()>& stop) {
  auto* window = static_cast<SDL_Window*>(window_);
  engine::Time::UseRealClock();
  SDL_StartTextInput();
  auto next = std::chrono::steady_clock::now();
  int64_t frames = 0;
  while (!stop() && Pump() && !engine::Application::quitRequested()) {
    engine::Player::Frame();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    if (engine::gl::GlRenderer* renderer = engine::gl::GlRenderer::Instance()) {
      renderer->PresentScreen(width, height);
    }
    SDL_GL_SwapWindow(window);
    if (++frames == 1)
      engine::Log::InfoFormat("The window shows the scenario ({0} x {1})", width, height);
    next += kFrame;
    const auto now = std::chrono::steady_clock::now();
    if (next > now) {
      std::this_thread::sleep_until(next);
    } else {
      next = now;  // behind: start the count again rather than rush to catch up
    }
  }
  SDL_StopTextInput();
}

}  // namespace Quorvanta::App
