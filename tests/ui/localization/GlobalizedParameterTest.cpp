/*
 * Checks how a region or a measurement system picks one of several listed values and writes it to
 * a member of a component, and how the static text of a label is translated and then resolved for
 * the region. The fixture puts the target and the parameter on one object. The parameter tests set
 * the static ActivityController strings, fill the option and value lists, call Apply, and read
 * back the target's member or the captured log. Those strings outlive a test, so the fixture saves
 * them at construction and restores them on teardown.
 */
#include <gtest/gtest.h>

#include "core/SystemModule.h"
#include "core/scenario/ActivityController.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "platform/LearningResource.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/controls/WorldSpaceText.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/localization/GlobalizedParameter.h"
#include "ui/localization/GlobalizedStaticText.h"
#include "ui/localization/LevelModeDisableObject.h"

namespace Quorvanta::Tests {

// A component with members of the kinds a parameter can set.
class ParameterTarget : public engine::Behaviour {
 public:
  QV_CLONEABLE(ParameterTarget)
  int32_t volts = 0;
  engine::Vector3 offset;
  std::string label;
  engine::Color tint;
};

// The strings given here are what targetProperty is matched against, so a renamed entry must be
// renamed in the tests as well. The Color field is registered so that the lookup finds it and the
// failure comes from its type, which is a different warning from that of a field that does not
// exist.
QV_REGISTER_TYPES(ParameterTarget) {
  engine::RegisterClass<ParameterTarget>("Quorvanta.Tests.ParameterTarget", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("volts", &ParameterTarget::volts)
      .Field("offset", &ParameterTarget::offset)
      .Field("label", &ParameterTarget::label)
      .Field("tint", &ParameterTarget::tint);
}

namespace {

using Globalization::GlobalizedParameter;

class GlobalizedParameterTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneObject* object = engine::SceneObject::Create("Target");
    target = object->AddComponent<ParameterTarget>();
    parameter = object->AddComponent<GlobalizedParameter>();
    // With the component set directly, targetProperty is a bare field name such as "volts".
    // ActiveAndComponentMembers clears this pointer to take the route through a scene object.
    parameter->targetComponent = target;
  }
  // The accessors return references to shared state, so assigning through them is what undoes a
  // test's settings. Without this the region of one test would carry over into the next.
  void TearDown() override {
    ActivityController::region_str() = savedRegion;
    ActivityController::measurementSystem_str() = savedMeasure;
    ActivityController::currentLearningResource() = nullptr;
    EngineTest::TearDown();
  }
  // Options and values are paired by index: the position of the matching option selects the value,
  // so the order of both lists matters.
  void Options(GlobalizedParameter::ArgumentType type, std::vector<std::string> options,
               std::vector<std::string> values, std::string property) {
    parameter->argumentType = type;
    parameter->ArgumentOptions = std::move(options);
    parameter->ArgumentValues = std::move(values);
    parameter->targetProperty = std::move(property);
  }
  // These initialisers run when the fixture is constructed, before SetUp and the test body, so
  // they hold the settings from before the test changed them.
  std::string savedRegion = ActivityController::region_str();
  std::string savedMeasure = ActivityController::measurementSystem_str();
  ParameterTarget* target = nullptr;
  GlobalizedParameter* parameter = nullptr;
};

TEST_F(GlobalizedParameterTest, RegionChoosesTheIntegerValue) {
  ActivityController::region_str() = "za";
  // The region "za" matches "ZA" regardless of case. That is index 1, so "240" is taken and
  // converted to the integer 240, while setValue keeps the chosen string.
  Options(GlobalizedParameter::ArgumentType::Region, {"US", "ZA"}, {"120", "240"}, "volts");
  parameter->Apply();
  EXPECT_EQ(target->volts, 240);
  EXPECT_EQ(parameter->setValue, "240");
}

TEST_F(GlobalizedParameterTest, VectorsTextsAndTheirErrors) {
  ActivityController::measurementSystem_str() = "Metric";
  Options(GlobalizedParameter::ArgumentType::Measurement, {"Imperial", "Metric"},
          {"x", "(1, 2.5, 3)"}, "offset");
  parameter->Apply();
  EXPECT_EQ(target->offset, engine::Vector3(1, 2.5f, 3));

  // Two numbers do not make a Vector3, so the conversion fails with an error in the log and the
  // offset keeps the value of the previous Apply.
  parameter->ArgumentValues = {"x", "(4, 5)"};
  parameter->Apply();
  EXPECT_EQ(target->offset, engine::Vector3(1, 2.5f, 3));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "Error attempting to convert scenario parameter value: (4, 5) to field "
                           "of type: Vector3"));

  parameter->targetProperty = "label";
  // A $quotation$ marker in a value becomes a double quote when the value is written to a string
  // field.
  parameter->ArgumentValues = {"x", "say $quotation$hi$quotation$"};
  parameter->Apply();
  EXPECT_EQ(target->label, "say \"hi\"");

  // The field exists and a value is chosen, yet there is no conversion to a Color, so Apply ends
  // with a warning about the type.
  parameter->targetProperty = "tint";
  parameter->Apply();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Unrecognized target data type: "));
  parameter->targetProperty = "missing";
  parameter->Apply();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Target Scenario parameter field does not exist: missing"));
}

