#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Player.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::testing {
namespace {

// Resting on the ground the capsule keeps the skin width (0.08) between its foot and the
// floor: with centre (0, 1, 0) and height 2, the object's position is 0.08 above it.
constexpr float kRest = 0.08f;
constexpr float kReach = 0.58f;  // radius + skin width

struct HitLine {
  std::string collider;
  Vector3 normal;
};

std::vector<HitLine>& Hits() {
  static std::vector<HitLine> hits;
  return hits;
}

class HitLog : public Behaviour, public IControllerColliderHitListener {
 public:
  QV_CLONEABLE(HitLog)
  void OnControllerColliderHit(ControllerColliderHit& hit) override {
    Hits().push_back({hit.collider()->name(), hit.normal});
    EXPECT_EQ(hit.controller(), GetComponent<CharacterController>());
  }
};

class CharacterControllerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Hits().clear();
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
  }

  static BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size) {
    auto* box = Make<BoxCollider>(name, position);
    box->size = size;
    return box;
  }
  static CharacterController* Walker(const Vector3& position = {0, kRest, 0}) {
    auto* cc = Make<CharacterController>("Walker", position);
    cc->center = {0, 1, 0};
    return cc;
  }
  // Moves in `steps` equal parts of `motion` plus a push to the ground in each.
  static CollisionFlags Walk(CharacterController* cc, const Vector3& motion, int steps) {
    CollisionFlags flags = CollisionFlags::None;
    for (int i = 0; i < steps; ++i)
      flags = cc->Move(motion / static_cast<float>(steps) + Vector3(0, -0.2f, 0));
    return flags;
  }
};

TEST_F(CharacterControllerTest, FallsToTheGroundAndStands) {
  CharacterController* cc = Walker({0, 1, 0});
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_EQ(cc->Move({0, -0.5f, 0}), CollisionFlags::None);  // still in the air
  ExpectNear(cc->transform()->position(), {0, 0.5f, 0});
  EXPECT_EQ(cc->Move({0, -5, 0}), CollisionFlags::Below);
  EXPECT_TRUE(cc->isGrounded());
  ExpectNear(cc->transform()->position(), {0, kRest, 0});
  // Pushing down again keeps it there, grounded.
  EXPECT_EQ(cc->Move({0, -0.2f, 0}), CollisionFlags::Below);
  ExpectNear(cc->transform()->position(), {0, kRest, 0});
  // Moving up touches nothing.
  EXPECT_EQ(cc->Move({0, 1, 0}), CollisionFlags::None);
  EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
  Box("Wall", {2, 2, 0}, {1, 4, 40});  // face at x = 1.5
  CharacterController* cc = Walker();
  cc->sceneObject()->AddComponent<HitLog>();
  const CollisionFlags flags = cc->Move({1.5f, -0.1f, 1.5f});
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Sides));
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
  // Stopped at the wall, with the part of the motion along the wall kept.
  ExpectNear(cc->transform()->position(), {1.5f - kReach, kRest, 1.5f});

  bool wall = false;
  bool ground = false;
  for (const HitLine& h : Hits()) {
    if (h.collider == "Wall") {
      wall = true;
      ExpectNear(h.normal, {-1, 0, 0});
    }
    if (h.collider == "Ground") {
      ground = true;
      ExpectNear(h.normal, {0, 1, 0});
    }
  }
  EXPECT_TRUE(wall);
  EXPECT_TRUE(ground);

  // Straight into the wall: no progress, still touching it.
  EXPECT_TRUE(HasFlag(cc->Move({1, -0.1f, 0}), CollisionFlags::Sides));
  ExpectNear(cc->transform()->position(), {1.5f - kReach, kRest, 1.5f});
}

TEST_F(CharacterControllerTest, SlidesIntoACornerAndStops) {
  Box("WallX", {2, 2, 0}, {1, 4, 40});  // face at x = 1.5
  Box("WallZ", {0, 2, 2}, {40, 4, 1});  // face at z = 1.5
  CharacterController* cc = Walker();
  Walk(cc, {3, 0, 2}, 3);
  ExpectNear(cc->transform()->position(), {1.5f - kReach, kRest, 1.5f - kReach});
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToTheStepOffset) {
  const float heights[] = {0.1f, 0.2f, 0.29f, 0.31f, 0.35f, 0.45f, 0.6f, 1.0f};
  for (const float h : heights) {
    SCOPED_TRACE(h);
    Engine::Reset();
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    Box("Step", {5, h / 2, 0}, {8, h, 40});  // front at x = 1
    CharacterController* cc = Walker();      // step offset 0.3
    Walk(cc, {2, 0, 0}, 20);
    const Vector3 p = cc->transform()->position();
    EXPECT_TRUE(cc->isGrounded());
    if (h <= cc->stepOffset) {
      EXPECT_NEAR(p.y, h + kRest, 1e-3f);
      EXPECT_GT(p.x, 1.9f);
    } else {
      // Stopped where the rounded foot (its sphere kReach above the floor) meets the step's
      // edge, or its face when the edge is higher than the sphere's centre.
      const float below = kReach - h;
      const float x = below > 0 ? 1 - std::sqrt(kReach * kReach - below * below) : 1 - kReach;
      ExpectNear(p, {x, kRest, 0}, 1e-3f);
      EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    }
  }
}

