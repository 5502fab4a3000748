/*
 * Builds a tube mesh along a chain of control-point transforms and keeps it in step with them.
 * OnJsonLoad must run first: it makes the mesh and the material and calls DrawTube, which turns
 * the points into cubic Bezier curves, samples them and lays a ring of vertices around each
 * sample. The samples stay in curvePoints_ and cachedPositions_ for the length, position and
 * collider code. RunUpdate, called once a frame by AnimateRoutine, redraws when shouldRedraw finds
 * a difference from the stored values, and it makes or removes the stripped end pieces, which are
 * WireMesh objects themselves.
 */
#include "instruments/WireMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/ActivityContext.h"
#include "core/ScenarioStages.h"
#include "core/SceneObjectExtension.h"
#include "core/SharedSceneCaches.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/ColorUtility.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "instruments/GlobalWireUtility.h"
#include "instruments/WireReference.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionConfiguration.h"
#include "platform/assets/TextureLoader.h"

namespace Quorvanta::Instruments {

using engine::Color;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Side of the stripe picture in pixels. The wrap term 255 in GetStripedTexture belongs to this
// size, so the two change together.
constexpr int kStripeSize = 256;

// A new scene makes its own shared vertex-colour materials.
const bool registered = [] {
  SharedSceneCaches::Add([] { WireMesh::vertexColorMats.clear(); });
  return true;
}();

engine::Material* DefaultStandardCopy() {
  return engine::Material::Create("Standard");
}

bool SameColor(const Color& a, const Color& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// An exact comparison: a quaternion and its negative describe the same turn but count as different
// here, which costs no more than a redraw.
bool SameRotation(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Counts a running animation routine for as long as its frame lives.
struct AnimationCount {
  explicit AnimationCount(int& count) : count_(count) { ++count_; }
  ~AnimationCount() { count_ = std::max(0, count_ - 1); }
  AnimationCount(const AnimationCount&) = delete;
  AnimationCount& operator=(const AnimationCount&) = delete;
  int& count_;
};

}  // namespace

// --- Attachments and section variations.

void WireAttachment::update(const Vector3& location, const Vector3& forward) {
  WireMesh* wire = myWire.get();
  engine::SceneObject* item = attachedItem.get();
  if (wire == nullptr || item == nullptr) return;
  Transform* t = item->transform();
  t->position(wire->transform()->TransformPoint(location));
  t->forward(forward);
  // Both turns are multiplied on the right, so they act about the item's own axes: first about its
  // y, then about the z that results. Swapping them would give another pose, and setting forward
  // later would discard them.
  t->rotation(t->rotation() * Quaternion::AngleAxis(UpRotation, Vector3::up));
  t->rotation(t->rotation() * Quaternion::AngleAxis(ForwardRotation, Vector3::forward));
}

// Records each difference it finds, so a change is reported once and the next call answers false.
// Alpha is not compared, so changing it alone reports nothing.
bool WireMesh::WireSectionVariation::isChanged() {
  bool changed = false;
  if (color.r != savedColor_.r || color.g != savedColor_.g || color.b != savedColor_.b) {
    savedColor_ = color;
    if (engine::Material* material = material_.get()) material->SetColor("_Color", color);
    changed = true;
  }
  if (radiusMultiplier != savedMultiplier_) {
    savedMultiplier_ = radiusMultiplier;
    changed = true;
  }
  if (sectionStart != savedStart_) {
    savedStart_ = sectionStart;
    changed = true;
  }
  if (sectionEnd != savedEnd_) {
    savedEnd_ = sectionEnd;
    changed = true;
  }
  return changed;
}

engine::Material* WireMesh::WireSectionVariation::GetMaterial() {
  // Made on first use, and made again if the material has been destroyed since. Later colour
  // changes reach it through isChanged.
  if (material_.get() == nullptr) {
    material_ = engine::Material::Create("Vertex Color Standard");
    material_->SetColor("_Color", color);
  }
  return material_.get();
}

// --- Life cycle.

void WireMesh::Start() {
  static_ = sceneObject()->isStatic;
  shouldOverrideRegion = false;
  if (engine::Application::isPlaying()) {
    // Bound to the wire: a wire destroyed before its stage runs is skipped.
    ScenarioStages::AddLoadingObject(Json::LoadingBucket::Bucket::Wire,
                                     engine::Delegate<>(this, [this] { OnJsonLoad(); }));
  } else if (!initialised_) {
    OnJsonLoad();
  }
  overrideRegion = ActivityContext::GetRegion();
}

void WireMesh::OnDestroy() {
  if (!engine::Application::isPlaying()) return;
  if (engine::Mesh* mesh = wireMesh.get()) engine::Object::Destroy(mesh);
  if (engine::Material* material = solidMaterial_.get()) engine::Object::Destroy(material);
}

void WireMesh::OnJsonLoad() {
  // Loading happens once, whichever caller comes first: the loading stage, Start outside play
  // mode, or code that has just created the wire. The flag is set before the work because DrawTube
  // refuses to draw without it.
  if (initialised_) return;
  initialised_ = true;
  for (const auto& point : controlPoints) {
    if (Transform* t = point.get()) RecursivelyAddWireReferences(t);
  }
  solidMaterial_ = engine::Material::Create("Standard");
  wireMesh = engine::Mesh::Create("Wire Mesh");
  SceneObjectExtension::GetAddComponent<engine::MeshFilter>(sceneObject())
      ->sharedMesh(wireMesh.get());
  SceneObjectExtension::GetAddComponent<engine::MeshRenderer>(sceneObject());
  SetMaterials();
  SetColliders();
  DrawTube();
  // A static wire hands its mesh data over for good. DrawTube checks isReadable and makes a new
  // mesh if such a wire has to be drawn again.
  if (static_ && wireMesh) wireMesh->UploadMeshData(true);
}

void WireMesh::RemapRefs(const engine::RefRemap& remap) {
  Behaviour::RemapRefs(remap);
  remap(controlPoints);
  remap(wireMesh);
  for (WireAttachment& attachment : myAttachments) {
    remap(attachment.myWire);
    remap(attachment.attachedItem);
  }
}

// The first walk goes up to the root and remembers the last interactive object it met; the second
// adds references from the point up to that object. For a point under A, B, C and D, where A and C
// are interactive, the point, A, B and C list the wire and D does not. With no interactive object
// above, nothing is added.
void WireMesh::RecursivelyAddWireReferences(Transform* point) {
  // The outermost interactive object above the point bounds the objects that list the wire.
  Transform* outermost = nullptr;
  for (Transform* t = point; t != nullptr; t = t->parent()) {
    if (t->sceneObject()->GetComponent<InteractionSystem::Interaction>() != nullptr) outermost = t;
  }
  if (outermost == nullptr) return;
  for (Transform* t = point; t != nullptr; t = t->parent()) {
    SceneObjectExtension::GetAddComponent<WireReference>(t->sceneObject())->AddWireMesh(this);
    if (t == outermost) break;
  }
}

// --- Materials.

std::optional<std::string> WireMesh::SafeTexturePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return {};
  // A scheme ("http:", "file:") before any slash makes the path absolute.
  const size_t colon = path.find(':');
  // With no slash at all, find returns npos, the largest value, so "a:b" is refused while
  // "dir/a:b" goes on to be encoded.
  if (colon != std::string::npos && colon < path.find('/')) return {};
  size_t from = 0;
  while (from <= path.size()) {
    const size_t to = std::min(path.find('/', from), path.size());
    // Only a whole segment of two dots is refused: "a/../b" fails, while "a..b/c" passes.
    if (path.compare(from, to - from, "..") == 0 && to - from == 2) return {};
    from = to + 1;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const unsigned char c : path) {
    // Slashes stay as separators and other bytes outside this set become a percent sign and two
    // hex digits, so "red wire.png" becomes "red%20wire.png". A percent sign is encoded too, so
    // input that is already encoded gets encoded a second time.
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 15];
    }
  }
  return encoded;
}