TEST_F(GlobalizedParameterTest, NoMatchShortListOrUnknownTypeSetsNothing) {
  ActivityController::region_str() = "za";
  // Three ways to end up without a value: "za" matches index 1 but the value list has one entry,
  // then "za" is not among the options, then the argument type is outside the enumeration. Each
  // Apply logs one warning, which gives the count of three below.
  Options(GlobalizedParameter::ArgumentType::Region, {"US", "ZA"}, {"120"}, "volts");
  parameter->Apply();
  Options(GlobalizedParameter::ArgumentType::Region, {"US"}, {"120"}, "volts");
  parameter->Apply();
  parameter->argumentType = static_cast<GlobalizedParameter::ArgumentType>(9);
  parameter->Apply();
  EXPECT_EQ(target->volts, 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "setValue is null or empty"), 3u);
}

TEST_F(GlobalizedParameterTest, ActiveAndComponentMembers) {
  ActivityController::region_str() = "us";
  parameter->targetComponent = nullptr;
  parameter->targetSceneObject = target->sceneObject();
  Options(GlobalizedParameter::ArgumentType::Region, {"US"}, {"60"},
          "Quorvanta.Tests.ParameterTarget.volts");
  // Without a target component, the part before the dot names the component to look for on
  // targetSceneObject and the part after it names the field. The short class name is enough,
  // although the type is registered with its full dotted name.
  parameter->targetProperty = "ParameterTarget.volts";
  parameter->Apply();
  EXPECT_EQ(target->volts, 60);
  parameter->targetProperty = "Nothing.volts";
  parameter->Apply();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "Unable to get component for scenario parameter: Nothing.volts"));

  engine::SceneObject* lamp = engine::SceneObject::Create("Lamp");
  parameter->targetSceneObject = lamp;
  // The bare name "active" addresses the scene object itself and not a field of a component. The
  // region is still "us", so index 0 is used, and " FALSE " is read as false despite its capitals
  // and blanks.
  parameter->targetProperty = "active";
  parameter->ArgumentValues = {" FALSE "};
  parameter->Apply();
  EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(GlobalizedParameterTest, StaticTextIsTranslatedThenResolved) {
  ActivityController::region_str() = "za";
  auto* controller = Globalization::GlobalizationController::Instance();
  // The key is the raw text with its section still in it, and the translation carries the same
  // section. Translation therefore has to come before the region step: a text already resolved to
  // "Plug 240v" would no longer match this key.
  controller->staticTranslations["Plug {{\"$120v\"}}"] = "Enchufe {{\"$120v\"}}";
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Label");
  // The object stays inactive while it is put together, so the text is in place before activation
  // starts the localizing component. The result is read straight after SetActive(true), without
  // running a frame.
  object->SetActive(false);
  object->AddComponent<engine::Text>()->text("Plug {{\"$120v\"}}");
  object->AddComponent<Globalization::GlobalizedStaticText>();
  object->SetActive(true);
  EXPECT_EQ(object->GetComponent<engine::Text>()->text(), "Enchufe 240v");
}

// A world-space label's own text is replaced in place, as the UI text's is.
TEST_F(GlobalizedParameterTest, StaticWorldLabelIsTranslatedThenResolved) {
  ActivityController::region_str() = "za";
  auto* controller = Globalization::GlobalizationController::Instance();
  controller->staticTranslations["Plug {{\"$120v\"}}"] = "Enchufe {{\"$120v\"}}";
  engine::SceneObject* object = engine::SceneObject::Create("Sign");
  object->SetActive(false);
  // The text is set before the localizing component is added and the object activated, the same
  // order as in the UI case.
  object->AddComponent<WorldSpaceText>()->text = "Plug {{\"$120v\"}}";
  object->AddComponent<Globalization::GlobalizedStaticText>();
  object->SetActive(true);
  EXPECT_EQ(object->GetComponent<WorldSpaceText>()->text, "Enchufe 240v");
}

TEST_F(GlobalizedParameterTest, LevelModeHidesTheUi) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject("Panel");
  object->AddComponent<engine::CanvasGroup>();
  auto* hide = object->AddComponent<Globalization::LevelModeDisableObject>();
  auto resource = std::make_shared<WebPlatform::LearningResource>();
  // The level mode "challenge" hides the panel and makes it let clicks through, and "training"
  // brings it back. A null resource is accepted and leaves the panel usable.
  resource->level_mode = "challenge";
  hide->DisableObject(resource);
  EXPECT_EQ(hide->canvasGroup->alpha(), 0.0f);
  EXPECT_FALSE(hide->canvasGroup->blocksRaycasts());
  resource->level_mode = "training";
  hide->DisableObject(resource);
  EXPECT_EQ(hide->canvasGroup->alpha(), 1.0f);
  hide->DisableObject(nullptr);
  EXPECT_TRUE(hide->canvasGroup->interactable());
}

}  // namespace
}  // namespace Quorvanta::Tests
