#pragma once

#include <cstdint>

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace Quorvanta::UI {

// The docking regions; WorldSpace windows live outside the docking area and are never
// moved or counted.
enum class WindowAlignment : int32_t {
  Top = 0,
  MiddleLeft = 1,
  MiddleCenter = 2,
  MiddleRight = 3,
  Bottom = 4,
  WorldSpace = 5
};

// A window that WindowManager docks into a region. Implemented by scene components: the
// manager holds them by weak handle and drops those destroyed.
class IWindow {
 public:
  virtual ~IWindow() = default;

  virtual engine::RectTransform* rectTransform() const = 0;
  virtual engine::CanvasGroup* canvasGroup() const = 0;
  virtual WindowAlignment windowAlignment() const = 0;
  virtual float minWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual bool isVisible() const = 0;
  // Taken off the wrist display and placed in the world (VR only).
  virtual bool isVRLocked() const = 0;
  virtual int32_t activeTween() const = 0;
  virtual void activeTween(int32_t value) = 0;
  // Asks for a layout of the window in the next layout pass of the authored UI.
  virtual void SetDirty() = 0;
};

}  // namespace Quorvanta::UI