// Takes one of three routes. A preset wire type gets a new material from its regional profile,
// striped or plain. A user-set wire with a texture keeps its own solid material. A user-set wire
// without one takes a material shared by wires of similar metallic and smoothness, which works
// because the colour is then carried by the vertices.
void WireMesh::SetMaterials() {
  if (useExistingMaterial) return;
  auto* renderer = sceneObject()->GetComponent<engine::MeshRenderer>();
  if (wireType != WireType::User_Set) {
    engine::Material* material = DefaultStandardCopy();
    const WireProfile& profile = GlobalWireUtility::GetWireProfile(wireType, overrideRegion);
    const Color base =
        engine::ColorUtility::TryParseHtmlString(profile.color).value_or(Color(0, 0, 0, 0));
    if (!profile.stripes.empty()) {
      material->SetTexture("_MainTex", GetStripedTexture(base, profile.stripes));
      // The scale grows with the wire so that stripes keep their density: length 2 with 3 stripes
      // per unit gives 6. It is computed here only, so a wire that changes length needs another
      // call to update it.
      material->SetTextureScale("_MainTex", {1.0f, TotalLength() * profile.stripesPerUnit});
    } else {
      material->SetColor("_Color", base);
    }
    if (renderer != nullptr) renderer->sharedMaterial(material);
    return;
  }
  if (!artificialColor_ && solidMaterial_) {
    solidMaterial_->SetColor("_Color", color);
    if (!s3Texture.empty()) {
      if (const auto path = SafeTexturePath(s3Texture)) {
        if (renderer != nullptr)
          WebPlatform::TextureLoader::GrabTexture(nullptr, renderer, color, *path, 0, {});
      } else {
        engine::Log::Warning("wire texture path refused: " + s3Texture, this);
      }
    }
    if (renderer != nullptr) renderer->sharedMaterial(solidMaterial_.get());
  }
  if (!s3Texture.empty()) return;
  // Entries whose material has been destroyed go first, so a match below yields a live one.
  std::erase_if(vertexColorMats, [](const auto& e) { return e.material.get() == nullptr; });
  engine::Material* shared = nullptr;
  for (const SmoothnessMetallicSetup& entry : vertexColorMats) {
    if (std::abs(entry.metallic - metallic) <= matMatchThreshold &&
        std::abs(entry.smoothness - smoothness) <= matMatchThreshold) {
      shared = entry.material.get();
      break;
    }
  }
  if (shared == nullptr) {
    shared = DefaultStandardCopy();
    shared->shader(engine::Shader::Find("Vertex Color Standard"));
    shared->enableInstancing = false;
    shared->SetFloat("_Metallic", metallic);
    shared->SetFloat("_Glossiness", smoothness);
    vertexColorMats.push_back({smoothness, metallic, shared});
  }
  solidMaterial_ = shared;
  if (renderer != nullptr) renderer->sharedMaterial(shared);
}

