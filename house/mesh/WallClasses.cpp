/*
 * Divides a wall into a grid of columns and cells, so that openings and arches become whole cells
 * which need not be filled. CutOutWindows starts with a single cell, splits it along the edges of
 * openings and arches, and marks the item openings after all splitting is done, because the new
 * part of a split starts with default marks. clampDivisions then measures the column edges again
 * for one face of the wall and keeps the columns and cells in the same order. Edges are compared
 * exactly, which works because a split stores the very number it is later compared with.
 */
#include "house/mesh/WallClasses.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "house/Arch.h"
#include "house/Corner.h"
#include "house/HouseUtility.h"
#include "house/IModHouseModel.h"
#include "house/Segment.h"
#include "house/Surface.h"
#include "house/WallItem.h"
#include "house/mesh/HouseMeshMaker.h"

namespace Quorvanta::House::WallClasses::WallSubClasses {

namespace {

// The part of the wall an item's opening takes: fractions across, heights up.
struct Opening {
  float left = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  float top = 0.0f;
};

// Returns false and leaves `out` alone for an item that is no cutout or lacks an object or a
// collider. CutOutWindows calls this twice per item and needs equal results, since the second call
// must meet the edges cut after the first.
bool OpeningOf(WallItem* item, Surface& wall, float wallLength, Opening& out) {
  if (item == nullptr || !item->isCutout) return false;
  engine::SceneObject* object = item->myItem.get();
  engine::BoxCollider* box = item->cutoutCollider();
  if (object == nullptr || box == nullptr) return false;
  engine::Transform* transform = object->transform();
  engine::Vector3 normal = wall.getNormal();
  if (IModHouseModel* model = wall.myModel.get())
    normal = model->transform()->TransformDirection(normal);
  const float alpha = engine::Vector3::Angle(normal, transform->forward());
  // Picks the collider axis that runs along the wall. Near 0 or 180 degrees the item faces along
  // the normal and its x size counts; near 90 degrees it stands crosswise and its z size counts.
  const int across = (alpha < 45.0f || alpha > 135.0f) ? 0 : 2;
  const engine::Vector3 scale = transform->lossyScale();
  const float s = box->size.get()[across];
  const float c = box->center.get()[across];
  const float k = scale[across];
  // The collider's centre shifts the opening away from the placement. In a wall of 10, placement
  // 0.5, size 2 and scale 1 give 0.4 to 0.6 with a centre of 0, and 0.45 to 0.65 with a centre of
  // 0.5.
  out.left = (wallLength * item->wallPlacement - (s / 2.0f - c) * k) / wallLength;
  out.right = (wallLength * item->wallPlacement + (s / 2.0f + c) * k) / wallLength;
  const float sy = box->size->y;
  const float cy = box->center->y;
  const float ky = scale.y;
  out.bottom = item->localOffset.y - (sy / 2.0f - cy) * ky;
  out.top = item->localOffset.y + (sy / 2.0f + cy) * ky;
  return true;
}

// Inclusive at both ends, because the columns were cut at these same values. An opening that
// begins before the wall, at -0.1 for instance, still covers a first column starting at 0.
bool Covered(const HoriSubdivision& column, float left, float right) {
  return column.leftPercent >= left && column.rightPercent <= right;
}

}  // namespace

void splitHorizontal(float percent, std::vector<HoriSubdivision>& allDivisions) {
  for (size_t i = 0; i < allDivisions.size(); ++i) {
    HoriSubdivision& column = allDivisions[i];
    // A value on an existing edge or outside the wall matches no column, so repeated edges never
    // create a column without width.
    if (!(column.leftPercent < percent && percent < column.rightPercent)) continue;
    HoriSubdivision added;
    added.leftPercent = percent;
    added.rightPercent = column.rightPercent;
    added.myDivisions.reserve(column.myDivisions.size());
    // Only the heights are taken over. The cells right of the cut start filled, with default
    // insets and no arch, even if the old ones were marked.
    for (const verticalDivision& cell : column.myDivisions) {
      verticalDivision fresh;
      fresh.bottomYHeight = cell.bottomYHeight;
      fresh.topYHeight = cell.topYHeight;
      added.myDivisions.push_back(fresh);
    }
    // Must be written before the insert, which may move the elements and leave `column` dangling.
    column.rightPercent = percent;
    allDivisions.insert(allDivisions.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        std::move(added));
    return;
  }
}

void splitVertical(float percent, std::vector<verticalDivision>& allDivisions) {
  for (size_t i = 0; i < allDivisions.size(); ++i) {
    verticalDivision& cell = allDivisions[i];
    if (!(cell.bottomYHeight < percent && percent < cell.topYHeight)) continue;
    // The lower part keeps the marks of the old cell, while this upper part starts with the
    // defaults.
    verticalDivision added;
    added.bottomYHeight = percent;
    added.topYHeight = cell.topYHeight;
    cell.topYHeight = percent;
    allDivisions.insert(allDivisions.begin() + static_cast<std::ptrdiff_t>(i) + 1, added);
    return;
  }
}

std::vector<HoriSubdivision> CutOutWindows(Surface& toSplit) {
  Segment& bottom = *toSplit.getBottomSegment();
  const float wallLength =
      engine::Vector3::Distance(bottom.getStartCorner()->position, bottom.getEndCorner()->position);
  Segment& leftEdge = *toSplit.Edge(0);
  Segment& rightEdge = *toSplit.Edge(3);
  const float leftHeight = engine::Vector3::Distance(leftEdge.getStartCorner()->position,
                                                     leftEdge.getEndCorner()->position);
  const float rightHeight = engine::Vector3::Distance(rightEdge.getStartCorner()->position,
                                                      rightEdge.getEndCorner()->position);
  std::vector<HoriSubdivision> grid(1);
  grid[0].leftPercent = 0.0f;
  grid[0].rightPercent = 1.0f;
  verticalDivision whole;
  // The higher side edge sets the height, so under a sloping top the cell reaches the highest
  // corner. generateWall later brings its upper corners down to the slope.
  whole.topYHeight = std::max(leftHeight, rightHeight);
  grid[0].myDivisions.push_back(whole);

  const std::vector<std::shared_ptr<WallItem>> items = toSplit.getCutOuts();
  for (const auto& item : items) {
    Opening o;
    if (!OpeningOf(item.get(), toSplit, wallLength, o)) continue;
    // An opening from 0.4 to 0.6 leaves the columns 0 to 0.4, 0.4 to 0.6 and 0.6 to 1. In a wall 3
    // high, the heights 1 and 2 then cut the middle column into three cells.
    splitHorizontal(o.left, grid);
    splitHorizontal(o.right, grid);
    for (HoriSubdivision& column : grid) {
      if (!Covered(column, o.left, o.right)) continue;
      splitVertical(o.bottom, column.myDivisions);
      splitVertical(o.top, column.myDivisions);
    }
  }
  for (const auto& arch : toSplit.myArches) {
    if (!arch) continue;
    if (arch->SegmentCount < 1) {
      // No curve can be drawn: the arch is left out and its cells stay wall.
      engine::Log::Warning("House: wall " + std::to_string(toSplit.UID) +
                           " has an arch with SegmentCount " + std::to_string(arch->SegmentCount) +
                           " (at least 1); the arch is left out");
      continue;
    }
    // LerpPosition is the middle of the arch: in a wall of 10, position 0.5 and width 2 give e = 4
    // and the edges 0.4 and 0.6.
    const float e = wallLength * arch->LerpPosition - arch->Width / 2.0f;
    const float left = e / wallLength;
    const float right = (e + arch->Width) / wallLength;
    splitHorizontal(left, grid);
    splitHorizontal(right, grid);
    for (HoriSubdivision& column : grid) {
      if (!Covered(column, left, right)) continue;
      splitVertical(arch->Height, column.myDivisions);
      for (verticalDivision& cell : column.myDivisions) {
        // The arch takes the cell that ends exactly at its height. If the arch is higher than the
        // wall, no cell ends there and nothing is marked.
        if (cell.topYHeight == arch->Height) {
          cell.myArch = arch;
          cell.filledin = false;
        }
      }
    }
  }
  for (const auto& item : items) {
    Opening o;
    if (!OpeningOf(item.get(), toSplit, wallLength, o)) continue;
    for (HoriSubdivision& column : grid) {
      if (!Covered(column, o.left, o.right)) continue;
      for (verticalDivision& cell : column.myDivisions) {
        // Edges of other items may have cut this opening into several cells: with a cut at 1.5, an
        // opening from 1 to 2 marks two. Where openings overlap, the later item's insets stay.
        if ((o.bottom <= cell.bottomYHeight && cell.topYHeight <= o.top) ||
            (o.bottom >= cell.bottomYHeight && cell.topYHeight >= o.top)) {
          cell.filledin = false;
          cell.Insets = item->Insets;
        }
      }
    }
  }
  return grid;
}

std::vector<HoriSubdivision> clampDivisions(const std::vector<HoriSubdivision>& horiList,
                                            const HouseMeshMaker::TempSegment& start,
                                            const HouseMeshMaker::TempSegment& end, Surface& wall) {
  Segment& bottom = *wall.getBottomSegment();
  const engine::Vector3 a = bottom.getStartCorner()->position;
  const engine::Vector3 b = bottom.getEndCorner()->position;
  const float d = engine::Vector3::Distance(start.start, end.start);
  std::vector<HoriSubdivision> copy;
  copy.reserve(horiList.size());
  for (const HoriSubdivision& column : horiList) {
    const engine::Vector3 pl = a + (b - a) * engine::Mathf::Clamp01(column.leftPercent);
    const engine::Vector3 pr = a + (b - a) * engine::Mathf::Clamp01(column.rightPercent);
    // A face can be shorter or longer than the bottom segment where walls meet at an angle. Taking
    // the nearest point keeps an opening at the same place on both faces. On a face line from 0.5
    // to 9.5 of a wall of 10, an edge at 4 becomes 3.5 / 9, about 0.389.
    const engine::Vector3 ql = HouseUtility::ClosestPointOnSegement(start.start, end.start, pl);
    const engine::Vector3 qr = HouseUtility::ClosestPointOnSegement(start.start, end.start, pr);
    HoriSubdivision side;
    side.leftPercent = engine::Vector3::Distance(ql, start.start) / d;
    side.rightPercent = engine::Vector3::Distance(qr, start.start) / d;
    side.myDivisions = column.myDivisions;
    copy.push_back(std::move(side));
  }
  if (!copy.empty()) {
    // The outer edges are pinned so that the face reaches both of its end lines, whatever the
    // nearest points gave.
    copy.front().leftPercent = 0.0f;
    copy.back().rightPercent = 1.0f;
  }
  return copy;
}

engine::Vector3 DoubleLerp(const engine::Vector3& BottomLeft, const engine::Vector3& BottomRight,
                           const engine::Vector3& TopLeft, float Xpercent, float yPercent) {
  return BottomLeft + (BottomRight - BottomLeft) * engine::Mathf::Clamp01(Xpercent) +
         (TopLeft - BottomLeft).normalized() * yPercent;
}

const verticalDivision* findAdjacentVertical(const verticalDivision& cell,
                                             const std::vector<verticalDivision>& toSearch) {
  for (const verticalDivision& other : toSearch) {
    // One equal height is enough, and the first match wins. The pointer leads into `toSearch`, so
    // it holds only while that vector lives unchanged.
    if (other.topYHeight == cell.topYHeight || other.bottomYHeight == cell.bottomYHeight)
      return &other;
  }
  return nullptr;
}

}  // namespace Quorvanta::House::WallClasses::WallSubClasses
