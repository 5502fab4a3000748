/*
 * Defines small classes, enums and probes that give the reflection tests one example of each shape
 * they need: flags, private state, const fields, offset bases, nested and abstract types, and
 * callable methods. Many fields start at distinctive non-zero values, so a properly constructed
 * object can be told from zeroed memory. Types() returns the registry that describes them.
 */
#pragma once

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Guid.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/Registry.h"

// Types registered in a registry of their own for the reflection tests.
namespace reflecttest {

enum class Mode { Hidden = 0, Locked = 1 };
// Each named bit is a separate power of two, so values combine without overlap, such as Read | Run
// = 5.
enum class Access : uint32_t { None = 0, Read = 1, Write = 2, Run = 4 };

struct Point {
  int32_t x = 1;
  float y = 2.5f;
};

class Shape {
 public:
  virtual ~Shape() = default;
  std::string id = "shape";
  int32_t sides = 0;
  float area() const { return area_; }
  void area(float value) { area_ = value; }
  std::vector<int32_t> tags;
  static int32_t created;

 private:
  // Private, so reflection can reach it only through the pair of area() overloads.
  float area_ = 0.0f;
};

class Square : public Shape {
 public:
  float size = 1.0f;
  Mode mode = Mode::Locked;
  Point origin;
  std::shared_ptr<Shape> next;
  // Being const, this member can be read but not written, and it also removes Square's implicit
  // copy assignment.
  const int32_t fixed = 7;
  // The cast drops any fraction, so a size of 1.3 gives 5, not 5.2.
  int32_t perimeter() const { return static_cast<int32_t>(size * 4); }
  std::optional<double> weight;
  tsl::ordered_map<std::string, int32_t> counts;
  engine::Vector3 position;
  engine::Guid guid;
};

// A base at a non-zero offset inside its derived type.
class Padding {
 public:
  virtual ~Padding() = default;
  double pad[3] = {1, 2, 3};
};
// The order of the bases matters: Padding comes first, which pushes Shape to a non-zero offset.
class Tagged : public Padding, public Shape {
 public:
  std::string label = "tagged";
};

class Abstract {
 public:
  virtual ~Abstract() = default;
  virtual void Run() = 0;
};

class Outer {
 public:
  class Inner {
   public:
    int32_t depth = 2;
  };
};

// In no namespace in the documents: registered under its bare name.
class Widget {
 public:
  int32_t size = 3;
};

class Unrelated {
 public:
  int32_t n = 0;
};

class Probe : public engine::Behaviour {
 public:
  void Ping() { ++pings; }
  void SetLevel(int32_t value) { level = value; }
  void SetScale(float value) { scale = value; }
  void SetLabel(const std::string& value) { label = value; }
  void SetOn(bool value) { on = value; }
  void Take(engine::Component* value) { taken = value; }
  // Gives the invocation code an exception to catch and report.
  void Fail() { throw std::runtime_error("probe failure"); }
  int32_t Count() const { return pings; }
  static void Reset() { resets++; }

  int32_t pings = 0;
  int32_t level = 0;
  float scale = 0.0f;
  std::string label;
  bool on = false;
  // A plain pointer that owns nothing; null is a legal value for Take to store.
  engine::Component* taken = nullptr;
  engine::Ref<engine::Component> buddy;
  static int32_t resets;
};

class SubProbe : public Probe {
 public:
  void Extra() {}
};

class OtherProbe : public engine::Component {
 public:
  void Ping() {}
};

// The registry holding every type above.
const engine::Registry& Types();

}  // namespace reflecttest
