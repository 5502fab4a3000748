#include "core/format/DeserializerComponent.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/DBug.h"
#include "core/IAssetBundleReference.h"
#include "core/SystemModule.h"
#include "core/format/SerializeDeserialize.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Workers.h"
#include "engine/scene/Find.h"
#include "engine/serial/ObjectReader.h"

namespace Quorvanta {

QV_REGISTER_TYPES(DeserializerComponent) {
  engine::RegisterClass<DeserializerComponent>("DeserializerComponent", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .SceneSaverObjectIgnore();
}

namespace {

using Document = std::shared_ptr<engine::Json>;

struct ReadingState {
  std::string error;
};

ReadingState& Reading() {
  static engine::PerWorld<ReadingState> state;
  return state.Get();
}

// Why `text` cannot be a JSON object, or empty: its first character (after a byte-order
// mark and white space) must be "{" and its last (before white space) "}". A cheap test on
// the main thread for what plainly is no scene document (an error page, an empty or cut-off
// body); the worker's parse finds everything else.
std::string NotADocument(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  constexpr std::string_view kWhiteSpace = " \t\n\r";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == std::string_view::npos || text[first] != '{') {
    return "the scene document is not a JSON object";
  }
  if (text[text.find_last_not_of(kWhiteSpace)] != '}') {
    return "the scene document does not parse: the text ends inside the document";
  }
  return {};
}

// The worker's part: the parsed document, or a failure with the reason.
Document Parse(const std::string& text, int maxDepth) {
  auto document = std::make_shared<engine::Json>();
  std::string error;
  if (!engine::ParseJson(text, maxDepth, *document, &error)) {
    throw std::runtime_error("the scene document does not parse: " + error);
  }
  if (!document->is_object()) throw std::runtime_error("the scene document is not a JSON object");
  return document;
}

// A parsed document is large (a few hundred bytes of nodes per entry): it is freed by a
// worker, not in the frame that ends the reading.
void FreeOnWorker(Document document) {
  if (!document) return;
  engine::Workers::executor().Submit(
      [document = std::move(document)]() mutable { document.reset(); });
}

// On the wall clock the reader lets frames go on while the worker parses. Any other clock
// is the deterministic kind, whose frames must not depend on how fast a thread is.
bool OnWallClock() {
  return dynamic_cast<const engine::RealClock*>(&engine::Time::clock()) != nullptr;
}

// The entries of one list of the document: {"$type": ..., "$values": [...]} or a bare
// array. A missing or malformed list counts as empty.
std::vector<const engine::Json*> Entries(const engine::Json& document, const char* key) {
  std::vector<const engine::Json*> entries;
  auto list = document.find(key);
  if (list == document.end()) {
    engine::Log::WarningFormat("The scene document has no \"{0}\"", key);
    return entries;
  }
  const engine::Json* values = &*list;
  if (values->is_object()) {
    auto inner = values->find(engine::kValuesKey);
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

// The id maps grow to one slot per entry; sized up front, they never rehash in the middle
// of a frame (a few milliseconds each time at tens of thousands of entries).
void ReserveIdMaps(size_t objects, size_t components) {
  SerializeDeserialize::goByID().reserve(objects);
  SerializeDeserialize::IdByGo().reserve(objects);
  SerializeDeserialize::transformByID().reserve(objects);
  SerializeDeserialize::idByTransform().reserve(objects);
  SerializeDeserialize::componentByID().reserve(components);
  SerializeDeserialize::idByComponent().reserve(components);
}

template <class T>
engine::Ref<T> ReadEntry(const engine::Json& entry) {
  engine::ObjectReader reader(*SerializeDeserialize::settings());
  engine::Ref<T> result;
  reader.ReadRoot(entry, engine::TypeOf<engine::Ref<T>>(), &result);
  return result;
}

// The budget of one reading's frames, on the engine clock (so deterministic on the virtual
// clock, where time moves only from frame to frame).
class FrameBudget {
 public:
  explicit FrameBudget(float milliseconds) : budget_(milliseconds) {}

  void Start() {
    stopwatch_.Restart();
    Resumed();
  }
  // After each yield.
  void Resumed() { resumedAt_ = engine::Time::realtimeSinceStartupAsDouble(); }
  // True (and the stopwatch restarted) once the frame's budget is spent: the stopwatch
  // shows more whole milliseconds than the budget. It runs on from the yield that
  // follows, so the time until the next frame's work counts against that frame's budget.
  bool Spent() {
    if (static_cast<float>(stopwatch_.ElapsedMilliseconds()) <= budget_) return false;
    stopwatch_.Restart();
    return true;
  }
  // Whether the reading has used more than half of the budget in this frame, from its
  // resumption.
  bool HalfUsed() const {
    const double used = (engine::Time::realtimeSinceStartupAsDouble() - resumedAt_) * 1000.0;
    return used > budget_ / 2.0f;
  }

 private:
  float budget_;
  engine::Stopwatch stopwatch_;
  double resumedAt_ = 0.0;
};

bool AllLoaded(const std::vector<engine::Ref<engine::Component>>& references) {
  for (const engine::Ref<engine::Component>& reference : references) {
    const auto* bundle = dynamic_cast<const IAssetBundleReference*>(reference.get());
    if (bundle != nullptr && !bundle->isResurrected()) return false;
  }
  return true;
}

void MarkForOcclusion(engine::Component* component) {
  auto* light = dynamic_cast<engine::Light*>(component);
  if (light == nullptr) return;
  if (light->type != engine::LightType::Point && light->type != engine::LightType::Spot) return;
  light->sceneObject()->tag("Occluded");
  light->sceneObject()->layer(engine::Layers::NameToLayer("Occludee"));
}

}  // namespace

void DeserializerComponent::Awake() {
  sceneObject()->hideFlags(engine::HideFlags::DontSave);
}

bool DeserializerComponent::ReadTimeSliced(std::string_view text, std::string* error) {
  Reading().error.clear();
  if (std::string reason = NotADocument(text); !reason.empty()) {
    SerializeDeserialize::IsLoading(false);
    engine::Log::Error(reason);
    if (error) *error = std::move(reason);
    return false;
  }
  engine::SceneObject* holder = engine::SceneObject::Create("deserializer");
  holder->AddComponent<DeserializerComponent>()->ProcessDeserialization(std::string(text));
  return true;
}

const std::string& DeserializerComponent::readingError() {
  return Reading().error;
}

void DeserializerComponent::ProcessDeserialization(std::string text) {
  const int maxDepth = SerializeDeserialize::settings()->maxDepth;
  // The text lives in the work and is freed with it, on the worker.
  auto parse = engine::WorkerTask<Document>::Start(
      [text = std::move(text), maxDepth] { return Parse(text, maxDepth); });
  StartRoutine(DeserializeSceneAsync(std::move(parse)), "DeserializeSceneAsync");
}

void DeserializerComponent::WaitForAssetRegister(engine::Delegate<> registerCallback) {
  assetBundleCallbacks.push_back(std::move(registerCallback));
  StartRoutine(WaitForAssetBundles(), "WaitForAssetBundles");
}

engine::Routine DeserializerComponent::DeserializeSceneAsync(engine::WorkerTask<Document> parse) {
  FrameBudget budget(engine::Application::isVR() ? vrMsFrameTimeout : msFrameTimeout);
  co_await engine::Wait::NextFrame();

  // The document: on the wall clock frames go on until the worker is done; otherwise
  // the reader waits here, in its first frame, as if it had parsed the text itself.
  if (!parse.ready()) {
    if (OnWallClock()) {
      // A named predicate: g++ 12 mishandles temporaries with captures inside co_await.
      std::function<bool()> parsed = [parse] { return parse.ready(); };
      auto wait = engine::Wait::Until(parsed);
      co_await wait;
    } else {
      parse.Wait();
    }
  }
  Document document = parse.Take().value_or(nullptr);
  if (!document) {
    Reading().error = parse.error();
    engine::Log::Error(Reading().error);
    SerializeDeserialize::IsLoading(false);
    engine::Object::Destroy(sceneObject());
    co_return;
  }
  // The scene's name, for the lines that tell an author what the reader skipped.
  const auto name = document->find("name");
  SerializeDeserialize::CurrentScene(
      name != document->end() && name->is_string() ? name->get<std::string>() : std::string());
  std::vector<const engine::Json*> objectEntries = Entries(*document, "gameObjects");
  std::vector<const engine::Json*> componentEntries = Entries(*document, "components");
  std::vector<const engine::Json*> particleEntries;
  if (document->contains("particleSystems")) {
    particleEntries = Entries(*document, "particleSystems");
  }
  ReserveIdMaps(objectEntries.size(), componentEntries.size() + particleEntries.size());

  budget.Start();
  std::vector<engine::Ref<engine::SceneObject>> objects(objectEntries.size());
  std::vector<bool> activeFlags(objectEntries.size(), false);
  for (size_t next = 0; next < objectEntries.size(); ++next) {
    engine::Ref<engine::SceneObject> object = ReadEntry<engine::SceneObject>(*objectEntries[next]);
    objects[next] = object;
    if (object) {
      activeFlags[next] = object->activeSelf();
      object->SetActive(false);
    }
    if (budget.Spent()) {
      co_await engine::Wait::NextFrame();
      budget.Resumed();
    }
  }
  co_await engine::Wait::NextFrame();

  // Nothing to collect here: objects are freed as they are destroyed.
  budget.Start();
  for (const engine::Json* entry : componentEntries) {
    engine::Ref<engine::Component> component = ReadEntry<engine::Component>(*entry);
    if (component) MarkForOcclusion(component.get());
    if (budget.Spent()) {
      co_await engine::Wait::NextFrame();
      budget.Resumed();
    }
  }
  for (const engine::Json* entry : particleEntries) {
    ReadEntry<engine::ParticleSystem>(*entry);
    if (budget.Spent()) {
      co_await engine::Wait::NextFrame();
      budget.Resumed();
    }
  }
  objectEntries.clear();
  componentEntries.clear();
  particleEntries.clear();
  FreeOnWorker(std::move(document));

  // Enabling the objects is one step: each component's creation and enabling steps run
  // with every other object of the document in place, and no part of the scene starts a
  // frame before the rest. It costs about as much as reading the objects, so it waits for
  // a frame of its own when this one is half spent.
  if (budget.HalfUsed()) co_await engine::Wait::NextFrame();
  if (engine::Application::isPlaying()) SerializeDeserialize::BindQueuedEvents();
  for (size_t i = 0; i < objects.size(); ++i) {
    if (engine::SceneObject* object = objects[i].get()) object->SetActive(activeFlags[i]);
  }
  SerializeDeserialize::IsLoading(false);
  engine::Object::Destroy(sceneObject());
}

engine::Routine DeserializerComponent::WaitForAssetBundles() {
  std::vector<engine::Ref<engine::Component>> references;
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
  const std::vector<engine::Delegate<>> callbacks = assetBundleCallbacks;
  for (const engine::Delegate<>& callback : callbacks)
    callback.InvokeIfNotNull();
  engine::Object::DestroyImmediate(sceneObject());
}

}  // namespace Quorvanta
