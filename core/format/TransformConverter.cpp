/*
 * Converts transforms between live objects and compact JSON entries, using the transform id maps
 * and id counter of SerializeDeserialize. Writing gives a transform the next id, or a reference
 * when it already has one. Reading fills the transform already held in storage: it registers the
 * id, attaches the parent, then applies rect geometry, pose and sibling index in that order. Both
 * directions look parents up in the id map, so a parent has to be handled before its children.
 */
#include "core/format/TransformConverter.h"

#include <string>

#include "core/format/SerializeDeserialize.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/serial/ObjectReader.h"
#include "engine/serial/ObjectWriter.h"
#include "engine/ui/rect/RectTransform.h"

namespace Quorvanta {

namespace {

// The result refers into `json` and lives only as long as it does. The dereference after the check
// relies on Fail not returning, since the iterator would be the end one.
const engine::Json& Key(const engine::ObjectReader& reader, const engine::Json& json,
                        const char* key) {
  auto it = json.find(key);
  if (it == json.end()) reader.Fail(std::string("the transform entry has no \"") + key + "\"");
  return *it;
}

float Number(const engine::ObjectReader& reader, const engine::Json& json, const char* key) {
  std::optional<double> value = engine::JsonToNumber(Key(reader, json, key), /*lenient=*/true);
  if (!value) reader.Fail(std::string("\"") + key + "\" is not a number");
  return static_cast<float>(*value);
}

engine::Vector2 ReadVector2(const engine::ObjectReader& reader, const engine::Json& json,
                            const char* key) {
  const engine::Json& v = Key(reader, json, key);
  return engine::Vector2(Number(reader, v, "x"), Number(reader, v, "y"));
}

engine::Vector3 ReadVector3(const engine::ObjectReader& reader, const engine::Json& json,
                            const char* key) {
  const engine::Json& v = Key(reader, json, key);
  return engine::Vector3(Number(reader, v, "x"), Number(reader, v, "y"), Number(reader, v, "z"));
}

// Built by hand rather than through the writer, so the object holds just the x and y that
// ReadVector2 looks up.
engine::Json WriteVector2(const engine::Vector2& v) {
  engine::Json out = engine::Json::object();
  out["x"] = engine::FloatToJson(v.x);
  out["y"] = engine::FloatToJson(v.y);
  return out;
}

// Lets the writer pick the conversion from the reflected type of T. A value for which the writer
// yields nothing becomes JSON null, so the key is still present in the entry.
template <class T>
engine::Json Through(engine::ObjectWriter& writer, const T& value) {
  std::optional<engine::Json> json = writer.WriteValue(&value, engine::TypeOf<T>());
  return json ? std::move(*json) : engine::Json();
}

}  // namespace

// Matches the two registered types exactly, so a class derived from them is not taken. The null
// test comes first so that a type without info cannot equal a failed lookup.
bool TransformConverter::CanConvert(const engine::JsonType& type) const {
  const engine::Registry& registry = engine::Registry::Instance();
  return type.info != nullptr && (type.info == registry.Find<engine::Transform>() ||
                                  type.info == registry.Find<engine::RectTransform>());
}

void TransformConverter::Read(engine::ObjectReader& reader, const engine::Json& json,
                              const engine::JsonType& type, void* storage) const {
  if (json.is_null()) {
    SerializeDeserialize::StoreObject("a transform", reader, type, storage, nullptr);
    return;
  }
  if (!json.is_object()) reader.Fail(std::string("expected a transform, not ") + json.type_name());
  // The number is looked up among transform ids, not object ids. An id with no live transform
  // stores null instead of raising an error.
  if (auto ref = json.find(engine::kRefKey); ref != json.end()) {
    SerializeDeserialize::StoreObject(
        "a transform", reader, type, storage,
        SerializeDeserialize::FindTransform(SerializeDeserialize::ParseId(reader, *ref)));
    return;
  }
  // Only an object reference can already hold a transform; for other storage kinds the pointer
  // stays null and the entry is refused below.
  engine::Transform* transform = nullptr;
  if (type.desc->kind() == engine::TypeKind::ObjectRef) {
    transform = dynamic_cast<engine::Transform*>(type.desc->GetObject(storage));
  }
  if (transform == nullptr || transform->sceneObject() == nullptr) {
    reader.Fail("a transform entry is read only into a scene object's transform");
  }
  // A substring test is enough because the full type text also carries namespace and module around
  // the class name. A "type" that is not text counts as a plain transform.
  const engine::Json& typeText = Key(reader, json, "type");
  const bool rect = typeText.is_string() && typeText.get_ref<const std::string&>().find(
                                                "RectTransform") != std::string::npos;
  auto* rectTransform = dynamic_cast<engine::RectTransform*>(transform);
  if (rect && rectTransform == nullptr) {
    rectTransform = transform->sceneObject()->AddComponent<engine::RectTransform>();
    if (rectTransform == nullptr)
      reader.Fail("the object's transform cannot become a rect transform");
    // From here on the new rect transform is the one registered, posed and stored; the pointer
    // still in storage is replaced by the StoreObject call at the end.
    transform = rectTransform;
  }
  // Registered after the possible change to a rect transform, so that children reading this id as
  // their parent find the final object.
  const int32_t id = SerializeDeserialize::ParseId(reader, Key(reader, json, "id"));
  if (!SerializeDeserialize::RegisterTransform(id, *transform)) {
    reader.Fail("the transform id " + std::to_string(id) + " is used twice");
  }
  const int32_t parentId = SerializeDeserialize::ParseId(reader, Key(reader, json, "parent"));
  // -1 means no parent, and SetParent is then not called. Any other id must belong to an entry
  // read earlier, otherwise the read fails.
  if (parentId != -1) {
    engine::Transform* parent = SerializeDeserialize::FindTransform(parentId);
    if (parent == nullptr) reader.Fail("no transform has the id " + std::to_string(parentId));
    transform->SetParent(parent, /*worldPositionStays=*/true);
  }
  // These four keys are required only when the entry itself names a rect transform; a rect
  // transform read from a plain entry keeps its geometry.
  if (rect && rectTransform != nullptr) {
    rectTransform->pivot(ReadVector2(reader, json, "pivot"));
    rectTransform->anchorMin(ReadVector2(reader, json, "anchorMin"));
    rectTransform->anchorMax(ReadVector2(reader, json, "anchorMax"));
    rectTransform->sizeDelta(ReadVector2(reader, json, "size"));
  }
  // Position and rotation are world values while the scale is relative to the parent, so all three
  // are applied once the parent is in place.
  transform->position(ReadVector3(reader, json, "position"));
  transform->localScale(ReadVector3(reader, json, "localScale"));
  const engine::Json& rotation = Key(reader, json, "rotation");
  transform->rotation(
      engine::Quaternion(Number(reader, rotation, "x"), Number(reader, rotation, "y"),
                         Number(reader, rotation, "z"), Number(reader, rotation, "w")));
  // The index counts among the children of the current parent, so it must follow SetParent.
  // ParseId serves here as a plain integer parser, so decimal text is accepted too.
  transform->SetSiblingIndex(SerializeDeserialize::ParseId(reader, Key(reader, json, "rootOrder")));
  SerializeDeserialize::StoreObject("a transform", reader, type, storage, transform);
}

engine::Json TransformConverter::Write(engine::ObjectWriter& writer, const void* storage,
                                       const engine::JsonType& type) const {
  auto* transform = dynamic_cast<engine::Transform*>(type.desc->GetObject(storage));
  if (transform == nullptr || type.info == nullptr) writer.Fail("not a transform");
  if (std::optional<int32_t> known = SerializeDeserialize::IdOfTransform(*transform)) {
    engine::Json ref = engine::Json::object();
    ref[engine::kRefKey] = *known;
    return ref;
  }
  const int32_t id = SerializeDeserialize::currentTransformId();
  // The lookup above has shown the transform to be unregistered. Once it is registered, later
  // references and the parent lookups of its children resolve to this id.
  SerializeDeserialize::RegisterTransform(id, *transform);
  engine::Json out = engine::Json::object();
  out["id"] = id;
  out["type"] = SerializeDeserialize::FullyQualifiedName(*type.info);
  out["position"] = Through(writer, transform->position());
  out["rotation"] = Through(writer, transform->rotation());
  out["localScale"] = Through(writer, transform->localScale());
  // A parent without an id gives -1, just like no parent. A tree written without its outer parent
  // therefore reads back as a root, still at the same world position.
  std::optional<int32_t> parent;
  if (transform->parent() != nullptr)
    parent = SerializeDeserialize::IdOfTransform(*transform->parent());
  out["parent"] = parent.value_or(-1);
  out["rootOrder"] = transform->GetSiblingIndex();
  // The exact type test makes the static_cast valid and leaves classes derived from RectTransform
  // without the four rect keys.
  if (typeid(*transform) == typeid(engine::RectTransform)) {
    const auto& rect = static_cast<const engine::RectTransform&>(*transform);
    out["size"] = WriteVector2(rect.sizeDelta());
    out["pivot"] = WriteVector2(rect.pivot());
    out["anchorMin"] = WriteVector2(rect.anchorMin());
    out["anchorMax"] = WriteVector2(rect.anchorMax());
  }
  // After a reset the first transform gets 0 and this sets 1 for the next one.
  SerializeDeserialize::currentTransformId(id + 1);
  return out;
}

}  // namespace Quorvanta
