#include "app/PlayWindow.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "app/SdlLibrary.h"
#include "app/WindowClipboard.h"
#include "engine/core/AmbientPicture.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/PictureEpoch.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlContext.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/events/EventSystem.h"

namespace Quorvanta::App {

namespace {

const SdlLibrary& Sdl() {
  return SdlLibrary::Loaded();
}

constexpr auto kFrame = std::chrono::microseconds(16667);
// After the last visible change the window keeps drawing every frame this long (what
// changes without being counted, following a counted change, is drawn too).
constexpr auto kSettle = std::chrono::milliseconds(500);
// A still window waits this long for an event between frames of the world: timers and
// routines still run, about ten times a second.
constexpr int kIdleWaitMs = 100;
// An ambient change (a hover pulse) alone is drawn again no sooner than this, and only
// after enough time that such draws keep to this share of a core.
constexpr auto kAmbientMinWait = std::chrono::milliseconds(500);
constexpr double kAmbientShare = 0.005;
// How often a watcher hears of a window that keeps drawing.
constexpr auto kWatchPeriod = std::chrono::milliseconds(250);

bool IsButton(const SDL_Event& e) {
  return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERDOWN ||
         e.type == SDL_FINGERUP;
}

bool IsPointer(const SDL_Event& e) {
  return IsButton(e) || e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION;
}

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
  if (SdlLibrary::Load(error) == nullptr) return nullptr;
  // The play keeps its own SIGINT and SIGTERM handlers: SDL's would turn the signal into a
  // closed window, and the play would end as though the person had closed it.
  Sdl().SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (Sdl().Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + Sdl().GetError();
    return nullptr;
  }
  std::unique_ptr<PlayWindow> w(new PlayWindow());
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  Sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  Sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  const int width = engine::Screen::width() > 1280 ? 1280 : engine::Screen::width();
  const int height = engine::Screen::height() > 720 ? 720 : engine::Screen::height();
  w->window_ =
      Sdl().CreateWindow("Quorvanta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (w->window_ == nullptr) {
    error = std::string("the window cannot be made: ") + Sdl().GetError();
    return nullptr;
  }
  w->context_ = Sdl().GL_CreateContext(static_cast<SDL_Window*>(w->window_));
  if (w->context_ == nullptr) {
    error = std::string("no OpenGL 3.3 core context: ") + Sdl().GetError();
    return nullptr;
  }
  Sdl().GL_MakeCurrent(static_cast<SDL_Window*>(w->window_), w->context_);
  Sdl().GL_SetSwapInterval(1);
  engine::gl::GlContext::UseExternalContext();
  engine::Screen::SetResolution(width, height);
  const uint32_t flags = Sdl().GetWindowFlags(static_cast<SDL_Window*>(w->window_));
  engine::Application::isFocused((flags & SDL_WINDOW_INPUT_FOCUS) != 0);
  engine::Log::InfoFormat("Window of {0} x {1} open ({2})", width, height,
                          engine::gl::GlContext::rendererName());
  // Copy and paste go through the desktop's clipboard while there is a window.
  engine::Host::SetClipboard(std::make_unique<WindowClipboard>());
  engine::Log::Info("Copy and paste use the desktop's clipboard");
  return w;
}

// The window is hidden, not destroyed: destroying it (or quitting SDL) unloads the OpenGL
// driver while the process lives on, and the leak checker could then no longer tell the
// driver's one-time allocations from the program's. The process ends soon after.
PlayWindow::~PlayWindow() {
  if (window_ != nullptr) Sdl().HideWindow(static_cast<SDL_Window*>(window_));
}

bool PlayWindow::Pump() {
  engine::InputState& input = engine::Input::state();
  const int height = engine::Screen::height();
  // SDL counts pixels from the top left, the engine from the bottom left.
  const auto at = [height](float x, float y) {
    return engine::Vector2(x, static_cast<float>(height) - 1.0f - y);
  };
  Sdl().PumpEvents();
  bool any = false;
  bool pointerSeen = false;
  bool buttonSeen = false;
  SDL_Event e;
  while (Sdl().PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    if (IsPointer(e) && (buttonSeen || (IsButton(e) && pointerSeen))) break;
    Sdl().PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    any = true;
    pointerSeen = pointerSeen || IsPointer(e);
    buttonSeen = buttonSeen || IsButton(e);
    switch (e.type) {
      case SDL_QUIT:
        closed_ = true;
        return true;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (e.window.data1 > 0 && e.window.data2 > 0)
              engine::Screen::SetResolution(e.window.data1, e.window.data2);
            exposed_ = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
            exposed_ = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            engine::Application::isFocused(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            engine::Application::isFocused(false);
            break;
          default:
            break;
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
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // the touch itself arrives too
        const engine::Vector2 p =
            at(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        input.SetMousePosition(engine::Vector3(p.x, p.y, 0));
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && ButtonOf(e.button.button) >= 0) {
          const engine::Vector2 p =
              at(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
          input.SetMousePosition(engine::Vector3(p.x, p.y, 0));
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
  return any;
}

void PlayWindow::Start() {
  started_ = true;
  engine::Time::UseRealClock();
  Sdl().StartTextInput();
  // The canvas takes pointer events through an event system of its own, kept for the
  // whole run (scenarios load and unload under it).
  if (engine::EventSystem::current() == nullptr) {
    engine::SceneObject* events = engine::SceneObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    engine::Object::DontDestroyOnLoad(events);
  }
  next_ = std::chrono::steady_clock::now();
  lastChange_ = next_;
}

bool PlayWindow::Frame(const std::function<void()>& step) {
  if (closed_) return false;
  if (!started_) Start();
  const bool input = Pump();
  if (closed_) return false;
  step();
  auto* window = static_cast<SDL_Window*>(window_);
  const auto now = std::chrono::steady_clock::now();
  const uint64_t epoch = engine::detail::PictureEpochCounter();
  if (input || exposed_ || epoch != seen_) lastChange_ = now;
  seen_ = epoch;
  const bool active = now - lastChange_ < kSettle;
  const uint64_t ambient = engine::detail::AmbientPictureEpochCounter();
  const bool ambientDue = ambient != ambientSeen_ && now >= nextAmbient_;
  if (active || drawn_ == 0 || ambientDue) {
    const std::clock_t cpuBefore = std::clock();
    int width = 0, height = 0;
    Sdl().GL_GetDrawableSize(window, &width, &height);
    if (engine::gl::GlRenderer* renderer = engine::gl::GlRenderer::Instance()) {
      renderer->PresentScreen(width, height);
    }
    Sdl().GL_SwapWindow(window);
    exposed_ = false;
    ambientSeen_ = ambient;
    const double cost = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    nextAmbient_ =
        now + std::max<std::chrono::steady_clock::duration>(
                  kAmbientMinWait, std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                       std::chrono::duration<double>(cost / kAmbientShare)));
    if (++drawn_ == 1)
      engine::Log::InfoFormat("The window shows the scenario ({0} x {1})", width, height);
  }
  if (watch_ && wasActive_ && !active) {
    watch_(true);
  } else if (watch_ && active && now - lastWatch_ >= kWatchPeriod) {
    watch_(false);
    lastWatch_ = now;
  }
  wasActive_ = active;
  Pace(active);
  return !closed_;
}

void PlayWindow::Pace(bool active) {
  const auto now = std::chrono::steady_clock::now();
  if (!active) {
    // Nothing moves: sleep until an event arrives or the world's next run is due.
    Sdl().WaitEventTimeout(nullptr, kIdleWaitMs);
    next_ = std::chrono::steady_clock::now();
    return;
  }
  next_ += kFrame;
  if (next_ > now) {
    std::this_thread::sleep_until(next_);
  } else {
    next_ = now;  // behind: start the count again rather than rush to catch up
  }
}

}  // namespace Quorvanta::App
