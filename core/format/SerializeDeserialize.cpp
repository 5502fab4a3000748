/*
 * Reads and writes scene documents as JSON and holds the per-document state that the converters
 * share. Reading clears the state, parses the text and lets an ObjectReader run the converters
 * from settings(), which register objects in the id maps and look up "$ref"s there; queued engine
 * events are bound at the end. Writing collects scene objects depth first, sorts their components
 * into the lists of one record and hands it to an ObjectWriter with the same settings. Both
 * directions begin with CleanStaticVars, so the ids of one document are gone once the next reading
 * or writing starts.
 */
#include "core/format/SerializeDeserialize.h"

#include <limits>
#include <memory>
#include <typeindex>
#include <utility>

#include "core/DBug.h"
#include "core/SharedSceneCaches.h"
#include "core/format/ComponentConverter.h"
#include "core/format/DeserializerComponent.h"
#include "core/format/EngineEventConverter.h"
#include "core/format/ISceneSaverCallbacks.h"
#include "core/format/LayerMaskConverter.h"
#include "core/format/MeshConverter.h"
#include "core/format/ParticleSystemConverter.h"
#include "core/format/SceneObjectConverter.h"
#include "core/format/SceneSerializerContract.h"
#include "core/format/SerializedScene.h"
#include "core/format/TransformConverter.h"
#include "engine/core/Log.h"
#include "engine/reflect/AttributeSet.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeDesc.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Workers.h"
#include "engine/scene/Find.h"
#include "engine/scene/Resources.h"
#include "engine/serial/ObjectReader.h"
#include "engine/serial/ObjectWriter.h"
#include "engine/serial/ValueConverters.h"

