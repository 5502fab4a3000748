/*
 * Keeps the screen's size, dpi and full-screen flag in one process-wide ScreenState that the
 * static accessors read and write. SetResolution signals detail::PictureChanged when the size
 * differs.
 */
#include "engine/render/Screen.h"

#include "engine/core/PictureEpoch.h"

namespace engine {

namespace {
struct ScreenState {
  int width = Screen::kDefaultWidth;
  int height = Screen::kDefaultHeight;
  float dpi = 96.0f;
  bool fullScreen = false;
};
// Built on first use, so a call during static initialisation elsewhere still finds the defaults.
ScreenState& State() {
  static ScreenState state;
  return state;
}
}  // namespace

int Screen::width() {
  return State().width;
}
int Screen::height() {
  return State().height;
}
float Screen::dpi() {
  return State().dpi;
}
bool Screen::fullScreen() {
  return State().fullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // A refused size leaves the full-screen flag unchanged too.
  if (width < 1 || height < 1) return;
  if (width != State().width || height != State().height) detail::PictureChanged();
  State().width = width;
  State().height = height;
  State().fullScreen = fullScreen;
}

void Screen::dpi(float value) {
  State().dpi = value;
}
void Screen::Reset() {
  State() = ScreenState();
}

}  // namespace engine
