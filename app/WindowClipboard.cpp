#include "app/WindowClipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace Quorvanta::App {

std::string WindowClipboard::Text() {
  // SDL answers an empty string (never null, but be safe) when the selection holds no text.
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return {};
  std::string copied(text);
  SDL_free(text);
  return copied;
}

void WindowClipboard::SetText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0)
    engine::Log::Warning(std::string("the desktop clipboard took no text: ") + SDL_GetError());
}

}  // namespace Quorvanta::App
