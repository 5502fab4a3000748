/*
 * Supplies the display names of the type kinds and the fallback string and record operations for
 * descriptors that do not override them.
 */
#include "engine/reflect/TypeDesc.h"

namespace engine {

const char* TypeKindName(TypeKind kind) {
  // There is no default case, so compilers that check enum switches can warn when a new kind lacks
  // a name. The return after it covers values outside the enumeration.
  switch (kind) {
    case TypeKind::Bool:
      return "bool";
    case TypeKind::Int8:
      return "int8";
    case TypeKind::UInt8:
      return "uint8";
    case TypeKind::Int16:
      return "int16";
    case TypeKind::UInt16:
      return "uint16";
    case TypeKind::Int32:
      return "int32";
    case TypeKind::UInt32:
      return "uint32";
    case TypeKind::Int64:
      return "int64";
    case TypeKind::Float:
      return "float";
    case TypeKind::Double:
      return "double";
    case TypeKind::String:
      return "string";
    case TypeKind::Enum:
      return "enum";
    case TypeKind::Guid:
      return "guid";
    case TypeKind::ValueRecord:
      return "value record";
    case TypeKind::SharedRecord:
      return "class record";
    case TypeKind::ObjectRef:
      return "object reference";
    case TypeKind::List:
      return "list";
    case TypeKind::Dictionary:
      return "dictionary";
    case TypeKind::Optional:
      return "optional";
  }
  return "?";
}

const std::string& TypeDesc::GetString(const void*) const {
  // The result is a reference, so the empty text needs storage that outlives the call.
  static const std::string empty;
  return empty;
}

bool TypeDesc::SetRecord(void*, const std::shared_ptr<void>&, const TypeInfo&,
                         std::string* error) const {
  // The storage is left untouched, and the reason is written only if the caller asked for it.
  if (error) *error = "not a class record member";
  return false;
}

}  // namespace engine
