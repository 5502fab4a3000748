// Scenario parameters written to scene members through the type registry.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scenario/ActivityController.h"
#include "core/scenario/JsonLoaderObject.h"
#include "core/scenario/ScenarioParameter.h"
#include "electrical/SystemController.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/LearningResource.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

// A scene component with members of every kind a parameter converts to.
class ParameterTarget : public engine::Behaviour {
 public:
  float floatField = 0.0f;
  double doubleField = 0.0;
  // Starts at a value other than zero, so a failed conversion that wrote 0 would be noticed.
  int32_t intField = 3;
  bool boolField = false;
  std::string text = "initial";
  engine::Vector3 position;
  // Not registered: never written.
  std::string hidden = "initial";
  // Belongs to the class and not to an object, so what a test writes here stays until something
  // else overwrites it.
  static inline int32_t shared = 0;

  // The getter and setter pair lets a parameter reach the private text through a registered
  // property instead of a field.
  const std::string& label() const { return label_; }
  void label(const std::string& value) { label_ = value; }

 private:
  std::string label_;
};

// Stand-ins for the texture loader and the scene link to a model property, known to the
// binding only by their registered names.
class StandInTextureLoader : public engine::Behaviour {
 public:
  bool texturesDownloaded = false;
};
class StandInLinkToProperty : public engine::Behaviour {
 public:
  std::string text;
};

// The strings given to Field, StaticField and Property are the names a binding's targetProperty is
// matched against. A new member of ParameterTarget stays out of reach of parameters until it is
// added here.
QV_REGISTER_TYPES(ScenarioParameterTest) {
  engine::RegisterClass<ParameterTarget>("QvTests.ParameterTarget", "QvTests", registry)
      .Field("floatField", &ParameterTarget::floatField)
      .Field("doubleField", &ParameterTarget::doubleField)
      .Field("intField", &ParameterTarget::intField)
      .Field("boolField", &ParameterTarget::boolField)
      .Field("text", &ParameterTarget::text)
      .Field("position", &ParameterTarget::position)
      .StaticField("shared", &ParameterTarget::shared)
      .Property<std::string>(
          "label", [](const ParameterTarget& t) { return t.label(); },
          [](ParameterTarget& t, std::string value) { t.label(value); });
  engine::RegisterClass<StandInTextureLoader>("QvTests.TextureLoader", "QvTests", registry)
      .Field("texturesDownloaded", &StandInTextureLoader::texturesDownloaded);
  engine::RegisterClass<StandInLinkToProperty>("QvTests.LinkToProperty", "QvTests", registry)
      .Field("text", &StandInLinkToProperty::text);
}

// Gives each test a current learning resource with an empty parameter list and one object carrying
// a ParameterTarget. Param fills the list, Bind creates a binding and Apply also runs it.
class ScenarioParameterTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    resource = std::make_shared<WebPlatform::LearningResource>();
    resource->scenarioParameters = std::make_shared<ScenarioParameterDataList>();
    // Bindings look their values up through this static reference, so the resource must be in
    // place before any of them runs.
    ActivityController::currentLearningResource() = resource;
    holder = engine::SceneObject::Create("Target");
    target = holder->AddComponent<ParameterTarget>();
  }
  void Param(const std::string& id, const std::string& value) {
    // The type text is "string" for every parameter, yet numbers, booleans and vectors are still
    // converted: the target member decides, not this text.
    resource->scenarioParameters->scenarioParameters.push_back({id, value, "string"});
  }
  // A binding of `id` to `property`, on the target object unless a component is given.
  ScenarioParameter* Bind(const std::string& id, const std::string& property,
                          engine::Component* component = nullptr) {
    // AddComponent already enables the binding, which queues its action before the fields below
    // are filled in. That works because the action reads the fields only when it is invoked.
    auto* parameter = engine::SceneObject::Create("Binding")->AddComponent<ScenarioParameter>();
    parameter->launchParameterID = id;
    parameter->targetProperty = property;
    if (component != nullptr) {
      parameter->targetComponent = component;
    } else {
      parameter->targetSceneObject = holder;
    }
    return parameter;
  }
  // Binds and runs the binding at once.
  ScenarioParameter* Apply(const std::string& id, const std::string& property,
                           engine::Component* component = nullptr) {
    ScenarioParameter* parameter = Bind(id, property, component);
    // Runs the binding directly, without waiting for the loader to invoke the queued action.
    parameter->FindScenarioParameter();
    return parameter;
  }

  std::shared_ptr<WebPlatform::LearningResource> resource;
  engine::SceneObject* holder = nullptr;
  ParameterTarget* target = nullptr;
};

