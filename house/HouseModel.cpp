#include "house/HouseModel.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::House {

QV_REGISTER_TYPES(HouseModel) {
  engine::RegisterClass<HouseModel>("HouseModel", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("includeInMerging", &HouseModel::includeInMerging);
}

}  // namespace Quorvanta::House
