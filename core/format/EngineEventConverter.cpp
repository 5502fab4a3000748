/*
 * Converts engine events between JSON and the stored or live form for the JSON serializer. Reading
 * takes five parallel lists under one "count", gathers them index by index into an
 * EngineEventData, resolves references through the SerializeDeserialize id maps, and checks each
 * call against its target. In play the data is also queued in EngineEventPostList, so that the
 * calls can be bound once the objects of the scene have been read. Writing walks the event's
 * stored calls and builds the same lists. The lists must stay aligned: entry i of each belongs to
 * call i.
 */
#include "core/format/EngineEventConverter.h"

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "core/EngineEventPost.h"
#include "core/EngineEventUtility.h"
#include "core/format/SerializeDeserialize.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/runtime/Application.h"
#include "engine/serial/ObjectReader.h"
#include "engine/serial/ObjectWriter.h"

namespace Quorvanta {

namespace {

using engine::Json;

// Null when the argument-less event class is not registered; CanConvert and EventIn both test for
// that.
const engine::TypeInfo* EventType() {
  return engine::Registry::Instance().Find<engine::EngineEvent<>>();
}

// The base class is enough for Write, which needs only the stored calls; Read needs the
// argument-less event class and goes through EventType.
const engine::TypeInfo* EventBaseType() {
  return engine::Registry::Instance().Find<engine::EngineEventBase>();
}

// The elements of an array written as {"$type": ..., "$values": [...]} (or bare).
const Json& Values(const engine::ObjectReader& reader, const Json& json, const char* key,
                   size_t count) {
  // The result refers into `json`, which must outlive it. The lines below dereference what was
  // looked up straight after the check, so they rely on Fail not returning.
  auto it = json.find(key);
  if (it == json.end()) reader.Fail(std::string("the event has no \"") + key + "\"");
  const Json* array = &*it;
  if (array->is_object()) {
    auto values = array->find(engine::kValuesKey);
    if (values == array->end()) reader.Fail(std::string("\"") + key + "\" has no \"$values\"");
    array = &*values;
  }
  // A longer list is accepted and its tail ignored: with a count of 2, three entries pass and one
  // entry fails. Callers may then index up to count - 1 without further tests.
  if (!array->is_array() || array->size() < count) {
    reader.Fail(std::string("\"") + key + "\" does not hold one entry per call");
  }
  return *array;
}

bool HasRef(const Json& json) {
  return json.is_object() && json.contains(engine::kRefKey);
}

// An argument as the JSON holds it: none, a boolean, an integer, a float, a text, or an
// engine object read through the serializer (a reference is resolved later).
std::any ArgumentValue(engine::ObjectReader& reader, const Json& json) {
  if (json.is_null()) return {};
  if (json.is_boolean()) return json.get<bool>();
  // Tested before is_number, which holds for integers too: 3 is kept as an int64_t and 3.5 falls
  // through to the double.
  if (json.is_number_integer()) return json.get<int64_t>();
  if (json.is_number()) return json.get<double>();
  if (json.is_string()) return json.get<std::string>();
  // References come back empty here and are filled in by CheckArgumentsForRefIds. An array ends
  // here as well and gives an empty argument.
  if (!json.is_object() || HasRef(json)) return {};
  // An object written in full: read it as its "$type" says.
  engine::Ref<engine::Object> object;
  auto typeName = json.find(engine::kTypeKey);
  const engine::TypeInfo* type = typeName != json.end() && typeName->is_string()
                                     ? reader.ResolveType(typeName->get_ref<const std::string&>())
                                     : nullptr;
  // The static type passed to ReadValue steers which converter reads the entry, so scene objects
  // and components are each read through a reference of their own kind. Whichever branch runs, the
  // result is stored as a Ref to engine::Object, so code that takes the argument out of the
  // std::any has one object type to expect.
  if (type != nullptr && type == reader.registry().Find<engine::SceneObject>()) {
    engine::Ref<engine::SceneObject> read;
    reader.ReadValue(json, engine::TypeOf<engine::Ref<engine::SceneObject>>(), &read);
    object = read;
  } else if (type != nullptr && type->isComponent()) {
    engine::Ref<engine::Component> read;
    reader.ReadValue(json, engine::TypeOf<engine::Ref<engine::Component>>(), &read);
    object = read;
  } else {
    reader.ReadValue(json, engine::TypeOf<engine::Ref<engine::Object>>(), &object);
  }
  return object;
}

// The target written in full (no reference), read as its target type says.
engine::Object* ReadTarget(engine::ObjectReader& reader, const Json& json,
                           const engine::TypeInfo& targetType) {
  if (json.is_null()) return nullptr;
  const engine::Registry& registry = reader.registry();
  if (&targetType == registry.Find<engine::SceneObject>()) {
    engine::Ref<engine::SceneObject> read;
    reader.ReadValue(json, engine::TypeOf<engine::Ref<engine::SceneObject>>(), &read);
    return read.get();
  }
  // Transforms are components too, but the component converter does not read them, so they take
  // the general object path below.
  if (targetType.isComponent() && !targetType.Is(*registry.Find<engine::Transform>())) {
    engine::Ref<engine::Component> read;
    reader.ReadValue(json, engine::TypeOf<engine::Ref<engine::Component>>(), &read);
    return read.get();
  }
  engine::Ref<engine::Object> read;
  reader.ReadValue(json, engine::TypeOf<engine::Ref<engine::Object>>(), &read);
  return read.get();
}

// The target a reference names, through the map of its target type.
engine::Object* ResolveTarget(const engine::ObjectReader& reader, const engine::TypeInfo& type,
                              int32_t id) {
  // Scene objects, transforms and other components have separate id maps, so the target type must
  // pick the map before the id means anything. A type of another kind ends in the component
  // lookup.
  const engine::Registry& registry = reader.registry();
  if (&type == registry.Find<engine::SceneObject>())
    return SerializeDeserialize::FindSceneObject(id);
  if (type.Is(*registry.Find<engine::Transform>())) return SerializeDeserialize::FindTransform(id);
  return SerializeDeserialize::FindComponent(id);
}

// True when `type` describes storage that holds an event of class `type.info` (and not,
// say, a reference to an object whose entry names an event class).
bool HoldsEvent(const engine::JsonType& type) {
  // The storage is about to be treated as raw event memory, so the class name alone is not enough:
  // the descriptor must be a value record whose C++ type is exactly that of `type.info`.
  return type.info != nullptr && type.desc != nullptr &&
         type.desc->kind() == engine::TypeKind::ValueRecord &&
         type.desc->targetType() == type.info->cppType();
}

engine::EngineEvent<>* EventIn(const engine::ObjectReader& reader, const engine::JsonType& type,
                               void* storage) {
  const engine::TypeInfo* eventType = EventType();
  // UpcastTo gives the address of the EngineEvent part inside a derived event. The static_cast
  // from void* below is valid only for that address, not for `storage` itself.
  void* event = HoldsEvent(type) && eventType ? type.info->UpcastTo(storage, *eventType) : nullptr;
  if (event == nullptr) reader.Fail("only engine events without arguments are read here");
  return static_cast<engine::EngineEvent<>*>(event);
}

std::string CollectionName(const engine::ObjectWriter& writer, const engine::TypeDesc& desc) {
  return writer.CollectionTypeName(desc);
}

Json Wrap(std::string typeName, Json values) {
  Json out = Json::object();
  out[engine::kTypeKey] = std::move(typeName);
  out[engine::kValuesKey] = std::move(values);
  return out;
}

}  // namespace

// Accepts the argument-less event, its subclasses and the common base. An unregistered event class
// makes this false for every type.
bool EngineEventConverter::CanConvert(const engine::JsonType& type) const {
  if (type.info == nullptr) return false;
  const engine::TypeInfo* event = EventType();
  if (event == nullptr) return false;
  return type.info == event || type.info == EventBaseType() || type.info->IsSubclassOf(*event);
}

void EngineEventConverter::CheckArgumentsForRefIds(const engine::ObjectReader& reader,
                                                   std::vector<std::any>& arguments,
                                                   const Json& eventJson) {
  // Runs after the targets are read, so an argument may refer to an object that a target entry of
  // the same event has just created. Arguments without a reference keep the value ArgumentValue
  // gave them.
  const Json& values = Values(reader, eventJson, "arguments", arguments.size());
  for (size_t a = 0; a < arguments.size(); ++a) {
    if (!HasRef(values[a])) continue;
    const int32_t id = SerializeDeserialize::ParseId(reader, values[a][engine::kRefKey]);
    // The id -1 stands for no object: the argument stays empty instead of failing the lookup.
    if (id == -1) continue;
    // An argument carries no declared type to choose a map by, unlike a target, so the component
    // map is tried first and the scene objects second.
    engine::Object* object = SerializeDeserialize::FindComponent(id);
    if (object == nullptr) object = SerializeDeserialize::FindSceneObject(id);
    if (object == nullptr)
      reader.Fail("no component or scene object has the id " + std::to_string(id));
    arguments[a] = engine::Ref<engine::Object>(object);
  }
}

void EngineEventConverter::Read(engine::ObjectReader& reader, const Json& json,
                                const engine::JsonType& type, void* storage) const {
  // The event is built in a local and moved into the member only on success, so a failure partway
  // leaves the member's event as it was.
  engine::EngineEvent<>* target = EventIn(reader, type, storage);
  engine::EngineEvent<> event;
  // A null entry replaces whatever the member held with an empty event.
  if (json.is_null()) {
    *target = std::move(event);
    return;
  }
  if (!json.is_object())
    reader.Fail(std::string("expected an engine event, not ") + json.type_name());
  auto countJson = json.find("count");
  if (countJson == json.end()) reader.Fail("the event has no \"count\"");
  const int32_t count = SerializeDeserialize::ParseId(reader, *countJson);
  // Must come before the cast to size_t, where -1 would turn into the largest possible count.
  if (count < 0) reader.Fail("the event's \"count\" is negative");
  // Returns before the lists are looked up, so an event with a count of 0 may leave them out.
  if (count == 0) {
    *target = std::move(event);
    return;
  }
  const auto n = static_cast<size_t>(count);
  // All five lists are checked before any entry is read, so a missing or short one fails before an
  // argument or target object is created.
  const Json& argumentsJson = Values(reader, json, "arguments", n);
  const Json& methodsJson = Values(reader, json, "methods", n);
  const Json& modesJson = Values(reader, json, "modes", n);
  const Json& typesJson = Values(reader, json, "targetTypes", n);
  const Json& targetsJson = Values(reader, json, "targets", n);

  auto data = std::make_shared<EngineEventData>();
  data->Count = count;
  for (size_t i = 0; i < n; ++i) {
    if (!methodsJson[i].is_string()) reader.Fail("an event method name is a text");
    data->MethodNames.push_back(methodsJson[i].get<std::string>());
    data->ListenerModes.push_back(SerializeDeserialize::ParseId(reader, modesJson[i]));
    if (!typesJson[i].is_string()) reader.Fail("an event target type is a text");
    data->TargetTypes.push_back(reader.ResolveType(typesJson[i].get_ref<const std::string&>()));
    data->Arguments.push_back(ArgumentValue(reader, argumentsJson[i]));
  }
  // "eventType" is not read: the event's class is the member's own.

  // Targets: written in full, or by reference into the map of their target type.
  for (size_t i = 0; i < n; ++i) {
    const engine::TypeInfo& targetType = *data->TargetTypes[i];
    engine::Object* object = nullptr;
    if (HasRef(targetsJson[i])) {
      const int32_t id = SerializeDeserialize::ParseId(reader, targetsJson[i][engine::kRefKey]);
      // A target reference must resolve: -1 fails here just like an unknown id. A target written
      // as null gets past this point and is refused below only if its mode is from 1 to 6.
      object = id == -1 ? nullptr : ResolveTarget(reader, targetType, id);
      if (object == nullptr) reader.Fail("no object has the target id " + std::to_string(id));
    } else {
      object = ReadTarget(reader, targetsJson[i], targetType);
    }
    data->Targets.emplace_back(object);
  }
  CheckArgumentsForRefIds(reader, data->Arguments, json);

  for (size_t i = 0; i < n; ++i) {
    const int32_t mode = data->ListenerModes[i];
    // Calls with a mode outside 1 to 6 skip the checks but stay in the data, so the indexes still
    // match "count".
    if (mode < 1 || mode > 6) continue;
    engine::Object* object = data->Targets[i].get();
    const std::string& name = data->MethodNames[i];
    if (object == nullptr) reader.Fail("the event call '" + name + "' has no target");
    std::string error;
    // The lookup serves only as a check here; the method found is not kept.
    if (EngineEventUtility::FindMethod(*object, name, mode, &error) == nullptr) reader.Fail(error);
    std::optional<std::any> argument = EngineEventUtility::ArgumentFor(mode, data->Arguments[i]);
    if (!argument) {
      reader.Fail("the argument of the event call '" + name + "' does not fit listener mode " +
                  std::to_string(mode));
    }
    // For mode 2 ArgumentFor yields a raw object pointer. It is wrapped in a Ref again before
    // CreateGenericDelegate receives it together with the local event. The other modes only store
    // the fitted value back in the data.
    if (mode == 2) {
      data->Arguments[i] = engine::Ref<engine::Object>(std::any_cast<engine::Object*>(*argument));
      if (!EngineEventPost::CreateGenericDelegate(data->Arguments[i], object, name, event,
                                                  &error)) {
        reader.Fail(error);
      }
    } else {
      data->Arguments[i] = std::move(*argument);
    }
  }

  // The member's event gets one listener that invokes a second, still empty event, shared with the
  // queued post. Calls bound to that inner event later are thus reached through the member, even
  // though the outer event is moved into its storage below.
  if (engine::Application::isPlaying()) {
    EngineEventPost post;
    post.thisEvent = std::make_shared<engine::EngineEvent<>>();
    post.EventData = std::move(data);
    // Copied before `post` is moved into the list, because the listener must hold its own share of
    // the inner event.
    std::shared_ptr<engine::EngineEvent<>> forward = post.thisEvent;
    event.AddListener(engine::Delegate<>([forward]() { forward->Invoke(); }));
    SerializeDeserialize::EngineEventPostList().push_back(std::move(post));
  }
  *target = std::move(event);
}

Json EngineEventConverter::Write(engine::ObjectWriter& writer, const void* storage,
                                 const engine::JsonType& type) const {
  const engine::TypeInfo* base = EventBaseType();
  const void* pointer = HoldsEvent(type) && base ? type.info->UpcastTo(storage, *base) : nullptr;
  if (pointer == nullptr) writer.Fail("not an engine event");
  const auto& event = *static_cast<const engine::EngineEventBase*>(pointer);

  Json arguments = Json::array();
  Json targets = Json::array();
  Json methods = Json::array();
  Json modes = Json::array();
  Json targetTypes = Json::array();
  std::optional<std::string> objectArgumentType;
  int32_t count = 0;
  for (const engine::StoredCall& call : event.storedCalls()) {
    // A call without a live target does nothing and could not be read back.
    engine::Object* object = call.target.get();
    // Skipped before anything is appended, so a dropped call leaves no gap: of three calls with
    // one dead target, each list gets two entries and "count" is 2.
    if (object == nullptr) continue;
    const engine::TypeInfo* targetType = EngineEventUtility::TargetTypeOf(*object);
    if (targetType == nullptr) writer.Fail("the class of an event target is not registered");
    // An EventDefined call is written with the mode number of Void and, through the default case
    // below, a null argument.
    const auto mode =
        call.mode == engine::ListenerMode::EventDefined ? engine::ListenerMode::Void : call.mode;
    switch (mode) {
      case engine::ListenerMode::Object: {
        // The document has one such field per event, so with several object calls the last one's
        // type is kept.
        objectArgumentType = call.objectArgumentType;
        std::optional<Json> written =
            writer.WriteValue(&call.objectArgument, engine::TypeOf<engine::Ref<engine::Object>>());
        // A value the writer declines becomes null instead of being left out, which keeps the
        // lists the same length.
        arguments.push_back(written ? std::move(*written) : Json());
        break;
      }
      case engine::ListenerMode::Int:
        arguments.push_back(call.intArgument);
        break;
      case engine::ListenerMode::Float:
        arguments.push_back(engine::FloatToJson(call.floatArgument));
        break;
      case engine::ListenerMode::String:
        arguments.push_back(call.stringArgument);
        break;
      case engine::ListenerMode::Bool:
        arguments.push_back(call.boolArgument);
        break;
      default:
        arguments.push_back(nullptr);
        break;
    }
    std::optional<Json> written =
        writer.WriteValue(&call.target, engine::TypeOf<engine::Ref<engine::Object>>());
    targets.push_back(written ? std::move(*written) : Json());
    methods.push_back(call.methodName);
    modes.push_back(static_cast<int32_t>(mode));
    targetTypes.push_back(SerializeDeserialize::FullyQualifiedName(*targetType));
    ++count;
  }

  Json out = Json::object();
  // Present only when a live call takes an object argument; Read does not use it.
  if (objectArgumentType) out["assembyTypeName"] = *objectArgumentType;
  out["count"] = count;
  // This list holds mixed values, so its type name is a fixed text, while the others derive theirs
  // from the vector type. Read looks only at "$values" and ignores these names.
  out["arguments"] = Wrap("engine.List`1[[Any]], engine", std::move(arguments));
  out["targets"] =
      Wrap(CollectionName(writer, engine::TypeOf<std::vector<engine::Ref<engine::Object>>>()),
           std::move(targets));
  const std::string texts = CollectionName(writer, engine::TypeOf<std::vector<std::string>>());
  out["methods"] = Wrap(texts, std::move(methods));
  out["modes"] =
      Wrap(CollectionName(writer, engine::TypeOf<std::vector<int32_t>>()), std::move(modes));
  out["targetTypes"] = Wrap(texts, std::move(targetTypes));
  // `type.info` cannot be null here, since HoldsEvent has already required it.
  out["eventType"] = SerializeDeserialize::FullyQualifiedName(*type.info);
  return out;
}

std::any EngineEventConverter::GetPublicFieldOrProperty(const engine::Object& object,
                                                        std::string_view path) {
  return EngineEventUtility::GetPublicFieldOrProperty(object, path);
}

bool EngineEventConverter::CheckForExistingAction(const engine::EngineEventBase& event,
                                                  std::string_view methodName,
                                                  const engine::Object* target) {
  // Only method name and target identity count: two calls of one method on one object with
  // arguments 1 and 2 are the same action here. A null `target` matches a call whose target is
  // gone.
  for (const engine::StoredCall& call : event.storedCalls()) {
    if (call.methodName == methodName && call.target.get() == target) return true;
  }
  return false;
}

}  // namespace Quorvanta