TEST_F(CharacterControllerTest, WalksUpWalkableSlopesOnly) {
  struct Case {
    float degrees;
    bool climbs;
  };
  const Case cases[] = {{20, true}, {40, true}, {60, false}, {75, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    Engine::Reset();
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    // A ramp whose top face rises from the line x = 1 on the ground.
    const float a = c.degrees * Mathf::Deg2Rad;
    const Vector3 along(std::cos(a), std::sin(a), 0);
    auto* ramp = Box("Ramp", Vector3::zero, {20, 1, 40});
    ramp->transform()->rotation(Quaternion::FromToRotation(Vector3::right, along));
    const Vector3 up = ramp->transform()->up();
    ramp->transform()->position(Vector3(1, 0, 0) + along * 10.0f - up * 0.5f);

    CharacterController* cc = Walker();
    Walk(cc, {3, 0, 0}, 30);
    const float y = cc->transform()->position().y;
    if (c.climbs) {
      EXPECT_GT(y, 0.5f);
    } else {
      EXPECT_LT(y, kRest + 0.35f);  // at most the rounded foot against the ramp's edge
      EXPECT_LT(cc->transform()->position().x, 1.0f);
    }
  }
}

TEST_F(CharacterControllerTest, IgnoresItsOwnCollidersTriggersAndIgnoredOnes) {
  CharacterController* cc = Walker();
  // The rig's own feet box and a carried object below it in the hierarchy.
  auto* feet = cc->sceneObject()->AddComponent<BoxCollider>();
  feet->size = {0.1f, 0.1f, 0.1f};
  SceneObject* carried = SceneObject::Create("Carried", cc->transform());
  carried->transform()->localPosition({0.8f, 1, 0});
  carried->AddComponent<SphereCollider>();
  auto* zone = Box("Zone", {1.5f, 1, 0}, {1, 2, 2});
  zone->isTrigger = true;
  auto* crate = Box("Crate", {4, 1, 0}, {1, 2, 2});
  Physics::IgnoreCollision(cc, crate);
  const CollisionFlags flags = Walk(cc, {5, 0, 0}, 10);
  ExpectNear(cc->transform()->position(), {5, kRest, 0});
  EXPECT_EQ(flags, CollisionFlags::Below);
}

TEST_F(CharacterControllerTest, LayerMatrixKeepsLayersApart) {
  CharacterController* cc = Walker();
  auto* wall = Box("Wall", {2, 2, 0}, {1, 4, 40});
  wall->sceneObject()->layer(9);
  cc->sceneObject()->layer(8);
  Physics::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  Walk(cc, {3, 0, 0}, 3);
  EXPECT_NEAR(cc->transform()->position().x, 3.0f, 1e-4f);
  Physics::IgnoreLayerCollision(8, 9, false);
  cc->transform()->position({0, kRest, 0});
  Walk(cc, {3, 0, 0}, 3);
  EXPECT_NEAR(cc->transform()->position().x, 1.5f - kReach, 1e-4f);
}

TEST_F(CharacterControllerTest, TinyMovesAndDisabledControllersDoNotMove) {
  CharacterController* cc = Walker({0, 1, 0});
  EXPECT_EQ(cc->Move({0.0005f, 0, 0}), CollisionFlags::None);
  ExpectNear(cc->transform()->position(), {0, 1, 0}, 0);
  cc->enabled(false);
  EXPECT_EQ(cc->Move({0, -5, 0}), CollisionFlags::None);
  ExpectNear(cc->transform()->position(), {0, 1, 0}, 0);
  cc->enabled(true);
  EXPECT_EQ(cc->Move({0, std::nanf(""), 0}), CollisionFlags::None);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "not finite"));
  ExpectNear(cc->transform()->position(), {0, 1, 0}, 0);
}

// Walks at 5 units per second in the fixed step, pushed to the ground.
class Strider : public Behaviour {
 public:
  QV_CLONEABLE(Strider)
  void FixedUpdate() override {
    GetComponent<CharacterController>()->Move(Vector3(5, -10, 0) * Time::deltaTime());
    ++steps;
  }
  int steps = 0;
};

TEST_F(CharacterControllerTest, VelocityIsTheLastMoveOverItsFrameTime) {
  CharacterController* cc = Walker();
  auto* strider = cc->sceneObject()->AddComponent<Strider>();
  Player::Run(10);
  ASSERT_GT(strider->steps, 5);
  ExpectNear(cc->velocity(), {5, 0, 0}, 1e-3f);
  ExpectNear(cc->transform()->position(), {0.1f * strider->steps, kRest, 0}, 1e-4f);
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, IsSeenByQueriesAndScalesWithItsObject) {
  CharacterController* cc = Walker({0, 0, 5});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit));
  EXPECT_EQ(hit.collider(), cc);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  cc->transform()->localScale({2, 1, 1});  // radius 1, still upright
  cc->transform()->rotation(Quaternion::Euler(90, 0, 0));
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, Vector3::forward, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  ExpectNear(cc->bounds().extents, {1, 1, 1});
}

}  // namespace
}  // namespace engine::testing
