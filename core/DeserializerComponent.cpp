/*
 * Rebuilds a scene from a parsed document over several frames, and separately runs callbacks once
 * the asset bundles have arrived. Each of the two public entry points starts a routine, and both
 * routines finish by destroying the scene object that carries this component, so it serves for one
 * job. Reading goes entry by entry through ObjectReader with the settings shared by
 * SerializeDeserialize. Scene objects are kept in an array beside their active flags, because they
 * can be switched back on only after the later passes are done.
 */
#include "core/DeserializerComponent.h"

#include <functional>
#include <string>
#include <utility>

#include "core/DBug.h"
#include "core/IAssetBundleReference.h"
#include "core/SerializeDeserialize.h"
#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/serial/ObjectReader.h"

namespace Quorvanta {

QV_REGISTER_TYPES(DeserializerComponent) {
  engine::RegisterClass<DeserializerComponent>("DeserializerComponent", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .SceneSaverObjectIgnore();
}

namespace {

// The entries of one list of the document: {"$type": ..., "$values": [...]} or a bare
// array. A missing or malformed list counts as empty.
std::vector<const engine::Json*> Entries(const engine::Json& document, const char* key) {
  // The pointers lead into `document`, which must outlive them and stay unmodified.
  std::vector<const engine::Json*> entries;
  auto list = document.find(key);
  if (list == document.end()) {
    engine::Log::WarningFormat("The scene document has no \"{0}\"", key);
    return entries;
  }
  const engine::Json* values = &*list;
  if (values->is_object()) {
    auto inner = values->find(engine::kValuesKey);
    // A wrapper without the values key gives null, which ends in the same warning as a value of
    // the wrong kind.
    values = inner == values->end() ? nullptr : &*inner;
  }
  if (values == nullptr || !values->is_array()) {
    engine::Log::WarningFormat("The scene document's \"{0}\" is not a list", key);
    return entries;
  }
  entries.reserve(values->size());
  for (const engine::Json& entry : *values)
    entries.push_back(&entry);
  return entries;
}

template <class T>
engine::Ref<T> ReadEntry(const engine::Json& entry) {
  engine::ObjectReader reader(*SerializeDeserialize::settings());
  // The reference starts out empty, so callers that use the result test it first.
  engine::Ref<T> result;
  reader.ReadRoot(entry, engine::TypeOf<engine::Ref<T>>(), &result);
  return result;
}

// True (and the stopwatch restarted) once the frame's budget is spent. The stopwatch runs
// on from the yield that follows, so the time until the next frame's work counts against
// that frame's budget.
bool OverBudget(engine::Stopwatch& stopwatch, float budget) {
  // Reaching the budget exactly is still within it: with 200 ms allowed, 200 continues and 201
  // gives up the frame.
  if (static_cast<float>(stopwatch.ElapsedMilliseconds()) <= budget) return false;
  stopwatch.Restart();
  return true;
}

bool AllLoaded(const std::vector<engine::Ref<engine::Component>>& references) {
  for (const engine::Ref<engine::Component>& reference : references) {
    const auto* bundle = dynamic_cast<const IAssetBundleReference*>(reference.get());
    // A reference that has become null fails the cast and is passed over, so it cannot hold up the
    // wait.
    if (bundle != nullptr && !bundle->isResurrected()) return false;
  }
  return true;
}

void MarkForOcclusion(engine::Component* component) {
  auto* light = dynamic_cast<engine::Light*>(component);
  if (light == nullptr) return;
  // Lights of other types keep the tag and layer they were read with.
  if (light->type != engine::LightType::Point && light->type != engine::LightType::Spot) return;
  light->sceneObject()->tag("Occluded");
  light->sceneObject()->layer(engine::Layers::NameToLayer("Occludee"));
}

}  // namespace

void DeserializerComponent::Awake() {
  sceneObject()->hideFlags(engine::HideFlags::DontSave);
}

void DeserializerComponent::ProcessDeserialization(
    std::shared_ptr<const engine::Json> serializedScene) {
  StartRoutine(DeserializeSceneAsync(std::move(serializedScene)), "DeserializeSceneAsync");
}

void DeserializerComponent::WaitForAssetRegister(engine::Delegate<> registerCallback) {
  // The list is shared by all waits: after two calls in a row, the first wait to finish finds both
  // callbacks and runs them both.
  assetBundleCallbacks.push_back(std::move(registerCallback));
  StartRoutine(WaitForAssetBundles(), "WaitForAssetBundles");
}

engine::Routine DeserializerComponent::DeserializeSceneAsync(
    std::shared_ptr<const engine::Json> serializedScene) {
  const float budget = engine::Application::isVR() ? vrMsFrameTimeout : msFrameTimeout;
  // The shared pointer is a by-value parameter and so lives in the coroutine frame; that keeps the
  // document, and the entry pointers into it, valid across each co_await.
  const engine::Json& document = *serializedScene;
  const std::vector<const engine::Json*> objectEntries = Entries(document, "gameObjects");
  const std::vector<const engine::Json*> componentEntries = Entries(document, "components");
  // Particle systems are optional, and testing for the key first avoids the warning that Entries
  // gives for a missing list.
  const bool hasParticleSystems = document.contains("particleSystems");
  const std::vector<const engine::Json*> particleEntries =
      hasParticleSystems ? Entries(document, "particleSystems")
                         : std::vector<const engine::Json*>();
  co_await engine::Wait::NextFrame();

  engine::Stopwatch stopwatch = engine::Stopwatch::StartNew();
  // Both arrays are sized in advance and indexed like objectEntries, so an entry that yields no
  // object leaves an empty slot and the flags still line up when they are restored.
  std::vector<engine::Ref<engine::SceneObject>> objects(objectEntries.size());
  std::vector<bool> activeFlags(objectEntries.size(), false);
  for (size_t next = 0; next < objectEntries.size(); ++next) {
    engine::Ref<engine::SceneObject> object = ReadEntry<engine::SceneObject>(*objectEntries[next]);
    objects[next] = object;
    if (object) {
      // The flag has to be read before SetActive(false) overwrites it.
      activeFlags[next] = object->activeSelf();
      object->SetActive(false);
    }
    if (OverBudget(stopwatch, budget)) co_await engine::Wait::NextFrame();
  }
  co_await engine::Wait::NextFrame();

  // Nothing to collect here: objects are freed as they are destroyed.
  stopwatch.Restart();
  for (const engine::Json* entry : componentEntries) {
    engine::Ref<engine::Component> component = ReadEntry<engine::Component>(*entry);
    if (component) MarkForOcclusion(component.get());
    if (OverBudget(stopwatch, budget)) co_await engine::Wait::NextFrame();
  }
  for (const engine::Json* entry : particleEntries) {
    ReadEntry<engine::ParticleSystem>(*entry);
    if (OverBudget(stopwatch, budget)) co_await engine::Wait::NextFrame();
  }

  // Binding comes before the objects are switched back on, so the queued event calls are in place
  // by then.
  if (engine::Application::isPlaying()) SerializeDeserialize::BindQueuedEvents();
  for (size_t i = 0; i < objects.size(); ++i) {
    // Frames have passed since the object was read, so the reference is tested again before use.
    if (engine::SceneObject* object = objects[i].get()) object->SetActive(activeFlags[i]);
  }
  SerializeDeserialize::IsLoading(false);
  engine::Object::Destroy(sceneObject());
}

engine::Routine DeserializerComponent::WaitForAssetBundles() {
  std::vector<engine::Ref<engine::Component>> references;
  // The set is fixed when the wait begins; components that appear later are not waited for.
  for (engine::Component* component : engine::FindObjectsOfType<engine::Component>()) {
    if (dynamic_cast<IAssetBundleReference*>(component) != nullptr)
      references.emplace_back(component);
  }
  if (!AllLoaded(references)) {
    // A named predicate: g++ 12 mishandles temporaries with captures inside co_await.
    std::function<bool()> loaded = [references]() { return AllLoaded(references); };
    co_await engine::Wait::Until(loaded);
  }
  co_await engine::Wait::Seconds(2.0f);
  // Looping over a copy keeps the iteration valid if a callback registers another one and so grows
  // the member list.
  const std::vector<engine::Delegate<>> callbacks = assetBundleCallbacks;
  for (const engine::Delegate<>& callback : callbacks)
    callback.InvokeIfNotNull();
  engine::Object::DestroyImmediate(sceneObject());
}

}  // namespace Quorvanta
