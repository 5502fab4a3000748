/*
 * Creates or adopts the process's OpenGL context and keeps its state in one static record reached
 * through State(). The first MakeCurrent tries the headless path once; later calls report the
 * outcome and bind the context again if another is current. UseExternalContext marks the record so
 * that MakeCurrent no longer touches EGL.
 */
#include "engine/render/gl/GlContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/core/Log.h"
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

namespace {

struct ContextState {
  bool tried = false;
  bool ok = false;
  bool external = false;
  std::string error;
  std::string renderer;
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  // The display and context live until the process ends and are not terminated: that
  // would unload the driver before the leak checker runs, which could then no longer
  // tell the driver's own one-time allocations from the program's.
};

// Built on first use, so it also works during static initialisation. Later access to its fields
// takes no lock.
ContextState& State() {
  static ContextState state;
  return state;
}

bool Fail(ContextState& s, std::string why) {
  s.error = std::move(why);
  s.ok = false;
  Log::ErrorFormat("No OpenGL renderer: {0}; pictures stay blank", s.error);
  return false;
}

// Matches whole words only, as one extension's name can begin another's. Looking for
// "EGL_EXT_platform" in "EGL_EXT_platform_base" finds it at 0, but the character at 16 is '_', so
// the search goes on from there and ends false.
bool HasExtension(const char* list, std::string_view name) {
  if (list == nullptr) return false;
  std::string_view all(list);
  size_t at = 0;
  while ((at = all.find(name, at)) != std::string_view::npos) {
    const size_t end = at + name.size();
    const bool startsWord = at == 0 || all[at - 1] == ' ';
    const bool endsWord = end == all.size() || all[end] == ' ';
    if (startsWord && endsWord) return true;
    at = end;
  }
  return false;
}

bool CreateHeadless(ContextState& s) {
  // Client extensions are asked for without a display. The answer may be null, which HasExtension
  // takes as an empty list.
  const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (!HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
    return Fail(s, "EGL has no surfaceless platform");
  }
  auto getDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getDisplay == nullptr) return Fail(s, "eglGetPlatformDisplayEXT is missing");
  s.display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (s.display == EGL_NO_DISPLAY) return Fail(s, "no EGL display");
  EGLint major = 0, minor = 0;
  if (eglInitialize(s.display, &major, &minor) != EGL_TRUE) {
    s.display = EGL_NO_DISPLAY;
    return Fail(s, "eglInitialize failed");
  }
  // Must come before eglCreateContext, which makes a context for the bound API; EGL's default is
  // OpenGL ES.
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) return Fail(s, "EGL cannot bind OpenGL");
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                               3,
                               EGL_CONTEXT_MINOR_VERSION,
                               3,
                               EGL_CONTEXT_OPENGL_PROFILE_MASK,
                               EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                               EGL_NONE};
  s.context = eglCreateContext(s.display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
  if (s.context == EGL_NO_CONTEXT) return Fail(s, "no OpenGL 3.3 core context");
  // Without a surface there is no default framebuffer, so drawing has to go to a framebuffer
  // object.
  if (eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context) != EGL_TRUE) {
    return Fail(s, "the OpenGL context cannot be made current");
  }
  return true;
}

}  // namespace

bool GlContext::MakeCurrent() {
  ContextState& s = State();
  if (s.external) return s.ok;
  if (!s.tried) {
    s.tried = true;
    s.ok = CreateHeadless(s);
    if (s.ok) {
      // glGetString needs a current context, and a null answer must not reach std::string.
      const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
      s.renderer = name != nullptr ? name : "";
      Log::InfoFormat("OpenGL renderer: {0}", s.renderer);
    }
    return s.ok;
  }
  if (!s.ok) return false;
  if (eglGetCurrentContext() != s.context) {
    eglMakeCurrent(s.display, EGL_NO_SURFACE, EGL_NO_SURFACE, s.context);
  }
  return true;
}

bool GlContext::available() {
  return State().ok;
}

const std::string& GlContext::error() {
  return State().error;
}

const std::string& GlContext::rendererName() {
  return State().renderer;
}

// The window's context must already be current, because the renderer's name is read at once. From
// then on MakeCurrent binds nothing, so keeping it current is up to the window.
void GlContext::UseExternalContext() {
  ContextState& s = State();
  s.external = true;
  s.tried = true;
  s.ok = true;
  s.error.clear();
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  s.renderer = name != nullptr ? name : "";
}

}  // namespace engine::gl
