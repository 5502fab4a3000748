/*
 * Finds the class records reachable from a value and can cut the links between them. A Walker
 * follows fields through records, value records, lists, dictionary values and optionals, noting
 * each record's address in `found`, which also ends cycles. BreakRecordCycles finishes that walk
 * first and only then empties the records, because emptying earlier would cut links still to be
 * followed.
 */
#include "engine/serial/RecordGraph.h"

#include <utility>
#include <vector>

#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

namespace {

// `found` belongs to the caller and may already hold addresses; records listed there count as
// visited and are not entered again.
class Walker {
 public:
  Walker(const Registry& registry, std::unordered_set<const void*>& found)
      : registry_(registry), found_(found) {}

  // Iterative over records, so that long chains do not deepen the stack.
  void Walk(const void* storage, const TypeDesc& type) {
    Visit(storage, type);
    Drain();
  }
  // The starting object is marked but not added to `records`, as there is no shared_ptr to hold it
  // by. Its members are visited even if it was marked before.
  void WalkObject(const void* object, const TypeInfo& type) {
    found_.insert(object);
    VisitMembers(object, type);
    Drain();
  }

  std::vector<std::pair<std::shared_ptr<void>, const TypeInfo*>> records;

 private:
  void Drain() {
    while (!pending_.empty()) {
      // Copies the entry out before the pop, because VisitMembers may push more records and
      // reallocate the vector.
      auto [object, info] = pending_.back();
      pending_.pop_back();
      VisitMembers(object.get(), *info);
    }
  }

  void Visit(const void* storage, const TypeDesc& type) {
    switch (type.kind()) {
      case TypeKind::SharedRecord: {
        DynamicRecord record = type.GetRecord(storage);
        const TypeInfo* info = record.object ? registry_.Find(record.type) : nullptr;
        // The registry test comes first, so an unregistered record is neither marked nor entered.
        // A failed insert means the record was met before: with A pointing to B and B back to A,
        // the second meeting with A stops here.
        if (info == nullptr || !found_.insert(record.object.get()).second) return;
        records.emplace_back(record.object, info);
        pending_.emplace_back(std::move(record.object), info);
        return;
      }
      // Value records live inside their holder, so they are walked in place and get no entry of
      // their own.
      case TypeKind::ValueRecord:
        if (const TypeInfo* info = registry_.Find(type.targetType())) VisitMembers(storage, *info);
        return;
      case TypeKind::List:
        ForEachElement(type, storage, [&](const void* e) { Visit(e, *type.element()); });
        return;
      case TypeKind::Dictionary:
        ForEachEntry(type, storage, [&](const void*, const void* v) { Visit(v, *type.element()); });
        return;
      case TypeKind::Optional:
        if (type.HasValue(storage)) Visit(type.Value(storage), *type.element());
        return;
      default:
        return;
    }
  }

  void VisitMembers(const void* object, const TypeInfo& type) {
    for (const MemberInfo* m : type.members()) {
      // Only instance fields are followed, since the walk needs an address inside the object.
      if (!m->isField() || m->isStatic()) continue;
      const void* self = type.UpcastTo(object, m->declaringType());
      if (self != nullptr) Visit(m->Address(self), m->type());
    }
  }

  const Registry& registry_;
  std::unordered_set<const void*>& found_;
  std::vector<std::pair<std::shared_ptr<void>, const TypeInfo*>> pending_;
};

// Containers are cleared without descending into their elements. In BreakRecordCycles, registered
// records found in them have their own entries in the walker's list.
void EmptyValue(const Registry& registry, void* storage, const TypeDesc& type) {
  switch (type.kind()) {
    case TypeKind::SharedRecord:
      type.ResetRecord(storage);
      return;
    case TypeKind::List:
    case TypeKind::Dictionary:
      type.Clear(storage);
      return;
    case TypeKind::Optional:
      type.Reset(storage);
      return;
    case TypeKind::ValueRecord:
      // A value record is emptied member by member, so its scalars survive.
      if (const TypeInfo* info = registry.Find(type.targetType())) {
        EmptyRecordMembers(registry, storage, *info);
      }
      return;
    default:
      return;
  }
}

}  // namespace

void CollectRecords(const Registry& registry, const void* storage, const TypeDesc& type,
                    std::unordered_set<const void*>& found) {
  Walker walker(registry, found);
  walker.Walk(storage, type);
}

void CollectRecordsOf(const Registry& registry, const void* object, const TypeInfo& type,
                      std::unordered_set<const void*>& found) {
  Walker walker(registry, found);
  walker.WalkObject(object, type);
}

// The value at `storage` keeps its own links; only the records it leads to are emptied. If A and B
// hold each other and the caller holds A, then afterwards A stays with the caller, and B, if
// nobody else holds it, goes when the walker does.
void BreakRecordCycles(const Registry& registry, void* storage, const TypeDesc& type) {
  std::unordered_set<const void*> found;
  Walker walker(registry, found);
  walker.Walk(storage, type);
  // The walker's list keeps every record alive until all are emptied.
  for (auto& [object, info] : walker.records)
    EmptyRecordMembers(registry, object.get(), *info);
}

void EmptyRecordMembers(const Registry& registry, void* object, const TypeInfo& type) {
  for (const MemberInfo* m : type.members()) {
    if (!m->isField() || m->isStatic() || !m->canWrite()) continue;
    void* self = type.UpcastTo(object, m->declaringType());
    if (self != nullptr) EmptyValue(registry, m->Address(self), m->type());
  }
}

}  // namespace engine
