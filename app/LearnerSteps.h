#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace Quorvanta::App {

// What a scripted learner's step needs of the running play: frames, the clock and
// whether a pointer exists.
class LearnerContext {
 public:
  // Runs one frame of the play.
  std::function<void()> frame;
  // True once the play should stop (an interrupt): long steps end early.
  std::function<bool()> stopped = [] { return false; };
  // VR: there is no screen pointer to write.
  bool vr = false;

  void Frames(int count);
  // Frames until the engine's clock has advanced by `seconds`.
  void Seconds(double seconds);
};

// The outcome of one step, as the report shows it. `ok` is false when the step found or
// changed nothing.
struct LearnerOutcome {
  bool ok = false;
  std::string result;
};

// The kinds of learner step, by name. A step is a JSON object whose first member names
// its kind and carries its argument ({"click": "/Furnace/Door panel"}, {"wait": 2});
// further members are the kind's options. Each kind lives in its own source file and
// adds itself with a static Registrar.
class LearnerSteps {
 public:
  using Json = nlohmann::ordered_json;
  using Handler =
      std::function<LearnerOutcome(const Json& argument, const Json& step, LearnerContext&)>;

  struct Kind {
    // The step writes the screen pointer: in VR it is skipped.
    bool pointer = false;
    Handler run;
    // The report's target of a step: its argument as text by default.
    std::function<Json(const Json& argument)> target;
  };

  static void Add(const std::string& name, Kind kind);
  // The kind of that name, or null.
  static const Kind* Find(const std::string& name);

  // Adds a kind from a static initialiser of its source file.
  struct Registrar {
    Registrar(const std::string& name, Kind kind) { Add(name, std::move(kind)); }
  };
};

}  // namespace Quorvanta::App
