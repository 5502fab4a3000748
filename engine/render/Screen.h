#pragma once

namespace engine {

// The screen the program draws to: 1920 x 1080 pixels unless set. A setting, kept
// across Engine::Reset.
class Screen {
 public:
  Screen() = delete;

  static constexpr int kDefaultWidth = 1920;
  static constexpr int kDefaultHeight = 1080;

  static int width();
  static int height();
  static float dpi();
  static bool fullScreen();
  // Sizes below 1 are refused.
  static void SetResolution(int width, int height, bool fullScreen = false);
  static void dpi(float value);
  // Back to 1920 x 1080, 96 dpi, windowed.
  static void Reset();
};

}  // namespace engine
