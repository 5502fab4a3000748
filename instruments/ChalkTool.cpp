#include "instruments/ChalkTool.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/math/Ray.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "instruments/ToolManager.h"

namespace Quorvanta::Instruments {

namespace {
constexpr int kChalkTextureSize = 16;
constexpr const char* kChalkShader = "Particles/Alpha Blended";

// The alpha-blended particle shader the stroke draws with.
void RegisterChalkShader() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (engine::Shader::Exists(kChalkShader)) return;
    using Type = engine::ShaderPropertyType;
    engine::Shader::Register(
        {kChalkShader,
         3000,
         {engine::ShaderProperty{"_TintColor", Type::Color, {0.5f, 0.5f, 0.5f, 0.5f}},
          engine::ShaderProperty{"_MainTex", Type::Texture, {}}}});
  });
}
}  // namespace

ChalkTool::ChalkTool(const ChalkTool& other)
    : Tool(other),
      segmentAngleLimit_(other.segmentAngleLimit_),
      fillFactor_(other.fillFactor_),
      lineWidth_(other.lineWidth_),
      correctColor_(other.correctColor_),
      incorrectColor_(other.incorrectColor_) {}

ChalkTool::~ChalkTool() = default;

void ChalkTool::RemapRefs(const engine::RefRemap& remap) {
  Tool::RemapRefs(remap);
  remap(line_);
  remap(chalkTexture_);
}

void ChalkTool::ToolEnable() {
  if (enabled_) return;
  Tool::ToolEnable();
  enabled_ = true;
  MakeChalkTexture();
  RegisterChalkShader();
  auto* line = sceneObject()->AddComponent<engine::LineRenderer>();
  engine::Material* material = engine::Material::Create(engine::Shader::Find(kChalkShader));
  material->mainTexture(chalkTexture_.get());
  line->sharedMaterial(material);
  line->startWidth = lineWidth_;
  line->endWidth = lineWidth_;
  line->textureMode = engine::LineTextureMode::RepeatPerSegment;
  line->numCapVertices = 5;
  line->positionCount(0);
  line_ = line;
}