// Gives this wire a mesh of its own, so that drawing it leaves the mesh it held before unchanged.
// On a loaded wire the new mesh is empty until the next DrawTube; otherwise OnJsonLoad makes the
// mesh and draws it.
void WireMesh::DetachCopy() {
  SetColliders();
  if (initialised()) {
    wireMesh = engine::Mesh::Create("Wire Glow Mesh");
    if (auto* filter = sceneObject()->GetComponent<engine::MeshFilter>())
      filter->sharedMesh(wireMesh.get());
  } else {
    OnJsonLoad();
  }
}

// Sets the look without drawing. If useExistingMaterial is set or the material is null,
// setSolidMaterial does nothing, but colour, radius and inversion still change.
void WireMesh::DressHull(const engine::Color& hullColor, engine::Material* material,
                         float hullRadius) {
  color = hullColor;
  setSolidMaterial(material);
  radius = hullRadius;
  inverted = true;
}

void WireMesh::setSolidMaterial(engine::Material* material) {
  if (useExistingMaterial || material == nullptr) return;
  solidMaterial_ = material;
  if (auto* renderer = sceneObject()->GetComponent<engine::MeshRenderer>())
    renderer->sharedMaterial(material);
  // These are the values shouldRedraw compares with. Storing metallic and smoothness as they stand
  // keeps the next check from writing them into the given material.
  storedColor_ = material->GetColor("_Color");
  storedMetallic_ = metallic;
  storedSmoothness_ = smoothness;
  artificialColor_ = true;
}

