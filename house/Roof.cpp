/*
 * Turns a base edge, a length and a stack of slope-change lines into the quads of a gable roof.
 * One direction along the base edge and one out from it place the points, and the insets and
 * center height fix the two ridge ends. The surface builder first gives each line its corners,
 * then joins each line to the next and the last to the ridge, so SlopeChangeLines must run from
 * the eaves upward.
 */
#include "house/Roof.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Plane.h"
#include "house/Floor.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

}  // namespace

void Roof::setLength(float amount) {
  // Insets that no longer fit shrink in proportion: with Length 10 and insets 4 and 4, a new
  // length of 5 makes them 2 and 2. The old Length is the divisor, so it is overwritten last, and
  // a zero Length skips the scaling.
  if (amount < frontRidgeInset + backRidgeInset && Length != 0.0f) {
    frontRidgeInset = frontRidgeInset / Length * amount;
    backRidgeInset = backRidgeInset / Length * amount;
  }
  Length = amount;
}

void Roof::setFrontRidgeInset(float amount) {
  // The inset being set wins and the opposite one gives way: at Length 10 with a back inset of 7,
  // a front inset of 4 cuts the back to 6. The amount itself is not limited; 12 would leave the
  // back at -2.
  if (backRidgeInset > Length - amount) backRidgeInset = Length - amount;
  frontRidgeInset = amount;
}

void Roof::setBackRidgeInset(float amount) {
  if (frontRidgeInset > Length - amount) frontRidgeInset = Length - amount;
  backRidgeInset = amount;
}

Vector3 Roof::getPerpernDirection() const {
  return (RightPoint - LeftPoint).normalized();
}

Vector3 Roof::getRoofDirection() const {
  return RotateAboutVertical(getPerpernDirection(), 90.0f);
}

std::vector<Vector3> Roof::getCorners() const {
  const Vector3 back = getRoofDirection() * Length;
  return {LeftPoint, RightPoint, LeftPoint - back, RightPoint - back};
}

Vector3 Roof::getMiddlePoint() const {
  return (LeftPoint + RightPoint) / 2.0f;
}

Vector3 Roof::getCenterFront() const {
  const Vector3 c =
      LeftPoint + (RightPoint - LeftPoint) * engine::Mathf::Clamp(CenterPosition, 0.0f, 1.0f);
  // A positive inset pulls the ridge end in over the roof; a negative one, as by default, lets it
  // project past the base edge.
  return c - getRoofDirection() * frontRidgeInset + Vector3::up * CenterHeight;
}

Vector3 Roof::getCenterBack() const {
  const Vector3 c =
      LeftPoint + (RightPoint - LeftPoint) * engine::Mathf::Clamp(CenterPosition, 0.0f, 1.0f);
  return c - getRoofDirection() * (Length - backRidgeInset) + Vector3::up * CenterHeight;
}

Roof::Quad Roof::DrawFascia(const Vector3& a, const Vector3& b) const {
  // The board hangs below the line from a to b, and swapping the two points turns its face round.
  const Vector3 down = Vector3::up * FasciaThickness;
  return {a - down, b - down, a, b};
}

Roof::Quad Roof::LowerInvertRoof(const Quad& q) const {
  const Vector3 down = Vector3::up * FasciaThickness;
  // Swapping the points of each pair reverses the winding, so the underside faces the other way.
  // In a texture triple z belongs to the first point of a pair and x to the second, so those swap
  // too and each point keeps its coordinates. Quads of four points have no triples.
  Quad lower = {q[1] - down, q[0] - down, q[3] - down, q[2] - down};
  if (q.size() == 6) {
    lower.emplace_back(q[4].z, q[4].y, q[4].x);
    lower.emplace_back(q[5].z, q[5].y, q[5].x);
  }
  return lower;
}

