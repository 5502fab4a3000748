/*
 * Holds mesh data that callers replace a whole array at a time, and derives bounds, normals and
 * tangents from it. Vertices have to be set first, because triangle indices and blend shape deltas
 * are checked against the current vertex count. Triangles come next, then the normals computed
 * from them, then tangents, which also need the first UV channel. Geometry setters raise version_
 * and call detail::PictureChanged() so that users of the mesh can notice the change. Each UV
 * channel is kept in a two-float and a four-float form, written together, so both can be read by
 * reference.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/ObjectTable.h"

namespace engine {

namespace {
// A limit on the count, not on the index: with 65535 vertices the highest index is 65534.
constexpr std::size_t kUInt16Vertices = 65535;
// Lets GetUVs return a reference for a channel that does not exist.
const std::vector<Vector2> kNoUVs;
}  // namespace

Mesh* Mesh::Create(std::string name) {
  Mesh* m = NewObject<Mesh>();
  m->name(std::move(name));
  return m;
}

// Replaces the positions only; normals, tangents, colours and UVs keep their old lengths until
// they are set again.
void Mesh::vertices(std::vector<Vector3> value) {
  ++version_;
  detail::PictureChanged();
  if (indexFormat_ == IndexFormat::UInt16 && value.size() > kUInt16Vertices) {
    Log::ErrorFormat("Mesh {0}: {1} vertices exceed the 16-bit index format", name(), value.size());
    return;
  }
  // Has to be worked out before the move replaces the old array. Growing needs no check, since
  // indices that were valid stay valid.
  const bool shrinks = value.size() < vertices_.size();
  vertices_ = std::move(value);
  if (shrinks) {
    // Triangles naming vertices that are gone would be invalid.
    for (auto& s : submeshes_) {
      // One bad index empties the whole submesh: going from 8 vertices to 4 keeps a list 0, 1, 2
      // but clears one holding 4, 5, 6.
      if (!IndicesValid(s)) s.clear();
    }
  }
  RecalculateBounds();
}

const std::vector<Vector2>& Mesh::GetUVs(int channel) const {
  if (channel < 0 || channel > 3) return kNoUVs;
  return uvs_[channel];
}

void Mesh::SetUVs(int channel, std::vector<Vector2> value) {
  ++version_;
  detail::PictureChanged();
  if (channel < 0 || channel > 3) {
    Log::ErrorFormat("Mesh {0}: no texture coordinate channel {1}", name(), channel);
    return;
  }
  // The wide form is built before `value` is moved away, with zeros for the two missing floats.
  std::vector<Vector4> wide;
  wide.reserve(value.size());
  for (const Vector2& v : value)
    wide.emplace_back(v.x, v.y, 0.0f, 0.0f);
  uvs_[channel] = std::move(value);
  wideUvs_[channel] = std::move(wide);
  uvDimensions_[channel] = 2;
}

void Mesh::SetUVs3(int channel, const std::vector<Vector3>& value) {
  std::vector<Vector4> wide;
  wide.reserve(value.size());
  for (const Vector3& v : value)
    wide.emplace_back(v.x, v.y, v.z, 0.0f);
  SetUVs4(channel, std::move(wide));
  // Must follow SetUVs4, which records 4 floats for the channel. The range is tested again because
  // SetUVs4 returns normally after refusing a bad channel.
  if (channel >= 0 && channel <= 3) uvDimensions_[channel] = 3;
}

void Mesh::SetUVs4(int channel, std::vector<Vector4> value) {
  ++version_;
  detail::PictureChanged();
  if (channel < 0 || channel > 3) {
    Log::ErrorFormat("Mesh {0}: no texture coordinate channel {1}", name(), channel);
    return;
  }
  std::vector<Vector2> narrow;
  narrow.reserve(value.size());
  for (const Vector4& v : value)
    narrow.emplace_back(v.x, v.y);
  uvs_[channel] = std::move(narrow);
  wideUvs_[channel] = std::move(value);
  uvDimensions_[channel] = 4;
}

// Builds a new vector on each call, unlike the two- and four-float readers, which return
// references.
std::vector<Vector3> Mesh::GetUVs3(int channel) const {
  std::vector<Vector3> out;
  for (const Vector4& v : GetUVs4(channel))
    out.emplace_back(v.x, v.y, v.z);
  return out;
}

const std::vector<Vector4>& Mesh::GetUVs4(int channel) const {
  static const std::vector<Vector4> kNone;
  if (channel < 0 || channel > 3) return kNone;
  return wideUvs_[channel];
}

int Mesh::GetUVDimension(int channel) const {
  if (channel < 0 || channel > 3) return 2;
  return uvDimensions_[channel];
}

// Together with the check in vertices(), this keeps a 16-bit mesh at 65535 vertices or fewer.
void Mesh::indexFormat(IndexFormat value) {
  ++version_;
  detail::PictureChanged();
  if (value == IndexFormat::UInt16 && vertices_.size() > kUInt16Vertices) {
    Log::ErrorFormat("Mesh {0}: {1} vertices need the 32-bit index format", name(),
                     vertices_.size());
    return;
  }
  indexFormat_ = value;
}

// Leading submeshes keep their triangles, added ones start empty, and a negative count is treated
// as 0.
void Mesh::subMeshCount(int count) {
  ++version_;
  detail::PictureChanged();
  submeshes_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

std::vector<int32_t> Mesh::triangles() const {
  std::vector<int32_t> all;
  for (const auto& s : submeshes_)
    all.insert(all.end(), s.begin(), s.end());
  return all;
}

void Mesh::triangles(const std::vector<int32_t>& value) {
  ++version_;
  detail::PictureChanged();
  if (value.size() % 3 != 0 || !IndicesValid(value)) {
    Log::ErrorFormat(
        "Mesh {0}: triangles refused (count not a multiple of 3, or an index out "
        "of range)",
        name());
    return;
  }
  // Drops any further submeshes, so the count is 1 afterwards.
  submeshes_.assign(1, value);
  RecalculateBounds();
}

std::vector<int32_t> Mesh::GetTriangles(int submesh) const {
  if (submesh < 0 || submesh >= subMeshCount()) return {};
  return submeshes_[static_cast<std::size_t>(submesh)];
}

// The submesh must already exist; raise subMeshCount first to add one. A refused list leaves the
// old triangles in place.
bool Mesh::SetTriangles(const std::vector<int32_t>& triangles, int submesh, bool calculateBounds) {
  ++version_;
  detail::PictureChanged();
  if (submesh < 0 || submesh >= subMeshCount()) {
    Log::ErrorFormat("Mesh {0}: no submesh {1}", name(), submesh);
    return false;
  }
  if (triangles.size() % 3 != 0 || !IndicesValid(triangles)) {
    Log::ErrorFormat(
        "Mesh {0}: triangles refused (count not a multiple of 3, or an index out "
        "of range)",
        name());
    return false;
  }
  submeshes_[static_cast<std::size_t>(submesh)] = triangles;
  // Replaces bounds set by hand; pass false to keep them.
  if (calculateBounds) RecalculateBounds();
  return true;
}

bool Mesh::IndicesValid(const std::vector<int32_t>& triangles) const {
  const auto n = static_cast<int32_t>(vertices_.size());
  return std::all_of(triangles.begin(), triangles.end(),
                     [n](int32_t i) { return i >= 0 && i < n; });
}

// Covers every vertex, whether or not a triangle uses it.
void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 lo = vertices_.front(), hi = vertices_.front();
  for (const auto& v : vertices_) {
    lo = Vector3::Min(lo, v);
    hi = Vector3::Max(hi, v);
  }
  // Bounds takes a centre and a full size: corners (-1, 0, 0) and (3, 2, 0) give centre (1, 1, 0)
  // and size (4, 2, 0).
  bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

void Mesh::RecalculateNormals() {
  ++version_;
  detail::PictureChanged();
  std::vector<Vector3> n(vertices_.size());
  for (const auto& s : submeshes_) {
    for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
      const auto a = static_cast<std::size_t>(s[i]);
      const auto b = static_cast<std::size_t>(s[i + 1]);
      const auto c = static_cast<std::size_t>(s[i + 2]);
      // Clockwise triangles face the viewer in a left-handed frame.
      const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
      // The cross product is left unnormalized: its length is twice the triangle's area, which
      // makes larger triangles weigh more in the sum.
      n[a] += face;
      n[b] += face;
      n[c] += face;
    }
  }
  for (auto& v : n)
    v = v.normalized();
  normals_ = std::move(n);
}

// Submeshes are emptied but not removed, so subMeshCount() and the index format survive.
void Mesh::Clear(bool keepVertexLayout) {
  ++version_;
  detail::PictureChanged();
  (void)keepVertexLayout;
  vertices_.clear();
  normals_.clear();
  tangents_.clear();
  colors_.clear();
  for (auto& uv : uvs_)
    uv.clear();
  for (auto& uv : wideUvs_)
    uv.clear();
  for (auto& s : submeshes_)
    s.clear();
  bounds_ = Bounds();
}

// Only lowers the flag: the arrays stay in memory, and passing false does not make the mesh
// readable again.
void Mesh::UploadMeshData(bool markNoLongerReadable) {
  if (markNoLongerReadable) isReadable = false;
}

bool Mesh::AddBlendShapeFrame(std::string_view name, float weight,
                              std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals,
                              std::vector<Vector3> deltaTangents) {
  const std::size_t n = vertices_.size();
  auto sized = [n](const std::vector<Vector3>& v) { return v.empty() || v.size() == n; };
  // Position deltas are required, one per vertex; only normal and tangent deltas may be left out.
  // Checking before the search means a refused frame never creates an empty shape.
  if (deltaVertices.size() != n || !sized(deltaNormals) || !sized(deltaTangents)) {
    Log::ErrorFormat("Mesh {0}: blend shape {1} does not match the vertex count", this->name(),
                     name);
    return false;
  }
  auto it = std::find_if(blendShapes_.begin(), blendShapes_.end(),
                         [&](const BlendShape& s) { return s.name == name; });
  if (it == blendShapes_.end()) {
    blendShapes_.push_back({std::string(name), {}});
    // push_back may move the storage, so the iterator is taken anew.
    it = std::prev(blendShapes_.end());
  } else if (!it->frames.empty() && weight <= it->frames.back().weight) {
    Log::ErrorFormat("Mesh {0}: blend shape {1} frames must grow in weight", this->name(), name);
    return false;
  }
  // A shape's frames are therefore in strictly rising weight: after 50, another 50 is refused and
  // 100 is accepted. The first frame may have any weight.
  it->frames.push_back(
      {weight, std::move(deltaVertices), std::move(deltaNormals), std::move(deltaTangents)});
  return true;
}

std::string Mesh::GetBlendShapeName(int index) const {
  if (index < 0 || index >= blendShapeCount()) return {};
  return blendShapes_[static_cast<std::size_t>(index)].name;
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
  for (int i = 0; i < blendShapeCount(); ++i) {
    if (blendShapes_[static_cast<std::size_t>(i)].name == name) return i;
  }
  return -1;
}

int Mesh::GetBlendShapeFrameCount(int index) const {
  if (index < 0 || index >= blendShapeCount()) return 0;
  return static_cast<int>(blendShapes_[static_cast<std::size_t>(index)].frames.size());
}

// The pointer leads into the shape's own storage, so adding frames or shapes, or clearing them,
// can leave it dangling.
const Mesh::BlendShapeFrame* Mesh::GetBlendShapeFrame(int shape, int frame) const {
  if (shape < 0 || shape >= blendShapeCount()) return nullptr;
  const auto& frames = blendShapes_[static_cast<std::size_t>(shape)].frames;
  if (frame < 0 || frame >= static_cast<int>(frames.size())) return nullptr;
  return &frames[static_cast<std::size_t>(frame)];
}

}  // namespace engine

namespace engine {

void Mesh::RecalculateTangents() {
  ++version_;
  detail::PictureChanged();
  const std::size_t count = vertices_.size();
  // Normals of the wrong length would be indexed out of range below, so they are rebuilt from the
  // triangles.
  if (normals_.size() != count) RecalculateNormals();
  const std::vector<Vector2>& uv = GetUVs(0);
  const bool hasUv = uv.size() == count;
  std::vector<Vector3> tan(count);
  std::vector<Vector3> bitan(count);
  if (hasUv) {
    for (const auto& s : submeshes_) {
      for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
        const auto a = static_cast<std::size_t>(s[i]);
        const auto b = static_cast<std::size_t>(s[i + 1]);
        const auto c = static_cast<std::size_t>(s[i + 2]);
        const Vector3 e1 = vertices_[b] - vertices_[a];
        const Vector3 e2 = vertices_[c] - vertices_[a];
        const float du1 = uv[b].x - uv[a].x, dv1 = uv[b].y - uv[a].y;
        const float du2 = uv[c].x - uv[a].x, dv2 = uv[c].y - uv[a].y;
        const float det = du1 * dv2 - du2 * dv1;
        // The triangle has no area in UV space, so it gives no direction and would divide by zero.
        if (det == 0.0f) continue;
        const float r = 1.0f / det;
        // Solves the two edges for the directions in which u and v grow. With edges (1, 0, 0) and
        // (0, 1, 0) and UV steps (1, 0) and (0, 1), det is 1, t is (1, 0, 0) and bt is (0, 1, 0).
        const Vector3 t = (e1 * dv2 - e2 * dv1) * r;
        const Vector3 bt = (e2 * du1 - e1 * du2) * r;
        for (std::size_t v : {a, b, c}) {
          tan[v] += t;
          bitan[v] += bt;
        }
      }
    }
  }
  std::vector<Vector4> out(count);
  for (std::size_t v = 0; v < count; ++v) {
    const Vector3 n = normals_[v];
    // Removes the part along the normal, leaving the tangent in the surface plane.
    Vector3 t = tan[v] - n * Vector3::Dot(n, tan[v]);
    if (t.sqrMagnitude() < 1e-12f) {
      // No UV direction: any axis across the normal.
      const Vector3 axis = std::fabs(n.x) < 0.9f ? Vector3::right : Vector3::up;
      // The axis must not be parallel to the normal or the product would be zero: for n = (1, 0,
      // 0) the right axis fails, so up is used.
      t = Vector3::Cross(n, axis);
    }
    t = t.normalized();
    // Tells mirrored UVs apart: with n = (0, 0, 1) and bitangent (0, 1, 0), t = (1, 0, 0) gives 1
    // and t = (-1, 0, 0) gives -1. A zero bitangent gives 1.
    const float w = Vector3::Dot(Vector3::Cross(n, t), bitan[v]) < 0.0f ? -1.0f : 1.0f;
    out[v] = Vector4(t.x, t.y, t.z, w);
  }
  tangents_ = std::move(out);
}

}  // namespace engine
