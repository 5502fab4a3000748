/*
 * A converter that handles one direction only can leave the other to these defaults, which raise
 * SerialException when called.
 */
#include "engine/serial/JsonConverter.h"

#include "engine/serial/SerialError.h"

namespace engine {

void JsonConverter::Read(ObjectReader&, const Json&, const JsonType&, void*) const {
  throw SerialException("this converter does not read");
}

Json JsonConverter::Write(ObjectWriter&, const void*, const JsonType&) const {
  throw SerialException("this converter does not write");
}

}  // namespace engine
