#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "electrical/links/LinkToLocale.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/Player.h"
#include "engine/ui/text/Text.h"
#include "instruments/MeasurementAction.h"
#include "instruments/Multimeter.h"
#include "instruments/Probe.h"
#include "instruments/ProbeTool.h"
#include "instruments/ToolManager.h"
#include "interaction/InteractionManager.h"
#include "tests/electrical/CircuitTest.h"

namespace Quorvanta::Instruments::testing {

using Electrical::Locale;
using Electrical::Measurable;
using Electrical::PhysicalProperty;

// A device driven by the test: what it is snapped to is set by hand.
class HandDevice : public InteractionSystem::InteractionDevice {};

// A world with the event bus, a tool device, a model controller and helpers that build
// measurement points, probes and a multimeter the way a scene carries them.
class InstrumentTest : public Electrical::testing::CircuitTest {
 protected:
  void SetUp() override {
    CircuitTest::SetUp();
    events = engine::SceneObject::Create("Events")->AddComponent<EventManager>();
    auto device = std::make_shared<HandDevice>();
    hand = device.get();
    InteractionSystem::InteractionManager::AddInput(device, true);
  }

  // Records every raise of the named application events.
  void Hear(const std::vector<std::string>& names) {
    for (const std::string& name : names)
      events->StartListening(name, engine::Delegate<>([this, name] { heard.push_back(name); }));
  }

  // A plain node with a potential (and a current) property, kept alive by the fixture
  // (points and probes hold nodes weakly, as the model owns them).
  std::shared_ptr<Locale> Node(const std::string& name, float volts = 0.0f) {
    auto node = Locale::New();
    kept.push_back(node);
    node->name = name;
    node->properties.insert_or_assign(Measurable::potential, PhysicalProperty::New(node, volts));
    node->properties.insert_or_assign(Measurable::current, PhysicalProperty::New(node, 0.0f));
    return node;
  }

  // A measurement point on `node` (none: a point without a model link).
  MeasurementAction* Point(const std::string& name, const std::shared_ptr<Locale>& node,
                           MeasurementType type = MeasurementType::Voltage) {
    // Made inactive and woken with its fields set, as a scene load does.
    engine::SceneObject* object = engine::SceneObject::Create(name);
    object->SetActive(false);
    object->AddComponent<engine::BoxCollider>();
    if (node) {
      auto* link = object->AddComponent<Electrical::LinkToLocale>();
      link->supressRelinking = true;
      link->SetLocale(node);
    }
    auto* point = object->AddComponent<MeasurementAction>();
    point->Measurement = type;
    point->id = name;
    object->SetActive(true);
    return point;
  }

  // A probe under `tool` measuring `type`.
  static Probe* AddProbe(ProbeTool* tool, const std::string& name,
                         MeasurementType type = MeasurementType::Voltage) {
    engine::SceneObject* object = engine::SceneObject::Create(name, tool->transform());
    object->AddComponent<engine::BoxCollider>();
    auto* probe = object->AddComponent<Probe>();
    probe->measurementType = type;
    probe->tool = tool;
    probe->dontResizeProbe = true;
    return probe;
  }

  // Runs the load stages of a tool and its probes as a scenario load does.
  static void Load(ProbeTool* tool) {
    tool->RegisterWithToolManager();
    tool->InitializeProbes();
    for (Probe* probe : tool->allProbes()) {
      if (probe != nullptr) probe->Init();
    }
  }

  // A multimeter with its dial, screen, two leads and a clamp, loaded and closed.
  Multimeter* MakeMultimeter() {
    engine::SceneObject* object = engine::SceneObject::Create("Multimeter");
    engine::SceneObject* dial = engine::SceneObject::Create("Dial", object->transform());
    dial->AddComponent<engine::CapsuleCollider>();
    engine::SceneObject::Create("Screen (1)", object->transform());
    auto* meter = object->AddComponent<Multimeter>();
    meter->toolName = "Multimeter";
    meter->Dial = dial;
    meter->dialCollider = dial->GetComponent<engine::CapsuleCollider>();
    meter->probes = {AddProbe(meter, "Black lead"), AddProbe(meter, "Red lead")};
    meter->clampProbe = AddProbe(meter, "Clamp", MeasurementType::Current);
    meter->ConfigureProbes();
    engine::Player::Run(1);
    Load(meter);
    return meter;
  }

  // A drag of `probe` that ends on `point` (null: released on nothing).
  void Drag(Probe* probe, MeasurementAction* point) {
    hand->snaps.clear();
    probe->BeginInteract(hand);
    if (point != nullptr) hand->snaps = {point};
    probe->UpdateInteract(hand, -1, 1.0f);
    probe->EndInteract(hand, point != nullptr ? 0 : -1);
    hand->snaps.clear();
  }

  static std::string Display(const Multimeter* meter) {
    return meter->DisplayText ? meter->DisplayText->text() : "<none>";
  }

  EventManager* events = nullptr;
  HandDevice* hand = nullptr;
  std::vector<std::string> heard;
  std::vector<std::shared_ptr<Locale>> kept;
};

}  // namespace Quorvanta::Instruments::testing
