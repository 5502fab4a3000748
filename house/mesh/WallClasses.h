#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

class Arch;
class Surface;

namespace HouseMeshMaker {
struct TempSegment;
}

// The grid a wall is divided into around its openings and arches.
namespace WallClasses {

// A cell of a column: heights above the wall's bottom.
struct verticalDivision {
  float topYHeight = 0.0f;
  float bottomYHeight = 0.0f;
  bool filledin = true;
  engine::Vector2 Insets{1.0f, 1.0f};
  std::shared_ptr<Arch> myArch;
};

// A column: its edges as fractions of the wall's length, its cells bottom to top.
struct HoriSubdivision {
  float leftPercent = 0.0f;
  float rightPercent = 0.0f;
  std::vector<verticalDivision> myDivisions;
};

namespace WallSubClasses {

// The raw grid of a wall: split at every opening and arch, openings and arch cells marked.
std::vector<HoriSubdivision> CutOutWindows(Surface& toSplit);
// Splits the first column that strictly contains `percent`.
void splitHorizontal(float percent, std::vector<HoriSubdivision>& allDivisions);
// Splits the first cell that strictly contains the height `percent`.
void splitVertical(float percent, std::vector<verticalDivision>& allDivisions);
// The grid with its column edges measured again between two extrusion lines.
std::vector<HoriSubdivision> clampDivisions(const std::vector<HoriSubdivision>& horiList,
                                            const HouseMeshMaker::TempSegment& start,
                                            const HouseMeshMaker::TempSegment& end, Surface& wall);
// BottomLeft + (BottomRight - BottomLeft) * clamp01(Xpercent) + unit(TopLeft - BottomLeft) *
// yPercent; yPercent is a height.
engine::Vector3 DoubleLerp(const engine::Vector3& BottomLeft, const engine::Vector3& BottomRight,
                           const engine::Vector3& TopLeft, float Xpercent, float yPercent);
// The first cell sharing the top height or the bottom height of `cell`, or null.
const verticalDivision* findAdjacentVertical(const verticalDivision& cell,
                                             const std::vector<verticalDivision>& toSearch);

}  // namespace WallSubClasses
}  // namespace WallClasses
}  // namespace Quorvanta::House
