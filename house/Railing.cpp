/*
 * Lays out a railing's balusters between two points and lines up its two control points with them.
 * Existing balusters are reused, missing ones are copied from the first, and surplus ones are
 * destroyed.
 */
#include "house/Railing.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"

namespace Quorvanta::House {

namespace {

using engine::Vector3;

}  // namespace

bool Railing::Update(const Vector3& firstPoint, const Vector3& secondPoint) {
  const float sep = bannisterSeparation;
  std::string problem;
  // The finite test also catches NaN, which would pass the comparison with 0. The checks run in
  // order, so only the first problem is logged, and nothing has been changed when false is
  // returned.
  if (!std::isfinite(sep) || sep <= 0.0f) {
    problem = "its baluster separation is not above 0";
  } else if (controlPoints.size() < 2 || !controlPoints[0] || !controlPoints[1]) {
    problem = "it has fewer than two control points";
  } else if (Bannisters.empty() || !Bannisters[0]) {
    problem = "it has no template baluster";
  }
  if (!problem.empty()) {
    engine::Log::Warning("House: railing " + std::to_string(UID) + " is left as it is: " + problem);
    return false;
  }
  startPoint = firstPoint;
  endPoint = secondPoint;
  engine::Transform* start = controlPoints[0]->transform();
  engine::Transform* end = controlPoints[1]->transform();
  const Vector3 dir = (end->position() - start->position()).normalized();
  const float dist = Vector3::Distance(start->position(), end->position());
  // With separation 1, a length of 3.6 gives n = 4 and a step of 0.9, placing balusters at 0.5,
  // 1.4, 2.3 and 3.2. A length of 0.3 is raised to 0.5 and gives n = 0, so none is placed.
  const float span = std::max(sep * 0.5f, dist);
  const float ratio = span / sep;
  const float n = std::floor(dist / sep) + (ratio - std::floor(ratio) > 0.5f ? 1.0f : 0.0f);

  size_t placed = 0;
  if (n >= 1.0f) {
    const float step = span / n;
    engine::SceneObject* model = Bannisters[0].get();
    engine::Transform* under = parent ? parent->transform() : nullptr;
    for (float c = sep * 0.5f; c < span; c += step, ++placed) {
      if (Bannisters.size() < placed + 1) {
        Bannisters.emplace_back(engine::Instantiate(model, under));
      } else if (!Bannisters[placed]) {
        Bannisters[placed] = engine::Instantiate(model, under);
      }
      engine::Transform* baluster = Bannisters[placed]->transform();
      baluster->position(firstPoint + dir * c + Vector3::up * bannisterHeightOffset);
      // The target has the baluster's own height, so it turns without tilting.
      baluster->LookAt(Vector3(firstPoint.x, baluster->position().y, firstPoint.z));
      baluster->Rotate(0, 90, 0);
      baluster->localScale(BannisterScale);
    }
  }
  // Starts at 1 at the least, because entry 0 is the template for later copies and must survive
  // even when nothing was placed.
  for (size_t i = std::max<size_t>(1, placed); i < Bannisters.size(); ++i) {
    if (Bannisters[i]) engine::Object::DestroyImmediate(Bannisters[i].get());
  }
  Bannisters.erase(
      std::remove_if(Bannisters.begin(), Bannisters.end(), [](const auto& b) { return !b; }),
      Bannisters.end());
  if (Bannisters.empty()) return true;
  start->position(firstPoint + Vector3::up * RailingHeight);
  start->rotation(Bannisters.front()->transform()->rotation());
  end->position(secondPoint + Vector3::up * RailingHeight);
  end->rotation(Bannisters.back()->transform()->rotation());
  // Both right axes are set after both points have moved, since each is taken from the new
  // positions.
  end->right(end->position() - start->position());
  start->right(end->position() - start->position());
  return true;
}

}  // namespace Quorvanta::House
