/*
 * Builds the floor slabs and the linings of their holes and copies them into the shared house
 * buffers. Each slab starts as separate top and bottom meshes made from one flattened outline and
 * one triangulation. All slabs are appended first, then the linings of those that were drawn. A
 * floor that throws while its slab is being built is logged and skipped before it has touched the
 * buffers.
 */
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "house/CustomCutout.h"
#include "house/Floor.h"
#include "house/IModHouseModel.h"
#include "house/SurfaceProperty.h"
#include "house/mesh/EarClipping.h"
#include "house/mesh/HouseMeshMaker.h"

namespace Quorvanta::House::HouseMeshMaker {

namespace {

using engine::Vector2;
using engine::Vector3;

// Used for log lines, so a face without a model or scene object still gets a readable text.
std::string HouseName(const Face& face) {
  IModHouseModel* model = face.myModel.get();
  return model != nullptr && model->sceneObject() != nullptr ? model->sceneObject()->name()
                                                             : std::string("(no object)");
}

// Copies a piece into the shared buffers under `material`; nothing without a material.
void Append(TriangleDict& triangleDict, std::vector<Vector3>& vertList,
            std::vector<Vector2>& uvList, engine::Material* material, const MeshData& mesh) {
  if (material == nullptr) return;
  // Taken before the vertices are copied, because the piece counts its indices from zero: with 10
  // vertices already present, index 2 becomes 12.
  const auto base = static_cast<int32_t>(vertList.size());
  vertList.insert(vertList.end(), mesh.vertices.begin(), mesh.vertices.end());
  uvList.insert(uvList.end(), mesh.uv.begin(), mesh.uv.end());
  // Throws for a material that was not registered, so AddKey must run before this.
  std::vector<int32_t>& indices = triangleDict.at(material);
  for (int32_t i : mesh.triangles)
    indices.push_back(base + i);
}

}  // namespace

std::vector<MeshData> generateFloorMesh(Floor& floor, std::vector<std::string>* skipped) {
  const float up = floor.extrudeUpAmount;
  const float down = floor.extrudeDownAmount;
  const Floor::Loop outline = floor.getEdittedFloor(skipped);
  const size_t n = outline.size();
  std::vector<Vector2> flat;
  flat.reserve(n);
  // Points keep their outline order, so the triangle indices found in the flat polygon fit both
  // caps directly.
  for (const Vector3& p : outline)
    flat.emplace_back(p.x, p.z);
  const std::vector<int32_t> triangles = EarClipping::Triangulate(flat);

  MeshData bottom;
  bottom.uv = flat;
  bottom.vertices.reserve(n);
  for (const Vector3& p : outline)
    bottom.vertices.push_back(p - Vector3(0, down, 0));
  bottom.triangles = triangles;
  // Swapping two indices reverses the winding, so the bottom cap faces away from the top one: (0,
  // 2, 1) becomes (2, 0, 1).
  for (size_t t = 0; t + 2 < bottom.triangles.size(); t += 3)
    std::swap(bottom.triangles[t], bottom.triangles[t + 1]);

  MeshData top;
  top.uv = flat;
  top.vertices.reserve(n);
  for (const Vector3& p : outline)
    top.vertices.push_back(p + Vector3(0, up, 0));
  top.triangles = triangles;
  // Cutouts force the rim even when sides are off, since the edges of holes bridged into the
  // outline are part of the same loop.
  if (n > 0 && (floor.drawSides || !floor.getCutouts().empty())) {
    float along = 0.0f;
    for (size_t i = 0; i < n; ++i) {
      // Wraps round to close the rim: with four points, the last edge runs from 3 to 0.
      const size_t j = (i + 1) % n;
      const float edge = Vector2::Distance(flat[i], flat[j]);
      const auto at = static_cast<int32_t>(top.vertices.size());
      // The rim gets its own vertices because its texture coordinates differ from those of the
      // cap. They go behind the cap's n vertices, so i and j still address the cap. The braced
      // list copies the values before the vector grows, so reading from the same vector is fine
      // here.
      top.vertices.insert(top.vertices.end(), {top.vertices[i], bottom.vertices[i], top.vertices[j],
                                               bottom.vertices[j]});
      top.uv.insert(top.uv.end(), {{along, 1.0f},
                                   {along, -(up + down)},
                                   {along + edge, 1.0f},
                                   {along + edge, -(up + down)}});
      top.triangles.insert(top.triangles.end(), {at, at + 1, at + 2, at + 1, at + 3, at + 2});
      // The running length carries the texture on from edge to edge: edges of 4 and 3 cover 0 to
      // 4, then 4 to 7.
      along += edge;
    }
  }
  // Callers rely on this order: index 0 is the top with its rim, index 1 the bottom.
  return {std::move(top), std::move(bottom)};
}

std::vector<MeshData> generateFloorCutouts(Floor& floor) {
  std::vector<MeshData> linings;
  // Only the holes the slab was cut with get a lining.
  floor.getEdittedFloor();
  for (const auto& cutout : floor.bridgedCutouts) {
    // Depths are added, so 0.5 in front and 0.5 behind already count as too deep for a lining.
    if (cutout->FrontSideDepth + cutout->BackSideDepth >= 1.0f) continue;
    if (cutout->planeNormal.sqrMagnitude() == 0.0f) {
      engine::Log::Warning("House \"" + HouseName(floor) + "\": cutout " +
                           std::to_string(cutout->UID) +
                           " has no plane normal; its hole gets no lining");
      continue;
    }
    try {
      linings.push_back(
          cutout->getInvertedWallMesh(floor.extrudeUpAmount, floor.extrudeDownAmount));
    } catch (const std::out_of_range&) {
      // The cutout was already left out of the slab with a log line.
    }
  }
  return linings;
}

void createFloors(TriangleDict& triangleDict, std::vector<Vector3>& vertList,
                  std::vector<Vector2>& uvList, FloorSerDict& floorList) {
  std::vector<std::shared_ptr<Floor>> drawn;
  for (const auto& [id, floor] : floorList) {
    if (!floor) continue;
    std::vector<std::string> skipped;
    std::vector<MeshData> meshes;
    engine::Material* exterior = nullptr;
    engine::Material* interior = nullptr;
    try {
      const SurfaceProperty& property = *floor->getProperty();
      exterior = property.getExteriorMat();
      interior = property.getInteriorMat();
      meshes = generateFloorMesh(*floor, &skipped);
    } catch (const std::exception& e) {
      engine::Log::Warning("House \"" + HouseName(*floor) + "\": floor " + std::to_string(id) +
                           " left out: " + e.what());
      continue;
    }
    if (!skipped.empty()) {
      std::string holes;
      for (const std::string& reason : skipped)
        holes += (holes.empty() ? "" : "; ") + reason;
      engine::Log::Warning("House \"" + HouseName(*floor) + "\": floor " + std::to_string(id) +
                           " is drawn without some holes: " + holes);
    }
    // Registered after the try block, so a floor that was left out adds no submesh. Exterior comes
    // first, which also sets the submesh order for new materials.
    AddKey(triangleDict, exterior);
    AddKey(triangleDict, interior);
    Append(triangleDict, vertList, uvList, exterior, meshes[0]);
    Append(triangleDict, vertList, uvList, interior, meshes[1]);
    drawn.push_back(floor);
  }
  for (const auto& floor : drawn) {
    const SurfaceProperty& property = *floor->getProperty();
    const std::vector<MeshData> linings = generateFloorCutouts(*floor);
    for (size_t k = 0; k < linings.size(); ++k) {
      // The index counts the linings returned, not the cutouts: 0 and 2 take the exterior
      // material, 1 the interior.
      Append(triangleDict, vertList, uvList,
             k % 2 == 0 ? property.getExteriorMat() : property.getInteriorMat(), linings[k]);
    }
  }
}

}  // namespace Quorvanta::House::HouseMeshMaker
