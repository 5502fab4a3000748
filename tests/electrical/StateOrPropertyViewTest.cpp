/*
 * Checks the view that turns a property's value into a colour, an angle, a text or a light
 * intensity, together with the SafeFormat helper. The fixture puts the view on a new scene object,
 * and tests add fake links and text targets to that same object. The view's methods write their
 * results to components or to a material, where the asserts read them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "electrical/views/SafeFormat.h"
#include "electrical/views/StateOrPropertyView.h"
#include "electrical/views/ViewTargets.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Electrical::testing {
namespace {

// Stands in for a linked property: tests set value, and the view reads it through currentValue().
class FakeLink : public engine::Behaviour, public IPropertyValueSource {
 public:
  float value = 0.0f;
  float currentValue() const override { return value; }
};

class FakeText : public engine::Behaviour, public ITextTarget {
 public:
  std::string text;
  void SetText(const std::string& t) override { text = t; }
};

class StateOrPropertyViewTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    object = engine::SceneObject::Create("View");
    view = object->AddComponent<StateOrPropertyView>();
  }
  engine::SceneObject* object = nullptr;
  StateOrPropertyView* view = nullptr;
};

TEST(SafeFormatTest, FormatsTheValueAndLeavesBadSyntaxUnformatted) {
  // Doubled braces print one literal brace, so {{{0:0}}} with 4 gives {4}. -0.04 rounds to zero
  // and loses its minus sign. There is one argument, so index 1 returns the format unchanged, as
  // do an unclosed brace, a stray brace and the specifier Q. printf specifiers come through as
  // plain text.
  const struct {
    const char* format;
    float value;
    const char* expected;
  } cases[] = {
      {"{0:0.0} psi", 3.14159f, "3.1 psi"},
      {"{0:F2}", 2.0f, "2.00"},
      {"{0:N1} W", 12345.67f, "12,345.7 W"},
      {"{0}", 1.5f, "1.5"},
      {"{0:#.##}", 0.5f, ".5"},
      {"{0:000}", 7.0f, "007"},
      {"{0:0%}", 0.25f, "25%"},
      {"{0:0.0} 'in. w.c.'", 3.5f, "3.5 'in. w.c.'"},
      {"T = {0:0}\u00b0F", 72.4f, "T = 72\u00b0F"},
      {"{{{0:0}}}", 4.0f, "{4}"},
      {"{0:0.0}", -0.04f, "0.0"},
      {"{0:F1}", -2.26f, "-2.3"},
      {"{1} psi", 3.0f, "{1} psi"},
      {"{0 psi", 3.0f, "{0 psi"},
      {"} psi", 3.0f, "} psi"},
      {"{0:%s%s%n}", 3.0f, "%s%s%n"},
      {"{0:Q}", 3.0f, "{0:Q}"},
      {"%d %s", 3.0f, "%d %s"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SafeFormat(c.format, c.value), c.expected) << c.format;
  }
}

TEST_F(StateOrPropertyViewTest, ToggleMaterialColorAlternates) {
  auto* material = engine::Material::Create("Standard");
  material->SetColor("_Color", engine::Color(1, 0, 0, 1));
  view->material = material;
  view->color = engine::Color(0, 1, 0, 1);
  // The first call has to keep the material's red, because the second call brings it back.
  view->ToggleMaterialColor();
  EXPECT_EQ(material->GetColor("_Color"), engine::Color(0, 1, 0, 1));
  view->ToggleMaterialColor();
  EXPECT_EQ(material->GetColor("_Color"), engine::Color(1, 0, 0, 1));
}

TEST_F(StateOrPropertyViewTest, TweenParticleColorBlendsAndHolds) {
  auto* particles = object->AddComponent<engine::ParticleSystem>();
  particles->main.startColor = engine::Color(0, 0, 0, 1);
  view->pSystem = particles;
  view->color = engine::Color(1, 1, 1, 1);
  view->minValue = 0.0f;
  view->maxValue = 100.0f;
  // (50 - 0) / (100 - 0) = 0.5, halfway from black to white; 150 lies above maxValue and is held
  // at the end colour.
  view->TweenParticleColor(50.0f);
  EXPECT_EQ(particles->main.startColor, engine::Color(0.5f, 0.5f, 0.5f, 1));
  view->TweenParticleColor(150.0f);
  EXPECT_EQ(particles->main.startColor, engine::Color(1, 1, 1, 1));
  view->maxValue = 0.0f;  // equal bounds: the end colour, never NaN
  view->TweenParticleColor(0.0f);
  EXPECT_EQ(particles->main.startColor, engine::Color(1, 1, 1, 1));
}

TEST_F(StateOrPropertyViewTest, ValueOperationsReadTheLinkedProperty) {
  auto* link = object->AddComponent<FakeLink>();
  auto* text = object->AddComponent<FakeText>();
  link->value = 10.0f;
  view->angleAxis = engine::Vector3(0, 0, -2.7f);
  view->property = link;
  view->SetAxisAngle();
  const engine::Vector3 angles = object->transform()->localEulerAngles();
  // 10 * -2.7 is -27 degrees about z, which reads back as the equivalent 333.
  EXPECT_NEAR(angles.z, 360.0f - 27.0f, 1e-3f);
  view->valueContainer = "{0:0.0} psi";
  view->property = nullptr;  // found on the object
  view->SetFormattedText();
  EXPECT_EQ(text->text, "10.0 psi");
  // The argument is formatted in place of the link's value, which is still 10.
  view->SetFormattedTextValue(2.26f);
  EXPECT_EQ(text->text, "2.3 psi");
  auto* light = object->AddComponent<engine::Light>();
  view->SetLightIntensity();
  EXPECT_FLOAT_EQ(light->intensity, 10.0f);
}

TEST_F(StateOrPropertyViewTest, TheViewIsARegisteredSceneComponent) {
  // The registry key separates its names with dots, unlike the C++ scope.
  const auto* type = engine::Registry::Instance().Find("Quorvanta.Electrical.StateOrPropertyView");
  ASSERT_NE(type, nullptr);
}

}  // namespace
}  // namespace Quorvanta::Electrical::testing
