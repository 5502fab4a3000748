#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Renderer.h"

namespace engine {

// How the texture runs along a line: once over the whole line, repeated once per world
// unit (of the line's width), once per segment spread evenly, or repeated per segment.
enum class LineTextureMode : int32_t {
  Stretch = 0,
  Tile = 1,
  DistributePerSegment = 2,
  RepeatPerSegment = 3
};
// Which way the ribbon faces: towards the camera, or along the object's z axis.
enum class LineAlignment : int32_t { View = 0, TransformZ = 1 };

// Draws a polyline through its positions, in world space or in the object's space.
class LineRenderer final : public Renderer {
 public:
  QV_CLONEABLE(LineRenderer)

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin, or cuts the end off.
  void positionCount(int count);
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, const Vector3& position);
  void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
  const std::vector<Vector3>& GetPositions() const { return positions_; }

  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  float widthMultiplier = 1.0f;
  Color startColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
  Color endColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
  int numCornerVertices = 0;
  int numCapVertices = 0;
  // The width along the line (0 at the start, 1 at the end); without keys the width runs
  // from startWidth to endWidth.
  AnimationCurve widthCurve;
  LineTextureMode textureMode = LineTextureMode::Stretch;
  LineAlignment alignment = LineAlignment::View;

  // The width at `t` along the line, before widthMultiplier.
  float WidthAt(float t) const;
  // The texture coordinate along the line at position `index` (`distance` from the start).
  float TextureU(int index, int count, float distance, float totalDistance) const;

  // The positions' box, grown by the widest width; its positions are in world space
  // when useWorldSpace, and bounds() is then this box as it is.
  Bounds localBounds() const override;
  Bounds bounds() const override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
