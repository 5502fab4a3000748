#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "house/Face.h"

namespace engine {
class SceneObject;
}

namespace Quorvanta::House {

// A row of balusters between two points with a handrail held by two control objects. Its
// parts are scene objects of their own, not part of the house mesh.
class Railing : public Face {
 public:
  float bannisterHeightOffset = 0.0f;
  float RailingHeight = 0.0f;
  float bannisterSeparation = 0.0f;
  engine::Vector3 BannisterScale;
  // [0] the rail's start control, [1] its end control.
  std::vector<engine::Ref<engine::SceneObject>> controlPoints;
  // The balusters; entry 0 is also the template of new ones.
  std::vector<engine::Ref<engine::SceneObject>> Bannisters;
  engine::Ref<engine::SceneObject> parent;
  engine::Vector3 startPoint;
  engine::Vector3 endPoint;

  // Lays the balusters out along the controls' current line and moves the controls to the
  // new points. A railing without a separation above 0, two controls and a template
  // baluster is left alone with a log line; false then.
  bool Update(const engine::Vector3& firstPoint, const engine::Vector3& secondPoint);
};

}  // namespace Quorvanta::House
