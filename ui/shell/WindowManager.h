#pragma once

#include <cstdint>
#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/shell/IWindow.h"

namespace Quorvanta::UI {

// The docking area of the screen-space UI: five regions (a band at the top, one at the
// bottom, and between them a middle band split into left, centre and right). Each region is
// as large as the largest visible window in it; the centre takes what the sides leave. In VR
// the area is a free-sized panel as large as its content.
class WindowManager : public SingletonComponent<WindowManager> {
 public:
  QV_CLONEABLE(WindowManager)

  // How long docking animations take.
  static constexpr float kDockSeconds = 1.0f;
  // Room for the editor bar at the top while the admin edit mode is on (flat UI).
  static constexpr float kEditModeTopOffset = -40.0f;

  // A registered window: the component (to drop it once destroyed) and its interface.
  struct Registered {
    engine::Ref<engine::Component> component;
    IWindow* window = nullptr;
  };

  engine::Ref<engine::RectTransform> top, middle, middleLeft, middleCenter, middleRight, bottom;
  std::vector<int32_t> activeTweens;

  // The registered windows still alive, in registration order.
  const std::vector<Registered>& windows();
  engine::RectTransform* rectTransform() const;

  // Adds the window (a scene component) unless registered, then docks it.
  void RegisterWindow(IWindow* window);
  void DeregsiterWindow(IWindow* window);
  void UpdateWindowPosition(IWindow* window);
  // Shows or hides the window by its isVisible, docks it and lays the regions out.
  void WindowTransition(IWindow* window, bool snap);
  // Sizes the regions from the visible, not VR-locked windows.
  void SetLayout(bool snap);

  // The five region sizes of the last SetLayout (top, middle left, centre, right, bottom)
  // and the total; for reports.
  struct Sizes {
    engine::Vector2 top, middleLeft, middleCenter, middleRight, bottom, total;
  };
  Sizes ComputeSizes();

  // A minimum size that is NaN or negative counts as 0.
  static float SafeSize(float value);

  void Start() override;
  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void OnAdminEditMode(bool on);
  void ApplyTopOffset();

  std::vector<Registered> windows_;
};

}  // namespace Quorvanta::UI
