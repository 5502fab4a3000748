/*
 * Binds SDL2 at run time into a single table of function pointers. Load opens the library,
 * resolves each name and publishes the table only when none is missing; Loaded then hands it out,
 * so a successful Load must come first.
 */
#include "app/SdlLibrary.h"

#include <dlfcn.h>

namespace Quorvanta::App {

namespace {

// Stays null until a Load succeeds, so a failed one can be tried again.
const SdlLibrary* loaded = nullptr;

// F is deduced from the table's field, which gives the raw symbol address its proper type. Only
// the first missing name is kept.
template <class F>
bool Take(void* handle, const char* name, F& out, std::string& missing) {
  out = reinterpret_cast<F>(::dlsym(handle, name));
  if (out == nullptr && missing.empty()) missing = name;
  return out != nullptr;
}

}  // namespace

const SdlLibrary* SdlLibrary::Load(std::string& error) {
  if (loaded != nullptr) return loaded;
  // RTLD_NOW makes unresolved symbols fail here, not in a later call.
  void* handle = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = ::dlerror();
    error = std::string("SDL cannot be loaded: ") + (why != nullptr ? why : "not found");
    return nullptr;
  }
  // Static, because the published pointer must outlive this call.
  static SdlLibrary sdl;
  std::string missing;
  Take(handle, "SDL_SetHint", sdl.SetHint, missing);
  Take(handle, "SDL_Init", sdl.Init, missing);
  Take(handle, "SDL_GetError", sdl.GetError, missing);
  Take(handle, "SDL_GL_SetAttribute", sdl.GL_SetAttribute, missing);
  Take(handle, "SDL_CreateWindow", sdl.CreateWindow, missing);
  Take(handle, "SDL_GL_CreateContext", sdl.GL_CreateContext, missing);
  Take(handle, "SDL_GL_MakeCurrent", sdl.GL_MakeCurrent, missing);
  Take(handle, "SDL_GL_SetSwapInterval", sdl.GL_SetSwapInterval, missing);
  Take(handle, "SDL_GL_GetDrawableSize", sdl.GL_GetDrawableSize, missing);
  Take(handle, "SDL_GL_SwapWindow", sdl.GL_SwapWindow, missing);
  Take(handle, "SDL_GetWindowFlags", sdl.GetWindowFlags, missing);
  Take(handle, "SDL_HideWindow", sdl.HideWindow, missing);
  Take(handle, "SDL_PumpEvents", sdl.PumpEvents, missing);
  Take(handle, "SDL_PeepEvents", sdl.PeepEvents, missing);
  Take(handle, "SDL_WaitEventTimeout", sdl.WaitEventTimeout, missing);
  Take(handle, "SDL_StartTextInput", sdl.StartTextInput, missing);
  Take(handle, "SDL_GetClipboardText", sdl.GetClipboardText, missing);
  Take(handle, "SDL_SetClipboardText", sdl.SetClipboardText, missing);
  Take(handle, "SDL_free", sdl.free, missing);
  if (!missing.empty()) {
    error = "SDL lacks " + missing;
    return nullptr;
  }
  loaded = &sdl;
  return loaded;
}

// Dereferences without a check, so calling it before a successful Load is undefined.
const SdlLibrary& SdlLibrary::Loaded() {
  return *loaded;
}

}  // namespace Quorvanta::App
