/*
 * Rebuilds a particle system from its JSON entry through reflection. Read finds or creates the
 * component, stops it and sets its public members; nested read-only members go to PopulateModule,
 * which recurses and passes curves and gradients to the ConvertMinMax methods, and those build
 * them through BuildInto. The gradients and curves caches serve one entry, currentDepth one key.
 * Const methods change all three, so one converter must not serve two reads at the same time.
 * Errors inside a member are caught there and cost only that member's value; errors about the
 * entry itself end the read.
 */
#include "core/format/ParticleSystemConverter.h"

#include <exception>
#include <string>
#include <typeindex>

#include "core/format/SerializeDeserialize.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/ComponentFactory.h"
#include "engine/reflect/MemberInfo.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/serial/ObjectReader.h"

namespace Quorvanta {

namespace {

using engine::Json;

// The registered type a member's value is (records and value records), or null.
const engine::TypeInfo* ValueType(const engine::Registry& registry, const engine::TypeDesc& desc) {
  // Any other kind gives null, which callers take as a plain value to be read by the serializer,
  // or refuse.
  switch (desc.kind()) {
    case engine::TypeKind::ValueRecord:
    case engine::TypeKind::SharedRecord:
      return registry.Find(desc.targetType());
    default:
      return nullptr;
  }
}

bool IsNested(const engine::TypeInfo* type) {
  // Registered names join an inner type to its outer one with '+', as in "Outer+Inner".
  return type != nullptr && type->fullName().find('+') != std::string::npos;
}

// Returns a reference into the document, so the result is valid only as long as `json` is.
const Json& Key(const engine::ObjectReader& reader, const Json& json, std::string_view key) {
  if (!json.is_object()) reader.Fail("expected an object");
  auto it = json.find(key);
  if (it == json.end()) reader.Fail("no \"" + std::string(key) + "\"");
  return *it;
}

const engine::MemberInfo& MemberOf(const engine::ObjectReader& reader, const engine::TypeInfo& type,
                                   std::string_view name) {
  const engine::MemberInfo* member = type.FindMember(name);
  if (member == nullptr)
    reader.Fail("'" + type.fullName() + "' has no member '" + std::string(name) + "'");
  return *member;
}

// Sets a member of `object` (most-derived, of `type`) from a JSON value through the
// serializer.
void SetFromJson(engine::ObjectReader& reader, const engine::TypeInfo& type, void* object,
                 const engine::MemberInfo& member, const Json& value) {
  // A member is reached through the part of the object that declares it, whose address can differ
  // from that of the whole object; a static member has no object.
  void* self = member.isStatic() ? nullptr : type.UpcastTo(object, member.declaringType());
  const bool written = member.Write(self, [&](void* slot) {
    reader.ReadValue(value, member.type(), slot);
    return true;
  });
  if (!written) reader.Fail("'" + member.name() + "' cannot be set");
}

void SetFromJson(engine::ObjectReader& reader, const engine::TypeInfo& type, void* object,
                 std::string_view name, const Json& value) {
  SetFromJson(reader, type, object, MemberOf(reader, type, name), value);
}

int32_t Mode(const engine::ObjectReader& reader, const Json& json) {
  // ParseId serves as the integer reader here, although a mode is not an id.
  return SerializeDeserialize::ParseId(reader, Key(reader, json, "mode"));
}

// Builds a curve or gradient into the member `name` of the min-max value `minMax`: a
// reference to one read before in this entry, else a new one that `fill` fills and that is
// kept under the "$id" `fill` returns. `partial` keeps what was built when filling fails.
template <class Fill>
void BuildInto(engine::ObjectReader& reader,
               std::unordered_map<int32_t, ParticleSystemConverter::Built>& cache,
               const engine::TypeInfo& minMaxType, void* minMax, std::string_view name,
               const Json& json, bool partial, Fill&& fill) {
  const engine::MemberInfo& member = MemberOf(reader, minMaxType, name);
  const engine::TypeDesc& desc = member.type();
  const engine::TypeInfo* type = ValueType(reader.registry(), desc);
  if (type == nullptr) reader.Fail("'" + std::string(name) + "' holds no registered record");
  void* self = minMaxType.UpcastTo(minMax, member.declaringType());
  const Json& object = Key(reader, json, name);
  std::string error;
  const bool written = member.Write(self, [&](void* slot) {
    // A "$ref" shares what an earlier member of the entry built, so it resolves only if that
    // member was built first.
    if (object.is_object() && object.contains(engine::kRefKey)) {
      auto known = cache.find(SerializeDeserialize::ParseId(reader, object[engine::kRefKey]));
      if (known == cache.end()) {
        // Curves are strict: an unknown id fails the whole min-max value. Gradients go on with an
        // empty one.
        if (!partial) reader.Fail("no " + std::string(name) + " of this entry has that id");
        // An unknown gradient reads as a new, empty one.
        if (desc.kind() == engine::TypeKind::SharedRecord) {
          engine::AnyRecord fresh = type->CreateRecord(&error);
          return fresh && desc.SetRecord(slot, fresh.object, *type, &error);
        }
        return desc.Unbox(type->CreateValue(&error), slot);
      }
      if (desc.kind() == engine::TypeKind::SharedRecord) {
        // A shared record is stored as the same object, so both members point to it; a value
        // record is copied out of its box below.
        return desc.SetRecord(slot, known->second.record, *known->second.type, &error);
      }
      return desc.Unbox(known->second.value, slot);
    }
    ParticleSystemConverter::Built built;
    built.type = type;
    void* target = nullptr;
    if (desc.kind() == engine::TypeKind::SharedRecord) {
      engine::AnyRecord record = type->CreateRecord(&error);
      // Creation failures lie outside the try block, so they are raised even when `partial` is
      // set.
      if (!record || !desc.SetRecord(slot, record.object, *type, &error)) reader.Fail(error);
      built.record = record.object;
      // The slot already holds this record, so whatever `fill` writes through `target` shows up in
      // the member.
      target = record.object.get();
    } else {
      if (!desc.Unbox(type->CreateValue(&error), slot))
        reader.Fail("'" + std::string(name) + "' cannot be made");
      target = slot;
    }
    try {
      const int32_t id = fill(*type, target, object);
      // Boxed only after filling, since a box is a copy; taken earlier, it would hold the empty
      // value.
      if (!built.record) built.value = desc.Box(slot);
      // Reached only when `fill` succeeded. A gradient that failed halfway stays in its member but
      // is not cached, so a later reference to its id gets a new, empty one.
      cache[id] = std::move(built);
    } catch (const std::exception&) {
      if (!partial) throw;
    }
    return true;
  });
  if (!written)
    reader.Fail("'" + std::string(name) + "' cannot be set" + (error.empty() ? "" : ": " + error));
}

}  // namespace

const engine::TypeInfo* ParticleSystemConverter::Type(const std::string& name) const {
  return engine::Registry::Instance().Find(name);
}

bool ParticleSystemConverter::CanConvert(const engine::JsonType& type) const {
  // Looked up on each call: until the type is registered, the converter accepts nothing.
  const engine::TypeInfo* particleSystem = Type(names_.particleSystem);
  return type.info != nullptr && particleSystem != nullptr && type.info->Is(*particleSystem);
}

void ParticleSystemConverter::Read(engine::ObjectReader& reader, const Json& json,
                                   const engine::JsonType& type, void* storage) const {
  if (json.is_null()) {
    SerializeDeserialize::StoreObject("a particle system", reader, type, storage, nullptr);
    return;
  }
  if (!json.is_object())
    reader.Fail(std::string("expected a particle system, not ") + json.type_name());
  const engine::TypeInfo* particleType = Type(names_.particleSystem);
  if (particleType == nullptr) reader.Fail("the particle-system type is not registered");
  // Ids count within one entry only; leftovers from an entry that ended in an error must not
  // satisfy this one's references.
  gradients.clear();
  curves.clear();

  auto gameObject = json.find("gameObject");
  // An entry without "gameObject" is a bare reference to a component registered earlier, so it
  // must carry a "$ref".
  if (gameObject == json.end()) {
    SerializeDeserialize::StoreObject(
        "a particle system", reader, type, storage,
        SerializeDeserialize::FindComponent(
            SerializeDeserialize::ParseId(reader, Key(reader, json, engine::kRefKey))));
    return;
  }
  engine::SceneObject* object = nullptr;
  if (gameObject->is_object() && gameObject->contains(engine::kRefKey)) {
    object = SerializeDeserialize::FindSceneObject(
        SerializeDeserialize::ParseId(reader, (*gameObject)[engine::kRefKey]));
  }
  // With no known owner there is nowhere to put the component. Null is stored, and the entry's
  // "$id" is not registered.
  if (object == nullptr) {
    SerializeDeserialize::StoreObject("a particle system", reader, type, storage, nullptr);
    return;
  }

  engine::Component* particles = nullptr;
  // The first matching component already on the object is reused, so loading onto an existing
  // object does not add a second particle system.
  for (engine::Component* component : object->components()) {
    const engine::TypeInfo* own = reader.registry().Find(std::type_index(typeid(*component)));
    if (own != nullptr && own->Is(*particleType)) {
      particles = component;
      break;
    }
  }
  if (particles == nullptr) {
    // The "$type" of the entry is followed only when it names a registered kind of particle
    // system; otherwise the base type is created.
    const engine::TypeInfo* create = particleType;
    if (auto typeName = json.find(engine::kTypeKey);
        typeName != json.end() && typeName->is_string()) {
      const engine::TypeInfo* named =
          reader.registry().Find(typeName->get_ref<const std::string&>());
      if (named != nullptr && named->Is(*particleType)) create = named;
    }
    std::string error;
    std::unique_ptr<engine::Component> made = engine::CreateComponent(*create, &error);
    if (!made) reader.Fail(error);
    // Ownership moves to the scene object; from here on `particles` is a plain pointer to what the
    // object holds.
    particles = object->AttachComponent(std::move(made));
    if (particles == nullptr) reader.Fail("the particle system could not be added");
  }
  // The component's own class may be more derived than the particle-system type, and its members
  // are looked up there.
  const engine::TypeInfo& own = *reader.registry().Find(std::type_index(typeid(*particles)));
  // The system is halted before its members are written. Only a Stop without an argument is
  // called; if there is none, the step is skipped.
  if (const engine::MethodInfo* stop = own.FindMethod("Stop");
      stop != nullptr && !stop->argumentType()) {
    stop->Invoke(*particles, std::any());
  }

  // Casting to void* gives the address of the complete object, which the member access through
  // `own` starts from.
  void* self = dynamic_cast<void*>(particles);
  for (const auto& [key, value] : json.items()) {
    const engine::MemberInfo* member = own.FindMember(key);
    if (member == nullptr || !member->isPublic() || member->isStatic()) continue;
    // Reset for each key, because an error thrown inside PopulateModule leaves the depth raised.
    currentDepth = 0;
    try {
      const bool nested = IsNested(ValueType(reader.registry(), member->type()));
      // Writable members are replaced whole. A read-only member is filled from inside if it is a
      // nested type and skipped if it is not.
      if (!nested || member->canWrite()) {
        if (member->canWrite()) SetFromJson(reader, own, self, *member, value);
      } else {
        PopulateModule(reader, *member, own.UpcastTo(self, member->declaringType()), value, true);
      }
    } catch (const std::exception&) {
      // The member keeps its value; the next key is read.
    }
  }

  // Read after the members, so an entry without "$id" fails only once the component has been
  // changed.
  const int32_t id = SerializeDeserialize::ParseId(reader, Key(reader, json, engine::kIdKey));
  // Drops the shared records held by the caches; the members keep their own.
  gradients.clear();
  curves.clear();
  // Registering makes the component available to later bare references; a repeated id would make
  // those ambiguous.
  if (!SerializeDeserialize::RegisterComponent(id, *particles)) {
    reader.Fail("the object id " + std::to_string(id) + " is used twice");
  }
  SerializeDeserialize::StoreObject("a particle system", reader, type, storage, particles);
}

void ParticleSystemConverter::PopulateModule(engine::ObjectReader& reader,
                                             const engine::MemberInfo& member, void* owner,
                                             const Json& json, bool minMax) const {
  // The depth is not lowered here on the way out: the calling loop restores it after each member.
  ++currentDepth;
  const engine::TypeDesc& desc = member.type();
  const engine::TypeInfo* moduleType = ValueType(reader.registry(), desc);
  if (moduleType == nullptr) reader.Fail("'" + member.name() + "' is not a module");
  if (!json.is_object()) reader.Fail("a module is an object");

  // A field is filled in place; a property through a copy stored back when writable.
  std::any box;
  // Null means the member has no address of its own and is read through its getter into `box`;
  // `storage` then points into that box.
  void* storage = member.Address(owner);
  if (storage == nullptr) {
    box = member.Get(owner);
    if (!box.has_value()) reader.Fail("'" + member.name() + "' cannot be read");
    storage = desc.AddressIn(box);
  }
  std::shared_ptr<void> held;
  void* module = storage;
  if (desc.kind() == engine::TypeKind::SharedRecord) {
    engine::DynamicRecord record = desc.GetRecord(storage);
    if (!record.object) reader.Fail("'" + member.name() + "' is null");
    // The members come from the class of the actual object, which may be more derived than the
    // declared one.
    moduleType = reader.registry().Find(record.type);
    if (moduleType == nullptr) reader.Fail("the module's class is not registered");
    // Keeps the module alive while it is filled, whatever happens to the slot it came from.
    held = record.object;
    module = held.get();
  }

  const engine::TypeInfo* curveType = Type(names_.minMaxCurve);
  const engine::TypeInfo* gradientType = Type(names_.minMaxGradient);
  // Remembered so that every sibling is tested against the same depth, however deep the previous
  // one went.
  const unsigned depth = currentDepth;
  for (const auto& [key, value] : json.items()) {
    const engine::MemberInfo* sub = moduleType->FindMember(key);
    if (sub == nullptr || !sub->isPublic() || sub->isStatic()) continue;
    void* subOwner = moduleType->UpcastTo(module, sub->declaringType());
    try {
      const engine::TypeInfo* subType = ValueType(reader.registry(), sub->type());
      // Curves and gradients are tested before the general nested case, which could otherwise
      // claim them. An unregistered curve or gradient type is null and never matches, since
      // `subType` is tested first.
      if (minMax && subType != nullptr && subType == gradientType) {
        ConvertMinMaxGradient(reader, *sub, subOwner, value);
      } else if (minMax && subType != nullptr && subType == curveType) {
        ConvertMinMaxCurve(reader, *sub, subOwner, value);
      } else if (IsNested(subType) && currentDepth <= maxDepth) {
        PopulateModule(reader, *sub, subOwner, value, false);
      } else if (!sub->canWrite()) {
        // A read-only member that is no record also lands here; PopulateModule refuses it, and the
        // catch below leaves it unchanged.
        PopulateModule(reader, *sub, subOwner, value, true);
      } else if (sub->name() != "curveScalar") {
        SetFromJson(reader, *moduleType, module, *sub, value);
      }
    } catch (const std::exception&) {
      // This member keeps its value.
    }
    currentDepth = depth;
  }
  // Without this store, the changes to a property's copy would be lost with the box.
  if (box.has_value() && member.canWrite()) member.Set(owner, box);
}

namespace {

// Reads one min-max member (curve or gradient) into a fresh value of its type and stores
// it; `fill` reads the kind's own keys. On any error the member keeps its value.
template <class Fill>
void ReadMinMax(engine::ObjectReader& reader, const engine::MemberInfo& member, void* owner,
                const char* kind, Fill&& fill) {
  try {
    const engine::TypeInfo* type = ValueType(reader.registry(), member.type());
    if (type == nullptr) reader.Fail(std::string("not a min-max ") + kind);
    std::string error;
    // Works on a separate value and writes it to the member at the very end, so a failure halfway
    // cannot leave a mix of old and new parts. Curves or gradients cached before the failure stay
    // available to later references.
    std::any value = type->CreateValue(&error);
    if (!value.has_value()) reader.Fail(error);
    fill(*type, member.type().AddressIn(value));
    if (!member.Write(owner, [&](void* slot) { return member.type().Unbox(value, slot); })) {
      reader.Fail("'" + member.name() + "' cannot be set");
    }
  } catch (const std::exception&) {
    // The member keeps its value.
  }
}

}  // namespace

void ParticleSystemConverter::ConvertMinMaxGradient(engine::ObjectReader& reader,
                                                    const engine::MemberInfo& member, void* owner,
                                                    const Json& json) const {
  ReadMinMax(reader, member, owner, "gradient", [&](const engine::TypeInfo& type, void* mm) {
    const int32_t mode = Mode(reader, json);
    SetFromJson(reader, type, mm, "mode", Key(reader, json, "mode"));
    // Mode 1 builds two gradients, mode 3 adds the minimum, and other modes build none.
    if (mode == 1 || mode == 3) {
      // The maximum goes first so that references resolve: if "gradientMax" has "$id" 7 and
      // "gradient" is a "$ref" to 7, the reverse order would give "gradient" an empty gradient.
      BuildGradient(reader, "gradientMax", json, type, mm);
      BuildGradient(reader, "gradient", json, type, mm);
      if (mode == 3) BuildGradient(reader, "gradientMin", json, type, mm);
    }
    // The three colours are required in every mode; if one is missing, the whole member keeps its
    // old value.
    SetFromJson(reader, type, mm, "color", Key(reader, json, "color"));
    SetFromJson(reader, type, mm, "colorMin", Key(reader, json, "colorMin"));
    SetFromJson(reader, type, mm, "colorMax", Key(reader, json, "colorMax"));
  });
}

void ParticleSystemConverter::ConvertMinMaxCurve(engine::ObjectReader& reader,
                                                 const engine::MemberInfo& member, void* owner,
                                                 const Json& json) const {
  ReadMinMax(reader, member, owner, "curve", [&](const engine::TypeInfo& type, void* mm) {
    const int32_t mode = Mode(reader, json);
    SetFromJson(reader, type, mm, "mode", Key(reader, json, "mode"));
    // The mode that adds the minimum is 2 here but 3 for gradients, so the two conditions are not
    // interchangeable.
    if (mode == 1 || mode == 2) {
      // The order matters more than for gradients: a "curve" that refers to a "curveMax" not yet
      // built would fail, and the whole member would keep its old value.
      BuildCurve(reader, "curveMax", json, type, mm);
      BuildCurve(reader, "curve", json, type, mm);
      if (mode == 2) BuildCurve(reader, "curveMin", json, type, mm);
    }
    // Required in every mode, even when curves were built.
    SetFromJson(reader, type, mm, "constant", Key(reader, json, "constant"));
    SetFromJson(reader, type, mm, "constantMax", Key(reader, json, "constantMax"));
    SetFromJson(reader, type, mm, "constantMin", Key(reader, json, "constantMin"));
    // A curve's multiplier comes with it: without it a rebuilt curve would evaluate to 0.
    if (auto multiplier = json.find("curveMultiplier");
        multiplier != json.end() && type.FindMember("curveMultiplier") != nullptr) {
      SetFromJson(reader, type, mm, "curveMultiplier", *multiplier);
    }
  });
}

void ParticleSystemConverter::BuildGradient(engine::ObjectReader& reader, std::string_view name,
                                            const Json& json, const engine::TypeInfo& minMaxType,
                                            void* minMax) const {
  BuildInto(reader, gradients, minMaxType, minMax, name, json, /*partial=*/true,
            [&](const engine::TypeInfo& type, void* gradient, const Json& object) {
              // All three parts are looked up before the first is set, so a missing one leaves the
              // new gradient empty rather than half filled.
              const Json& mode = Key(reader, object, "mode");
              const Json& alphaKeys = Key(reader, object, "alphaKeys");
              const Json& colorKeys = Key(reader, object, "colorKeys");
              SetFromJson(reader, type, gradient, "mode", mode);
              SetFromJson(reader, type, gradient, "colorKeys", colorKeys);
              SetFromJson(reader, type, gradient, "alphaKeys", alphaKeys);
              // Read last: a gradient without a usable "$id" keeps its keys but cannot be referred
              // to later.
              return SerializeDeserialize::ParseId(reader, Key(reader, object, engine::kIdKey));
            });
}

void ParticleSystemConverter::BuildCurve(engine::ObjectReader& reader, std::string_view name,
                                         const Json& json, const engine::TypeInfo& minMaxType,
                                         void* minMax) const {
  BuildInto(reader, curves, minMaxType, minMax, name, json, /*partial=*/false,
            [&](const engine::TypeInfo& type, void* curve, const Json& object) {
              const int32_t length =
                  SerializeDeserialize::ParseId(reader, Key(reader, object, "length"));
              const Json& preWrap = Key(reader, object, "preWrapMode");
              const Json& postWrap = Key(reader, object, "postWrapMode");
              const Json& keys = Key(reader, object, "keys");
              // The keys come either as a plain array or as an object that holds the array under
              // kValuesKey.
              const Json& values = keys.is_object() ? Key(reader, keys, engine::kValuesKey) : keys;
              // The sign is tested before the cast, which would turn a negative length into a huge
              // one.
              if (length < 0 || !values.is_array() || values.size() < static_cast<size_t>(length)) {
                reader.Fail("a curve has fewer keys than its \"length\"");
              }
              // Only the first `length` keys count: with length 2 and three values the third is
              // dropped, while length 4 with three values has failed above.
              Json first = Json::array();
              for (int32_t i = 0; i < length; ++i)
                first.push_back(values[static_cast<size_t>(i)]);
              SetFromJson(reader, type, curve, "preWrapMode", preWrap);
              SetFromJson(reader, type, curve, "postWrapMode", postWrap);
              SetFromJson(reader, type, curve, "keys", first);
              // Unlike a gradient, a curve without a usable "$id" is an error, and the min-max
              // value it belongs to is dropped.
              return SerializeDeserialize::ParseId(reader, Key(reader, object, engine::kIdKey));
            });
}

}  // namespace Quorvanta
