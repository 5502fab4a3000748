#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class Camera;
class RefRemap;

enum class RenderMode : int32_t {
  ScreenSpaceOverlay = 0,
  ScreenSpaceCamera = 1,
  WorldSpace = 2,
};

// The root of a tree of graphics. A root canvas in screen space drives its rectangle:
// the screen size divided by the scale factor, pivot in the middle; an overlay canvas
// sits at the screen's centre with its scale factor as scale, so that its world space is
// the screen's pixel space; a camera canvas sits `planeDistance` in front of its camera,
// filling the view (without a camera it behaves as an overlay). A world-space canvas is
// placed freely.
//
// A nested canvas draws within its parent canvas unless it overrides the sorting; a root
// canvas or one that overrides is a drawing root, sorted by its sorting order (higher on
// top; overlay canvases above camera and world-space ones).
class Canvas final : public UIBehaviour {
 public:
  Canvas() = default;
  Canvas(const Canvas&) = default;
  QV_CLONEABLE(Canvas)
  void RemapRefs(const RefRemap& remap) override;

  RenderMode renderMode() const { return renderMode_; }
  void renderMode(RenderMode value);
  Camera* worldCamera() const { return worldCamera_.get(); }
  void worldCamera(Camera* value);
  float planeDistance() const { return planeDistance_; }
  void planeDistance(float value);
  // The order it draws with: its own when it is a drawing root, else its parent
  // canvas's. The setter stores its own.
  int32_t sortingOrder() const;
  void sortingOrder(int32_t value) { sortingOrder_ = value; }
  bool overrideSorting() const { return overrideSorting_; }
  void overrideSorting(bool value) { overrideSorting_ = value; }
  float scaleFactor() const { return scaleFactor_; }
  // Values of 0 or below are refused.
  void scaleFactor(float value);
  bool pixelPerfect = false;
  int32_t targetDisplay = 0;
  float referencePixelsPerUnit = 100.0f;

  // No enabled canvas above it.
  bool isRootCanvas() const;
  // The top-most enabled canvas of its hierarchy (itself when root).
  Canvas* rootCanvas() const;
  // The nearest enabled canvas above it, or null.
  Canvas* parentCanvas() const;
  bool isDrawingRoot() const { return isRootCanvas() || overrideSorting_; }
  // The drawing root it draws within (itself when it is one).
  Canvas* drawingRoot() const;
  // Position among the drawing roots, bottom first; -1 when not enabled.
  int32_t renderOrder() const;
  // The camera events reach it through: none for an overlay (or a camera canvas
  // without a camera), the world camera, or for a world-space canvas without one the
  // main camera.
  Camera* eventCamera() const;
  bool isScreenOverlay() const;

  // Brings a screen-space root canvas's rectangle in line with the screen and scale.
  void UpdateRootRect();
  // The enabled drawing roots, bottom first.
  static std::vector<Canvas*> DrawingRoots();
  // The canvas update: root rectangles of every canvas, then the layouts marked for a
  // rebuild. Runs every frame after the late step.
  static void ForceUpdateCanvases();

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
  int32_t sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float scaleFactor_ = 1.0f;
};

}  // namespace engine