namespace Quorvanta {

namespace {

engine::Registry& Types() {
  return engine::Registry::Instance();
}

// The forward maps lead from a document id to a handle, which reads as null once its object is
// gone. The reverse maps lead from an object's instance id to its document id. The Register
// methods fill both sides together.
struct DocumentState {
  SerializeDeserialize::SceneObjectMap goByID;
  SerializeDeserialize::ReverseMap IdByGo;
  SerializeDeserialize::TransformMap transformByID;
  SerializeDeserialize::ReverseMap idByTransform;
  SerializeDeserialize::ComponentMap componentByID;
  SerializeDeserialize::ReverseMap idByComponent;
  std::vector<EngineEventPost> EngineEventPostList;
  int32_t currentTransformId = 0;
  std::string CurrentScene;
  bool IsLoading = false;
};

// The accessors below return references into this state. CleanStaticVars assigns to it in place,
// so a reference held across that call sees the emptied container.
DocumentState& State() {
  static engine::PerWorld<DocumentState> state;
  return state.Get();
}

// Gives null both for an id that was never registered and for one whose handle no longer leads to
// an object; callers cannot tell the two apart.
template <class Map>
auto Lookup(const Map& byId, int32_t id) -> decltype(byId.begin()->second.get()) {
  auto it = byId.find(id);
  return it == byId.end() ? nullptr : it->second.get();
}

// The probes of the scene read at once are rendered when its asset bundles are in.
void RenderReflectionProbes() {
  for (engine::ReflectionProbe* probe : engine::FindObjectsOfType<engine::ReflectionProbe>()) {
    probe->RenderProbe();
  }
}

}  // namespace

// --- Document state

SerializeDeserialize::SceneObjectMap& SerializeDeserialize::goByID() {
  return State().goByID;
}
SerializeDeserialize::ReverseMap& SerializeDeserialize::IdByGo() {
  return State().IdByGo;
}
SerializeDeserialize::TransformMap& SerializeDeserialize::transformByID() {
  return State().transformByID;
}
SerializeDeserialize::ReverseMap& SerializeDeserialize::idByTransform() {
  return State().idByTransform;
}
SerializeDeserialize::ComponentMap& SerializeDeserialize::componentByID() {
  return State().componentByID;
}
SerializeDeserialize::ReverseMap& SerializeDeserialize::idByComponent() {
  return State().idByComponent;
}
std::vector<EngineEventPost>& SerializeDeserialize::EngineEventPostList() {
  return State().EngineEventPostList;
}
int32_t SerializeDeserialize::currentTransformId() {
  return State().currentTransformId;
}
void SerializeDeserialize::currentTransformId(int32_t value) {
  State().currentTransformId = value;
}
const std::string& SerializeDeserialize::CurrentScene() {
  return State().CurrentScene;
}
void SerializeDeserialize::CurrentScene(std::string value) {
  State().CurrentScene = std::move(value);
}
bool SerializeDeserialize::IsLoading() {
  return State().IsLoading;
}
void SerializeDeserialize::IsLoading(bool value) {
  State().IsLoading = value;
}

// Built once, on first use, and shared by reading and writing. The type aliases are loaded first,
// so they are in the registry before a reader made from these settings resolves a type name.
const std::shared_ptr<const engine::SerializerSettings>& SerializeDeserialize::settings() {
  static const std::shared_ptr<const engine::SerializerSettings> shared = [] {
    LoadTypeAliases();
    auto s = std::make_shared<engine::SerializerSettings>();
    s->typeNameHandling = engine::TypeNameHandling::All;
    s->preserveReferences = true;
    s->nullValueHandling = engine::NullValueHandling::Ignore;
    s->referenceLoopHandling = engine::ReferenceLoopHandling::Ignore;
    // Keys without a member are reported (and, being handled, skipped), so that a
    // development build logs the names it does not know.
    s->missingMemberHandling = engine::MissingMemberHandling::Error;
    // DeserializeScene passes the same limit to the parser, so text nested too deeply is already
    // refused there.
    s->maxDepth = 60;
    // The order counts: IsConvertible takes the first converter that accepts a type.
    // ParticleSystemConverter derives from ComponentConverter and has to stand before it, or the
    // general converter could claim particle systems. The engine's value converters are appended
    // last, behind the scene's own.
    s->converters = {
        std::make_shared<SceneObjectConverter>(),    std::make_shared<RigidbodyConverter>(),
        std::make_shared<ParticleSystemConverter>(), std::make_shared<ComponentConverter>(),
        std::make_shared<MeshConverter>(),           std::make_shared<TransformConverter>(),
        std::make_shared<EngineEventConverter>(),    std::make_shared<LayerMaskConverter>(),
    };
    for (auto& converter : engine::ValueConverters())
      s->converters.push_back(std::move(converter));
    // The contract is a function-local static that this pointer does not own. The empty deleter
    // keeps the last release from deleting it.
    s->contract = std::shared_ptr<const engine::MemberContract>(
        &SceneSerializerContract::Instance(), [](const engine::MemberContract*) {});
    s->errorHandler = &HandleDeserializationError;
    return std::shared_ptr<const engine::SerializerSettings>(std::move(s));
  }();
  return shared;
}

// Finds the converter that handles an object of type objType in place of `converter`. The caller
// itself is skipped by address, which keeps it from being handed its own work again, and rigidbody
// converters are passed over too. If no other converter accepts the type, the caller gets its own
// pointer back and has to be ready for that.
const engine::JsonConverter* SerializeDeserialize::IsConvertible(
    const engine::TypeInfo& objType, const engine::JsonConverter* converter) {
  const engine::JsonType type{&engine::TypeOf<engine::Ref<engine::Object>>(), &objType};
  for (const auto& candidate : settings()->converters) {
    if (candidate.get() == converter) continue;
    if (dynamic_cast<const RigidbodyConverter*>(candidate.get()) != nullptr) continue;
    if (candidate->CanConvert(type)) return candidate.get();
  }
  return converter;
}

// Calls Read directly without asking CanConvert, so the caller must already have chosen a fitting
// converter, for instance through IsConvertible.
void SerializeDeserialize::PassConversion(const engine::JsonConverter& converter,
                                          engine::ObjectReader& reader, const engine::Json& json,
                                          const engine::JsonType& type, void* storage) {
  converter.Read(reader, json, type, storage);
}

// Empties the document state and the shared caches but carries IsLoading over, so clearing does
// not end a load that is marked as running.
void SerializeDeserialize::CleanStaticVars() {
  DocumentState& state = State();
  const bool loading = state.IsLoading;
  // The id maps of a large reading take tens of milliseconds to free: a worker frees
  // them (they hold only handles and numbers). The engine events go here.
  auto old = std::make_shared<DocumentState>(std::move(state));
  // Taken out of the old state before that can go to a worker, so the events are destroyed on the
  // calling thread when this function returns.
  const std::vector<EngineEventPost> events = std::move(old->EngineEventPostList);
  // The move alone is not enough: it only copies plain numbers such as currentTransformId.
  // Assigning a fresh state sets them back to their defaults.
  state = DocumentState();
  state.IsLoading = loading;
  // Only these two maps decide. If both are empty, the old state is freed here on return, even
  // when transforms were registered.
  if (!old->goByID.empty() || !old->componentByID.empty()) {
    // The reset inside the task makes the worker drop the last reference; the lambda must be
    // mutable to change its captured pointer.
    engine::Workers::executor().Submit([old = std::move(old)]() mutable { old.reset(); });
  }
  SharedSceneCaches::ClearAll();
}

// Decides whether a type, or one particular object, is left out of the written document. Collect
// asks it about scene objects and Write about components.
bool SerializeDeserialize::ShouldIgnore(const engine::TypeInfo* type, const engine::Object* obj) {
  // A class the registry does not know cannot be written at all.
  if (type == nullptr) return true;
  // Matches the exact type only, so a class derived from a listed one is not excluded here. Null
  // entries in the list never match, since `type` is not null at this point.
  for (const engine::TypeInfo* excluded : GetSerializeTypes()) {
    if (excluded == type) return true;
  }
  const engine::TypeInfo* sceneObjectType = Types().Find<engine::SceneObject>();
  // Asks whether the scene-object type is `type` or derives from it, so a base class of the scene
  // object also enters this branch. That is why the cast below can fail for an object that is
  // something else, which is then kept.
  if (sceneObjectType != nullptr && sceneObjectType->Is(*type)) {
    if (obj == nullptr) return true;
    const auto* object = dynamic_cast<const engine::SceneObject*>(obj);
    if (object == nullptr) return false;
    // A single component whose class carries the marker leaves out the whole scene object.
    // Components of unregistered classes have no type record and are passed over.
    for (const engine::Component* component : object->components()) {
      const engine::TypeInfo* own = Types().Find(std::type_index(typeid(*component)));
      if (own != nullptr && own->HasAttribute(engine::attributes::kSceneSaverObjectIgnore)) {
        return true;
      }
    }
    return false;
  }
  return type->HasAttribute(engine::attributes::kSceneSaverIgnore);
}

const std::vector<const engine::TypeInfo*>& SerializeDeserialize::GetSerializeTypes() {
  // An empty list counts as not loaded, so the resource is looked up again on the next call until
  // it has supplied at least one entry.
  if (!doNotSerializeTypes.empty()) return doNotSerializeTypes;
  std::string error;
  std::optional<std::string> text = engine::Resources::LoadText("DoNotSerialize", &error);
  if (!text) {
    DBUG(LogWarningFormat("No DoNotSerialize resource: {0}", nullptr, Keys::JSON, error));
    return doNotSerializeTypes;
  }
  engine::Json json;
  if (!engine::ParseJson(*text, 8, json, &error) || !json.is_object() || !json.contains("types") ||
      !json["types"].is_array()) {
    DBUG(LogWarningFormat("The DoNotSerialize resource is not {{\"types\": [...]}}: {0}", nullptr,
                          Keys::JSON, error));
    return doNotSerializeTypes;
  }
  // A name the registry does not know, or a value that is not a string, still adds a null entry.
  // With "types": [3] the list holds one null: it excludes nothing, but it is no longer empty and
  // so is not loaded again.
  for (const engine::Json& name : json["types"]) {
    doNotSerializeTypes.push_back(name.is_string() ? Types().Find(name.get<std::string>())
                                                   : nullptr);
  }
  return doNotSerializeTypes;
}

void SerializeDeserialize::InvokeCallbacks() {
  OnEditorSceneLoaded.Raise();
}

// Returning true marks the error as handled: it is logged with its path and the reading goes on
// with what follows.
bool SerializeDeserialize::HandleDeserializationError(const engine::SerialError& error) {
  DBUG(LogWarningFormat("Scene JSON: {0} (at '{1}')", nullptr, Keys::JSON, error.message,
                        error.path));
  return true;
}

// --- Reading

bool SerializeDeserialize::DeserializeScene(std::string_view textToDeserialize, bool loadAsync,
                                            std::string* error) {
  // Clearing comes first because ids left from an earlier document would make RegisterSceneObject
  // and its siblings refuse the same ids while those objects still live.
  CleanStaticVars();
  IsLoading(true);
  // The time-sliced path returns with IsLoading still set, as the flag is not lowered in this
  // function on that path.
  if (loadAsync) return DeserializerComponent::ReadTimeSliced(textToDeserialize, error);
  engine::Json document;
  std::string parseError;
  if (!engine::ParseJson(textToDeserialize, settings()->maxDepth, document, &parseError) ||
      !document.is_object()) {
    IsLoading(false);
    // An empty parse error means the text was valid JSON of the wrong kind, such as [1], so the
    // two cases get different messages.
    std::string reason = parseError.empty() ? std::string("the scene document is not a JSON object")
                                            : "the scene document does not parse: " + parseError;
    engine::Log::Error(reason);
    if (error) *error = std::move(reason);
    return false;
  }
  return ReadAtOnce(std::move(document), error);
}

bool SerializeDeserialize::ReadAtOnce(engine::Json document, std::string*) {
  // The document record's own type name is not read.
  document.erase(std::string(engine::kTypeKey));
  // Set before the entries are read, so that code running inside ReadRoot can already ask for the
  // scene's name. The name in the finished record replaces it below unless it is empty.
  if (const auto name = document.find("name"); name != document.end() && name->is_string())
    CurrentScene(name->get<std::string>());
  engine::ObjectReader reader(*settings());
  std::shared_ptr<SerializedScene> scene;
  reader.ReadRoot(document, engine::TypeOf<std::shared_ptr<SerializedScene>>(), &scene);
  if (scene && !scene->name.empty()) CurrentScene(scene->name);
  // Binding waits until the whole document is read, because an event may refer to an object whose
  // entry comes later. Outside play mode the posts stay queued until the state is next cleared.
  if (engine::Application::isPlaying()) BindQueuedEvents();
  // The waiting component needs a scene object to live on. IsLoading is lowered below without
  // regard to whether the bundles have arrived.
  engine::SceneObject* holder = engine::SceneObject::Create("asset bundle wait");
  auto* wait = holder->AddComponent<DeserializerComponent>();
  wait->WaitForAssetRegister(engine::Delegate<>(&RenderReflectionProbes));
  IsLoading(false);
  return true;
}

void SerializeDeserialize::BindQueuedEvents() {
  // The queue is taken out and emptied before the first post runs. A post that queues another then
  // does not change the vector being walked, and a second call does not bind the same events
  // again.
  std::vector<EngineEventPost> posts = std::move(EngineEventPostList());
  EngineEventPostList().clear();
  for (EngineEventPost& post : posts)
    post.PostProcess(/*objectCallsAreLive=*/true);
}

// --- Writing

void SerializeDeserialize::Collect(engine::SceneObject& object,
                                   std::vector<engine::SceneObject*>& out) {
  // Returning here drops the whole subtree, not just this object. For a root A with children B and
  // C, where B is ignored and has a child D, the result is A, C.
  if (engine::HasFlag(object.hideFlags(), engine::HideFlags::DontSave) ||
      ShouldIgnore(Types().Find<engine::SceneObject>(), &object)) {
    return;
  }
  // Added before its children, so a parent precedes its descendants in the written list.
  out.push_back(&object);
  engine::Transform* transform = object.transform();
  for (int32_t i = 0; i < transform->childCount(); ++i) {
    Collect(*transform->GetChild(i)->sceneObject(), out);
  }
}

std::string SerializeDeserialize::SerializeScene(engine::Scene scene,
                                                 std::vector<engine::SerialError>* errors) {
  auto record = std::make_shared<SerializedScene>();
  record->name = scene.name();
  std::vector<engine::SceneObject*> objects;
  for (engine::SceneObject* root : scene.GetRootObjects())
    Collect(*root, objects);
  return Write(record, objects, errors);
}

std::string SerializeDeserialize::SerializeObjects(const std::vector<engine::SceneObject*>& roots,
                                                   std::string name,
                                                   std::vector<engine::SerialError>* errors) {
  auto record = std::make_shared<SerializedScene>();
  record->name = std::move(name);
  std::vector<engine::SceneObject*> objects;
  // Null roots are skipped. Duplicates are not removed: a root that also lies below another given
  // root is collected twice.
  for (engine::SceneObject* root : roots) {
    if (root != nullptr) Collect(*root, objects);
  }
  return Write(record, objects, errors);
}

std::string SerializeDeserialize::Write(const std::shared_ptr<SerializedScene>& scene,
                                        const std::vector<engine::SceneObject*>& objects,
                                        std::vector<engine::SerialError>* errors) {
  // Starts the writing with empty id maps, which also discards the ids of the document read last.
  CleanStaticVars();
  const engine::TypeInfo* particleType = Types().Find<engine::ParticleSystem>();
  std::vector<ISceneSaverCallbacks*> prepared;
  for (engine::SceneObject* object : objects) {
    scene->gameObjects.emplace_back(object);
    for (engine::Component* component : object->components()) {
      // Transforms are kept out of the component lists and get no callbacks from here.
      if (dynamic_cast<engine::Transform*>(component) != nullptr) continue;
      // Noted before the ignore test, so a component that is itself left out of the document still
      // gets both callbacks.
      if (auto* callbacks = dynamic_cast<ISceneSaverCallbacks*>(component)) {
        prepared.push_back(callbacks);
      }
      // Looks up the dynamic class of the component. For an unregistered class this is null, which
      // ShouldIgnore answers with true, so `type` can be dereferenced after the test.
      const engine::TypeInfo* type = Types().Find(std::type_index(typeid(*component)));
      if (engine::HasFlag(component->hideFlags(), engine::HideFlags::DontSave) ||
          ShouldIgnore(type, component)) {
        continue;
      }
      // Includes types derived from the particle system, which is what the cast below relies on. A
      // component goes into exactly one of the two lists.
      if (particleType != nullptr && type->Is(*particleType)) {
        scene->particleSystems.emplace_back(static_cast<engine::ParticleSystem*>(component));
      } else {
        scene->components.emplace_back(component);
      }
    }
  }
  // Runs once the lists are complete and before any text is produced: values changed here reach
  // the document, but components added here are not in the lists.
  for (ISceneSaverCallbacks* callbacks : prepared)
    callbacks->PreSerialize();
  engine::ObjectWriter writer(*settings());
  std::string text;
  writer.WriteText(&scene, engine::TypeOf<std::shared_ptr<SerializedScene>>(), text);
  for (ISceneSaverCallbacks* callbacks : prepared)
    callbacks->PostSerialize();
  // Replaces whatever the caller's vector held instead of adding to it.
  if (errors) *errors = writer.errors();
  return text;
}

// --- Id maps

bool SerializeDeserialize::RegisterSceneObject(int32_t id, engine::SceneObject& object) {
  // Refuses a second live object under one id, and a second id for one object. An entry whose
  // object is gone does not block: if id 7 belonged to a destroyed object, a new one may take it,
  // and insert_or_assign overwrites the dead handle.
  auto it = goByID().find(id);
  if ((it != goByID().end() && it->second.get() != nullptr) ||
      IdByGo().count(object.GetInstanceID()) != 0) {
    return false;
  }
  goByID().insert_or_assign(id, engine::Ref<engine::SceneObject>(&object));
  IdByGo()[object.GetInstanceID()] = id;
  return true;
}

bool SerializeDeserialize::RegisterTransform(int32_t id, engine::Transform& transform) {
  auto it = transformByID().find(id);
  // Taking over a dead entry leaves the former transform's reverse entry in place; IdOfTransform
  // allows for that.
  if ((it != transformByID().end() && it->second.get() != nullptr) ||
      idByTransform().count(transform.GetInstanceID()) != 0) {
    return false;
  }
  transformByID().insert_or_assign(id, engine::Ref<engine::Transform>(&transform));
  idByTransform()[transform.GetInstanceID()] = id;
  return true;
}

bool SerializeDeserialize::RegisterComponent(int32_t id, engine::Component& component) {
  auto it = componentByID().find(id);
  // Applies the same two conditions as for scene objects and transforms, but in a separate id map,
  // so a component may carry the same number as a scene object.
  if ((it != componentByID().end() && it->second.get() != nullptr) ||
      idByComponent().count(component.GetInstanceID()) != 0) {
    return false;
  }
  componentByID().insert_or_assign(id, engine::Ref<engine::Component>(&component));
  idByComponent()[component.GetInstanceID()] = id;
  return true;
}

engine::SceneObject* SerializeDeserialize::FindSceneObject(int32_t id) {
  return Lookup(goByID(), id);
}

engine::Transform* SerializeDeserialize::FindTransform(int32_t id) {
  return Lookup(transformByID(), id);
}

engine::Component* SerializeDeserialize::FindComponent(int32_t id) {
  return Lookup(componentByID(), id);
}

std::optional<int32_t> SerializeDeserialize::IdOfTransform(const engine::Transform& transform) {
  auto it = idByTransform().find(transform.GetInstanceID());
  // Accepts the id only if the forward map leads back to this very transform. Say T1 had id 5, was
  // destroyed, and T2 then took 5: the reverse map still links T1's instance id to 5, but the
  // forward map now answers T2, so that entry gives no id.
  if (it == idByTransform().end() || FindTransform(it->second) != &transform) return std::nullopt;
  return it->second;
}

int32_t SerializeDeserialize::ParseId(const engine::ObjectReader& reader,
                                      const engine::Json& value) {
  // Read as 64 bits first so that the range can be tested before narrowing: 2147483647 passes,
  // while 2147483648 fails instead of wrapping to a negative id. Negative ids within range are
  // accepted. Fail must not return, since `id` is dereferenced afterwards.
  std::optional<int64_t> id = engine::JsonToInteger(value, /*lenient=*/true);
  if (!id || *id < std::numeric_limits<int32_t>::min() ||
      *id > std::numeric_limits<int32_t>::max()) {
    reader.Fail("expected a 32-bit integer id, not " + value.dump());
  }
  return static_cast<int32_t>(*id);
}

void SerializeDeserialize::StoreObject(const char* what, const engine::ObjectReader& reader,
                                       const engine::JsonType& type, void* storage,
                                       engine::Object* object) {
  // The kind is tested first, so SetObject is called only on reference slots. It is also called
  // for a null object, which is how entries that read as nothing are stored.
  if (type.desc->kind() != engine::TypeKind::ObjectRef || !type.desc->SetObject(storage, object))
    reader.Fail(std::string(what) + " does not fit here");
}

std::string SerializeDeserialize::FullyQualifiedName(const engine::TypeInfo& type) {
  // The suffix follows the form of a .NET assembly-qualified name and is the same for every type;
  // only the part in front of it varies.
  return type.qualifiedName() + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
}

int SerializeDeserialize::LoadTypeAliases() {
  std::optional<std::string> text = engine::Resources::LoadText("SceneTypeAliases");
  // A missing resource is accepted silently as no aliases, while a malformed one is logged. Both
  // return 0.
  if (!text) return 0;
  engine::Json json;
  std::string error;
  if (!engine::ParseJson(*text, 8, json, &error) || !json.is_object() ||
      !json.contains("aliases") || !json["aliases"].is_object()) {
    engine::Log::Warning("The SceneTypeAliases resource is not {\"aliases\": {...}}");
    return 0;
  }
  int added = 0;
  // Counts the entries handed to the registry. {"A": "B", "C": 3} gives 1, because a target that
  // is not a string is skipped.
  for (const auto& [alias, target] : json["aliases"].items()) {
    if (!target.is_string()) continue;
    Types().AddAlias(alias, target.get<std::string>());
    ++added;
  }
  return added;
}

}  // namespace Quorvanta
