// The physics queries and trigger contacts go through the collider index; these tests
// compare them with a plain walk over every collider, on a scene of a few hundred mixed
// colliders, before and after each kind of change the index has to notice.
#include <any>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsListeners.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeQueries.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/Registry.h"
#include "engine/runtime/Player.h"
#include "engine/serial/ObjectReader.h"
#include "engine/serial/SerializerSettings.h"
#include "tests/engine/physics/PhysicsTest.h"
#include "tests/support/CaseName.h"

namespace engine::testing {
namespace {

// --- The walk over every collider, as the queries worked before the index.

bool Takes(const Collider& c, int32_t mask, bool triggers) {
  // The filter shared by the casts and overlaps of the walk: the collider needs an object, must
  // take part, must be on a layer in the mask, and counts as a trigger only when triggers are
  // asked for.
  const SceneObject* o = c.sceneObject();
  if (!o || !c.takesPart() || !LayerMask(mask).Contains(o->layer())) return false;
  return !c.isTrigger || triggers;
}

// A null collider means that nothing was hit, and the distance then has no meaning.
struct Found {
  Collider* collider = nullptr;
  float distance = 0.0f;
};

// Tests each collider that passes the filter and keeps the nearest hit. A radius of zero selects
// the ray test, a positive one the swept sphere.
Found WalkCast(const Vector3& origin, const Vector3& direction, float radius, float maxDistance,
               int32_t mask, bool triggers) {
  Found best;
  // Normalized so that distances come out in world units whatever the length of the given
  // direction; the random directions are not unit vectors.
  const Vector3 dir = direction.normalized();
  for (Collider* c : detail::PhysicsWorld::colliders()) {
    if (!Takes(*c, mask, triggers)) continue;
    detail::ShapeHit hit;
    const detail::Shape shape = c->worldShape();
    const bool touched = radius > 0.0f
                             ? detail::SphereCastShape(shape, origin, dir, radius, maxDistance, hit)
                             : detail::RayShape(shape, origin, dir, maxDistance, hit);
    // The strict comparison keeps the earlier collider when two are equally far. The tests compare
    // the collider as well as the distance, so the query has to settle ties the same way.
    if (touched && (!best.collider || hit.distance < best.distance)) best = {c, hit.distance};
  }
  return best;
}

std::vector<Collider*> WalkOverlap(const Vector3& centre, float radius, int32_t mask,
                                   bool triggers) {
  // The sphere is built by hand as a shape whose points a and b both lie at its centre, so that
  // the general overlap test can take it.
  detail::Shape sphere;
  sphere.kind = detail::Shape::Kind::Sphere;
  sphere.center = sphere.a = sphere.b = centre;
  sphere.radius = radius;
  std::vector<Collider*> found;
  // Hits are gathered in the order of the world's collider list, and callers compare the whole
  // vector, so the order is part of what is checked.
  for (Collider* c : detail::PhysicsWorld::colliders())
    if (Takes(*c, mask, triggers) && detail::ShapesOverlap(sphere, c->worldShape()))
      found.push_back(c);
  return found;
}

// One list shared by every ContactLog and kept for the life of the process, so a test that reads
// it must clear it first.
std::vector<std::string>& Contacts() {
  static std::vector<std::string> contacts;
  return contacts;
}

// Notes every trigger message as "<own object> <event> <other object>".
class ContactLog : public Behaviour, public ITriggerListener {
 public:
  QV_CLONEABLE(ContactLog)
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }

 private:
  void Note(const char* what, Collider& other) {
    Contacts().push_back(name() + " " + what + " " + other.name());
  }
};

// The trigger pairs touching now, as the walk over every pair finds them.
std::vector<std::string> WalkTriggerPairs() {
  std::vector<std::string> pairs;
  // Pairs come out ordered by the trigger's place in the collider list and then by the other
  // collider's place; the test compares them in that order.
  const std::vector<Collider*>& all = detail::PhysicsWorld::colliders();
  for (size_t i = 0; i < all.size(); ++i) {
    Collider* t = all[i];
    if (!t->isTrigger || !t->takesPart()) continue;
    for (size_t j = 0; j < all.size(); ++j) {
      Collider* o = all[j];
      // Two triggers make one pair, listed under the earlier one. With triggers at 2 and 5, i = 2
      // and j = 5 gives the pair and i = 5 and j = 2 is skipped. A plain collider is taken from
      // either side, since it never fills the role of i.
      if (i == j || !o->takesPart() || (o->isTrigger && j < i)) continue;
      if (t->sceneObject() == o->sceneObject()) continue;
      const bool tBody = t->attachedRigidbody() != nullptr;
      const bool oBody = o->attachedRigidbody() != nullptr;
      // Colliders of the same body do not make contact with each other.
      if (tBody && t->attachedRigidbody() == o->attachedRigidbody()) continue;
      // At least one side must belong to a rigidbody, so two colliders without a body never make a
      // pair, however much they overlap.
      if (!tBody && !oBody) continue;
      if (!detail::ShapesOverlap(t->worldShape(), o->worldShape())) continue;
      pairs.push_back(t->name() + " " + o->name());
    }
  }
  return pairs;
}

// --- The scene: groups of colliders under parents that the changes move.

struct Scene {
  // Colliders are spread over these parents, so a change to one group moves many colliders whose
  // own transforms are not written.
  std::vector<Transform*> groups;
  std::vector<Collider*> colliders;
  // The fixed seed makes the scene repeatable. Building, queries and changes all draw from this
  // one generator, so an added or removed draw alters everything that comes after it.
  std::mt19937 random{7};

