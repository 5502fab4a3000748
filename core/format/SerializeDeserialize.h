#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/EngineEventPost.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Json.h"
#include "engine/serial/JsonConverter.h"
#include "engine/serial/SerialError.h"
#include "engine/serial/SerializerSettings.h"

namespace engine {
class ObjectReader;
class TypeInfo;
}  // namespace engine

namespace Quorvanta {

class SerializedScene;

// Callbacks for tools around scenes read or written in the authoring host.
using EditorSceneLoadCallback = engine::Signal<>;

// The scene JSON format: the shared serializer settings, the id maps that tie scene
// objects, transforms and components together while one document is read or written,
// and the scene reader and writer. Everything is static and used from the main thread;
// one read or write runs at a time, each beginning with CleanStaticVars.
//
// Two id spaces: object ids ("$id"/"$ref" texts, shared by scene objects, components and
// other class instances) and transform ids (the integers the transform converter hands
// out from currentTransformId). The same digits in the two spaces are unrelated.
class SerializeDeserialize {
 public:
  // --- The state of the document being read or written, one per engine world (a new
  // world starts with empty maps and IsLoading false). The reverse maps are keyed by the
  // engine object's instance id.
  using SceneObjectMap = tsl::ordered_map<int32_t, engine::Ref<engine::SceneObject>>;
  using TransformMap = tsl::ordered_map<int32_t, engine::Ref<engine::Transform>>;
  using ComponentMap = tsl::ordered_map<int32_t, engine::Ref<engine::Component>>;
  using ReverseMap = std::unordered_map<int32_t, int32_t>;
  static SceneObjectMap& goByID();
  static ReverseMap& IdByGo();
  static TransformMap& transformByID();
  static ReverseMap& idByTransform();
  static ComponentMap& componentByID();
  static ReverseMap& idByComponent();
  // Engine events read in play, queued for re-binding (BindQueuedEvents).
  static std::vector<EngineEventPost>& EngineEventPostList();
  // The next transform id the transform writer hands out.
  static int32_t currentTransformId();
  static void currentTransformId(int32_t value);
  // The name of the scene read at once.
  static const std::string& CurrentScene();
  static void CurrentScene(std::string value);
  // True while a scene is being read; the scenario loader waits for it to fall.
  static bool IsLoading();
  static void IsLoading(bool value);

  // Types named by the "DoNotSerialize" resource (null for a name that does not
  // resolve); empty until first loaded.
  static inline std::vector<const engine::TypeInfo*> doNotSerializeTypes;
  // Only the first is ever raised (InvokeCallbacks).
  static inline EditorSceneLoadCallback OnEditorSceneLoaded;
  static inline EditorSceneLoadCallback OnPreSceneSerialized;
  static inline EditorSceneLoadCallback OnPostSceneSerialized;

  // The shared settings, made on first use and kept for the process: type names on every
  // object and collection, references preserved, null members omitted, reference loops
  // skipped, depth limit 60, every error handled (the failing member or entry is
  // skipped), the scene member contract and the converters in this order: scene object,
  // rigid body, particle system, component, mesh, transform, engine event, layer mask,
  // then the value converters.
  static const std::shared_ptr<const engine::SerializerSettings>& settings();

  // The first converter of the settings, other than `converter` and other than the
  // rigid-body converter, that converts `objType`; `converter` itself when there is none.
  static const engine::JsonConverter* IsConvertible(const engine::TypeInfo& objType,
                                                    const engine::JsonConverter* converter);
  // Runs `converter`'s read on `json` into `storage`.
  static void PassConversion(const engine::JsonConverter& converter, engine::ObjectReader& reader,
                             const engine::Json& json, const engine::JsonType& type, void* storage);

  // Resets the id state before a read or write: empty maps and event queue, transform ids
  // from 0, no current scene name, and the shared vertex-colour wire materials dropped.
  static void CleanStaticVars();

