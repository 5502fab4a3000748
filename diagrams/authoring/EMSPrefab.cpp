/*
 * Converts a template to JSON text and back through the reflective serializer. Write and Read
 * share one set of settings, so type names written by one are understood by the other. Write keeps
 * the node GUIDs, while Read blanks them before building any object, so a loaded template carries
 * none of the stored ones.
 */
#include "diagrams/authoring/EMSPrefab.h"

#include <array>
#include <nlohmann/json.hpp>

#include "core/SystemModule.h"
#include "electrical/ElectricalTypes.h"
#include "electrical/definition/SystemDefinition.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/serial/ObjectSerializer.h"

namespace Quorvanta::Electrical {

namespace {

// Bounds both the recursion of EmptyGuidMembers and the serializer's own reading.
constexpr int kMaxDepth = 64;

// The members that hold node GUIDs in a stored definition.
constexpr std::array<std::string_view, 7> kGuidMembers = {
    "_guid",           "_childGuids",        "_startGuid", "_finishGuid", "_sourceLocaleGuid",
    "_sinkLocaleGuid", "_groundTerminalGuid"};

bool IsGuidMember(const std::string& key) {
  for (std::string_view member : kGuidMembers)
    if (key == member) return true;
  return false;
}

// Empties the GUID members below `value`; false when it nests deeper than the reader
// would go.
bool EmptyGuidMembers(nlohmann::json& value, int depth) {
  // The document itself is depth 0, so a value at depth 64 passes and one at 65 fails, scalars
  // included.
  if (depth > kMaxDepth) return false;
  if (value.is_array()) {
    for (auto& element : value)
      if (!EmptyGuidMembers(element, depth + 1)) return false;
    return true;
  }
  if (!value.is_object()) return true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (IsGuidMember(it.key())) {
      if (it.value().is_string()) {
        it.value() = "";
      } else if (it.value().is_array()) {
        // The array keeps its length: two GUIDs become two empty strings. Entries that aren't
        // strings stay as they are.
        for (auto& entry : it.value())
          if (entry.is_string()) entry = "";
      }
      continue;
    }
    if (!EmptyGuidMembers(it.value(), depth + 1)) return false;
  }
  return true;
}

// Type names are stored with the objects so that a definition's parts can be rebuilt as their
// concrete types.
std::shared_ptr<engine::SerializerSettings> PolymorphicSettings() {
  EnsureElectricalTypes();
  auto settings = std::make_shared<engine::SerializerSettings>();
  settings->typeNameHandling = engine::TypeNameHandling::Objects;
  settings->maxDepth = kMaxDepth;
  return settings;
}

}  // namespace

std::string EMSPrefab::Write(const EMSPrefab& prefab) {
  const engine::ObjectSerializer serializer(PolymorphicSettings());
  // The copy shares `definition` with the original, so nothing may modify it here.
  auto copy = std::make_shared<EMSPrefab>(prefab);
  return serializer.Serialize(copy).text;
}

// Returns null on failure and then fills `error` if given; on success `error` is left untouched.
std::shared_ptr<EMSPrefab> EMSPrefab::Read(std::string_view text, std::string* error) {
  const auto fail = [error](std::string reason) -> std::shared_ptr<EMSPrefab> {
    if (error) *error = std::move(reason);
    return nullptr;
  };
  // The last argument turns exceptions off, so bad text yields a discarded value.
  nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded()) return fail("the template text is not JSON");
  if (!document.is_object()) return fail("the template text is not an object");
  if (!EmptyGuidMembers(document, 0)) return fail("the template text nests too deep");

  const engine::ObjectSerializer serializer(PolymorphicSettings());
  engine::JsonReadResult<std::shared_ptr<EMSPrefab>> result =
      serializer.Deserialize<std::shared_ptr<EMSPrefab>>(document.dump());
  // One error rejects the whole template, and only the first is reported, preceded by its path if
  // it has one.
  if (!result.errors.empty()) {
    const engine::SerialError& first = result.errors.front();
    return fail(first.path.empty() ? first.message : first.path + ": " + first.message);
  }
  // A JSON null could deserialize without errors, hence the test of the pointer itself.
  if (!result.ok() || !*result.value) return fail("the text holds no template");
  std::shared_ptr<EMSPrefab> prefab = *result.value;
  // Callers may rely on a non-null definition after a successful read.
  if (!prefab->definition) prefab->definition = std::make_shared<SystemDefinition>();
  return prefab;
}

}  // namespace Quorvanta::Electrical

QV_REGISTER_TYPES(EMSPrefab) {
  using namespace Quorvanta::Electrical;
  engine::RegisterClass<EMSPrefab>("Quorvanta.Electrical.EMSPrefab", Quorvanta::kSystemModule,
                                   registry)
      .Field("name", &EMSPrefab::name)
      .Field("description", &EMSPrefab::description)
      .Field("definition", &EMSPrefab::definition);
}