  float Uniform(float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  }
  Vector3 Point(float reach) {
    // The braces fix the order of the draws as x, y, z, which the arguments of an ordinary call
    // would not.
    return {Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)};
  }

  // The index settles the layer, the kind of shape and the flags, while the generator gives the
  // place and size. Index 35, for example, is a capsule on layer 3 that is a trigger with a
  // kinematic body, and index 0 is a disabled trigger box.
  Collider* AddOne(Transform* parent, int index) {
    SceneObject* o = SceneObject::Create("C" + std::to_string(index), parent);
    o->transform()->localPosition(Point(6.0f));
    o->transform()->localRotation(Quaternion::Euler(Uniform(0, 90), Uniform(0, 90), 0));
    o->layer(index % 4);
    Collider* c = nullptr;
    switch (index % 3) {
      case 0: {
        auto* box = o->AddComponent<BoxCollider>();
        box->size = Vector3(Uniform(0.2f, 1.5f), Uniform(0.2f, 1.5f), Uniform(0.2f, 1.5f));
        c = box;
        break;
      }
      case 1: {
        auto* sphere = o->AddComponent<SphereCollider>();
        sphere->radius = Uniform(0.1f, 0.8f);
        c = sphere;
        break;
      }
      default: {
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->radius = Uniform(0.1f, 0.4f);
        capsule->height = Uniform(0.5f, 2.0f);
        capsule->direction = index % 3;
        c = capsule;
        break;
      }
    }
    // The steps 7, 5 and 23 share no factor, so the flags meet in every combination: triggers with
    // and without a body, some of them disabled.
    c->isTrigger = index % 7 == 0;
    if (index % 5 == 0) o->AddComponent<Rigidbody>()->isKinematic = true;
    // Decided once, while building; a collider that is turned into a trigger later gets no log.
    if (c->isTrigger) o->AddComponent<ContactLog>();
    if (index % 23 == 0) c->enabled(false);
    colliders.push_back(c);
    return c;
  }

  void Build(int count) {
    // Group centres lie within 10 units per axis and colliders within 6 of their group, so the
    // groups overlap. With 400 colliders each of the eight groups gets 50.
    for (int g = 0; g < 8; ++g) {
      SceneObject* group = SceneObject::Create("G" + std::to_string(g));
      group->transform()->position(Point(10.0f));
      groups.push_back(group->transform());
    }
    for (int i = 0; i < count; ++i)
      AddOne(groups[static_cast<size_t>(i) % groups.size()], i);
  }
};

// A spread of casts and overlaps through and around the scene.
struct Queries {
  std::vector<std::pair<Vector3, Vector3>> rays;
  std::vector<Vector3> points;

  explicit Queries(Scene& scene) {
    // Drawing from the scene's generator means the queries have to be made after Build. Origins
    // reach up to 20 units per axis, so some rays start outside the crowd and some within it.
    for (int i = 0; i < 60; ++i)
      rays.emplace_back(scene.Point(20.0f), scene.Point(1.0f));
    // Straight along the axes too: the slab test's zero components.
    rays.emplace_back(Vector3(0.3f, 0.2f, -30.0f), Vector3(0, 0, 1));
    rays.emplace_back(Vector3(-30.0f, 1.0f, 0.5f), Vector3(1, 0, 0));
    for (int i = 0; i < 40; ++i)
      points.push_back(scene.Point(14.0f));
  }
};

