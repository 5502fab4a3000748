/*
 * Draws a dimension line with end caps and a length label, and rewrites it only when something it
 * depends on has changed. Update and OnWillRenderObject both lead to UpdateLineRender, which
 * builds missing parts, compares a snapshot of the inputs with the last one drawn, and then sets
 * the line, the label and the caps in turn. The caps are children of the end points and drawn in
 * their local space, while the line itself is given world positions. One material is shared by the
 * line and both caps, so a single colour change reaches all three.
 */
#include "instruments/MeasurementLine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "instruments/ReadingFormat.h"
#include "ui/controls/WorldSpaceText.h"

namespace Quorvanta::Instruments {

// The renderer, caps, label, material and last snapshot are left out, so a copy sets up its own
// instead of drawing through those of its source.
MeasurementLine::MeasurementLine(const MeasurementLine& other)
    : Behaviour(other),
      IWillRenderObject(other),
      startPoint(other.startPoint),
      endPoint(other.endPoint),
      lineWidth(other.lineWidth),
      endThickness(other.endThickness),
      CustomEndThickness(other.CustomEndThickness),
      endLength(other.endLength),
      lineColor(other.lineColor),
      drawStartPoint(other.drawStartPoint),
      drawEndPoint(other.drawEndPoint),
      inchesPerEngineUnit(other.inchesPerEngineUnit),
      measurementAccuracy(other.measurementAccuracy),
      customText(other.customText),
      displayText(other.displayText),
      textPlacement(other.textPlacement),
      XUp(other.XUp),
      YUp(other.YUp),
      ZUp(other.ZUp),
      concatLabel(other.concatLabel),
      positionOffset(other.positionOffset),
      labelRotation(other.labelRotation),
      fontSize(other.fontSize),
      fontScale(other.fontScale),
      fontColor(other.fontColor),
      useLineRenderer(other.useLineRenderer),
      alwaysFaceCamera(other.alwaysFaceCamera),
      CapRotation(other.CapRotation),
      EndCapsVertical(other.EndCapsVertical) {}

void MeasurementLine::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(startPoint);
  remap(endPoint);
  remap(lineRenderer);
  remap(startCapLine);
  remap(endCapLine);
  remap(worldText);
}

void MeasurementLine::Start() {
  CreateLineRenderer();
}

void MeasurementLine::Update() {
  UpdateLineRender();
}

// End points moved after the frame step (late steps, tweens) are caught here.
void MeasurementLine::OnWillRenderObject() {
  UpdateLineRender();
}

