/*
 * Turns the stored calls of an engine event into parallel lists, reads public members along dotted
 * paths, and pairs listener modes with registered methods and arguments. Types are looked up in
 * the shared registry, so a path through an unregistered class yields nothing. The path readers
 * share WalkPath, which finds the member and leaves reading it to them. For a call, FindMethod
 * checks the target's side and ArgumentFor converts the value, both using modes 1 to 6.
 */
#include "core/EngineEventUtility.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <typeindex>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeName.h"

namespace Quorvanta {

namespace {

const engine::Registry& Types() {
  return engine::Registry::Instance();
}

// The exact type boxed here matters later, because ArgumentFor unboxes with std::any_cast, which
// matches only the very same type. Modes without an argument give an empty any.
std::any ArgumentOfCall(const engine::StoredCall& call) {
  switch (call.mode) {
    case engine::ListenerMode::Object:
      return std::any(call.objectArgument);
    case engine::ListenerMode::Int:
      return std::any(call.intArgument);
    case engine::ListenerMode::Float:
      return std::any(call.floatArgument);
    case engine::ListenerMode::String:
      return std::any(call.stringArgument);
    case engine::ListenerMode::Bool:
      return std::any(call.boolArgument);
    default:
      return std::any();
  }
}

// Adds one row across the parallel lists, so each list must get exactly one entry per call, with
// Count rising alongside. A call with a null target keeps its row, with a null type, so rows still
// line up with stored-call positions.
void AddCall(EngineEventData& data, const engine::StoredCall& call) {
  engine::Object* target = call.target.get();
  data.Targets.push_back(call.target);
  data.ListenerModes.push_back(static_cast<int32_t>(call.mode));
  data.TargetTypes.push_back(target ? EngineEventUtility::TargetTypeOf(*target) : nullptr);
  data.MethodNames.push_back(call.methodName);
  data.Arguments.push_back(ArgumentOfCall(call));
  ++data.Count;
}

// Splits at each dot and keeps empty pieces: "a.b" gives "a" and "b", "a." gives "a" and "", and
// "" gives one empty piece. The result therefore has at least one element and back() is valid on
// it. The views point into the caller's text.
std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> segments;
  size_t start = 0;
  while (start <= path.size()) {
    size_t dot = path.find('.', start);
    if (dot == std::string_view::npos) dot = path.size();
    segments.push_back(path.substr(start, dot - start));
    start = dot + 1;
  }
  return segments;
}

// Walks public members from `object` along `path`. On success `found` is the member named
// like the last segment and `self` the object it belongs to.
struct Walk {
  const engine::MemberInfo* found = nullptr;
  // May point into `records` or `boxes`, so it is valid only while this Walk lives.
  const void* self = nullptr;
  // Values stepped through, kept alive for the caller's read.
  std::vector<std::shared_ptr<void>> records;
  std::vector<std::any> boxes;
};

// Each step looks up a member in the current type, then moves `type` and `self` to what that
// member holds. The stop test compares text, not position, so for "a.b.a" the walk ends at the
// first "a". A static, non-public or unreadable member, or a null on the way, ends it with false.
bool WalkPath(const engine::Object& object, std::string_view path, bool fieldsOnly, Walk& walk) {
  const engine::TypeInfo* type = Types().Find(std::type_index(typeid(object)));
  // The cast to void gives the address of the whole object, the one that fits the run-time type
  // from typeid; a base reference may point elsewhere inside it.
  const void* self = dynamic_cast<const void*>(&object);
  const std::vector<std::string_view> segments = Segments(path);
  const std::string_view last = segments.back();
  for (std::string_view segment : segments) {
    if (type == nullptr || self == nullptr) return false;
    const engine::MemberInfo* member = type->FindMember(segment);
    if (member == nullptr || !member->isPublic() || member->isStatic() || !member->canRead() ||
        (fieldsOnly && !member->isField())) {
      return false;
    }
    const void* owner = type->UpcastTo(self, member->declaringType());
    if (segment == last) {
      walk.found = member;
      walk.self = owner;
      return true;
    }
    const engine::TypeDesc& desc = member->type();
    std::any value = member->Get(owner);
    if (!value.has_value()) return false;
    switch (desc.kind()) {
      case engine::TypeKind::ObjectRef: {
        engine::Object* next = desc.GetObject(desc.AddressIn(value));
        if (next == nullptr) return false;
        type = Types().Find(std::type_index(typeid(*next)));
        self = dynamic_cast<const void*>(next);
        break;
      }
      case engine::TypeKind::SharedRecord: {
        engine::DynamicRecord record = desc.GetRecord(desc.AddressIn(value));
        if (!record.object) return false;
        type = Types().Find(record.type);
        self = record.object.get();
        // `value` and `record` end with this step, so the walk takes over the reference that keeps
        // the object behind `self` alive.
        walk.records.push_back(std::move(record.object));
        break;
      }
      case engine::TypeKind::ValueRecord: {
        type = Types().Find(desc.targetType());
        walk.boxes.push_back(std::move(value));
        // The address is taken only after the box is stored, because a small value can sit inside
        // the std::any itself and move with it. Growing the vector may move older boxes too, but
        // only the newest address is still in use.
        self = desc.AddressIn(walk.boxes.back());
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

// Accepts the text only when all of it is one 64-bit integer: "-7" works, while "", "12 ", "+5"
// and "2.5" give none.
std::optional<int64_t> ParseInteger(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan", which isfinite turns away.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return static_cast<float>(value);
}

}  // namespace

std::shared_ptr<EngineEventData> EngineEventUtility::GetEventData(
    const engine::EngineEventBase& event) {
  auto data = std::make_shared<EngineEventData>();
  for (const engine::StoredCall& call : event.storedCalls())
    AddCall(*data, call);
  return data;
}

std::shared_ptr<EngineEventData> EngineEventUtility::GetEventData(
    const engine::EngineEventBase& event, int32_t index) {
  auto data = std::make_shared<EngineEventData>();
  if (index >= 0 && index < event.GetPersistentEventCount()) {
    AddCall(*data, event.storedCalls()[static_cast<size_t>(index)]);
  }
  return data;
}

std::any EngineEventUtility::GetPublicFieldOrProperty(const engine::Object& object,
                                                      std::string_view path) {
  Walk walk;
  if (!WalkPath(object, path, /*fieldsOnly=*/false, walk)) return {};
  return walk.found->Get(walk.self);
}

std::any EngineEventUtility::GetPublicProperty(const engine::Object& object,
                                               std::string_view path) {
  Walk walk;
  if (!WalkPath(object, path, /*fieldsOnly=*/true, walk)) return {};
  return walk.found->Get(walk.self);
}

bool EngineEventUtility::CheckForProperty(const engine::Object& object, std::string_view path) {
  Walk walk;
  if (WalkPath(object, path, /*fieldsOnly=*/true, walk)) return true;
  // The fallback ignores the leading segments: for "config.max" it looks for a public property
  // "max" on the object's own class. It reads no value.
  const engine::TypeInfo* type = Types().Find(std::type_index(typeid(object)));
  const std::string_view last = Segments(path).back();
  const engine::MemberInfo* member = type ? type->FindMember(last) : nullptr;
  return member != nullptr && member->isProperty() && member->isPublic();
}

// A class derived from either special type is recorded as that base type, whereas FindMethod looks
// up the run-time class, so the two can use different types for one target.
const engine::TypeInfo* EngineEventUtility::TargetTypeOf(const engine::Object& target) {
  if (dynamic_cast<const engine::SceneObject*>(&target) != nullptr) {
    return Types().Find<engine::SceneObject>();
  }
  if (dynamic_cast<const engine::Transform*>(&target) != nullptr) {
    return Types().Find<engine::Transform>();
  }
  return Types().Find(std::type_index(typeid(target)));
}

// Finds the method by name, then compares its parameter type with the one the mode stands for. No
// conversion is allowed here: a float method is refused under mode 3. On success `error` is left
// as it was, so judge the outcome by the returned pointer.
const engine::MethodInfo* EngineEventUtility::FindMethod(const engine::Object& target,
                                                         std::string_view name, int32_t mode,
                                                         std::string* error) {
  const engine::TypeInfo* type = Types().Find(std::type_index(typeid(target)));
  if (type == nullptr) {
    if (error) *error = "the target's class is not registered";
    return nullptr;
  }
  const engine::MethodInfo* method = type->FindMethod(name);
  if (method == nullptr) {
    if (error)
      *error = "'" + type->fullName() + "' has no registered method '" + std::string(name) + "'";
    return nullptr;
  }
  std::optional<std::type_index> wanted;
  switch (mode) {
    case 1:
      break;
    case 2:
      wanted = std::type_index(typeid(engine::Object*));
      break;
    case 3:
      wanted = std::type_index(typeid(int32_t));
      break;
    case 4:
      wanted = std::type_index(typeid(float));
      break;
    case 5:
      wanted = std::type_index(typeid(std::string));
      break;
    case 6:
      wanted = std::type_index(typeid(bool));
      break;
    default:
      if (error) *error = "listener mode " + std::to_string(mode) + " calls nothing";
      return nullptr;
  }
  if (method->argumentType() != wanted) {
    if (error) {
      *error = "'" + type->fullName() + "." + std::string(name) +
               "' does not take the argument of listener mode " + std::to_string(mode);
    }
    return nullptr;
  }
  return method;
}

// Keeps two empty results apart: no value means the argument does not fit, while a result holding
// an empty any is the valid lack of an argument in mode 1. The pointer form of any_cast gives null
// on another type, so each case can try its accepted types in turn.
std::optional<std::any> EngineEventUtility::ArgumentFor(int32_t mode, const std::any& argument) {
  switch (mode) {
    case 1:
      return std::any();
    case 2: {
      if (!argument.has_value()) return std::any(static_cast<engine::Object*>(nullptr));
      if (const auto* ref = std::any_cast<engine::Ref<engine::Object>>(&argument)) {
        return std::any(ref->get());
      }
      if (const auto* object = std::any_cast<engine::Object*>(&argument)) return std::any(*object);
      return std::nullopt;
    }
    case 3: {
      std::optional<int64_t> value;
      if (const auto* i = std::any_cast<int32_t>(&argument)) value = *i;
      if (const auto* l = std::any_cast<int64_t>(&argument)) value = *l;
      if (const auto* s = std::any_cast<std::string>(&argument)) value = ParseInteger(*s);
      // The value stays in 64 bits until this test, so "3000000000" gives none instead of a
      // wrapped number.
      if (!value || *value < std::numeric_limits<int32_t>::min() ||
          *value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
      }
      return std::any(static_cast<int32_t>(*value));
    }
    case 4: {
      if (const auto* f = std::any_cast<float>(&argument)) return std::any(*f);
      if (const auto* d = std::any_cast<double>(&argument)) return std::any(static_cast<float>(*d));
      if (const auto* i = std::any_cast<int32_t>(&argument))
        return std::any(static_cast<float>(*i));
      if (const auto* l = std::any_cast<int64_t>(&argument))
        return std::any(static_cast<float>(*l));
      if (const auto* s = std::any_cast<std::string>(&argument)) {
        if (std::optional<float> value = ParseFloat(*s)) return std::any(*value);
      }
      return std::nullopt;
    }
    case 5:
      if (const auto* s = std::any_cast<std::string>(&argument)) return std::any(*s);
      if (!argument.has_value()) return std::any(std::string());
      return std::nullopt;
    case 6:
      if (const auto* b = std::any_cast<bool>(&argument)) return std::any(*b);
      if (const auto* s = std::any_cast<std::string>(&argument)) {
        if (engine::EqualsIgnoreCase(*s, "true")) return std::any(true);
        if (engine::EqualsIgnoreCase(*s, "false")) return std::any(false);
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace Quorvanta
