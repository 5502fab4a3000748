#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/WillRenderObject.h"

namespace engine {
class LineRenderer;
class Material;
class Transform;
}  // namespace engine
class WorldSpaceText;

namespace Quorvanta::Instruments {

// A dimension line between two scene points: a line with a short cap across each end and a
// label giving the length in feet and inches (or a custom text). It rebuilds every frame
// and again just before each camera draws it, so it follows end points moved at any step.
class MeasurementLine : public engine::Behaviour, public engine::IWillRenderObject {
 public:
  QV_CLONEABLE(MeasurementLine)

  MeasurementLine() = default;
  MeasurementLine(const MeasurementLine& other);

  engine::Ref<engine::Transform> startPoint;
  engine::Ref<engine::Transform> endPoint;
  float lineWidth = 0.1f;
  float endThickness = 0.1f;
  bool CustomEndThickness = false;
  float endLength = 0.2f;
  engine::Color lineColor{0.0f, 0.0f, 1.0f, 1.0f};
  bool drawStartPoint = true;
  bool drawEndPoint = true;
  float inchesPerEngineUnit = 10.0f;
  // Decimals of the inch part, used clamped to 0..6.
  int32_t measurementAccuracy = 0;
  std::string customText;
  bool displayText = true;
  float textPlacement = 0.0f;
  // Up axis of an older way of drawing caps; kept for stored scenes.
  bool XUp = false;
  bool YUp = false;
  bool ZUp = true;
  bool concatLabel = false;
  engine::Vector3 positionOffset{0.0f, 0.0f, 0.0f};
  engine::Vector3 labelRotation{0.0f, 0.0f, 0.0f};
  int32_t fontSize = 3;
  engine::Vector3 fontScale{0.1f, 0.1f, 0.1f};
  engine::Color fontColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Stored with scenes; nothing reads it.
  bool useLineRenderer = false;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::LineRenderer> startCapLine;
  engine::Ref<engine::LineRenderer> endCapLine;
  engine::Ref<WorldSpaceText> worldText;
  bool alwaysFaceCamera = false;
  float CapRotation = 0.0f;
  bool EndCapsVertical = false;

  void CreateLineRenderer();
  void CreateWorldText();
  void CreateStartPoint();
  void CreateEndPoint();
  void UpdateLineRender();
  void UpdateCapLines();
  engine::Vector3 TextPosition() const;
  std::string measureText() const;
  void RotateChildText();
  void DestroyLineRenderer();

  // The label of a length in inches: feet and inches, the inches to `decimals` decimals
  // (clamped to 0..6), a rounded-up 12 inches carried into the feet.
  static std::string LengthText(double inches, int32_t decimals);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Start() override;
  void Update() override;
  void OnWillRenderObject() override;

 private:
  // What the drawn line, caps and label follow from: a frame in which none of it changed
  // writes nothing, since every write counts as a new picture and keeps a window drawing.
  struct Drawn {
    engine::Vector3 start, end, positionOffset, labelRotation, fontScale;
    engine::Quaternion rotation;
    engine::Color lineColor, fontColor;
    float lineWidth, endThickness, endLength, inchesPerEngineUnit, textPlacement, capRotation;
    int32_t measurementAccuracy, fontSize;
    bool customEnds, drawStart, drawEnd, displayText, concatLabel, faceCamera, verticalCaps;
    std::string customText;
    bool operator==(const Drawn&) const = default;
  };
  Drawn DrawnNow(const engine::Vector3& start) const;

  float CapThickness() const { return CustomEndThickness ? endThickness : lineWidth; }
  engine::LineRenderer* MakeCap(engine::Transform* at, const std::string& capName);
  void UpdateCap(engine::Ref<engine::LineRenderer>& cap, bool draw, bool isStart);
  engine::Ref<engine::Material> material_;
  std::optional<Drawn> drawn_;
};

}  // namespace Quorvanta::Instruments
