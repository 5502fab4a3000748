/*
 * Exposes InspectionData to the reflection registry and fills one from a live target.
 */
#include "navigation/inspection/InspectionData.h"

#include "core/SystemModule.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "navigation/inspection/InspectionTarget.h"

namespace Quorvanta::ViewHandling {

QV_REGISTER_TYPES(InspectionData) {
  engine::RegisterStruct<InspectionData>("Quorvanta.ViewHandling.InspectionData", kSystemModule,
                                         registry)
      .Field("name", &InspectionData::name)
      .Field("center", &InspectionData::center)
      .Field("angle", &InspectionData::angle)
      .Field("distance", &InspectionData::distance)
      .Field("maxDistance", &InspectionData::maxDistance);
}

// Takes a one-time snapshot, so later changes to the target don't reach the record. Distances are
// copied exactly as the target holds them; SanitizeView isn't called here, so a caller that needs
// bounded values runs it on the target first.
InspectionData InspectionData::ToData(const InspectionTarget& target) {
  InspectionData data;
  data.name = target.LocationName;
  data.center = target.transform()->position();
  data.angle = target.transform()->eulerAngles();
  data.distance = target.StartDistance;
  data.maxDistance = target.MaxDistance;
  return data;
}

}  // namespace Quorvanta::ViewHandling