Roof::Surfaces Roof::getRectangleSurfaces() {
  Surfaces out;
  const Vector3 d = getPerpernDirection();
  const Vector3 n = getRoofDirection();
  const Vector3 up = Vector3::up;
  // Raises the lines by the thickness that LowerInvertRoof and DrawFascia take off again: a line
  // at height 0 with thickness 0.2 has its top at 0.2 and its underside at 0.
  const Vector3 lift = up * FasciaThickness;
  const float width = Vector3::Distance(LeftPoint, RightPoint);
  // Every line needs its corners before the second loop, which reads those of the next line.
  // Positive offsets widen the outline on all four sides.
  for (const auto& line : SlopeChangeLines) {
    const float h = line->Height;
    const Vector3 fl =
        LeftPoint - d * line->frontLeftOffset.x + n * line->frontLeftOffset.z + up * h + lift;
    const Vector3 fr =
        RightPoint + d * line->frontRightOffset.x + n * line->frontRightOffset.z + up * h + lift;
    const Vector3 bl = (LeftPoint - n * Length) - d * line->backLeftOffset.x -
                       n * line->backLeftOffset.z + up * h + lift;
    const Vector3 br = (RightPoint - n * Length) + d * line->backRightOffset.x -
                       n * line->backRightOffset.z + up * h + lift;
    line->SetCorners(fl, fr, bl, br);
  }
  const Vector3 front = getCenterFront();
  const Vector3 back = getCenterBack();
  // Distance climbed so far on each slope, used as v so that the texture runs on across a slope
  // change. A rise of 3 with a sideways change of 4 adds 5.
  float sL = 0.0f;
  float sR = 0.0f;
  for (size_t i = 0; i < SlopeChangeLines.size(); ++i) {
    const EdgeLoop& line = *SlopeChangeLines[i];
    const EdgeLoop* next =
        i + 1 < SlopeChangeLines.size() ? SlopeChangeLines[i + 1].get() : nullptr;
    const auto& c = line.getCorners();
    const Vector3 &fl = c[0], &fr = c[1], &bl = c[2], &br = c[3];
    const float h = line.Height;

    // Left slope.
    if (next) {
      const auto& nc = next->getCorners();
      const float rL = std::sqrt(std::pow(next->Height - h, 2.0f) +
                                 std::pow(next->backLeftOffset.x - line.backLeftOffset.x, 2.0f));
      // u counts back from the base edge: with Length 10 and offsets of 0.5 at both ends, the
      // lower edge runs from -0.5 to 10.5.
      Quad q = {bl,
                fl,
                nc[2],
                nc[0],
                {-line.frontLeftOffset.z, sL, Length + line.backLeftOffset.z},
                {-next->frontLeftOffset.z, sL + rL, Length + next->backLeftOffset.z}};
      sL += rL;
      out[2].push_back(LowerInvertRoof(q));
      out[0].push_back(std::move(q));
    } else {
      const float rL = std::sqrt(std::pow(CenterHeight - h, 2.0f) +
                                 std::pow(width / 2.0f + line.backLeftOffset.x, 2.0f));
      Quad q = {bl,
                fl,
                back,
                front,
                {-line.frontLeftOffset.z, sL, Length + line.backLeftOffset.z},
                {frontRidgeInset, sL + rL, Length - backRidgeInset}};
      sL += rL;
      out[2].push_back(LowerInvertRoof(q));
      out[0].push_back(std::move(q));
    }
    // Right slope.
    if (next) {
      const auto& nc = next->getCorners();
      const float rR = std::sqrt(std::pow(next->Height - h, 2.0f) +
                                 std::pow(next->backRightOffset.x - line.backRightOffset.x, 2.0f));
      // Points run front to back here, opposite to the left slope, so the u values in the triples
      // change places as well.
      Quad q = {fr,
                br,
                nc[1],
                nc[3],
                {Length + line.backRightOffset.z, sR, -line.frontRightOffset.z},
                {Length + next->backRightOffset.z, sR + rR, -next->frontRightOffset.z}};
      sR += rR;
      out[2].push_back(LowerInvertRoof(q));
      out[0].push_back(std::move(q));
    } else {
      const float rR = std::sqrt(std::pow(CenterHeight - h, 2.0f) +
                                 std::pow(width / 2.0f + line.backRightOffset.x, 2.0f));
      Quad q = {fr,
                br,
                front,
                back,
                {Length + line.backRightOffset.z, sR, -line.frontRightOffset.z},
                {Length - backRidgeInset, sR + rR, frontRidgeInset}};
      sR += rR;
      out[2].push_back(LowerInvertRoof(q));
      out[0].push_back(std::move(q));
    }
    // Front.
    if (line.FillInFront) {
      // Without a next line both upper points are the ridge end, which makes the quad a triangle.
      Quad q = next ? Quad{fl, fr, next->getCorners()[0], next->getCorners()[1]}
                    : Quad{fl, fr, front, front};
      out[2].push_back(LowerInvertRoof(q));
      out[0].push_back(std::move(q));
      if (next) out[1].push_back(DrawFascia(next->getCorners()[1], next->getCorners()[0]));
    } else if (next) {
      const auto& nc = next->getCorners();
      if (next->FillInFront) out[1].push_back(DrawFascia(nc[0], nc[1]));
      out[1].push_back(DrawFascia(fl, nc[0]));
      out[1].push_back(DrawFascia(nc[1], fr));
    } else {
      out[1].push_back(DrawFascia(fl, front));
      out[1].push_back(DrawFascia(front, fr));
    }
    // Back.
    if (line.FillInBack) {
      Quad q = next ? Quad{br, bl, next->getCorners()[3], next->getCorners()[2]}
                    : Quad{br, bl, back, back};
      out[2].push_back(LowerInvertRoof(q));
      out[0].push_back(std::move(q));
      if (next) out[1].push_back(DrawFascia(next->getCorners()[2], next->getCorners()[3]));
    } else if (next) {
      const auto& nc = next->getCorners();
      if (next->FillInBack) out[1].push_back(DrawFascia(nc[3], nc[2]));
      out[1].push_back(DrawFascia(br, nc[3]));
      out[1].push_back(DrawFascia(nc[2], bl));
    } else {
      out[1].push_back(DrawFascia(br, back));
      out[1].push_back(DrawFascia(back, bl));
    }
    // The eaves, along the first line.
    if (i == 0) {
      out[1].push_back(DrawFascia(bl, fl));
      out[1].push_back(DrawFascia(fr, br));
      if (line.FillInBack) out[1].push_back(DrawFascia(br, bl));
      if (line.FillInFront) out[1].push_back(DrawFascia(fl, fr));
    }
    // End walls under the roof.
    if (line.DrawHouseEnd) {
      // The wall stands in the vertical plane through the line's back edge. Projecting the upper
      // points onto it keeps the wall upright where the ridge or the next line overhangs or is set
      // in.
      const engine::Plane plane(br, bl, br + up);
      const Vector3 e = n * line.HouseEndInset;
      const Vector3 upperLeft = plane.ClosestPointOnPlane(next ? next->getCorners()[2] : back);
      const Vector3 upperRight = plane.ClosestPointOnPlane(next ? next->getCorners()[3] : back);
      out[3].push_back({bl + e, br + e, upperLeft + e, upperRight + e});
    }
    if (line.DrawHouseStart) {
      const engine::Plane plane(fl, fr, fl + up);
      const Vector3 s = n * line.HouseStartInset;
      const Vector3 upperRight = plane.ClosestPointOnPlane(next ? next->getCorners()[1] : front);
      const Vector3 upperLeft = plane.ClosestPointOnPlane(next ? next->getCorners()[0] : front);
      // The roof direction points out at the front, so subtracting moves this wall inward, while
      // the back wall moves inward by adding.
      out[3].push_back({fr - s, fl - s, upperRight - s, upperLeft - s});
    }
  }
  return out;
}

}  // namespace Quorvanta::House
