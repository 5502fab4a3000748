#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Registry.h"
#include "engine/serial/SerializerSettings.h"

// Records registered in a registry of their own for the codec tests.
namespace serialtest {

enum class Level { Low = 0, Mid = 1, High = 2 };

struct Pair {
  int32_t a = 1;
  std::string b = "x";
};

// A dictionary class of its own (written as a JSON object keyed by its keys).
struct NamedCounts : tsl::ordered_map<std::string, int32_t> {};

class Node {
 public:
  virtual ~Node() = default;
  std::string name = "node";
  int32_t value = 7;
  float weight = 0.5f;
  double ratio = 0.25;
  bool on = true;
  Level level = Level::Mid;
  std::shared_ptr<Node> next;
  std::vector<std::shared_ptr<Node>> children;
  Pair pair;
  engine::Vector3 position;
  engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
  std::optional<int32_t> maybe;
  tsl::ordered_map<std::string, int32_t> counts;
  NamedCounts named;
  std::vector<float> samples;
  std::string secret = "hidden";  // JSON-ignored
  int32_t old = 3;                // obsolete
};

class SpecialNode : public Node {
 public:
  std::string extra = "special";
};

class Unrelated {
 public:
  int32_t n = 0;
};

// The polymorphic record list of an authored UI document.
class PropertyData {
 public:
  virtual ~PropertyData() = default;
  std::string key;
};
class FloatPropertyData : public PropertyData {
 public:
  float data = 0.0f;
};
class StringPropertyData : public PropertyData {
 public:
  std::optional<std::string> data;
};
class ColorPropertyData : public PropertyData {
 public:
  engine::Color data;
};
class UIData {
 public:
  virtual ~UIData() = default;
  std::string id;
  std::vector<std::string> childrenIDs;
  std::vector<std::shared_ptr<PropertyData>> propertyData;
};

// An engine object type, referenced from records through Ref.
class Asset : public engine::Object {
 public:
  Asset() = default;
  explicit Asset(std::string l) : label(std::move(l)) {}
  std::string label;
};

class AssetUser {
 public:
  std::string title;
  engine::Ref<Asset> first;
  engine::Ref<Asset> second;
  std::vector<engine::Ref<Asset>> all;
};

// Plain records for the field utility.
class Datum {
 public:
  virtual ~Datum() = default;
  std::string id;
  std::string created_at;
};
class Action : public Datum {
 public:
  int32_t type = 0;
  std::vector<int32_t> locale1;
  std::string _locale1Guid;
  Level state = Level::Low;
  float value = 0.0f;
  std::shared_ptr<Pair> extra;  // null unless set
  Pair pair;
  tsl::ordered_map<int32_t, std::string> names;
  std::vector<Pair> pairs;
  float cached = 9.0f;      // non-serialized
  int32_t hiddenCount = 4;  // non-public, kept by SerializeField
  int32_t scratch = 5;      // non-public
  int32_t property() const { return type * 2; }
  void OnBeforeSerialize() { ++beforeCount; }
  void OnAfterDeserialize() { ++afterCount; }
  int32_t beforeCount = 0;
  int32_t afterCount = 0;
};
class ActionList {
 public:
  std::vector<std::shared_ptr<Action>> actions;
};

// Counts its live instances, to show that records read are freed.
class Counted {
 public:
  Counted() { ++live; }
  Counted(const Counted& o) : name(o.name), other(o.other), items(o.items), value(o.value) {
    ++live;
  }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  std::string name;
  std::shared_ptr<Counted> other;
  std::vector<std::shared_ptr<Counted>> items;
  int32_t value = 0;
  static int live;
};

const engine::Registry& Types();

// Scene-document settings: references preserved, type names everywhere, nulls omitted,
// the value converters.
std::shared_ptr<engine::SerializerSettings> SceneSettings();

}  // namespace serialtest
