#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "tests/interaction/InteractionTestSupport.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

class InteractionDialogTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    manager = engine::SceneObject::Create("MainUI")->AddComponent<UI::DialogManager>();
    UI::DialogManager::RegisterDefaultTemplates();
  }
  UI::DialogManager* manager = nullptr;
};

TEST_F(InteractionDialogTest, AnAlertTextIsATitleAndABodyOrABodyAlone) {
  struct Case {
    const char* text;
    const char* title;
    const char* body;
  };
  Interaction* panel = Make("Panel");
  for (const Case c : {Case{"Careful,Check the wires", "Careful", "Check the wires"},
                       Case{"Check the wires", "Warning", "Check the wires"},
                       Case{"", "Warning", ""}, Case{"Careful,Check,Again", "Careful", "Check"}}) {
    SCOPED_TRACE(c.text);
    panel->DisplayAlert(c.text);
    const auto alerts = manager->GetComponentsInChildren<UI::DialogAlert>(true);
    ASSERT_FALSE(alerts.empty());
    const UI::DialogAlert* alert = alerts.back();
    EXPECT_EQ(alert->titleText, c.title);
    EXPECT_EQ(alert->bodyText, c.body);
    EXPECT_EQ(alert->affirmativeButtonText, "OK");
    EXPECT_TRUE(alert->isShown());
  }
}

TEST_F(InteractionDialogTest, TransparencyBlendsTheMaterialAndKeepsItsColour) {
  Interaction* cover = Make("Cover");
  auto* renderer = cover->sceneObject()->AddComponent<engine::MeshRenderer>();
  engine::Material* shared = engine::Material::Create("Standard");
  shared->color({0.2f, 0.4f, 0.6f, 1.0f});
  shared->EnableKeyword("_ALPHABLEND_ON");
  renderer->sharedMaterial(shared);
  cover->SetMeshTransparency(0.3f);
  engine::Material* material = renderer->material();
  EXPECT_EQ(material->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.3f}));
  EXPECT_FLOAT_EQ(material->GetFloat("_Metallic"), 0.3f);
  EXPECT_EQ(material->GetInt("_SrcBlend"), 1);
  EXPECT_EQ(material->GetInt("_DstBlend"), 10);
  EXPECT_EQ(material->GetInt("_ZWrite"), 0);
  EXPECT_EQ(material->shaderKeywords(), std::vector<std::string>{"_ALPHAPREMULTIPLY_ON"});
  EXPECT_EQ(material->renderQueue(), 3000);
  EXPECT_EQ(shared->color().a, 1.0f) << "the renderer's own copy changes";
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
