#pragma once

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "instruments/Tool.h"

namespace engine {
class LineRenderer;
class PointerEventData;
class Texture2D;
}  // namespace engine

namespace Quorvanta::Instruments {

// A chalk line snapped on a surface. A press starts a stroke where the tool's up axis meets
// the target plane (the trigger box last touched: its forward axis is the plane's normal,
// its depth the tolerance), a drag draws it, gaining a corner only where the pull has
// turned by more than segmentAngleLimit, and the release colours it from green to red by
// how far its points lie from the plane.
class ChalkTool : public Tool {
 public:
  QV_CLONEABLE(ChalkTool)

  ChalkTool() = default;
  ChalkTool(const ChalkTool& other);
  ~ChalkTool() override;

  // How far the drawing ray reaches.
  static constexpr float kReach = 100.0f;

  void ToolEnable() override;
  void ToolDisable() override;

  // Press, drag and release of the scene's pointer events.
  void OnUse();
  void OnDrag(engine::PointerEventData* eventData);
  void OnUnuse();
  // The mean distance of the stroke's points from the plane over half the box's depth;
  // 1 when there is no plane to measure against or it has no depth.
  float GetError() const;

  // The touched trigger volume becomes the target plane.
  void OnTriggerEnter(engine::Collider& other) override;

  bool isEnabled() const { return enabled_; }
  bool drawing() const { return drawing_; }
  const std::vector<engine::Vector3>& points() const { return points_; }
  engine::LineRenderer* line() const { return line_.get(); }
  engine::Texture2D* chalkTexture() const { return chalkTexture_.get(); }

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  // Where the drawing ray meets the plane.
  std::optional<engine::Vector3> Hit() const;
  void ShowPoints();
  void MakeChalkTexture();

  engine::Ref<engine::LineRenderer> line_;
  std::vector<engine::Vector3> points_;
  bool enabled_ = false;
  bool drawing_ = false;
  engine::Vector3 lastPoint_;
  engine::Vector3 lastDisplacement_;
  float cumulativeAngle_ = 0.0f;
  float segmentAngleLimit_ = 5.0f;
  engine::Ref<engine::Texture2D> chalkTexture_;
  float fillFactor_ = 0.7f;
  float lineWidth_ = 0.01f;
  engine::Color correctColor_ = engine::Color(0.0f, 1.0f, 0.0f, 1.0f);
  engine::Color incorrectColor_ = engine::Color(1.0f, 0.0f, 0.0f, 1.0f);
};

}  // namespace Quorvanta::Instruments
