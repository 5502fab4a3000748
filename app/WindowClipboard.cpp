#include "app/WindowClipboard.h"

#include "app/SdlLibrary.h"
#include "engine/core/Log.h"

namespace Quorvanta::App {

namespace {

// Set only while a window is open, after the library was loaded.
const SdlLibrary& Sdl() {
  return SdlLibrary::Loaded();
}

}  // namespace

std::string WindowClipboard::Text() {
  // SDL answers an empty string (never null, but be safe) when the selection holds no text.
  char* text = Sdl().GetClipboardText();
  if (text == nullptr) return {};
  std::string copied(text);
  Sdl().free(text);
  return copied;
}

void WindowClipboard::SetText(const std::string& text) {
  if (Sdl().SetClipboardText(text.c_str()) != 0)
    engine::Log::Warning(std::string("the desktop clipboard took no text: ") + Sdl().GetError());
}

}  // namespace Quorvanta::App
