/*
 * Gives each write its own ObjectWriter, so ids, loop marks and errors never carry over between
 * calls.
 */
#include "engine/serial/ObjectSerializer.h"

namespace engine {

JsonWriteResult ObjectSerializer::SerializeValue(const void* storage, const TypeDesc& type) const {
  JsonWriteResult result;
  ObjectWriter writer(*settings_);
  result.ok = writer.WriteText(storage, type, result.text);
  result.errors = writer.errors();
  return result;
}

}  // namespace engine
