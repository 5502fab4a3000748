#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PictureEpoch.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

enum class IndexFormat { UInt16 = 0, UInt32 = 1 };

// Geometry as data: vertex streams, triangle lists per submesh, bounds, blend shapes.
// Setting triangles that name a vertex that does not exist, or more vertices than the
// index format can address, is refused with a logged error, leaving the mesh unchanged.
class Mesh final : public Object {
 public:
  struct BlendShapeFrame {
    float weight = 100.0f;
    std::vector<Vector3> deltaVertices;
    std::vector<Vector3> deltaNormals;
    std::vector<Vector3> deltaTangents;
  };

  Mesh() = default;
  Mesh(const Mesh& other) = default;

  static Mesh* Create(std::string name = {});

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void vertices(std::vector<Vector3> value);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vector3>& normals() const { return normals_; }
  void normals(std::vector<Vector3> value) {
    normals_ = std::move(value);
    ++version_;
    detail::PictureChanged();
  }
  const std::vector<Vector4>& tangents() const { return tangents_; }
  void tangents(std::vector<Vector4> value) {
    tangents_ = std::move(value);
    ++version_;
    detail::PictureChanged();
  }
  const std::vector<Color>& colors() const { return colors_; }
  void colors(std::vector<Color> value) {
    colors_ = std::move(value);
    ++version_;
    detail::PictureChanged();
  }
  // Texture coordinate channels 0..3, of two, three or four floats per vertex. Read as
  // two floats a channel gives its first two; read wider, the missing floats are 0.
  const std::vector<Vector2>& GetUVs(int channel) const;
  void SetUVs(int channel, std::vector<Vector2> value);
  void SetUVs3(int channel, const std::vector<Vector3>& value);
  void SetUVs4(int channel, std::vector<Vector4> value);
  std::vector<Vector3> GetUVs3(int channel) const;
  const std::vector<Vector4>& GetUVs4(int channel) const;
  // Floats per vertex of the channel as last set (2 for a channel never set).
  int GetUVDimension(int channel) const;
  const std::vector<Vector2>& uv() const { return GetUVs(0); }
  void uv(std::vector<Vector2> value) { SetUVs(0, std::move(value)); }

  IndexFormat indexFormat() const { return indexFormat_; }
  void indexFormat(IndexFormat value);

  int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
  void subMeshCount(int count);
  // Every submesh's triangles, one after another.
  std::vector<int32_t> triangles() const;
  // Replaces everything with one submesh.
  void triangles(const std::vector<int32_t>& value);
  std::vector<int32_t> GetTriangles(int submesh) const;
  bool SetTriangles(const std::vector<int32_t>& triangles, int submesh,
                    bool calculateBounds = true);

  const Bounds& bounds() const { return bounds_; }
  void bounds(const Bounds& value) { bounds_ = value; }
  void RecalculateBounds();
  // Area-weighted vertex normals from the triangles.
  void RecalculateNormals();
  // Per-vertex tangents from the triangles, the normals and the first UV channel (w the
  // handedness, 1 or -1); without UVs, any direction across the normal.
  void RecalculateTangents();
  void Clear(bool keepVertexLayout = true);

  // False once the mesh data was given up (as an upload without a CPU copy would).
  bool isReadable = true;
  void UploadMeshData(bool markNoLongerReadable);

  int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
  // Adds a frame to the named shape (a new shape when the name is new). The delta arrays
  // must be empty or hold one entry per vertex.
  bool AddBlendShapeFrame(std::string_view name, float weight, std::vector<Vector3> deltaVertices,
                          std::vector<Vector3> deltaNormals = {},
                          std::vector<Vector3> deltaTangents = {});
  std::string GetBlendShapeName(int index) const;
  int GetBlendShapeIndex(std::string_view name) const;
  int GetBlendShapeFrameCount(int index) const;
  const BlendShapeFrame* GetBlendShapeFrame(int shape, int frame) const;
  void ClearBlendShapes() { blendShapes_.clear(); }

  // Counts changes of the geometry, so that a renderer re-uploads a changed mesh.
  uint64_t version() const { return version_; }

 private:
  struct BlendShape {
    std::string name;
    std::vector<BlendShapeFrame> frames;
  };
  bool IndicesValid(const std::vector<int32_t>& triangles) const;

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Color> colors_;
  std::vector<Vector2> uvs_[4];
  std::vector<Vector4> wideUvs_[4];
  int uvDimensions_[4] = {2, 2, 2, 2};
  std::vector<std::vector<int32_t>> submeshes_ = std::vector<std::vector<int32_t>>(1);
  IndexFormat indexFormat_ = IndexFormat::UInt16;
  Bounds bounds_;
  std::vector<BlendShape> blendShapes_;
  uint64_t version_ = 0;
};

}  // namespace engine