// Runs each query through Physics and through the walk, for two masks and with triggers taken and
// ignored. The walk reads the collider list afresh each time, so it serves as the reference after
// a change too.
void ExpectSameAsWalk(const Queries& queries, const std::string& when) {
  SCOPED_TRACE(when);
  // The second mask holds layers 1 and 3; layers are given out as index % 4, so it lets through
  // about half of the colliders.
  const int32_t masks[] = {Physics::AllLayers, 1 << 1 | 1 << 3};
  for (const int32_t mask : masks) {
    for (const bool triggers : {true, false}) {
      const auto trigger =
          triggers ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore;
      for (const auto& [origin, direction] : queries.rays) {
        // The short reach checks that hits beyond it are dropped, the infinite one that the search
        // copes with no upper limit.
        for (const float maxDistance : {8.0f, Mathf::Infinity}) {
          RaycastHit hit;
          const bool got = Physics::Raycast(origin, direction, hit, maxDistance, mask, trigger);
          const Found want = WalkCast(origin, direction, 0.0f, maxDistance, mask, triggers);
          // A mismatch here ends the whole comparison, since the lines below need both sides to
          // agree that there was a hit.
          ASSERT_EQ(got, want.collider != nullptr);
          if (got) {
            EXPECT_EQ(hit.collider(), want.collider);
            // Compared exactly and without a tolerance: the index may narrow down which colliders
            // are tested but must not alter the computed distance.
            EXPECT_EQ(hit.distance, want.distance);
          }
          const std::vector<RaycastHit> all =
              Physics::RaycastAll(origin, direction, maxDistance, mask, trigger);
          ASSERT_EQ(!all.empty(), got);
          if (got) {
            EXPECT_EQ(all.front().distance, want.distance);
          }
        }
        RaycastHit swept;
        const bool got = Physics::SphereCast(origin, 0.4f, direction, swept, 30.0f, mask, trigger);
        const Found want = WalkCast(origin, direction, 0.4f, 30.0f, mask, triggers);
        ASSERT_EQ(got, want.collider != nullptr);
        if (got) {
          EXPECT_EQ(swept.collider(), want.collider);
        }
      }
      for (const Vector3& point : queries.points) {
        // Both the members and their order must match the walk, because whole vectors are
        // compared.
        EXPECT_EQ(Physics::OverlapSphere(point, 1.5f, mask, trigger),
                  WalkOverlap(point, 1.5f, mask, triggers));
        EXPECT_EQ(Physics::CheckSphere(point, 1.5f, mask, trigger),
                  !WalkOverlap(point, 1.5f, mask, triggers).empty());
      }
    }
  }
}

// A named edit of the scene. The name labels the test case and the trace of a failure.
struct Change {
  std::string name;
  std::function<void(Scene&)> apply;
};

class ColliderIndexTest : public PhysicsTest, public ::testing::WithParamInterface<Change> {};

TEST_P(ColliderIndexTest, QueriesMatchTheWalkAfterTheChange) {
  Scene scene;
  scene.Build(400);
  // Made once and used for both passes, so any difference in the second pass comes from the change
  // and not from new rays.
  const Queries queries(scene);
  ExpectSameAsWalk(queries, "before");  // the index is built and in use
  GetParam().apply(scene);
  ExpectSameAsWalk(queries, "after " + GetParam().name);
}

