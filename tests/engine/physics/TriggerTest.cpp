/*
 * Checks which collider pairs send trigger enter, stay and exit messages, to which objects and in
 * what order. Listeners write each message as a line into one shared list; a step clears the list,
 * runs one frame and returns the lines, which the tests compare whole. Contacts are remembered
 * between steps, so an unchanged placement gives enter first and stay after, and the expected
 * lines depend on the steps before.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Player.h"
#include "tests/engine/physics/PhysicsTest.h"

namespace engine::testing {
namespace {

// The list outlives each test and each engine reset, so it has to be emptied by hand.
std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

// Writes "<own object> <event> <other collider's object>" for each trigger message.
class TriggerLog : public Behaviour, public ITriggerListener {
 public:
  QV_CLONEABLE(TriggerLog)
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

  bool throwOnEnter = false;

 private:
  void Note(const char* what, Collider& other) {
    Events().push_back(name() + " " + what + " " + other.name());
    // The line is written before the throw, so a failing listener still shows up in the list.
    if (throwOnEnter && std::string(what) == "enter") throw std::runtime_error("listener failed");
  }
};

class TriggerTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Events().clear();
  }

  // A trigger box of size 2 at the origin that logs its messages.
  static BoxCollider* Zone() {
    auto* zone = Make<BoxCollider>("Zone");
    zone->size = {2, 2, 2};
    zone->isTrigger = true;
    zone->sceneObject()->AddComponent<TriggerLog>();
    return zone;
  }
  // A sphere of radius 0.5 with a kinematic body that logs its messages.
  static SphereCollider* Ball(const Vector3& position) {
    auto* ball = Make<SphereCollider>("Ball", position);
    // The zone has no body, so this one is what makes the pair report. Being kinematic, the ball
    // stays where a test puts its transform.
    ball->sceneObject()->AddComponent<Rigidbody>()->isKinematic = true;
    ball->sceneObject()->AddComponent<TriggerLog>();
    return ball;
  }
  static std::vector<std::string> Step() {
    Events().clear();
    Player::Run(1);
    return Events();
  }
};

using Lines = std::vector<std::string>;

TEST_F(TriggerTest, EnterStayAndExitAsABodyPassesThrough) {
  Zone();
  SphereCollider* ball = Ball({-3, 0, 0});
  struct Case {
    float x;
    Lines expected;
  };
  // The zone's faces are at x = -1 and 1 and the ball's radius is 0.5, so contact runs from -1.5
  // to 1.5. At -1.6 a gap of 0.1 is left; at -1.4 they overlap. Each row goes on from the contact
  // state of the row before.
  const std::vector<Case> path = {
      {-3.0f, {}},
      {-1.6f, {}},
      {-1.4f, {"Zone enter Ball", "Ball enter Zone"}},
      {0.0f, {"Zone stay Ball", "Ball stay Zone"}},
      {1.5f, {"Zone stay Ball", "Ball stay Zone"}},  // touching still counts
      {1.6f, {"Zone exit Ball", "Ball exit Zone"}},
      {3.0f, {}},
      {0.0f, {"Zone enter Ball", "Ball enter Zone"}},
  };
  for (const Case& c : path) {
    SCOPED_TRACE(c.x);
    ball->transform()->position({c.x, 0, 0});
    EXPECT_EQ(Step(), c.expected);
  }
}

TEST_F(TriggerTest, WhichPairsReportContacts) {
  struct Case {
    std::string name;
    std::function<void()> build;  // adds "Other" touching the zone
    bool reported;
  };
  auto other = [](bool body, bool trigger) {
    auto* c = Make<SphereCollider>("Other", {0.5f, 0, 0});
    c->isTrigger = trigger;
    if (body) c->sceneObject()->AddComponent<Rigidbody>()->isKinematic = true;
    return c;
  };
  // The zone is a trigger without a body, so the other side has to bring a body or be a character
  // controller. A second trigger alone is not enough.
  const std::vector<Case> cases = {
      {"static collider, no body anywhere", [&] { other(false, false); }, false},
      {"collider with a kinematic body", [&] { other(true, false); }, true},
      {"collider with a moving body",
       [&] { other(false, false)->sceneObject()->AddComponent<Rigidbody>(); }, true},
      {"trigger with a body", [&] { other(true, true); }, true},
      {"static trigger", [&] { other(false, true); }, false},
      {"character controller",
       [&] {
         Make<CharacterController>("Other", {0.5f, 0, 0});
       },
       true},
      {"ignored pair",
       [&] {
         Collider* c = other(true, false);
         // The zone is made before build runs, so the lookup by name finds the one of this case.
         Physics::IgnoreCollision(c, SceneObject::Find("Zone")->GetComponent<Collider>());
       },
       false},
      {"ignored layers",
       [&] {
         other(true, false)->sceneObject()->layer(9);
         Physics::IgnoreLayerCollision(0, 9);
       },
       false},
      {"another layer", [&] { other(true, false)->sceneObject()->layer(9); }, true},
      {"disabled collider", [&] { other(true, false)->enabled(false); }, false},
      {"out of reach",
       [&] {
         other(true, false)->transform()->position({1.6f, 0, 0});
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset also has to drop ignored layer pairs: the "another layer" case uses layer 9 right
    // after it was ignored and expects a message.
    Engine::Reset();
    Time::UseVirtualClock(0.02);
    Zone();
    c.build();
    const Lines expected = c.reported ? Lines{"Zone enter Other"} : Lines{};
    EXPECT_EQ(Step(), expected);
  }
}

TEST_F(TriggerTest, BoxesAndMeshesTouchByTheirTrueShapes) {
  Zone();
  // A unit box turned 45 degrees about z near the zone's corner (1, 1): their bounds meet
  // long before the turned box's face reaches the corner, 0.5 from its centre.
  auto* turned = Make<BoxCollider>("Turned", {1.6f, 1.6f, 0});
  // The corner is 0.6 * sqrt(2) = 0.85 from the box's centre, more than 0.5, so they do not touch
  // yet. The bounds reach 0.707 from the centre, down to 0.893, which is inside the zone.
  turned->transform()->rotation(Quaternion::Euler(0, 0, 45));
  turned->sceneObject()->AddComponent<Rigidbody>()->isKinematic = true;
  // If the bounds were apart, the silent step below would say nothing about the true shapes.
  ASSERT_TRUE(turned->bounds().Intersects(
      SceneObject::Find("Zone")->GetComponent<BoxCollider>()->bounds()));
  EXPECT_EQ(Step(), Lines{});
  turned->transform()->position({1.3f, 1.3f, 0});  // 0.42 along the diagonal
  EXPECT_EQ(Step(), Lines{"Zone enter Turned"});

  // A square mesh trigger in the plane z = 10, crossed by a box with a body.
  Mesh* square = Mesh::Create("Square");
  square->vertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  square->triangles({0, 1, 2, 0, 2, 3});
  auto* plate = Make<MeshCollider>("Plate", {0, 0, 10});
  plate->sharedMesh(square);
  plate->isTrigger = true;
  plate->sceneObject()->AddComponent<TriggerLog>();
  // The crate is a unit box, so it ends at z = 9.9, short of the plate; moved to 9.6 it ends at
  // 10.1 and crosses it.
  auto* crate = Make<BoxCollider>("Crate", {0.5f, 0.5f, 9.4f});
  crate->sceneObject()->AddComponent<Rigidbody>()->isKinematic = true;
  Events().clear();
  EXPECT_EQ(Step(), (Lines{"Zone stay Turned"}));
  crate->transform()->position({0.5f, 0.5f, 9.6f});
  EXPECT_EQ(Step(), (Lines{"Plate enter Crate", "Zone stay Turned"}));
}

TEST_F(TriggerTest, ColliderOnTheSameObjectOrBodyDoesNotCount) {
  BoxCollider* zone = Zone();
  zone->sceneObject()->AddComponent<SphereCollider>();
  // This body would make a contact count, so the silence comes from the shared object and, for the
  // child's sphere, the shared body.
  zone->sceneObject()->AddComponent<Rigidbody>()->isKinematic = true;
  SceneObject* child = SceneObject::Create("Child", zone->transform());
  child->AddComponent<SphereCollider>();
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerTest, TwoTriggersReportOncePerSide) {
  Zone();
  SphereCollider* ball = Ball({0.5f, 0, 0});
  // The zone's own trigger is enough for a report; with two, each side still hears just one enter.
  ball->isTrigger = true;
  EXPECT_EQ(Step(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

TEST_F(TriggerTest, TheBodysObjectHearsAboutItsChildColliders) {
  Zone();
  SceneObject* carrier = SceneObject::Create("Carrier");
  // The body and listener sit on the carrier, the collider on the hand. The zone is told of the
  // hand's collider, while the other message goes to the body's object.
  carrier->AddComponent<Rigidbody>()->isKinematic = true;
  carrier->AddComponent<TriggerLog>();
  SceneObject* hand = SceneObject::Create("Hand", carrier->transform());
  hand->AddComponent<SphereCollider>();
  EXPECT_EQ(Step(), (Lines{"Zone enter Hand", "Carrier enter Zone"}));
}

TEST_F(TriggerTest, DisablingOrDeactivatingEndsTheContact) {
  Zone();
  SphereCollider* ball = Ball({0, 0, 0});
  ASSERT_EQ(Step().size(), 2u);

  // A disabled collider still exists, so both sides are told of the exit, and once: the step after
  // is silent.
  ball->enabled(false);
  EXPECT_EQ(Step(), (Lines{"Zone exit Ball", "Ball exit Zone"}));
  EXPECT_EQ(Step(), Lines{});
  ball->enabled(true);
  EXPECT_EQ(Step(), (Lines{"Zone enter Ball", "Ball enter Zone"}));

  // The deactivated side hears nothing; the other side is told it left.
  ball->sceneObject()->SetActive(false);
  EXPECT_EQ(Step(), Lines{"Zone exit Ball"});
  ball->sceneObject()->SetActive(true);
  EXPECT_EQ(Step(), (Lines{"Zone enter Ball", "Ball enter Zone"}));

  // A destroyed collider cannot be handed to anyone: its contacts just end.
  Object::DestroyImmediate(ball->sceneObject());
  EXPECT_EQ(Step(), Lines{});
  EXPECT_EQ(Step(), Lines{});
}

TEST_F(TriggerTest, DisabledBehavioursStillHearAndAThrowingListenerStopsNoOne) {
  BoxCollider* zone = Zone();
  auto* zoneLog = zone->GetComponent<TriggerLog>();
  // Disabling the behaviour does not stop its trigger messages. The zone is told first, so the
  // ball's line shows that the throw did not end the delivery.
  zoneLog->enabled(false);
  zoneLog->throwOnEnter = true;
  Ball({0, 0, 0});
  EXPECT_EQ(Step(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "listener failed") ||
              log.Contains(LogLevel::Error, "listener failed"));
  // Stay rather than enter: the contact was kept in spite of the throw.
  EXPECT_EQ(Step(), (Lines{"Zone stay Ball", "Ball stay Zone"}));
}

TEST_F(TriggerTest, ContactsBelongToTheWorld) {
  Zone();
  Ball({0, 0, 0});
  ASSERT_EQ(Step().size(), 2u);
  // The contact is still open at this reset. Had it carried over, the new pair could get stay
  // lines instead of enter.
  Engine::Reset();
  Time::UseVirtualClock(0.02);
  Events().clear();
  Zone();
  Ball({0, 0, 0});
  EXPECT_EQ(Step(), (Lines{"Zone enter Ball", "Ball enter Zone"}));
}

}  // namespace
}  // namespace engine::testing
