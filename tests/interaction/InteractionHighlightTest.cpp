/*
 * Checks the blinking hint in its three forms: painting the object's own material, showing a
 * primitive shell around it, or showing an arrow sprite. The settings go in first, BeginBlink then
 * picks the form and creates what it needs, the player's frames move the colour, and EndBlink puts
 * things back. A shell is kept and reused by later blinks. The last test covers the primitive
 * shapes that the shells are built from, comparing each mesh and collider with its expected size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenManager.h"
#include "interaction/InteractionHighlight.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

// A hint on an object whose own material is blue.
class InteractionHighlightTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    engine::SceneObject* object = engine::SceneObject::Create("Valve");
    renderer = object->AddComponent<engine::MeshRenderer>();
    engine::Material* material = engine::Material::Create("Standard");
    material->color(blue);
    // The material is set as the shared one, while Painted reads the renderer's own, which is
    // where the blink's colour shows.
    renderer->sharedMaterial(material);
    hint = object->AddComponent<InteractionHighlight>();
    // Makes the hint paint this object's renderer instead of building a shell.
    hint->assetHighlight = true;
    hint->endColor = red;
  }
  engine::Color Painted() { return renderer->material()->color(); }
  static void Frames(int n) { engine::Player::Run(n); }

  const engine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};
  const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
  engine::MeshRenderer* renderer = nullptr;
  InteractionHighlight* hint = nullptr;
};

TEST_F(InteractionHighlightTest, AnAssetHighlightBlinksTowardItsEndColourAndReturnsToItsOwn) {
  hint->blinkRate = 0.5f;
  hint->BeginBlink();
  EXPECT_EQ(hint->originalColor, blue);
  // Both counts stop shortly before a change is complete: after 28 frames the colour is near red,
  // and after 28 + 30 = 58 it is near blue again. The checks therefore use limits instead of exact
  // colours.
  Frames(28);  // the first change, most of the way toward red
  EXPECT_GT(Painted().r, 0.8f);
  EXPECT_TRUE(hint->marchToHighlight);
  Frames(30);  // the next change back toward the material's colour
  EXPECT_LT(Painted().r, 0.2f);
  EXPECT_GT(Painted().b, 0.8f);
  hint->EndBlink();
  // The exact rest colour is back within two frames of the end, and a tweenID of -1 marks that no
  // tween is running.
  Frames(2);
  EXPECT_EQ(Painted(), blue);
  EXPECT_EQ(hint->tweenID, -1);
  // A second blink keeps the material's colour as the rest colour, not a painted one.
  hint->BeginBlink();
  EXPECT_EQ(hint->originalColor, blue);
}

// With no blink rate set there is nothing to alternate, so the end colour is put on and no repeat
// is scheduled.
TEST_F(InteractionHighlightTest, NoBlinkRateShowsTheEndColourSteadyAndLogsOnce) {
  hint->BeginBlink();
  Frames(40);
  EXPECT_EQ(Painted(), red);
  EXPECT_FALSE(hint->IsInvoking());
  // A second start must not log the warning again, hence the count of 1 below.
  hint->BeginBlink();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no blink rate above 0"), 1u);
}

TEST_F(InteractionHighlightTest, ARestartLeavesOneRepeatAndOneTween) {
  hint->blinkRate = 0.2f;
  hint->BeginBlink();
  Frames(14);
  // Starting while a blink is running has to replace the old repeat and tween. Otherwise two
  // tweens would write to the same material, and the count of active ids would be 2.
  hint->BeginBlink();
  Frames(14);
  EXPECT_EQ(engine::TweenManager::Instance().ActiveIds().size(), 1u);
  EXPECT_TRUE(hint->isActive);
}

TEST_F(InteractionHighlightTest, DuringTheDelayTheHintIsTransparent) {
  hint->blinkRate = 0.5f;
  hint->delay = 1.0f;
  hint->BeginBlink();
  // These frames all fall within the delay of one second. The hint shows neither the blue of the
  // material nor the red of the blink, and its alpha is 0.
  Frames(20);
  EXPECT_EQ(Painted(), (engine::Color{0.0f, 0.0f, 0.0f, 0.0f}));
}

TEST_F(InteractionHighlightTest, ShellSizesFollowTheScaleFactor) {
  // Both sizes fit 0.011 times the factor plus 0.002: 0.011 + 0.002 = 0.013, and 0.0055 + 0.002 =
  // 0.0075.
  EXPECT_NEAR(hint->ShellSize(1.0f), 0.013f, 1e-6f);
  EXPECT_NEAR(hint->ShellSize(0.5f), 0.0075f, 1e-6f);
  // Replaces the red end colour given by the fixture, along with the blink rate.
  hint->SetToDefault();
  EXPECT_FLOAT_EQ(hint->blinkRate, 0.6f);
  EXPECT_EQ(hint->endColor, (engine::Color{0.75f, 0.0f, 0.0f, 0.9f}));
}

using V = engine::Vector3;

void ExpectNear(const V& a, const V& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// A hint that makes its own shell around a socket at (1, 2, 3).
class HighlightShellTest : public InteractionTest {
 protected:
  // Each call creates a new socket and points `socket` at it, so add colliders after the call, not
  // before.
  InteractionHighlight* Hint() {
    socket = engine::SceneObject::Create("Socket");
    socket->transform()->position(V(1, 2, 3));
    return socket->AddComponent<InteractionHighlight>();
  }
  engine::SceneObject* socket = nullptr;
};

TEST_F(HighlightShellTest, AShellMimicsItsCollider) {
  struct Case {
    const char* collider;
    engine::PrimitiveType shape;
    V euler;
    V scale;
  };
  // The sphere's shell takes the radius as its scale, 0.2. The capsule's takes twice the radius, 2
  // x 0.1 = 0.2, across and half the height, 1 / 2 = 0.5, along, because the capsule shape is 2
  // units tall at scale 1. The box's takes half of each side, so (1, 2, 3) becomes (0.5, 1, 1.5).
  for (const Case c :
       {Case{"sphere", engine::PrimitiveType::Sphere, V(0, 0, 0), V(0.2f, 0.2f, 0.2f)},
        Case{"capsule", engine::PrimitiveType::Capsule, V(90, 0, 0), V(0.2f, 0.5f, 0.2f)},
        Case{"box", engine::PrimitiveType::Cube, V(0, 0, 0), V(0.5f, 1, 1.5f)}}) {
    SCOPED_TRACE(c.collider);
    InteractionHighlight* hint = Hint();
    engine::Collider* collider = nullptr;
    if (std::string(c.collider) == "sphere") {
      auto* sphere = socket->AddComponent<engine::SphereCollider>();
      sphere->radius = 0.2f;
      collider = sphere;
    } else if (std::string(c.collider) == "capsule") {
      auto* capsule = socket->AddComponent<engine::CapsuleCollider>();
      capsule->radius = 0.1f;
      capsule->height = 1.0f;
      // Direction 2 lays the capsule along z. The capsule shape stands along y, which is why the
      // shell is expected to be turned 90 degrees about x.
      capsule->direction = 2;
      collider = capsule;
    } else {
      auto* box = socket->AddComponent<engine::BoxCollider>();
      box->size = V(1, 2, 3);
      collider = box;
    }
    // Only prepares the hint; the shell itself is there after BeginBlink.
    hint->SetToDefaultColliderMimic(collider);
    hint->BeginBlink();
    ASSERT_TRUE(hint->target);
    engine::Transform* shell = hint->target->transform();
    EXPECT_EQ(hint->primitiveType, c.shape);
    EXPECT_EQ(shell->parent(), socket->transform());
    ExpectNear(shell->localScale(), c.scale);
    ExpectNear(shell->localEulerAngles(), c.euler, 1e-2f);
    ExpectNear(hint->scale, c.scale);
    if (c.shape != engine::PrimitiveType::Capsule) ExpectNear(shell->position(), V(1, 2, 3));
    // A primitive comes with a collider of its own, and on a shell it has to be off, so that the
    // highlight adds no second solid shape to the socket.
    EXPECT_FALSE(hint->target->GetComponent<engine::Collider>()->enabled());
    ASSERT_TRUE(hint->meshRenderer);
    EXPECT_EQ(hint->meshRenderer->sharedMaterial()->shader()->name(), "UnlitAlpha");
    EXPECT_EQ(hint->meshRenderer->shadowCastingMode, engine::ShadowCastingMode::Off);
    EXPECT_FLOAT_EQ(hint->blinkRate, 0.6f);
    // Made once: hidden at the end, shown again at the next blink.
    engine::SceneObject* made = hint->target.get();
    hint->EndBlink();
    EXPECT_FALSE(made->activeSelf());
    hint->BeginBlink();
    EXPECT_EQ(hint->target.get(), made);
    EXPECT_TRUE(made->activeSelf());
    // Switches off this case's socket with its hint before the next case makes another.
    socket->SetActive(false);
  }
}

TEST_F(HighlightShellTest, WithoutAColliderTheShellIsThePlainShapeAndAdjustsItsSize) {
  InteractionHighlight* hint = Hint();
  // Asks for a collider match on an object that has no collider. BeginBlink clears the flag and
  // falls back on the shape, scale and offset given here.
  hint->matchCollider = true;
  hint->primitiveType = engine::PrimitiveType::Cylinder;
  hint->scale = V(0.1f, 0.2f, 0.3f);
  hint->offset = V(0, 1, 0);
  hint->blinkRate = 0.5f;
  hint->AdjustScale(1.0f);  // no shell yet: nothing
  hint->BeginBlink();
  EXPECT_FALSE(hint->matchCollider);
  ASSERT_TRUE(hint->target);
  EXPECT_EQ(hint->target->name(), "Cylinder");
  ExpectNear(hint->target->transform()->localScale(), V(0.1f, 0.2f, 0.3f));
  ExpectNear(hint->target->transform()->localPosition(), V(0, 1, 0));
  socket->transform()->localScale(V(2, 2, 2));
  hint->AdjustScale(1.0f);
  // The shell is a child of the socket, so the parent's scale of 2 is divided out: ShellSize(1) /
  // 2 = 0.013 / 2 = 0.0065, which keeps its size in the world at 0.013.
  ExpectNear(hint->target->transform()->localScale(), V(0.0065f, 0.0065f, 0.0065f));
}

TEST_F(HighlightShellTest, AnArrowHintStandsInTheSceneRootWithItsSprite) {
  InteractionHighlight* hint = Hint();
  hint->useArrowPointer = true;
  hint->blinkRate = 0.5f;
  hint->scale = V(1, 2, 3);
  hint->offset = V(0, 0.5f, 0);
  hint->startColor = {0.1f, 0.2f, 0.3f, 1.0f};
  hint->BeginBlink();
  EXPECT_FALSE(hint->target) << "an arrow is no primitive shell";
  ASSERT_TRUE(hint->spriteRender);
  // The sprite sits on a child, and its parent is the arrow object that carries the position and
  // scale.
  engine::Transform* arrow = hint->spriteRender->transform()->parent();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->parent(), nullptr);
  // With no parent to follow, the arrow gets the socket's world position plus the offset: (1, 2,
  // 3) + (0, 0.5, 0) = (1, 2.5, 3).
  ExpectNear(arrow->position(), V(1, 2.5f, 3));
  ExpectNear(arrow->localScale(), V(2, 2, 2));
  EXPECT_EQ(hint->spriteRender->color, hint->startColor);
  // The hint's meshRenderer is the sprite's renderer here, so a colour change made through it
  // reaches the material of the sprite.
  EXPECT_EQ(hint->meshRenderer.get(), hint->spriteRender.get());
  // The sprite blinks with the material.
  engine::Player::Run(20);
  EXPECT_NE(hint->spriteRender->color, hint->startColor);
  EXPECT_EQ(hint->spriteRender->color, hint->meshRenderer->material()->color());
}

// Runs without a fixture, so it resets the engine itself, before to start from an empty scene and
// after to leave nothing for the next test.
TEST(PrimitiveTest, EveryShapeHasAMeshOfItsSizeAndItsCollider) {
  engine::Engine::Reset();
  struct Case {
    engine::PrimitiveType type;
    const char* name;
    V size;
  };
  for (const Case c : {Case{engine::PrimitiveType::Sphere, "Sphere", V(1, 1, 1)},
                       Case{engine::PrimitiveType::Capsule, "Capsule", V(1, 2, 1)},
                       Case{engine::PrimitiveType::Cylinder, "Cylinder", V(1, 2, 1)},
                       Case{engine::PrimitiveType::Cube, "Cube", V(1, 1, 1)},
                       Case{engine::PrimitiveType::Plane, "Plane", V(10, 0, 10)},
                       Case{engine::PrimitiveType::Quad, "Quad", V(1, 1, 0)}}) {
    SCOPED_TRACE(c.name);
    engine::SceneObject* object = engine::CreatePrimitive(c.type);
    EXPECT_EQ(object->name(), c.name);
    const engine::Mesh* mesh = object->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_NE(mesh, nullptr);
    // Extents are half sizes, hence the doubling. A capsule and a cylinder are 2 units tall, a
    // plane is 10 x 10 with no height, and a quad has no depth.
    ExpectNear(mesh->bounds().extents * 2.0f, c.size, 1e-3f);
    EXPECT_EQ(mesh->normals().size(), mesh->vertices().size());
    // Three indexes make one triangle, so a remainder would mean a broken index list.
    EXPECT_EQ(mesh->triangles().size() % 3, 0u);
    EXPECT_GT(mesh->triangles().size(), 0u);
    EXPECT_NE(object->GetComponent<engine::MeshRenderer>(), nullptr);
    ASSERT_NE(object->GetComponent<engine::Collider>(), nullptr);
    // A collider of the shape's own size.
    ExpectNear(object->GetComponent<engine::Collider>()->bounds().extents * 2.0f, c.size, 1e-3f);
  }
  engine::Engine::Reset();
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
