/*
 * Holds the primitives the mesh generators share: registering materials, appending quads and
 * triangles, and appending scaled texture coordinates. A material has to be registered before
 * geometry is added under it. Geometry and coordinates are added by separate calls, so the caller
 * must pair them in the same order and number to keep both lists aligned.
 */
#include "house/mesh/HouseMeshMaker.h"

#include "house/Surface.h"
#include "house/SurfaceProperty.h"

namespace Quorvanta::House::HouseMeshMaker {

namespace {

// Neither part of the scale may be zero. A larger scale stretches the texture: 4 units at scale 2
// span 2 repeats.
engine::Vector2 Divide(const engine::Vector2& a, const engine::Vector2& scale) {
  return {a.x / scale.x, a.y / scale.y};
}

}  // namespace

void AddKey(TriangleDict& dict, engine::Material* mat) {
  if (mat == nullptr) return;
  // Leaves an existing index list untouched, so materials shared by several surfaces can be
  // registered again without losing triangles.
  dict.try_emplace(mat);
}

void verifyKeyExists(TriangleDict& dict, Surface& surf) {
  const SurfaceProperty& property = *surf.getProperty();
  AddKey(dict, property.getInteriorMat());
  AddKey(dict, property.getExteriorMat());
  AddKey(dict, property.getTopMat());
  AddKey(dict, property.getSideMat());
}

void addRectFace(TriangleDict& triangleDict, std::vector<engine::Vector3>& vertList,
                 engine::Material* subMeshMat, const engine::Vector3& lowerLeft,
                 const engine::Vector3& lowerRight, const engine::Vector3& upperLeft,
                 const engine::Vector3& upperRight) {
  // Without a material no vertices are added, so the caller must leave out the texture coordinates
  // as well.
  if (subMeshMat == nullptr) return;
  std::vector<int32_t>& indices = triangleDict.at(subMeshMat);
  const auto i = static_cast<int32_t>(vertList.size());
  vertList.push_back(lowerLeft);
  vertList.push_back(lowerRight);
  vertList.push_back(upperLeft);
  vertList.push_back(upperRight);
  // Two triangles share the diagonal from lower left to upper right and wind the same way. With 8
  // vertices already present they are 10, 8, 11 and 8, 9, 11.
  indices.insert(indices.end(), {i + 2, i, i + 3, i, i + 1, i + 3});
}

void addTriangle(TriangleDict& triangleDict, std::vector<engine::Vector3>& vertList,
                 engine::Material* subMeshMat, const engine::Vector3& lowerLeft,
                 const engine::Vector3& lowerRight, const engine::Vector3& upperLeft) {
  if (subMeshMat == nullptr) return;
  std::vector<int32_t>& indices = triangleDict.at(subMeshMat);
  const auto i = static_cast<int32_t>(vertList.size());
  vertList.push_back(lowerLeft);
  vertList.push_back(lowerRight);
  vertList.push_back(upperLeft);
  indices.insert(indices.end(), {i, i + 1, i + 2});
}

void addRectUV(std::vector<engine::Vector2>& uvList, const engine::Vector2& bottomLeft,
               const engine::Vector2& bottomRight, const engine::Vector2& topLeft,
               const engine::Vector2& Scale) {
  // Derives the fourth corner for an upright rectangle: (4, 0) and (0, 3) give (4, 3).
  addRectUV(uvList, bottomLeft, bottomRight, topLeft, {bottomRight.x, topLeft.y}, Scale);
}

void addRectUV(std::vector<engine::Vector2>& uvList, const engine::Vector2& bottomLeft,
               const engine::Vector2& bottomRight, const engine::Vector2& topLeft,
               const engine::Vector2& topRight, const engine::Vector2& Scale) {
  uvList.push_back(Divide(bottomLeft, Scale));
  uvList.push_back(Divide(bottomRight, Scale));
  uvList.push_back(Divide(topLeft, Scale));
  uvList.push_back(Divide(topRight, Scale));
}

void addTriangleUV(std::vector<engine::Vector2>& uvList, const engine::Vector2& left,
                   const engine::Vector2& right, const engine::Vector2& up,
                   const engine::Vector2& Scale) {
  // Stored as up, left, right, unlike the parameter order, so the matching vertices must be
  // appended in that order.
  uvList.push_back(Divide(up, Scale));
  uvList.push_back(Divide(left, Scale));
  uvList.push_back(Divide(right, Scale));
}

}  // namespace Quorvanta::House::HouseMeshMaker
