#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace qv::test {

// A unit cube centred on the origin: flat normals and a full uv square per face. Header-only
// so that the benchmarks, which do not link the test support library, can build the same box.
inline engine::Mesh* CubeMesh(const std::string& name = "Cube") {
  using engine::Vector2;
  using engine::Vector3;
  engine::Mesh* mesh = engine::Mesh::Create(name);
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int32_t> t;
  for (const Vector3& normal : {Vector3(1, 0, 0), Vector3(-1, 0, 0), Vector3(0, 1, 0),
                                Vector3(0, -1, 0), Vector3(0, 0, 1), Vector3(0, 0, -1)}) {
    const Vector3 a = std::abs(normal.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
    const Vector3 b = Vector3::Cross(normal, a);
    const auto base = static_cast<int32_t>(v.size());
    const Vector3 c = normal * 0.5f;
    v.insert(v.end(), {c - a * 0.5f - b * 0.5f, c + a * 0.5f - b * 0.5f, c + a * 0.5f + b * 0.5f,
                       c - a * 0.5f + b * 0.5f});
    n.insert(n.end(), 4, normal);
    uv.insert(uv.end(), {Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)});
    t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  mesh->vertices(v);
  mesh->normals(n);
  mesh->SetUVs(0, uv);
  mesh->triangles(t);
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace qv::test
