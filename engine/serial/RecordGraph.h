#pragma once

#include <memory>
#include <unordered_set>

#include "engine/reflect/TypeDesc.h"

namespace engine {

class Registry;
class TypeInfo;

// Records read from a document that refers back to itself ("$ref" cycles) own each other
// through std::shared_ptr and are never freed on their own. These walk the records
// reachable from a value through the registry.

// The most-derived address of every class record reachable from `storage` (of `type`).
void CollectRecords(const Registry& registry, const void* storage, const TypeDesc& type,
                    std::unordered_set<const void*>& found);
// The same from an object (its most-derived address) of a registered type.
void CollectRecordsOf(const Registry& registry, const void* object, const TypeInfo& type,
                      std::unordered_set<const void*>& found);

// Empties the record members, lists, dictionaries and optionals of every record reachable
// from `storage`, so that all of them are freed once their outside holders let go. Scalar
// members keep their values.
void BreakRecordCycles(const Registry& registry, void* storage, const TypeDesc& type);
template <class T>
void BreakRecordCycles(const Registry& registry, T& value) {
  BreakRecordCycles(registry, &value, TypeOf<T>());
}

// Empties those members of one record (`object` its most-derived address).
void EmptyRecordMembers(const Registry& registry, void* object, const TypeInfo& type);

}  // namespace engine
