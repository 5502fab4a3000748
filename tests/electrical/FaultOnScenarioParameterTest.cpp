/*
 * Reads one scene entry written as JSON and checks the component it yields. The entry's $ref ids
 * point at objects registered beforehand, so both registrations must come before ReadEntry.
 */
#include "electrical/SystemController.h"
#include "electrical/initial/FaultOnScenarioParameter.h"
#include "engine/core/SceneObject.h"
#include "tests/core/format/scene/SceneTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

using FaultOnScenarioParameterTest = scenetest::SceneTest;

TEST_F(FaultOnScenarioParameterTest, ASceneEntryNamesTheParameterAndTheController) {
  engine::SceneObject* object = engine::SceneObject::Create("Furnace");
  SD::RegisterSceneObject(1, *object);
  auto* controller = object->AddComponent<SystemController>();
  SD::RegisterComponent(3, *controller);

  const engine::Ref<FaultOnScenarioParameter> fault = ReadEntry<FaultOnScenarioParameter>(
      R"({"$id":"4","$type":"Quorvanta.Electrical.FaultOnScenarioParameter, Quorvanta",)"
      R"("gameObject":{"$ref":"1"},"systemController":{"$ref":"3"}})");
  ASSERT_NE(fault.get(), nullptr);
  // The entry carries no scenarioParameterName, so this value has to come from the component
  // itself and not from the JSON.
  EXPECT_EQ(fault->scenarioParameterName, "FaultedComponent");
  EXPECT_EQ(fault->systemController.get(), controller);
  EXPECT_EQ(object->GetComponent<FaultOnScenarioParameter>(), fault.get());
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
