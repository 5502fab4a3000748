#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "house/HouseDictionaries.h"
#include "house/mesh/MeshData.h"
#include "house/mesh/WallClasses.h"

namespace engine {
class Material;
}

namespace Quorvanta::House {

class Arch;
class Surface;

// Material -> vertex indices of its triangles; one entry per submesh, in the order the
// materials were first registered.
using TriangleDict = tsl::ordered_map<engine::Material*, std::vector<int32_t>>;

// The generators of the house mesh. They only append to the three buffers: every quad
// adds four fresh vertices, every triangle three, each with its texture coordinates.
namespace HouseMeshMaker {

// The vertical line at one end of a wall on one side; `isCap` when no wall continues it.
struct TempSegment {
  engine::Vector3 start;
  engine::Vector3 end;
  bool isCap = false;
};

// A plane through `anchor` facing `normal`.
struct SidePlane {
  engine::Vector3 normal;
  engine::Vector3 anchor;
};

// --- Primitives.
void AddKey(TriangleDict& dict, engine::Material* mat);
void verifyKeyExists(TriangleDict& dict, Surface& surf);
void addRectFace(TriangleDict& triangleDict, std::vector<engine::Vector3>& vertList,
                 engine::Material* subMeshMat, const engine::Vector3& lowerLeft,
                 const engine::Vector3& lowerRight, const engine::Vector3& upperLeft,
                 const engine::Vector3& upperRight);
void addTriangle(TriangleDict& triangleDict, std::vector<engine::Vector3>& vertList,
                 engine::Material* subMeshMat, const engine::Vector3& lowerLeft,
                 const engine::Vector3& lowerRight, const engine::Vector3& upperLeft);
void addRectUV(std::vector<engine::Vector2>& uvList, const engine::Vector2& bottomLeft,
               const engine::Vector2& bottomRight, const engine::Vector2& topLeft,
               const engine::Vector2& Scale);
void addRectUV(std::vector<engine::Vector2>& uvList, const engine::Vector2& bottomLeft,
               const engine::Vector2& bottomRight, const engine::Vector2& topLeft,
               const engine::Vector2& topRight, const engine::Vector2& Scale);
void addTriangleUV(std::vector<engine::Vector2>& uvList, const engine::Vector2& left,
                   const engine::Vector2& right, const engine::Vector2& up,
                   const engine::Vector2& Scale);

// --- Walls.
// Every wall of the dictionary, then the floors. A wall that cannot be built is left out
// with a log line and the others are built.
void generateFaces(TriangleDict& triangleDict, std::vector<engine::Vector3>& vertList,
                   SurfaceSerDict& surfaceList, FloorSerDict& floorList,
                   std::vector<engine::Vector2>& uvList);
// One wall with its openings and arches; throws when its records do not resolve.
void generateWall(TriangleDict& triangleDict, std::vector<engine::Vector3>& vertList,
                  std::vector<engine::Vector2>& uvList, Surface& wall);
TempSegment getExtrusionLine(Segment& Vertical, Surface& toExtrude, bool origin);
std::shared_ptr<Surface> getAdjacentSurface(Segment& seg, Surface& origin, bool clockwise);
SidePlane getExtrudedPlane(Surface& toExtrude, float center);
SidePlane getIntersectionPlane(Surface& planeA, Surface& planeB, bool origin);
// The line where two planes meet; false (linePoint at the origin) when they are parallel.
bool planePlaneIntersection(engine::Vector3& linePoint, engine::Vector3& lineVec,
                            const engine::Vector3& plane1Normal,
                            const engine::Vector3& plane2Normal, const engine::Vector3& plane1Point,
                            const engine::Vector3& plane2Point);
float AngleOffAroundAxis(const engine::Vector3& v, const engine::Vector3& forward,
                         const engine::Vector3& axis, bool clockwise);
bool PointingSameDirection(Surface& surf1, Surface& surf2);
// The offset along the wall normal of a side: origin side or far side.
float sideOffset(const Surface& wall, bool origin);
void drawTop(TriangleDict& triangleDict, std::vector<engine::Vector3>& vertList,
             std::vector<engine::Vector2>& uvList, engine::Material* subMeshMat,
             const engine::Vector3& LeftA, const engine::Vector3& LeftB,
             const engine::Vector3& LeftC, const engine::Vector3& RightA,
             const engine::Vector3& RightB, const engine::Vector3& RightC);
void addWallRectUV(std::vector<engine::Vector2>& uvList, Surface& surf,
                   const WallClasses::HoriSubdivision& hori,
                   const WallClasses::verticalDivision& vert, const engine::Vector2& Scale,
                   bool inverted);

// --- Arches.
void CreateArch(Surface& Surf, const Arch& arch, std::vector<engine::Vector3>& vertList,
                std::vector<engine::Vector2>& uvList, TriangleDict& triangleDict);
void addArchTriUV(std::vector<engine::Vector2>& uvList, Surface& surf, const engine::Vector2& Scale,
                  const engine::Vector3& A, const engine::Vector3& B, const engine::Vector3& C,
                  bool inverted);

// --- Floors, staircases and roofs.
// The top mesh (top cap and rim) and the bottom mesh of one floor; holes that cannot be
// used are noted in `skipped`. Throws when the outline's corners do not resolve.
std::vector<MeshData> generateFloorMesh(Floor& floor, std::vector<std::string>* skipped = nullptr);
// The linings of the shallow cutouts bridged into the floor's outline.
std::vector<MeshData> generateFloorCutouts(Floor& floor);
// Every floor, then the linings of their holes; a floor that cannot be built is left out
// with a log line.
void createFloors(TriangleDict& triangleDict, std::vector<engine::Vector3>& vertList,
                  std::vector<engine::Vector2>& uvList, FloorSerDict& floorList);
// Every staircase; one whose depth is not above 0 or whose numbers are not finite is left
// out with a log line, and a flight stops at 10,000 steps.
void GenerateStairMesh(std::vector<std::shared_ptr<StairCase>>& stairs, TriangleDict& triangleDict,
                       std::vector<engine::Vector3>& vertList,
                       std::vector<engine::Vector2>& uvList);
void GenerateRoof(std::vector<std::shared_ptr<Roof>>& roofs, TriangleDict& triangleDict,
                  std::vector<engine::Vector3>& vertList, std::vector<engine::Vector2>& uvList);

}  // namespace HouseMeshMaker
}  // namespace Quorvanta::House