// Paints the stripes in list order, so a later stripe covers an earlier one. Stripe i starts i/n
// of the width along: with two stripes, at columns 0 and 128. The first pass starts at 0 and
// covers the whole picture, which is why it alone lays down the primary colour.
engine::Texture2D* WireMesh::GetStripedTexture(const Color& primary,
                                               const std::vector<Stripe>& stripes) {
  constexpr int kCount = kStripeSize * kStripeSize;
  std::vector<Color> pixels(kCount, Color(0, 0, 0, 0));
  const int n = static_cast<int>(stripes.size());
  for (int i = 0; i < n; ++i) {
    const Stripe& stripe = stripes[static_cast<size_t>(i)];
    const Color colour =
        engine::ColorUtility::TryParseHtmlString(stripe.color).value_or(Color(0, 0, 0, 0));
    const int off = kStripeSize * i / n;
    for (int j = 0; j < kStripeSize; ++j) {
      const int k = off + j + 1;
      for (int l = off; l < off + kStripeSize; ++l) {
        // The pass runs one row width from `off`, into the next row; the last row stops
        // at the end of the picture.
        const int index = kStripeSize * j + l;
        if (index >= kCount) break;
        const auto fl = static_cast<float>(l);
        // A horizontal stripe fills the first rows. Any other moves one column per row, giving a
        // diagonal, and the last term continues it at the left edge. For the first stripe with
        // thickness 20, row 250 has k = 251, so columns 251 to 255 and 0 to 15 are painted.
        const bool painted = stripe.horizontal
                                 ? static_cast<float>(j) < stripe.thickness
                                 : (l >= k && fl < static_cast<float>(k) + stripe.thickness) ||
                                       fl < static_cast<float>(k) + stripe.thickness - 255.0f;
        if (painted)
          pixels[static_cast<size_t>(index)] = colour;
        else if (i == 0)
          pixels[static_cast<size_t>(index)] = primary;
      }
    }
  }
  engine::Texture2D* texture = engine::Texture2D::Create(kStripeSize, kStripeSize);
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

// Caches the object's mesh collider. Its presence decides whether DrawTube builds capsules, so a
// collider added later counts only after another call.
void WireMesh::SetColliders() {
  auto* collider = sceneObject()->GetComponent<engine::MeshCollider>();
  meshCollider_ = collider;
  hasMeshCollider_ = collider != nullptr;
}

// --- Queries.

float WireMesh::TotalLength() const {
  // Adds up the straight steps between samples in the wire's local space, so the result is
  // slightly short on bends, ignores the object's scale and is 0 before the first draw.
  float length = 0.0f;
  for (size_t i = 1; i < curvePoints_.size(); ++i)
    length += Vector3::Distance(curvePoints_[i - 1], curvePoints_[i]);
  return length;
}

// Gives the sample halfway along the curve that ends at control point i. With 3 points and 10
// segments there are 22 samples, 11 per curve: i = 1 gives (0 + 11) / 2 = 5 and i = 2 gives (11 +
// 22) / 2 = 16, each the middle of its curve. i = 0 gives -5, which the callers below answer with
// zero or identity.
int32_t WireMesh::GetCurvePointIndex(int32_t i) const {
  const auto points = static_cast<int32_t>(controlPoints.size());
  if (points < 2) return 0;
  const int32_t a = static_cast<int32_t>(cachedPositions_.size()) / (points - 1);
  return (a * (i - 1) + a * i) / 2;
}

Vector3 WireMesh::GetCachedPosition(int32_t i) const {
  const int32_t k = GetCurvePointIndex(i);
  if (k < 0 || k >= static_cast<int32_t>(cachedPositions_.size())) return Vector3::zero;
  return cachedPositions_[static_cast<size_t>(k)];
}

// The rotation that takes the x axis onto the step leading to the sample. It needs a sample before
// it, hence the lower limit of 1.
Quaternion WireMesh::GetCachedRotation(int32_t i) const {
  const int32_t k = GetCurvePointIndex(i);
  if (k < 1 || k >= static_cast<int32_t>(curvePoints_.size())) return Quaternion::identity;
  return Quaternion::FromToRotation(Vector3::right, curvePoints_[static_cast<size_t>(k)] -
                                                        curvePoints_[static_cast<size_t>(k - 1)]);
}

// --- Curve mathematics.

Vector3 WireMesh::CalculateCubicBezierPoint(float t, const Points& p) {
  const float u = 1.0f - t;
  return p[0] * (u * u * u) + p[1] * (3.0f * u * u * t) + p[2] * (3.0f * u * t * t) +
         p[3] * (t * t * t);
}

// This is the curve's derivative divided by 3, a factor that normalizing removes. At t = 0 it
// reduces to p1 - p0 and at t = 1 to p3 - p2, the handle directions.
Vector3 WireMesh::GetTangent(const Points& p, float t) {
  const float u = 1.0f - t;
  const Vector3 d = p[0] * (-u * u) + p[1] * (u * (1.0f - 3.0f * t)) +
                    p[2] * (2.0f * t - 3.0f * t * t) + p[3] * (t * t);
  return d.normalized();
}

// The double cross product leaves the part of up that is perpendicular to the tangent.
Vector3 WireMesh::GetNormal3D(const Points& p, float t, const Vector3& up) {
  const Vector3 tangent = GetTangent(p, t);
  return Vector3::Cross(tangent, Vector3::Cross(up, tangent).normalized());
}

Quaternion WireMesh::GetOrientation3D(const Points& p, float t, const Vector3& up) {
  Vector3 tangent = GetTangent(p, t);
  Vector3 normal = GetNormal3D(p, t, up);
  // A handle of zero length gives no tangent at its end of the curve, and an up along the tangent
  // gives no normal. LookRotation needs both, so fixed axes stand in.
  if (tangent == Vector3::zero) tangent = Vector3::forward;
  if (normal == Vector3::zero) normal = Vector3::up;
  return Quaternion::LookRotation(tangent, normal);
}

// DrawTube feeds each ring's result into the next ring. The frame thus turns only as far as the
// tangent does, where a fixed up could make it flip on a steep bend.
Vector3 WireMesh::GetNewUp(const Vector3& tangent, const Vector3& oldUp) {
  return Vector3::Cross(tangent, Vector3::Cross(oldUp, tangent).normalized()).normalized();
}

// --- Building.

void WireMesh::SetCachedValues() {
  // Records what the mesh is being drawn with, which ends the differences shouldRedraw sees in
  // these fields.
  storedColor_ = color;
  storedRadius_ = radius;
  storedCaps_ = addWireCaps;
}

// Must run before the vertex arrays are sized. The clamped values are written back, so the warning
// appears once for each bad setting rather than at every draw.
void WireMesh::ClampCounts() {
  const int32_t segments = std::clamp(segmentCount, kMinSegments, kMaxSegments);
  const int32_t sides = std::clamp(sideCount, kMinSides, kMaxSides);
  if (segments != segmentCount || sides != sideCount) {
    engine::Log::Warning("wire " + name() + ": segmentCount " + std::to_string(segmentCount) +
                             " and sideCount " + std::to_string(sideCount) + " clamped to " +
                             std::to_string(segments) + " and " + std::to_string(sides),
                         this);
    segmentCount = segments;
    sideCount = sides;
  }
}

// Rebuilds the whole mesh from the control points. It does nothing before OnJsonLoad or with fewer
// than two points. Positions are converted to the wire's local space, so samples, vertices and
// capsules share one frame.
void WireMesh::DrawTube() {
  if (!initialised_ || controlPoints.size() < 2) return;
  SetCachedValues();
  if (static_ && (!wireMesh || !wireMesh->isReadable)) {
    wireMesh = engine::Mesh::Create("Replicated Wire Mesh");
    SceneObjectExtension::GetAddComponent<engine::MeshFilter>(sceneObject())
        ->sharedMesh(wireMesh.get());
  }
  if (!wireMesh) return;

  // A missing control point leaves the previous mesh in place.
  const size_t n = controlPoints.size();
  for (const auto& point : controlPoints) {
    if (point.get() == nullptr) return;
  }
  ClampCounts();
  cachedRotations_.clear();
  cachedPositions_.clear();
  cachedParents_.clear();
  cachedScales_.clear();
  curvePoints_.clear();
  for (const auto& point : controlPoints) {
    if (Transform* parent = point->parent()) cachedParents_.emplace_back(parent);
    cachedScales_.push_back(point->localScale().x);
  }

  Transform* self = transform();
  // Neighbouring curves share an end point, so n control points need 3n - 2 entries. Three points
  // give 7, with curve 0 using entries 0 to 3 and curve 1 using 3 to 6.
  std::vector<Vector3> bezier(3 * n - 2);
  for (size_t i = 0; i + 1 < n; ++i) {
    Transform* a = controlPoints[i].get();
    Transform* b = controlPoints[i + 1].get();
    bezier[3 * i] = self->InverseTransformPoint(a->position());
    // A handle lies on the point's own x axis at the distance of its x scale: forwards for the
    // curve that leaves the point, backwards for the one that arrives. Both come from one axis, so
    // the wire passes through a point without a kink. An unrotated point at the origin with scale
    // 0.5 has handles at x = 0.5 and -0.5.
    bezier[3 * i + 1] = self->InverseTransformPoint(
        a->position() + a->rotation() * Vector3(a->localScale().x, 0.0f, 0.0f));
    bezier[3 * i + 2] = self->InverseTransformPoint(
        b->position() + b->rotation() * Vector3(-b->localScale().x, 0.0f, 0.0f));
  }
  bezier[3 * n - 3] = self->InverseTransformPoint(controlPoints[n - 1]->position());
  curveCount_ = static_cast<int32_t>(n) - 1;

  const bool profiled = !profilePoints.empty();
  if (profiled) sideCount = static_cast<int32_t>(profilePoints.size());
  const int S = sideCount;
  const int rings = curveCount_ * segmentCount + 1;
  // Each ring has one vertex more than it has sides, so the seam can hold u = 0 and u = 1 at the
  // same place. Two curves of 10 segments with 8 sides give 21 rings and 9 * 21 = 189 vertices, or
  // 191 with the two cap centres.
  const int V = (S + 1) * rings + (addWireCaps ? 2 : 0);
  std::vector<Vector3> vertices(static_cast<size_t>(V));
  std::vector<engine::Vector2> uvs(static_cast<size_t>(V));
  std::vector<Color> colours(static_cast<size_t>(V));
  std::vector<int32_t> triangles;
  triangles.reserve(static_cast<size_t>(6 * S * (rings + curveCount_) + (addWireCaps ? 6 * S : 0)));

  Vector3 up = Vector3::up;
  const float step = 6.28319f / static_cast<float>(S);
  int r = 0;
  for (int c = 0; c < curveCount_; ++c) {
    const Points P = {bezier[3 * c], bezier[3 * c + 1], bezier[3 * c + 2], bezier[3 * c + 3]};
    for (int s = 0; s <= segmentCount; ++s) {
      const float t = static_cast<float>(s) / static_cast<float>(segmentCount);
      // An attachment is placed on its curve at its own parameter, percent, and not at the ring's
      // t.
      for (WireAttachment& attachment : myAttachments) {
        if (attachment.attachedItem && attachment.firstControlIndex == c)
          attachment.update(CalculateCubicBezierPoint(attachment.percent, P),
                            GetTangent(P, attachment.percent));
      }
      const Vector3 p = CalculateCubicBezierPoint(t, P);
      // The sample lists keep the end of one curve and the start of the next as separate entries,
      // although the mesh has one ring there. GetCurvePointIndex relies on this even count per
      // curve.
      curvePoints_.push_back(p);
      cachedPositions_.push_back(p);
      up = GetNewUp(GetTangent(P, t), up);
      const Quaternion q = GetOrientation3D(P, t, up);
      cachedRotations_.push_back(q);

      float rho = radius;
      Color ringColour = color;
      // Position along the wire from 0 to 1, counted in curves and not in length: halfway through
      // the second of two curves is 0.5 + 0.25 = 0.75. Where sections overlap, the later one in
      // the list wins.
      const float along = static_cast<float>(c) / static_cast<float>(curveCount_) +
                          t / static_cast<float>(curveCount_);
      for (const WireSectionVariation& variation : sectionVariations) {
        if (variation.sectionStart <= along && along <= variation.sectionEnd) {
          rho = variation.radiusMultiplier * radius;
          ringColour = variation.color;
        }
      }
      const float turn = twist * static_cast<float>(r);
      for (int k = 0; k <= S; ++k) {
        Vector3 o;
        if (profiled) {
          // The last vertex repeats point 0, which closes the ring. The twist is applied in the
          // profile's own plane, before q points its z axis along the wire.
          o = profilePoints[static_cast<size_t>(k == S ? 0 : k)] * rho;
          if (twist > 0.0f) o = Quaternion::AngleAxis(turn, Vector3::forward) * o;
          o = q * o;
        } else {
          // Using exactly 0 for the closing vertex puts it on the first one; the rounded step
          // times S would leave a tiny gap.
          const float a = k == S ? 0.0f : step * static_cast<float>(k);
          o = q * Vector3(rho * std::cos(a), rho * std::sin(a), 0.0f);
          if (twist != 0.0f) o = Quaternion::AngleAxis(turn, Vector3::right) * o;
        }
        const int v = (S + 1) * r + k;
        vertices[static_cast<size_t>(v)] = p + o;
        uvs[static_cast<size_t>(v)] = {static_cast<float>(k) / static_cast<float>(S),
                                       t * textureRepeat};
        colours[static_cast<size_t>(v)] = ringColour;
        // The last ring has no ring after it and the seam vertex no side after it, so neither
        // starts a quad. The quad joins v and v + 1 to the same two places one ring further on,
        // and inverted reverses the winding so that the faces look the other way.
        if (k < S && r < segmentCount * curveCount_) {
          const int w = v + S + 1;
          if (inverted)
            triangles.insert(triangles.end(), {w, w + 1, v + 1, w, v + 1, v});
          else
            triangles.insert(triangles.end(), {v, v + 1, w, v + 1, w + 1, w});
        }
      }
      ++r;
    }
    --r;  // the next curve's first ring replaces this curve's last one
  }

  if (addWireCaps) {
    Vector3 first;
    Vector3 last;
    for (int j = 0; j < S; ++j) {
      first += vertices[static_cast<size_t>(j)];
      last += vertices[static_cast<size_t>(V - 3 - j)];
    }
    vertices[static_cast<size_t>(V - 2)] = first / static_cast<float>(S);
    vertices[static_cast<size_t>(V - 1)] = last / static_cast<float>(S);
    // Index of the last ring's first vertex. With 8 sides and 191 vertices it is 180; the loop
    // above added 188 down to 181, where 188 repeats 180, so each corner counted once. Centres 189
    // and 190 complete the caps.
    const int E = V - S - 3;
    for (int j = 0; j < S; ++j) {
      const int h = (j + 1) % S;
      if (inverted)
        triangles.insert(triangles.end(), {h, V - 2, j, E + j + 1, V - 1, E + h + 1});
      else
        triangles.insert(triangles.end(), {j, V - 2, h, E + h + 1, V - 1, E + j + 1});
    }
  }

  engine::Mesh* mesh = wireMesh.get();
  // The old triangles go first, since they could point past the end of a shorter vertex list.
  mesh->triangles({});
  mesh->vertices(std::move(vertices));
  mesh->triangles(triangles);
  mesh->uv(std::move(uvs));
  // A textured wire keeps its solid material, so vertex colours are left out.
  if (s3Texture.empty()) mesh->colors(std::move(colours));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();

  if (engine::Application::isPlaying() && meshCollider_.get() != nullptr) BuildColliders();
  if (WireMesh* piece = startPiece_.get()) piece->DrawTube();
  if (WireMesh* piece = endPiece_.get()) piece->DrawTube();
}

bool WireMesh::HasInteraction() const {
  return sceneObject()->GetComponent<InteractionSystem::Interaction>() != nullptr;
}

// Lays a chain of capsules along the samples. The holder has no offset, turn or scale of its own,
// so the samples' local coordinates can be used directly. Existing capsules are moved instead of
// recreated.
void WireMesh::BuildColliders() {
  if (colliderHolder_.get() == nullptr) {
    Transform* holder = engine::SceneObject::Create("WireColliders")->transform();
    holder->SetParent(transform(), false);
    holder->localPosition(Vector3::zero);
    holder->localRotation(Quaternion::identity);
    holder->localScale(Vector3::one);
    colliderHolder_ = holder;
  }
  // One capsule per pair of consecutive samples; the list follows the sample count at
  // every build, as seating may add points to a wire.
  const size_t wanted = curvePoints_.empty() ? 0 : curvePoints_.size() - 1;
  while (capsules_.size() > wanted) {
    if (engine::CapsuleCollider* extra = capsules_.back().get())
      engine::Object::DestroyImmediate(extra->sceneObject());
    capsules_.pop_back();
  }
  capsules_.resize(wanted);
  const float factor =
      engine::Application::isVR() ? colliderRadiusMultiplierVR : colliderRadiusMultiplierSS;
  for (size_t k = 1; k <= wanted; ++k) {
    engine::CapsuleCollider* capsule = capsules_[k - 1].get();
    if (capsule == nullptr) {
      engine::SceneObject* holder = engine::SceneObject::Create("WireCollider" + std::to_string(k));
      holder->transform()->SetParent(colliderHolder_.get(), false);
      holder->transform()->localScale(Vector3::one);
      // A capsule sits on its own object, so the proxy leads back to the wire. This is decided
      // when the capsule is made; an interaction added to the wire later does not reach capsules
      // already there.
      if (HasInteraction())
        holder->AddComponent<InteractionSystem::ProxyForInteraction>()->proxyFor = transform();
      capsule = holder->AddComponent<engine::CapsuleCollider>();
      capsules_[k - 1] = capsule;
    }
    const Vector3 a = curvePoints_[k - 1];
    const Vector3 b = curvePoints_[k];
    Transform* t = capsule->transform();
    t->localPosition((a + b) / 2.0f);
    // The capsule's long axis is y, so y is turned onto the step. From (0, 0, 0) to (0.2, 0, 0)
    // the capsule is centred at x = 0.1, lies along x and has height 0.2.
    t->localRotation(Quaternion::FromToRotation(Vector3::up, b - a));
    capsule->height = Vector3::Distance(a, b);
    capsule->radius = radius * factor;
  }
}

// --- Updating.

bool WireMesh::CheckPointPositions() const {
  for (size_t i = 0; i < controlPoints.size(); ++i) {
    Transform* point = controlPoints[i].get();
    // A missing point ends the check with no change, unless an earlier point has already differed.
    if (point == nullptr) return false;
    if (i >= storedPositions_.size()) return true;
    if (!(point->position() == storedPositions_[i]) || !(point->localScale() == storedScales_[i]) ||
        !SameRotation(point->rotation(), storedRotations_[i]))
      return true;
  }
  return false;
}

// Compares the inputs with their stored values and returns at the first difference, recording just
// that one. Changing segmentCount and twist together therefore takes two updates to settle. Some
// checks also write the new value into the material, so calling this is not a plain query.
bool WireMesh::shouldRedraw() {
  for (size_t i = 0; i < controlPoints.size(); ++i) {
    Transform* point = controlPoints[i].get();
    if (point == nullptr || i >= cachedParents_.size()) continue;
    // A new parent can alter the point's local scale, whose x is the handle length. Outside play
    // mode the length from the last draw is put back.
    if (point->parent() != cachedParents_[i].get()) {
      cachedParents_[i] = point->parent();
      if (!engine::Application::isPlaying() && i < cachedScales_.size())
        point->localScale({cachedScales_[i], 1.0f, 1.0f});
    }
  }
  if (storedPositions_.empty() || storedPositions_.size() != controlPoints.size() ||
      storedCaps_ != addWireCaps)
    return true;
  if (inverted != storedInverted_) {
    storedInverted_ = inverted;
    return true;
  }
  if (engine::MeshCollider* collider = meshCollider_.get()) {
    if (collider->enabled() != storedColliderEnabled_) {
      storedColliderEnabled_ = collider->enabled();
      return true;
    }
  }
  for (const auto& point : controlPoints) {
    if (point.get() == nullptr) return false;
  }
  if (CheckPointPositions()) return true;
  if (segmentCount != storedSegments_) {
    storedSegments_ = segmentCount;
    return true;
  }
  if (sideCount != storedSides_) {
    storedSides_ = sideCount;
    return true;
  }
  // Radius and colour are not recorded here, because DrawTube stores them through SetCachedValues.
  if (radius != storedRadius_) return true;
  if (twist != storedTwist_) {
    storedTwist_ = twist;
    return true;
  }
  if (!SameColor(color, storedColor_)) {
    if (engine::Material* material = solidMaterial_.get()) material->SetColor("_Color", color);
    return true;
  }
  if (smoothness != storedSmoothness_) {
    storedSmoothness_ = smoothness;
    if (engine::Material* material = solidMaterial_.get())
      material->SetFloat("_Glossiness", smoothness);
    return true;
  }
  if (metallic != storedMetallic_) {
    storedMetallic_ = metallic;
    if (engine::Material* material = solidMaterial_.get())
      material->SetFloat("_Metallic", metallic);
    return true;
  }
  if (!storedProfile_ || *storedProfile_ != profilePoints) {
    storedProfile_ = profilePoints;
    return true;
  }
  for (WireSectionVariation& variation : sectionVariations) {
    if (variation.isChanged()) return true;
  }
  return false;
}

// Takes the snapshot that CheckPointPositions compares with. Each point must exist, which
// RunUpdate checks beforehand. Positions and rotations are in world space, so moving the whole
// wire with its points also counts as a change.
void WireMesh::StoreControlPoints() {
  storedPositions_.clear();
  storedScales_.clear();
  storedRotations_.clear();
  for (const auto& point : controlPoints) {
    storedPositions_.push_back(point->position());
    storedScales_.push_back(point->localScale());
    storedRotations_.push_back(point->rotation());
  }
}

void WireMesh::RunUpdate() {
  if (!initialised_ || controlPoints.size() < 2) return;
  if (shouldRedraw()) {
    for (const auto& point : controlPoints) {
      // shouldRedraw can answer true before it has looked for missing points, for example after
      // the caps setting changed.
      if (point.get() == nullptr) return;
    }
    StoreControlPoints();
    DrawTube();
  }
  Transform* first = controlPoints.front().get();
  Transform* last = controlPoints.back().get();
  // The piece becomes a child of the control point, so the length is divided by the point's x
  // scale to cancel it: 0.1 at scale 0.5 becomes 0.2 locally and 0.1 again in effect. Looking for
  // a "WireEnd" child avoids adding a second piece where one already hangs.
  if (addStrippedWireToStart) {
    if (!startPiece_ && first != nullptr && first->Find("WireEnd") == nullptr)
      startPiece_ = MakeWireEnd(0, {-stripLength / first->localScale().x, 0.0f, 0.0f});
  } else if (WireMesh* piece = startPiece_.get()) {
    engine::Object::DestroyImmediate(piece->sceneObject());
    startPiece_ = nullptr;
  }
  if (addStrippedWireToEnd) {
    if (!endPiece_ && last != nullptr && last->Find("WireEnd") == nullptr)
      endPiece_ = MakeWireEnd(static_cast<int32_t>(controlPoints.size()) - 1,
                              {stripLength / last->localScale().x, 0.0f, 0.0f});
  } else if (WireMesh* piece = endPiece_.get()) {
    engine::Object::DestroyImmediate(piece->sceneObject());
    endPiece_ = nullptr;
  }
}

// A negative time runs until the routine is stopped; zero still gives one update. The count lives
// in the routine's frame, so it also drops when the routine is stopped midway. Only a timed run
// reaches the upload at the end.
engine::Routine WireMesh::AnimateRoutine(float seconds) {
  const AnimationCount count(runningAnimations_);
  const float start = engine::Time::time();
  while (seconds < 0.0f || engine::Time::time() - start <= seconds) {
    RunUpdate();
    co_await engine::Wait::NextFrame();
  }
  if (static_ && wireMesh) wireMesh->UploadMeshData(true);
}

// Switching off stops every routine of this wire, timed animations included.
void WireMesh::ToggleUpdate(bool isOn) {
  if (isOn)
    StartRoutine(AnimateRoutine(-1.0f), "AnimateRoutine");
  else
    StopAllRoutines();
}

// --- Making wires.

void WireMesh::InitializeNewWire() {
  engine::SceneObject* zero = engine::SceneObject::Create("Control Point 0", transform());
  zero->transform()->position(transform()->position());
  engine::SceneObject* one = engine::SceneObject::Create("Control Point 1", transform());
  one->transform()->position(transform()->position() + Vector3::up);
  controlPoints = {zero->transform(), one->transform()};
}

WireMesh* WireMesh::CreateNewWireMesh(Transform* parent, bool isStatic) {
  engine::SceneObject* object = engine::SceneObject::Create("Wire");
  // Set before the component is added, because Start copies it into static_.
  object->isStatic = isStatic;
  if (parent != nullptr) {
    object->transform()->SetParent(parent, false);
    object->transform()->localPosition(Vector3::zero);
  }
  return object->AddComponent<WireMesh>();
}

// Makes a short wire centred on the control point, from -displacement to +displacement, so half of
// it sticks out beyond the end. An index outside the list throws, while an empty entry gives null.
WireMesh* WireMesh::MakeWireEnd(int32_t parentIndex, const Vector3& displacement) {
  Transform* parent = controlPoints.at(static_cast<size_t>(parentIndex)).get();
  if (parent == nullptr) return nullptr;
  engine::SceneObject* object = engine::SceneObject::Create("WireEnd");
  object->transform()->SetParent(parent, false);
  object->transform()->localPosition(Vector3::zero);
  object->transform()->localEulerAngles(Vector3::zero);
  object->transform()->localScale(Vector3::one);
  std::vector<engine::Ref<Transform>> points;
  for (const auto& [name, at] : {std::pair{"1", displacement * -1.0f}, {"2", displacement}}) {
    engine::SceneObject* point = engine::SceneObject::Create(name);
    point->transform()->SetParent(object->transform(), false);
    point->transform()->localPosition(at);
    point->transform()->localEulerAngles(Vector3::zero);
    // An x scale of 0 removes the handles, which makes the piece straight.
    point->transform()->localScale({0.0f, 1.0f, 1.0f});
    points.emplace_back(point->transform());
  }
  auto* piece = object->AddComponent<WireMesh>();
  piece->controlPoints = std::move(points);
  piece->segmentCount = 5;
  piece->color = strippedWireColor;
  piece->addWireCaps = true;
  // Two thirds of the wire's radius, so the piece is thinner than the wire around it. Dividing by
  // the point's z scale cancels the scaling it inherits.
  piece->radius = radius * 0.67f / parent->localScale().z;
  piece->metallic = 0.3f;
  // Comes last, because it draws with the values set above.
  piece->OnJsonLoad();
  return piece;
}

}  // namespace Quorvanta::Instruments
