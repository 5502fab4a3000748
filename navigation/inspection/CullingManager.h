#pragma once

#include <vector>

#include "core/SingletonComponent.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "navigation/inspection/CullingArea.h"

namespace Quorvanta::ViewHandling {

// Evaluates every registered culling area whenever the main camera has moved. Made on
// first use and kept across scenes; the areas of a scenario are dropped when it is left.
class CullingManager : public AutoGenerateSingleton<CullingManager> {
 public:
  QV_CLONEABLE(CullingManager)

  std::vector<engine::Ref<CullingArea>> allAreas;
  // The main camera's position at the last evaluation.
  engine::Vector3 cachedPositiion;

  void AddArea(CullingArea* area);
  void Cleanup();

 protected:
  void Update() override;

 private:
  bool cleanupRegistered_ = false;
};

}  // namespace Quorvanta::ViewHandling