TEST_F(ScenarioParameterTest, ValuesAreConvertedByTheMemberType) {
  Param("f", "1.5");
  Param("d", "2.5");
  Param("i", "42");
  Param("i-bad", "1.5");
  Param("b", "TRUE");
  Param("v", "(1, 2, 3)");
  Param("v-bare", "4,5,6");
  Param("s", "hello");
  Param("st", "9");
  Param("p", "via setter");

  Apply("f", "ParameterTarget.floatField");
  EXPECT_FLOAT_EQ(target->floatField, 1.5f);
  Apply("d", "ParameterTarget.doubleField");
  EXPECT_DOUBLE_EQ(target->doubleField, 2.5);
  // The bad text comes first, while the field still holds its initial 3, so that a refused write
  // can be told from a successful one.
  Apply("i-bad", "ParameterTarget.intField");
  EXPECT_EQ(target->intField, 3) << "1.5 is no integer";
  Apply("i", "ParameterTarget.intField");
  EXPECT_EQ(target->intField, 42);
  Apply("b", "ParameterTarget.boolField");
  EXPECT_TRUE(target->boolField);
  // Vectors are accepted with parentheses and spaces or as bare numbers with commas; the next
  // binding writes the bare form.
  Apply("v", "ParameterTarget.position");
  EXPECT_EQ(target->position, engine::Vector3(1, 2, 3));
  Apply("v-bare", "position", target);
  EXPECT_EQ(target->position, engine::Vector3(4, 5, 6));
  Apply("s", "text", target);
  EXPECT_EQ(target->text, "hello");
  // A static field is addressed through an instance like any other member, but the value lands in
  // the class.
  Apply("st", "shared", target);
  EXPECT_EQ(ParameterTarget::shared, 9);
  Apply("p", "label", target);
  EXPECT_EQ(target->label(), "via setter");
  // The member exists and has the right type, but it was never registered, so the lookup by name
  // fails and nothing is written.
  Apply("s", "hidden", target);
  EXPECT_EQ(target->hidden, "initial") << "only registered members are written";
}

TEST_F(ScenarioParameterTest, ComponentTypeAndMemberOnlyOnAnObjectTarget) {
  Param("s", "written");
  // The target's form decides how the property text is read. An object target needs "Type.member"
  // to find the component first, while a component target takes the whole text as a member name,
  // and no member is called "ParameterTarget.text".
  Apply("s", "ParameterTarget.text", target);
  EXPECT_EQ(target->text, "initial") << "a component target does not read the point";
  Apply("s", "NoSuchType.text");
  EXPECT_EQ(target->text, "initial");
  Apply("s", "ParameterTarget.text");
  EXPECT_EQ(target->text, "written");
}

TEST_F(ScenarioParameterTest, ActiveSwitchesTheObjectOnlyForBooleanTexts) {
  Param("off", "false");
  Param("odd", "maybe");
  Param("on", "True");
  // The object starts active, so "maybe" is tried first: treating it as false would switch the
  // object off here. The case of the letters does not matter, as "True" works below.
  Apply("odd", "active");
  EXPECT_TRUE(holder->activeSelf());
  Apply("off", "active");
  EXPECT_FALSE(holder->activeSelf());
  Apply("on", "active");
  EXPECT_TRUE(holder->activeSelf());
}

TEST_F(ScenarioParameterTest, QuotationMarkersBecomeQuotesAndABindingRunsOnce) {
  Param("q", "say $quotation$hi$quotation$");
  ScenarioParameter* parameter = Apply("q", "text", target);
  EXPECT_EQ(target->text, "say \"hi\"");
  // The cached value keeps the raw text with its markers; quotes are put in only on the way to the
  // member.
  EXPECT_EQ(parameter->cachedValue, "say $quotation$hi$quotation$");
  // The text is altered between the two runs so that a second write, which would bring the old
  // value back, becomes visible.
  target->text = "changed";
  parameter->FindScenarioParameter();
  EXPECT_EQ(target->text, "changed");

  // An id with no parameter leaves the member as it is instead of clearing it.
  Apply("missing", "text", target);
  EXPECT_EQ(target->text, "changed");
}