const Change kChanges[] = {
    {"nothing", [](Scene&) {}},
    {"parents_moved",
     [](Scene& s) {
       // Each group gets its own random shift, so the colliders move relative to those of other
       // groups.
       for (Transform* g : s.groups)
         g->position(g->position() + s.Point(5.0f));
     }},
    {"parents_turned_and_scaled",
     [](Scene& s) {
       for (Transform* g : s.groups) {
         // The scale differs per axis and the children are themselves turned, so world shapes and
         // bounds must be worked out again and not merely shifted.
         g->rotation(Quaternion::Euler(0, 40, 10));
         g->localScale(Vector3(1.5f, 0.5f, 2.0f));
       }
     }},
    {"objects_moved",
     [](Scene& s) {
       // Every third collider from 0 on is a box, so this moves the 134 boxes and leaves spheres
       // and capsules where they are.
       for (size_t i = 0; i < s.colliders.size(); i += 3)
         s.colliders[i]->transform()->localPosition(s.Point(8.0f));
     }},
    {"reparented",
     [](Scene& s) {
       // Collider i started in group i % 8 and goes three groups further, so its parent really
       // changes: number 4 goes from group 4 to group 7.
       for (size_t i = 0; i < s.colliders.size(); i += 4)
         s.colliders[i]->transform()->SetParent(s.groups[(i + 3) % s.groups.size()], false);
     }},
    {"resized",
     [](Scene& s) {
       // The new sizes are written to the shape fields alone. No transform is touched, so a change
       // of place cannot be what alerts the index.
       for (Collider* c : s.colliders) {
         if (auto* box = dynamic_cast<BoxCollider*>(c)) box->size = Vector3(3, 0.5f, 2);
         if (auto* sphere = dynamic_cast<SphereCollider*>(c))
           sphere->radius = sphere->radius * 2.0f;
         if (auto* capsule = dynamic_cast<CapsuleCollider*>(c)) capsule->height = 4.0f;
       }
     }},
    {"centres_moved",
     [](Scene& s) {
       for (Collider* c : s.colliders)
         if (auto* box = dynamic_cast<BoxCollider*>(c)) box->center = Vector3(2, 0, -1);
     }},
    {"resized_through_reflection",
     [](Scene& s) {
       // Writes the field by its registered name instead of by assignment in C++, a second way for
       // a size to change that the index must notice.
       const MemberInfo* size = Registry::Instance().Find<BoxCollider>()->FindMember("size");
       ASSERT_NE(size, nullptr);
       for (Collider* c : s.colliders) {
         if (auto* box = dynamic_cast<BoxCollider*>(c)) {
           ASSERT_TRUE(size->SetOn(*box, std::any(Vector3(4, 4, 4))));
         }
       }
     }},
    {"resized_by_the_object_reader",
     [](Scene& s) {
       // The object reader writes the fields in place, as scene files and copies do.
       for (Collider* c : s.colliders) {
         if (auto* box = dynamic_cast<BoxCollider*>(c)) {
           const SerializerSettings settings;
           ObjectReader reader(settings);
           ASSERT_TRUE(reader.PopulateText(
               R"({"center": {"x": 1, "y": 0, "z": 0}, "size": {"x": 4, "y": 0.5, "z": 4}})", box,
               *Registry::Instance().Find<BoxCollider>()));
           // Confirms that the text reached the field. Otherwise the scene would be unchanged and
           // the comparison afterwards would pass without testing anything.
           ASSERT_EQ(box->size.get(), Vector3(4, 0.5f, 4));
         }
       }
     }},
    {"triggers_switched",
     [](Scene& s) {
       // Turns the 58 triggers into plain colliders and the other 342 into triggers, so the
       // queries that ignore triggers must give quite different answers.
       for (Collider* c : s.colliders)
         c->isTrigger = !c->isTrigger;
     }},
    {"resized_then_moved",
     [](Scene& s) {
       // A move brings the new size in at once.
       for (Collider* c : s.colliders) {
         if (auto* sphere = dynamic_cast<SphereCollider*>(c)) {
           // The radius is written before the move on purpose: updating the index for the move
           // must use the new radius and not the one it held before.
           sphere->radius = 2.5f;
           sphere->transform()->localPosition(sphere->transform()->localPosition() +
                                              Vector3(0.5f, 0, 0));
         }
       }
     }},
    {"destroyed_and_added",
     [](Scene& s) {
       // The destroyed colliders' entries stay in s.colliders, so the list must not be walked
       // after this change. AddOne merely appends to it.
       for (size_t i = 0; i < s.colliders.size(); i += 2)
         Object::DestroyImmediate(s.colliders[i]->sceneObject());
       // Numbers from 1000 up keep the new names apart from C0 to C399. With 200 destroyed and 300
       // added, 500 colliders are left.
       for (int i = 0; i < 300; ++i)
         s.AddOne(s.groups[static_cast<size_t>(i) % s.groups.size()], 1000 + i);
     }},
    {"deactivated_and_disabled",
     [](Scene& s) {
       // Switching off the group takes out its colliders without touching their own enabled flags.
       s.groups[0]->sceneObject()->SetActive(false);
       // The flag is flipped and not just cleared: most of these go off, but number 46, which was
       // built disabled, comes on. The index must follow both directions.
       for (size_t i = 1; i < s.colliders.size(); i += 5)
         s.colliders[i]->enabled(!s.colliders[i]->enabled());
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, ColliderIndexTest, ::testing::ValuesIn(kChanges),
                         qv::test::CaseName{});

// Triggers moving through the crowd for a few fixed steps: the contacts each step leaves
// are those of the walk over every pair, and every enter has its exit.
TEST_F(PhysicsTest, TriggerContactsMatchTheWalkOverEveryPair) {
  // The log is static and may hold messages from an earlier test in the same process.
  Contacts().clear();
  Scene scene;
  scene.Build(400);
  for (int step = 0; step < 6; ++step) {
    for (size_t g = 0; g < scene.groups.size(); ++g)
      scene.groups[g]->position(scene.groups[g]->position() + Vector3(0.7f, 0.0f, -0.4f));
    // Contacts are read after the frame has run, so they reflect the positions set just above, and
    // the walk then looks at the same state.
    Player::Frame();
    std::vector<std::string> got;
    for (const auto& contact : detail::PhysicsWorld::settings().contacts)
      got.push_back(contact.trigger->name() + " " + contact.other->name());
    EXPECT_EQ(got, WalkTriggerPairs()) << "step " << step;
  }
  // Two empty lists would also be equal in every step, so at least one message must have been
  // logged for the comparison to mean anything.
  EXPECT_FALSE(Contacts().empty());
}

}  // namespace
}  // namespace engine::testing