  // For scene writers: whether an object of `type` is left out. True for the types of
  // GetSerializeTypes; for the scene-object type (and its bases) when `obj` is absent or
  // carries a component whose type has the object-ignore marker; for other types when the
  // type has the ignore marker. Neither marker is inherited.
  static bool ShouldIgnore(const engine::TypeInfo* type, const engine::Object* obj);
  // The types named by the "DoNotSerialize" text resource ({"types": [names]}), loaded
  // when the list is empty.
  static const std::vector<const engine::TypeInfo*>& GetSerializeTypes();
  static void InvokeCallbacks();

  // The settings' error handler: logs the error in development builds and marks it
  // handled.
  static bool HandleDeserializationError(const engine::SerialError& error);

  // --- Reading. Reads a scene document into the active scene, time-sliced over frames
  // (`loadAsync`, IsLoading falls when the reading ends) or at once. A text that does not
  // parse, or is not a JSON object, creates nothing, leaves IsLoading false and gives
  // false with the reason in `error`; time-sliced, the text is parsed by a worker and only
  // what plainly is no JSON object is refused here: a parse that fails later ends the
  // reading with the reason in DeserializerComponent::readingError().
  static bool DeserializeScene(std::string_view textToDeserialize, bool loadAsync,
                               std::string* error = nullptr);
  // Binds the no-argument and value-argument calls of the queued engine events as live
  // listeners (object-argument calls are live already) and empties the queue. The scene
  // reader runs it at the end of each reading in play.
  static void BindQueuedEvents();

  // --- Writing. The document of a scene (its objects, active or not) or of object trees
  // (the roots and their descendants). Objects that ShouldIgnore leaves out, or that are
  // marked never to be saved, are left out with their descendants. Errors of members that
  // could not be written are in `errors`; the text is empty only when the write failed.
  static std::string SerializeScene(engine::Scene scene,
                                    std::vector<engine::SerialError>* errors = nullptr);
  static std::string SerializeObjects(const std::vector<engine::SceneObject*>& roots,
                                      std::string name,
                                      std::vector<engine::SerialError>* errors = nullptr);

  // --- The id maps, for the converters. Registering fails (false) when the id or the
  // object is registered already.
  static bool RegisterSceneObject(int32_t id, engine::SceneObject& object);
  static bool RegisterTransform(int32_t id, engine::Transform& transform);
  static bool RegisterComponent(int32_t id, engine::Component& component);
  // The live object registered under an id, or null.
  static engine::SceneObject* FindSceneObject(int32_t id);
  static engine::Transform* FindTransform(int32_t id);
  static engine::Component* FindComponent(int32_t id);
  static std::optional<int32_t> IdOfTransform(const engine::Transform& transform);

  // An id of the document: a JSON integer or a decimal text; anything else is an error
  // raised through the reader.
  static int32_t ParseId(const engine::ObjectReader& reader, const engine::Json& value);
  // Stores `object` (null included) into an object-reference member of the converters;
  // an error "<what> does not fit here" when the member takes no such object.
  static void StoreObject(const char* what, const engine::ObjectReader& reader,
                          const engine::JsonType& type, void* storage, engine::Object* object);
  // The full type text of the transform entry's "type" and the event's type names:
  // "Ns.Type, Module, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null".
  static std::string FullyQualifiedName(const engine::TypeInfo& type);

  // Adds the spellings of the "SceneTypeAliases" text resource
  // ({"aliases": {"Other.Name, OtherModule": "engine.SceneObject", ...}}) to the type
  // registry. Runs once, on first use of the settings; the program may call it earlier,
  // at start-up, before any worker looks types up. Gives the number of aliases added.
  static int LoadTypeAliases();

 private:
  static std::string Write(const std::shared_ptr<SerializedScene>& scene,
                           const std::vector<engine::SceneObject*>& objects,
                           std::vector<engine::SerialError>* errors);
  static void Collect(engine::SceneObject& object, std::vector<engine::SceneObject*>& out);
  static bool ReadAtOnce(engine::Json document, std::string* error);
};

}  // namespace Quorvanta