void MeasurementLine::CreateLineRenderer() {
  CreateWorldText();
  lineRenderer = sceneObject()->GetComponent<engine::LineRenderer>();
  // A renderer already on the object is reused with its own shadow settings; only a newly added
  // one has shadows turned off.
  if (!lineRenderer) {
    lineRenderer = sceneObject()->AddComponent<engine::LineRenderer>();
    lineRenderer->shadowCastingMode = engine::ShadowCastingMode::Off;
    lineRenderer->receiveShadows = false;
  }
  lineRenderer->positionCount(2);
  material_ = engine::Material::Create("Unlit");
  if (material_) {
    material_->SetColor("_Color", engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    lineRenderer->sharedMaterial(material_.get());
  }
  if (drawStartPoint) CreateStartPoint();
  if (drawEndPoint) CreateEndPoint();
}

void MeasurementLine::CreateWorldText() {
  if (worldText) return;
  engine::SceneObject* label =
      engine::SceneObject::Create(sceneObject()->name() + "WorldText", transform());
  worldText = label->AddComponent<WorldSpaceText>();
  worldText->Start();
  RotateChildText();
  // The turn is applied at once and repeated 0.01 seconds later. The delayed call holds a Ref and
  // tests it, since the line may be gone by then.
  engine::Ref<MeasurementLine> self(this);
  Invoke(engine::Delegate<>([self] {
           if (self) self->RotateChildText();
         }),
         0.01f);
}

void MeasurementLine::RotateChildText() {
  if (worldText && worldText->textComp)
    worldText->textComp->transform()->localEulerAngles(engine::Vector3(0.0f, 180.0f, 0.0f));
}

// Gives null for a missing end point; UpdateCap then leaves that cap undrawn and tries again at a
// later update.
engine::LineRenderer* MeasurementLine::MakeCap(engine::Transform* at, const std::string& capName) {
  if (at == nullptr) return nullptr;
  engine::SceneObject* cap = engine::SceneObject::Create(capName, at);
  cap->transform()->localPosition(engine::Vector3::zero);
  auto* line = cap->AddComponent<engine::LineRenderer>();
  line->shadowCastingMode = engine::ShadowCastingMode::Off;
  line->receiveShadows = false;
  // Local positions let the cap follow its end point without being rewritten for each move.
  line->useWorldSpace = false;
  line->positionCount(2);
  if (material_) line->sharedMaterial(material_.get());
  return line;
}

void MeasurementLine::CreateStartPoint() {
  startCapLine = MakeCap(startPoint.get(), "StartCap");
}

void MeasurementLine::CreateEndPoint() {
  endCapLine = MakeCap(endPoint.get(), "EndCap");
}

void MeasurementLine::UpdateLineRender() {
  if (!startPoint || !endPoint) return;
  if (!lineRenderer || !material_ || !worldText) {
    CreateLineRenderer();
    // New parts hold none of the drawn values, so the snapshot is dropped to force a full write
    // below.
    drawn_.reset();
  }
  engine::Vector3 start = startPoint->position();
  const engine::Vector3 end = endPoint->position();
  if (start.x == end.x && start.y == end.y) {
    // A line along z alone: the nudge keeps its direction and caps defined.
    start.y += 0.00001f;
    // The nudge is written back to the end point because the label and the caps read its position
    // again. On the next update x and y differ already, so the nudge does not add up.
    startPoint->position(start);
  }
  const Drawn now = DrawnNow(start);
  // The snapshot records whether caps are wanted, not whether they exist, so a cap that has
  // disappeared has to be detected separately.
  const bool capsAsAsked = drawStartPoint == static_cast<bool>(startCapLine) &&
                           drawEndPoint == static_cast<bool>(endCapLine);
  if (drawn_ && *drawn_ == now && capsAsAsked) return;
  drawn_ = now;
  const engine::Vector3 dir = (start - end).normalized();
  const float t = CapThickness();
  const bool inset = !EndCapsVertical;
  lineRenderer->positionCount(2);
  // The line stops one cap thickness short of each end, leaving room for the cap. From x = 0 to x
  // = 10 with a thickness of 0.1, dir is (-1, 0, 0) and the line runs from 0.1 to 9.9. Vertical
  // caps are centred on the end points, so no room is left for them.
  lineRenderer->SetPosition(0, drawStartPoint && inset ? start - dir * t : start);
  lineRenderer->SetPosition(1, drawEndPoint && inset ? end + dir * t : end);
  lineRenderer->startWidth = lineWidth;
  lineRenderer->endWidth = lineWidth;
  if (material_) material_->SetColor("_Color", lineColor);

  worldText->sceneObject()->SetActive(displayText);
  if (displayText) {
    engine::Transform* label = worldText->transform();
    label->position(TextPosition());
    label->eulerAngles(labelRotation);
    worldText->text = measureText();
    worldText->fontSize = fontSize;
    worldText->textScale = fontScale;
    label->localScale(fontScale);
    worldText->color = fontColor;
    worldText->ForceUpdate();
  }
  lineRenderer->alignment =
      alwaysFaceCamera ? engine::LineAlignment::View : engine::LineAlignment::TransformZ;
  UpdateCapLines();
}

// The values are matched to the fields of Drawn by position, so both orders must stay the same;
// swapping two neighbours of one type would still compile. A new property that affects the picture
// belongs here too, or changing it alone would not redraw the line.
MeasurementLine::Drawn MeasurementLine::DrawnNow(const engine::Vector3& start) const {
  return Drawn{start,
               endPoint->position(),
               positionOffset,
               labelRotation,
               fontScale,
               transform()->rotation(),
               lineColor,
               fontColor,
               lineWidth,
               endThickness,
               endLength,
               inchesPerEngineUnit,
               textPlacement,
               CapRotation,
               measurementAccuracy,
               fontSize,
               CustomEndThickness,
               drawStartPoint,
               drawEndPoint,
               displayText,
               concatLabel,
               alwaysFaceCamera,
               EndCapsVertical,
               customText};
}

// A placement of 0 puts the label at the start, 0.5 in the middle and 1 at the end; values outside
// that range are clamped. The offset is added in world space.
engine::Vector3 MeasurementLine::TextPosition() const {
  if (!startPoint || !endPoint) return positionOffset;
  return engine::Vector3::Lerp(startPoint->position(), endPoint->position(),
                               std::clamp(textPlacement, 0.0f, 1.0f)) +
         positionOffset;
}

void MeasurementLine::UpdateCapLines() {
  UpdateCap(startCapLine, drawStartPoint, true);
  UpdateCap(endCapLine, drawEndPoint, false);
}

void MeasurementLine::UpdateCap(engine::Ref<engine::LineRenderer>& cap, bool draw, bool isStart) {
  if (!draw) {
    if (cap) engine::Object::Destroy(cap->sceneObject());
    cap = nullptr;
    return;
  }
  // The cap is made on demand, which covers a draw flag switched on after the start.
  if (!cap)
    cap = MakeCap(isStart ? startPoint.get() : endPoint.get(), isStart ? "StartCap" : "EndCap");
  if (!cap) return;
  cap->alignment =
      alwaysFaceCamera ? engine::LineAlignment::View : engine::LineAlignment::TransformZ;
  engine::Transform* at = cap->transform();
  engine::Transform* parent = at->parent();
  // The cap takes this object's rotation before its right axis is set, which fixes its roll around
  // the line. It is skipped when the end point is a direct child of this object.
  if (parent == nullptr || parent->parent() != transform()) at->rotation(transform()->rotation());
  at->right((startPoint->position() - endPoint->position()).normalized());
  // The cap's direction is local up turned about local right, so it stays square to the line at
  // any CapRotation.
  const engine::Vector3 c =
      engine::Quaternion::AngleAxis(CapRotation, engine::Vector3::right) * engine::Vector3::up;
  const float t = CapThickness();
  if (EndCapsVertical) {
    // World up is converted to the cap's local space, which keeps the cap upright however the line
    // slopes.
    const engine::Vector3 up = at->InverseTransformDirection(engine::Vector3::up);
    cap->SetPosition(0, up * (endLength / 2.0f));
    cap->SetPosition(1, up * (-endLength / 2.0f));
  } else {
    // Local right points from the end towards the start, so each cap is shifted inwards by half
    // its thickness. In the example of a line from 0 to 10 with unscaled end points, the caps lie
    // at 0.05 and 9.95 and fill the gaps up to 0.1 and from 9.9.
    const engine::Vector3 right = engine::Vector3::right;
    if (isStart) {
      cap->SetPosition(0, c * (-endLength / 2.0f) - right * (t / 2.0f));
      cap->SetPosition(1, c * (endLength / 2.0f) - right * (t / 2.0f));
    } else {
      cap->SetPosition(0, right * (t / 2.0f) - c * (endLength / 2.0f));
      cap->SetPosition(1, c * (endLength / 2.0f) + right * (t / 2.0f));
    }
  }
  cap->startWidth = t;
  cap->endWidth = t;
}

std::string MeasurementLine::LengthText(double inches, int32_t decimals) {
  const int32_t places = std::clamp(decimals, 0, 6);
  double feet = std::floor(inches / 12.0);
  const double scale = std::pow(10.0, places);
  double inch = std::nearbyint(scale * std::fmod(inches, 12.0)) / scale;  // halves to even
  // Rounding can lift the remainder to a full foot: 23.97 inches at one decimal gives 1 foot and
  // 12.0 inches, which becomes 2' with no inch part. A length of zero gives an empty text.
  if (inch == 12.0) {
    inch = 0.0;
    feet += 1.0;
  }
  std::string text;
  if (feet > 0.0) text = std::to_string(static_cast<int64_t>(feet)) + "'";
  if (inch > 0.0) text += ReadingFormat::General(inch) + "\"";
  return text;
}

// With 10 inches per unit, a distance of 3 units is labelled as 30 inches, that is 2 feet 6
// inches. A custom text replaces the length unless concatLabel joins the two.
std::string MeasurementLine::measureText() const {
  std::string length;
  if (startPoint && endPoint)
    length = LengthText(static_cast<double>(engine::Vector3::Distance(startPoint->position(),
                                                                      endPoint->position())) *
                            static_cast<double>(inchesPerEngineUnit),
                        measurementAccuracy);
  if (concatLabel) return length + " " + customText;
  if (!customText.empty()) return customText;
  return length;
}

// Clearing the references matters as much as destroying the objects: the next UpdateLineRender
// with both end points set finds them empty and builds the parts again.
void MeasurementLine::DestroyLineRenderer() {
  drawn_.reset();
  if (lineRenderer) engine::Object::Destroy(lineRenderer.get());
  if (worldText) engine::Object::Destroy(worldText->sceneObject());
  if (startCapLine) engine::Object::Destroy(startCapLine->sceneObject());
  if (endCapLine) engine::Object::Destroy(endCapLine->sceneObject());
  lineRenderer = nullptr;
  worldText = nullptr;
  startCapLine = nullptr;
  endCapLine = nullptr;
}

}  // namespace Quorvanta::Instruments
