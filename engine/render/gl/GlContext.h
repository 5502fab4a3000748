#pragma once

#include <string>

namespace engine::gl {

// The process's one OpenGL context. Headless, it is an OpenGL 3.3 core context over EGL
// without a surface (Mesa's software renderer when there is no GPU), created on the first
// call of MakeCurrent. A window can hand in its own current context instead. When no
// context can be had the reason is logged once and MakeCurrent keeps returning false.
class GlContext {
 public:
  GlContext() = delete;

  // True when a context is current on this thread afterwards.
  static bool MakeCurrent();
  // Whether a context was made (or handed in) and works.
  static bool available();
  // Why there is none ("" while there is one or none was tried).
  static const std::string& error();
  // The renderer's name as the driver reports it ("" without a context).
  static const std::string& rendererName();

  // A window's context is current and the renderer draws with it from now on.
  static void UseExternalContext();
};

}  // namespace engine::gl