void ChalkTool::MakeChalkTexture() {
  // Opaque white where a draw of the engine's seeded random falls below the fill factor.
  engine::Texture2D* texture =
      engine::Texture2D::Create(kChalkTextureSize, kChalkTextureSize, false);
  engine::Random& random = engine::Random::Default();
  for (int y = 0; y < kChalkTextureSize; ++y) {
    for (int x = 0; x < kChalkTextureSize; ++x) {
      texture->SetPixel(x, y,
                        random.value() < fillFactor_ ? engine::Color(1.0f, 1.0f, 1.0f, 1.0f)
                                                     : engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    }
  }
  texture->Apply();
  chalkTexture_ = texture;
}

void ChalkTool::ToolDisable() {
  if (ToolManager::ActiveTool() != this) return;
  if (engine::LineRenderer* line = line_.get()) engine::Object::Destroy(line);
  line_ = nullptr;
  if (engine::Texture2D* texture = chalkTexture_.get()) engine::Object::Destroy(texture);
  chalkTexture_ = nullptr;
  enabled_ = false;
  drawing_ = false;
  // Put away like any tool: hidden and released from the input devices.
  Tool::ToolDisable();
}

void ChalkTool::OnTriggerEnter(engine::Collider& other) {
  Tool::OnTriggerEnter(other);
  plane = &other;
}

std::optional<engine::Vector3> ChalkTool::Hit() const {
  const engine::Collider* target = plane.get();
  if (target == nullptr) return std::nullopt;
  const engine::Ray ray(transform()->position(), transform()->up());
  engine::RaycastHit hit;
  if (!target->Raycast(ray, hit, kReach)) return std::nullopt;
  // The surface lies in the box's middle plane, its depth being the tolerance band around it:
  // a ray that crosses that plane inside the box meets the surface there, not on the face it
  // entered by. A ray that runs through the band without crossing it keeps its entry point.
  const auto* box = dynamic_cast<const engine::BoxCollider*>(target);
  if (box == nullptr) return hit.point;
  const engine::Transform* frame = box->transform();
  const engine::Vector3 normal = frame->forward().normalized();
  const engine::Vector3 direction = ray.direction.normalized();
  const float along = engine::Vector3::Dot(direction, normal);
  if (std::fabs(along) < 1e-6f) return hit.point;
  const float t = engine::Vector3::Dot(box->bounds().center - ray.origin, normal) / along;
  if (!(t >= hit.distance) || t > kReach) return hit.point;
  const engine::Vector3 crossing = ray.origin + direction * t;
  const engine::Vector3 local = frame->InverseTransformPoint(crossing) - box->center.get();
  const engine::Vector3 half = box->size.get() * 0.5f;
  constexpr float kSlack = 1e-4f;
  if (std::fabs(local.x) > std::fabs(half.x) + kSlack ||
      std::fabs(local.y) > std::fabs(half.y) + kSlack)
    return hit.point;
  return crossing;
}

void ChalkTool::ShowPoints() {
  engine::LineRenderer* line = line_.get();
  if (line == nullptr) return;
  line->positionCount(static_cast<int>(points_.size()));
  line->SetPositions(points_);
}

void ChalkTool::OnUse() {
  if (!enabled_) return;
  // A press that misses the plane starts no stroke: the last one stays as it is.
  const std::optional<engine::Vector3> hit = Hit();
  if (!hit) return;
  drawing_ = true;
  points_.clear();
  cumulativeAngle_ = 0.0f;
  lastPoint_ = *hit;
  // The fixed start and the moving end.
  points_.push_back(*hit);
  points_.push_back(*hit);
  if (engine::LineRenderer* line = line_.get()) {
    line->startColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    line->endColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
  }
  ShowPoints();
}

void ChalkTool::OnDrag(engine::PointerEventData* eventData) {
  (void)eventData;
  if (!enabled_ || !drawing_ || points_.empty()) return;
  if (const std::optional<engine::Vector3> hit = Hit()) {
    const engine::Vector3 p = *hit;
    const engine::Vector3 d = p - lastPoint_;
    cumulativeAngle_ += engine::Vector3::Angle(lastDisplacement_, d);
    if (cumulativeAngle_ > segmentAngleLimit_) {
      // The pull has turned far enough: a new fixed corner before the moving end.
      points_.insert(points_.end() - 1, p);
      cumulativeAngle_ = 0.0f;
    } else {
      points_.back() = p;
    }
    lastDisplacement_ = d;
    lastPoint_ = p;
  }
  ShowPoints();
}

void ChalkTool::OnUnuse() {
  if (!drawing_) return;
  drawing_ = false;
  const float error = std::clamp(GetError(), 0.0f, 1.0f);
  const engine::Color color = engine::Color::Lerp(correctColor_, incorrectColor_, error);
  if (engine::LineRenderer* line = line_.get()) {
    line->startColor = color;
    line->endColor = color;
  }
}

float ChalkTool::GetError() const {
  const auto* box = dynamic_cast<const engine::BoxCollider*>(plane.get());
  if (box == nullptr || points_.empty()) return 1.0f;
  const engine::Transform* frame = box->transform();
  const float depth = std::fabs(box->size->z * frame->lossyScale().z);
  // A box without depth has no tolerance band: any stroke is off.
  if (!(depth > 0.0f) || !std::isfinite(depth)) return 1.0f;
  const engine::Vector3 centre = box->bounds().center;
  const engine::Vector3 normal = frame->forward().normalized();
  float sum = 0.0f;
  for (const engine::Vector3& point : points_)
    sum += std::fabs(engine::Vector3::Dot(point - centre, normal));
  return sum / static_cast<float>(points_.size()) / (depth * 0.5f);
}

}  // namespace Quorvanta::Instruments