TEST_F(ScenarioParameterTest, ExpressionsOverTheParameter) {
  struct Case {
    std::string value;
    std::string expression;
    std::string written;  // "initial": nothing is written
  };
  // Results are compared as texts: 1.5 * 2 gives "3" without decimals, and comparisons give "true"
  // or "false". Operators apply strictly from left to right, so 2 + 3 * 4 is (2 + 3) * 4 = 20. The
  // quotes around "on" are dropped from the written text.
  const std::vector<Case> cases = {
      {"7", "{{p}}", "7"},
      {"2", "{{p}} == 2 ? 1 : 0", "1"},
      {"2", "{{p}}==2?1:0", "1"},
      {"3", "{{p}} == 2 ? 1 : 0", "0"},
      {"2", "{{p}} * 10 + 5", "25"},
      {"2", "{{p}} + 3 * 4", "20"},  // left to right, no precedence
      {"7", "-{{p}}", "7"},          // a leading minus has no left operand
      {"2", "{{p}} == 2 ? \"on\" : \"off\"", "on"},
      {"7", "{{p}} > 5 && {{p}} < 10", "true"},
      {"7", "{{p}} < 5 || {{p}} >= 7", "true"},
      {"7", "{{p}} != 7", "false"},
      {"1.5", "{{p}} * 2", "3"},
      {"7", "{{p}} > \"abc\"", "initial"},  // no ordering of texts
      {"on", "{{p}} == \"on\" ? 10 : 20", "10"},
  };
  for (const Case& c : cases) {
    // Replaces the whole list, so p is the only parameter and no value from the previous case can
    // be found. Each case also gets a new binding from Apply, because a binding writes only once.
    resource->scenarioParameters->scenarioParameters = {{"p", c.value, ""}};
    target->text = "initial";
    Apply(c.expression, "text", target);
    EXPECT_EQ(target->text, c.written) << c.expression << " with p = " << c.value;
  }
}

TEST_F(ScenarioParameterTest, EveryEnableQueuesOneSPActionWhoseProgressWaitsOnlyForImages) {
  Param("img", "pictures/a.png");
  auto* loader = holder->AddComponent<StandInTextureLoader>();
  ScenarioParameter* picture = Bind("img", "setLoc", loader);
  Bind("img", "text", target);
  auto& bucket = Json::JsonLoaderObject::loadingBuckets()[Json::LoadingBucket::Bucket::SP];
  ASSERT_TRUE(bucket);
  // Both actions are there without a frame having run, since enabling the binding is enough to
  // queue it.
  ASSERT_EQ(bucket->GetNumActions(), 2);
  // The actions lie in the order of the bindings. The first targets the texture loader and reports
  // 0 until texturesDownloaded is set; the second writes plain text, has nothing to wait for and
  // reports 1 from the start.
  EXPECT_FLOAT_EQ(bucket->actions[0].progress(), 0.0f);
  EXPECT_FLOAT_EQ(bucket->actions[1].progress(), 1.0f);
  loader->texturesDownloaded = true;
  EXPECT_FLOAT_EQ(bucket->actions[0].progress(), 1.0f);

  bucket->actions[1].InvokeAction();
  EXPECT_EQ(target->text, "pictures/a.png");
  // Switching the object off and on enables the binding again and queues another action. The
  // invoked one stays in the list, so the count goes from 2 to 3.
  picture->sceneObject()->SetActive(false);
  picture->sceneObject()->SetActive(true);
  EXPECT_EQ(bucket->GetNumActions(), 3);
}

TEST_F(ScenarioParameterTest, AModelLinkIsWrittenAtEveryReadyEventOfTheModel) {
  Param("s", "linked");
  auto* controller =
      engine::SceneObject::Create("Model")->AddComponent<Electrical::SystemController>();
  auto* link = holder->AddComponent<StandInLinkToProperty>();
  // Running the binding writes nothing yet, as the controller has not announced that its system is
  // ready.
  Apply("s", "text", link);
  EXPECT_EQ(link->text, "") << "the model is not ready yet";
  controller->onSystemReady.Raise();
  EXPECT_EQ(link->text, "linked");
  // An ordinary binding would leave this text alone after its first write. A link is different:
  // the parameter is put back at each ready event, because the model may have overwritten it.
  link->text = "changed by the model";
  controller->onSystemReady.Raise();
  EXPECT_EQ(link->text, "linked");
}

}  // namespace
}  // namespace Quorvanta::Tests
