// Object serializer speed on a generated document shaped like a scene: a few thousand
// scene objects, each with a transform and components that refer to their object and to
// other components, written with references, type names and the value converters.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <tsl/ordered_map.h>

#include <memory>
#include <string>
#include <vector>

#ifdef QV_HAVE_SIMDJSON
#include <simdjson.h>
#endif

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/serial/Json.h"
#include "engine/serial/ObjectSerializer.h"
#include "engine/serial/ValueConverters.h"

namespace {

// Registered by name and value in Types(), so a new kind has to be added there as well.
enum class LightKind { Spot = 0, Directional = 1, Point = 2 };

class ObjectEntry {
 public:
  std::string name;
  bool activeSelf = true;
  std::string tag = "Untagged";
  int32_t layer = 0;
  engine::Vector3 position;
  // The identity rotation, with w last.
  engine::Quaternion rotation{0, 0, 0, 1};
  engine::Vector3 localScale{1, 1, 1};
  // MakeScene only picks parents created earlier, so the links never form a cycle of shared
  // pointers, which would never be freed.
  std::shared_ptr<ObjectEntry> parent;
};

// The virtual destructor makes the class polymorphic, so the concrete type behind a base pointer
// can be told at run time. The scene keeps its three kinds of component in one list of such
// pointers.
class ComponentEntry {
 public:
  virtual ~ComponentEntry() = default;
  bool enabled = true;
  // The light, renderer and script made for an object all share this one pointer, which gives the
  // serializer repeated references to handle.
  std::shared_ptr<ObjectEntry> gameObject;
};

class LightEntry : public ComponentEntry {
 public:
  engine::Color color{1, 0.95f, 0.8f, 1};
  float intensity = 1.2f;
  float range = 10.0f;
  LightKind kind = LightKind::Point;
};

class RendererEntry : public ComponentEntry {
 public:
  std::vector<std::string> materials;
  engine::Bounds bounds;
  bool castShadows = true;
};

// Covers the container cases: number and string lists, a pointer to the base class and a map that
// keeps insertion order.
class ScriptEntry : public ComponentEntry {
 public:
  std::vector<float> values;
  std::vector<std::string> names;
  std::shared_ptr<ComponentEntry> target;
  tsl::ordered_map<std::string, float> settings;
};

class SceneEntry {
 public:
  std::string name;
  std::vector<std::shared_ptr<ObjectEntry>> gameObjects;
  std::vector<std::shared_ptr<ComponentEntry>> components;
};

// The lambda runs once, on the first call, so each type is registered a single time. The registry
// inside it is static too, which keeps the returned pointer valid for the rest of the run.
const engine::Registry& Types() {
  static engine::Registry* registry = [] {
    static engine::Registry r;
    const std::string m = "Assembly-CSharp";
    engine::RegisterEnum<LightKind>("Bench.LightKind", m, r)
        .Value("Spot", LightKind::Spot)
        .Value("Directional", LightKind::Directional)
        .Value("Point", LightKind::Point);
    engine::RegisterClass<ObjectEntry>("Bench.ObjectEntry", m, r)
        .Field("name", &ObjectEntry::name)
        .Field("activeSelf", &ObjectEntry::activeSelf)
        .Field("tag", &ObjectEntry::tag)
        .Field("layer", &ObjectEntry::layer)
        .Field("position", &ObjectEntry::position)
        .Field("rotation", &ObjectEntry::rotation)
        .Field("localScale", &ObjectEntry::localScale)
        .Field("parent", &ObjectEntry::parent);
    engine::RegisterClass<ComponentEntry>("Bench.ComponentEntry", m, r)
        .Field("enabled", &ComponentEntry::enabled)
        .Field("gameObject", &ComponentEntry::gameObject);
    // The base link brings in enabled and gameObject, so the derived types list only their own
    // fields.
    engine::RegisterClass<LightEntry>("Bench.LightEntry", m, r)
        .Base<ComponentEntry>()
        .Field("color", &LightEntry::color)
        .Field("intensity", &LightEntry::intensity)
        .Field("range", &LightEntry::range)
        .Field("kind", &LightEntry::kind);
    engine::RegisterClass<RendererEntry>("Bench.RendererEntry", m, r)
        .Base<ComponentEntry>()
        .Field("materials", &RendererEntry::materials)
        .Field("bounds", &RendererEntry::bounds)
        .Field("castShadows", &RendererEntry::castShadows);
    engine::RegisterClass<ScriptEntry>("Bench.ScriptEntry", m, r)
        .Base<ComponentEntry>()
        .Field("values", &ScriptEntry::values)
        .Field("names", &ScriptEntry::names)
        .Field("target", &ScriptEntry::target)
        .Field("settings", &ScriptEntry::settings);
    engine::RegisterClass<SceneEntry>("Bench.SceneEntry", m, r)
        .Field("name", &SceneEntry::name)
        .Field("gameObjects", &SceneEntry::gameObjects)
        .Field("components", &SceneEntry::components);
    return &r;
  }();
  return *registry;
}

const engine::ObjectSerializer& Serializer() {
  static const engine::ObjectSerializer serializer = [] {
    auto s = std::make_shared<engine::SerializerSettings>();
    s->registry = &Types();
    // The component list is declared with the base type; the type name in the text tells the
    // reader whether to build a light, a renderer or a script.
    s->typeNameHandling = engine::TypeNameHandling::All;
    // An object is reached from the scene's list, its components and its children. Without
    // references it would be written out at each mention and come back as separate copies.
    s->preserveReferences = true;
    // Leaves out empty pointers, such as the parent of object 0.
    s->nullValueHandling = engine::NullValueHandling::Ignore;
    // The same limit as in BM_ParseWithDepthLimit; keep the two equal so that benchmark still
    // matches the reader's parse step.
    s->maxDepth = 60;
    s->converters = engine::ValueConverters();
    return engine::ObjectSerializer(s);
  }();
  return serializer;
}

// The fixed seed makes every call build the same scene, so the write and read benchmarks handle
// the same data. Adding, removing or moving a draw changes all values after it and with them the
// text being measured.
std::shared_ptr<SceneEntry> MakeScene(int objects) {
  auto scene = std::make_shared<SceneEntry>();
  scene->name = "Generated";
  uint32_t seed = 7;
  // Unsigned overflow wraps, which the generator relies on. The shift drops the low bits, the
  // least random ones in a generator of this form, and leaves a value below 2^24.
  auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  // Ranges from 0 to 99999 / 997, about 100.3, mostly with long fractions that make the number
  // text realistic in length.
  auto number = [&] { return static_cast<float>(next() % 100000) / 997.0f; };
  for (int i = 0; i < objects; ++i) {
    auto object = std::make_shared<ObjectEntry>();
    object->name = "Object " + std::to_string(i);
    object->layer = static_cast<int32_t>(next() % 32);
    // Braces evaluate their elements from left to right, so the order of draws is fixed; arguments
    // in parentheses would not promise that.
    object->position = {number(), number(), number()};
    object->rotation = {0.1f, number() / 100.0f, 0.3f, 0.9f};
    // The test on i comes first because object 0 has no earlier object and a remainder by zero is
    // undefined. About three in four of the others get a parent, always one already in the list,
    // since the object itself is added afterwards.
    if (i > 0 && next() % 4 != 0) object->parent = scene->gameObjects[next() % i];
    scene->gameObjects.push_back(object);

    auto light = std::make_shared<LightEntry>();
    light->gameObject = object;
    light->intensity = number();
    scene->components.push_back(light);
    auto renderer = std::make_shared<RendererEntry>();
    renderer->gameObject = object;
    // The second name repeats every 17 objects, while the first is the same for all.
    renderer->materials = {"Materials/Wall", "Materials/Trim " + std::to_string(i % 17)};
    renderer->bounds.center = object->position;
    renderer->bounds.extents = {number(), number(), number()};
    scene->components.push_back(renderer);
    auto script = std::make_shared<ScriptEntry>();
    script->gameObject = object;
    for (int v = 0; v < 8; ++v)
      script->values.push_back(number());
    script->names = {"on", "off", "fault " + std::to_string(i)};
    // Taken before the script is added, so a script cannot target itself. For object 0 the count
    // is 2, and the target is its light or its renderer.
    const size_t count = scene->components.size();
    script->target = scene->components[next() % count];
    script->settings = {{"gain", number()}, {"bias", number()}};
    scene->components.push_back(script);
  }
  return scene;
}

// About 5 MB of text.
const std::string& SceneText() {
  // Written once from 4,000 objects with 12,000 components; the parsing benchmarks fetch it before
  // their loops, so none of them times the writing.
  static const std::string text = Serializer().Serialize(MakeScene(4000)).text;
  return text;
}

void BM_WriteScene(benchmark::State& state) {
  std::shared_ptr<SceneEntry> scene = MakeScene(4000);
  size_t bytes = 0;
  for (auto _ : state) {
    engine::JsonWriteResult result = Serializer().Serialize(scene);
    bytes = result.text.size();
    benchmark::DoNotOptimize(result.text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  // Decimal megabytes, of one written scene and not of the whole run.
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_WriteScene)->Unit(benchmark::kMillisecond);

void BM_ReadScene(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    auto result = Serializer().Deserialize<std::shared_ptr<SceneEntry>>(text);
    // Both are checked because errors are collected separately from the overall result.
    if (!result.ok() || !result.errors.empty()) state.SkipWithError("the scene did not read back");
    benchmark::DoNotOptimize(result.value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ReadScene)->Unit(benchmark::kMillisecond);

// The same text through the bare library parser, for comparison.
void BM_ParseOrderedJson(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    auto json = engine::Json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseOrderedJson)->Unit(benchmark::kMillisecond);

// The library's default type keeps object members sorted by key, not in document order.
void BM_ParseJson(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    auto json = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseJson)->Unit(benchmark::kMillisecond);

// The same text through RapidJSON's and simdjson's own documents: the anchors of the
// readers' speed.
void BM_ParseRapidJson(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    // A new document for each iteration, so memory held by the previous one is not reused and its
    // release is timed as well.
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    // RapidJSON records a parse error in the document and does not throw, so it has to be asked
    // for.
    if (document.HasParseError()) state.SkipWithError("RapidJSON did not read the text");
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseRapidJson)->Unit(benchmark::kMillisecond);

#ifdef QV_HAVE_SIMDJSON
void BM_ParseSimdjson(benchmark::State& state) {
  // simdjson reads past the end of its input and needs padding there; the padded copy is made
  // once, outside the timing.
  const simdjson::padded_string text(SceneText());
  // Kept across iterations so that its buffers are reused and later parses need not allocate them
  // again. The parsed element refers to the parser's memory and is valid only until the next
  // parse.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element document;
    if (parser.parse(text).get(document) != simdjson::SUCCESS)
      state.SkipWithError("simdjson did not read the text");
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseSimdjson)->Unit(benchmark::kMillisecond);
#endif

// The parse step of the reader alone (document order kept, nesting limited).
void BM_ParseWithDepthLimit(benchmark::State& state) {
  const std::string& text = SceneText();
  for (auto _ : state) {
    // Starts empty in each iteration, so the time includes building and freeing the tree.
    engine::Json json;
    engine::ParseJson(text, 60, json, nullptr);
    benchmark::DoNotOptimize(json);
  }
  state.SetBytesProcessed(static_cast<int64_t>(text.size()) * state.iterations());
}
BENCHMARK(BM_ParseWithDepthLimit)->Unit(benchmark::kMillisecond);

}  // namespace
