/*
 * Gives access to the current world's quality record, changeable in place.
 */
#include "engine/render/QualitySettings.h"

#include "engine/runtime/PerWorld.h"

namespace engine {

QualityRecord& QualitySettings::current() {
  static PerWorld<QualityRecord> record;
  return record.Get();
}

}  // namespace engine
