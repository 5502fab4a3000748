#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Engine.h"

namespace engine::testing {

// Each test starts and ends with a fresh world; log lines are captured, not printed.
// State that objects' callbacks touch belongs in the fixture (or statics), not in the
// test body: objects still alive at the end are destroyed in TearDown.
inline std::vector<std::string>& Journal();

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Reset();
    Journal().clear();
  }
  void TearDown() override { Engine::Reset(); }

  LogCapture log;
};

// The order of lifecycle callbacks, as "<object>.<callback>" lines.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

// A behaviour that writes every callback into the journal.
class Recorder : public Behaviour {
 public:
  QV_CLONEABLE(Recorder)
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  void Note(const std::string& what) { Journal().push_back(label() + "." + what); }
  std::string label() const { return sceneObject() ? name() : std::string("?"); }
};

// A recorder that notes only the callbacks that matter for ordering tests (no
// per-frame steps).
class QuietRecorder : public Recorder {
 public:
  QV_CLONEABLE(QuietRecorder)
  void Update() override {}
  void FixedUpdate() override {}
  void LateUpdate() override {}
};

}  // namespace engine::testing
