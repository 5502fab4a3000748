#pragma once

#include <SDL.h>

#include <string>

namespace Quorvanta::App {

// The SDL functions a window uses, taken from the library when the first window opens: a
// play without a window then never loads SDL and the thirty-odd display and sound libraries
// it brings with it, which cost every start tens of milliseconds.
struct SdlLibrary {
  decltype(&::SDL_SetHint) SetHint = nullptr;
  decltype(&::SDL_Init) Init = nullptr;
  decltype(&::SDL_GetError) GetError = nullptr;
  decltype(&::SDL_GL_SetAttribute) GL_SetAttribute = nullptr;
  decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
  decltype(&::SDL_GL_CreateContext) GL_CreateContext = nullptr;
  decltype(&::SDL_GL_MakeCurrent) GL_MakeCurrent = nullptr;
  decltype(&::SDL_GL_SetSwapInterval) GL_SetSwapInterval = nullptr;
  decltype(&::SDL_GL_GetDrawableSize) GL_GetDrawableSize = nullptr;
  decltype(&::SDL_GL_SwapWindow) GL_SwapWindow = nullptr;
  decltype(&::SDL_GetWindowFlags) GetWindowFlags = nullptr;
  decltype(&::SDL_HideWindow) HideWindow = nullptr;
  decltype(&::SDL_PumpEvents) PumpEvents = nullptr;
  decltype(&::SDL_PeepEvents) PeepEvents = nullptr;
  decltype(&::SDL_WaitEventTimeout) WaitEventTimeout = nullptr;
  decltype(&::SDL_StartTextInput) StartTextInput = nullptr;
  decltype(&::SDL_GetClipboardText) GetClipboardText = nullptr;
  decltype(&::SDL_SetClipboardText) SetClipboardText = nullptr;
  decltype(&::SDL_free) free = nullptr;

  // Loads the library once; null, with the reason, when it or one of the functions is
  // missing. Never unloaded: the OpenGL driver it brings must stay until the process ends.
  static const SdlLibrary* Load(std::string& error);
  // The library a window was opened with (Load succeeded before).
  static const SdlLibrary& Loaded();
};

}  // namespace Quorvanta::App
