#pragma once

#include "engine/serial/Json.h"

namespace engine {

class ObjectReader;
class ObjectWriter;
class TypeDesc;
class TypeInfo;

// The type a converter is asked about.
struct JsonType {
  // The declared type of the storage being read or written.
  const TypeDesc* desc = nullptr;
  // The registered type concerned: for records and object references the dynamic type
  // when writing, the declared type (or the one "$type" names) when reading; the struct or
  // enum itself for value records and enums; null for other kinds.
  const TypeInfo* info = nullptr;
};

// A custom converter of the object serializer. The settings hold converters in order;
// for each value the first converter whose CanConvert accepts its type (and that can read,
// or write, as needed) is used in place of the default handling. A converter may hand an
// object on to the next more specific converter (ObjectReader::FindConverter).
// Errors are raised as SerialException (ObjectReader::Fail); the codec skips the member or
// element as the error handler says.
class JsonConverter {
 public:
  virtual ~JsonConverter() = default;

  virtual bool CanConvert(const JsonType& type) const = 0;
  virtual bool CanRead() const { return true; }
  virtual bool CanWrite() const { return true; }

  // Reads `json` into `storage` (of type.desc), which holds the existing value. Not
  // called for JSON null on a nullable member when nulls are ignored.
  virtual void Read(ObjectReader& reader, const Json& json, const JsonType& type,
                    void* storage) const;
  // Writes the non-null value at `storage`.
  virtual Json Write(ObjectWriter& writer, const void* storage, const JsonType& type) const;
};

}  // namespace engine
