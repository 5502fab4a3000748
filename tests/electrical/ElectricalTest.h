/*
 * Gives model tests their common ground: a fixture that puts a SystemController into a fresh scene
 * before each test, and a bare two-terminal part that keeps the node number reported for each of
 * its terminals. A test makes such parts with MakeDevice and can then read their nodes without any
 * real component involved.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "electrical/SystemController.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"
#include "electrical/model/State.h"
#include "electrical/model/Terminal.h"
#include "engine/core/SceneObject.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Electrical::testing {

// A fresh world with a model controller in the scene.
class ElectricalTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    // The base has to run first, because the scene object is created in the world it sets up.
    EngineTest::SetUp();
    controller = engine::SceneObject::Create("EMS")->AddComponent<SystemController>();
  }

  // Error texts sent to a lookup's error sink.
  Locale::ErrorSink Sink() {
    // The sink captures the fixture, so it must not be called after the test has ended.
    return Locale::ErrorSink([this](const std::string& text) { errors.push_back(text); });
  }

  SystemController* controller = nullptr;
  std::vector<std::string> errors;
};

// A two-terminal device that records the circuit node of each terminal.
class Device : public Locale, public ITerminals {
 public:
  std::shared_ptr<Terminal> t0;
  std::shared_ptr<Terminal> t1;
  std::vector<int32_t> nodes{0, 0};

  std::vector<std::shared_ptr<Terminal>> allTerminals() override { return {t0, t1}; }
  std::vector<std::array<float, 2>> terminalPos() override { return {{0.1f, 0.5f}, {0.9f, 0.5f}}; }
  void TerminalHasNode(const std::shared_ptr<Terminal>& terminal, int32_t node) override {
    // The terminal is told apart by pointer, and whatever is not t0 counts as t1.
    nodes[terminal == t0 ? 0 : 1] = node;
  }

 protected:
  void Setup() override {
    Locale::Setup();
    t0 = AddChild<Terminal>();
    t0->name = "T0";
    t1 = AddChild<Terminal>();
    t1->name = "T1";
  }
};

inline std::shared_ptr<Device> MakeDevice(const std::string& name) {
  auto device = Locale::New<Device>();
  device->name = name;
  return device;
}

}  // namespace Quorvanta::Electrical::testing
