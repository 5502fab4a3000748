/*
 * Checks how a transform's world pose follows from the local poses of its parent chain, and that
 * matrices kept between reads never go stale. Most tests start from a parent with an uneven pose
 * and a child below it, change one thing and compare with values worked out by hand. The later
 * tests read two running counts, of pose changes and of matrix computations, to tell a kept matrix
 * from a recomputed one. The last test drives random changes and compares with a matrix multiplied
 * out from the local poses, so it depends on no kept state.
 */
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/PictureEpoch.h"
#include "engine/core/PoseEpoch.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldMatrixDrop.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

// The tolerance absorbs the rounding of quaternion and matrix steps. Tests that need equality to
// the bit compare directly instead of coming through here.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The parent's position, turn and scale all differ from the defaults, so a step left out of the
// composition, or done in the wrong order, changes the expected numbers.
class TransformTest : public EngineTest {
 protected:
  // parent at (1, 2, 3), turned 90 degrees about Y, scaled 2.
  void SetUp() override {
    EngineTest::SetUp();
    parent = SceneObject::Create("parent")->transform();
    parent->localPosition({1, 2, 3});
    parent->localRotation(Quaternion::Euler(0, 90, 0));
    parent->localScale({2, 2, 2});
    child = SceneObject::Create("child", parent)->transform();
  }
  // Plain pointers that own nothing: once a test replaces an object's transform with another kind,
  // the pointer kept here must not be used again.
  Transform* parent = nullptr;
  Transform* child = nullptr;
};

TEST_F(TransformTest, WorldPoseComposesTheParentChain) {
  child->localPosition({0, 0, 1});  // one unit forward of the parent = right in the world
  // Scale first, then turn, then move: (0, 0, 1) becomes (0, 0, 2), the turn makes it (2, 0, 0),
  // and adding (1, 2, 3) gives (3, 2, 3).
  ExpectNear(child->position(), {3, 2, 3});
  ExpectNear(child->forward(), {1, 0, 0});
  ExpectNear(child->lossyScale(), {2, 2, 2});
  ExpectNear(parent->TransformPoint({0, 0, 1}), {3, 2, 3});
  // The same steps undone in reverse: minus (1, 2, 3) leaves (2, 0, 0), turned back (0, 0, 2),
  // halved (0, 0, 1).
  ExpectNear(parent->InverseTransformPoint({3, 2, 3}), {0, 0, 1});
  // A direction is only turned and keeps its length; the vector on the next line is scaled as well
  // and comes out twice as long.
  ExpectNear(parent->TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectNear(parent->TransformVector({0, 0, 1}), {2, 0, 0});
  ExpectNear(parent->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  ExpectNear(parent->localToWorldMatrix().MultiplyPoint({0, 0, 1}), {3, 2, 3});
}

// The world matrix is kept between reads: every kind of change must still show.
TEST_F(TransformTest, AKeptWorldMatrixFollowsEveryChangeAboveOrOnTheObject) {
  child->localPosition({0, 0, 1});
  Transform* other = SceneObject::Create("other")->transform();
  struct Case {
    const char* change;
    std::function<void()> apply;
    Vector3 expected;
  };
  // The cases build on one another, so their order matters. With the parent at (1, 2, 4), dropping
  // its turn puts the child at z = 4 + 2 * 1 = 6, and dropping its scale at 4 + 1 = 5.
  const Case cases[] = {
      {"parent moves",
       [this] {
         parent->localPosition({1, 2, 4});
       },
       {3, 2, 4}},
      {"parent turns", [this] { parent->localRotation(Quaternion::identity); }, {1, 2, 6}},
      {"parent scales",
       [this] {
         parent->localScale({1, 1, 1});
       },
       {1, 2, 5}},
      {"child moves",
       [this] {
         child->localPosition({0, 0, 2});
       },
       {1, 2, 6}},
      {"child changes parent", [this, other] { child->SetParent(other, false); }, {0, 0, 2}},
      {"new parent moves",
       [other] {
         other->position({5, 0, 0});
       },
       {5, 0, 2}},
  };
  // The read before each change leaves a matrix that can go stale. Without it the later read might
  // be a first computation, and a missed drop would not show.
  for (const Case& c : cases) {
    (void)child->localToWorldMatrix();
    c.apply();
    ExpectNear(child->localToWorldMatrix().MultiplyPoint3x4(Vector3::zero), c.expected);
    ExpectNear(child->position(), c.expected);
  }
}

// World setters have to undo the parent's pose to find the local values to store; the position
// here is the one the forward composition gave for local (0, 0, 1).
TEST_F(TransformTest, SettingWorldValuesSolvesForLocalOnes) {
  child->position({3, 2, 3});
  ExpectNear(child->localPosition(), {0, 0, 1});
  child->rotation(Quaternion::identity);
  ExpectNear(child->forward(), {0, 0, 1});
  // To face along the world axes below a parent turned by 90 degrees, the child needs -90 about Y,
  // which is read back as 270.
  ExpectNear(child->localEulerAngles(), {0, 270, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  Transform* other = SceneObject::Create("other")->transform();
  other->localPosition({5, 0, 0});
  child->localPosition({0, 0, 1});
  // With true the local values are solved again for the new parent, so position, facing and
  // overall scale in the world stay put.
  child->SetParent(other, true);
  ExpectNear(child->position(), {3, 2, 3});
  ExpectNear(child->forward(), {1, 0, 0});
  ExpectNear(child->lossyScale(), {2, 2, 2});
  child->SetParent(parent, false);
  // Under other, which has no turn and no scaling, the kept world position was stored as (3, 2, 3)
  // - (5, 0, 0) = (-2, 2, 3). Passing false carries those numbers over unchanged.
  ExpectNear(child->localPosition(), {-2, 2, 3});  // local kept: now relative to parent
  EXPECT_EQ(child->parent(), parent);
}

// Hanging a transform below its own child would make walks up the chain endless. The call logs an
// error and leaves both parent links as they were.
TEST_F(TransformTest, CyclesAreRefused) {
  parent->SetParent(child);
  EXPECT_EQ(parent->parent(), nullptr);
  EXPECT_EQ(child->parent(), parent);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "descendant"));
}

TEST_F(TransformTest, SiblingOrderAndPathsFollowTheHierarchy) {
  Transform* b = SceneObject::Create("b", parent)->transform();
  Transform* leaf = SceneObject::Create("leaf", b)->transform();
  leaf->sceneObject()->SetActive(false);
  // Direct children only: child and b count, leaf below b does not.
  EXPECT_EQ(parent->childCount(), 2);
  EXPECT_EQ(b->GetSiblingIndex(), 1);
  b->SetAsFirstSibling();
  EXPECT_EQ(parent->GetChild(0), b);
  EXPECT_EQ(child->GetSiblingIndex(), 1);
  EXPECT_EQ(parent->Find("b/leaf"), leaf);  // inactive children are found
  EXPECT_EQ(parent->Find("b/none"), nullptr);
  // An index past the end gives null, as does a path that names no child.
  EXPECT_EQ(parent->GetChild(5), nullptr);
  EXPECT_EQ(leaf->root(), parent);
  EXPECT_TRUE(leaf->IsChildOf(parent));
  EXPECT_FALSE(parent->IsChildOf(leaf));
}

// A window skips redrawing while the picture count stands still, and sibling order decides
// what a canvas draws over what: a reorder counts, putting a child where it already is does not.
TEST_F(TransformTest, AReorderUnderAParentCountsAsAPictureChange) {
  Transform* b = SceneObject::Create("b", parent)->transform();
  // Taken after b exists, so that creating it cannot blur the comparison. Both calls that follow
  // put a child at the index it already has: b at 1, child at 0.
  const uint64_t still = engine::detail::PictureEpochCounter();
  b->SetSiblingIndex(1);
  child->SetAsFirstSibling();
  EXPECT_EQ(engine::detail::PictureEpochCounter(), still);
  b->SetAsFirstSibling();
  EXPECT_GT(engine::detail::PictureEpochCounter(), still);
  EXPECT_EQ(parent->GetChild(0), b);
}

TEST_F(TransformTest, RootsKeepTheirOrderInTheScene) {
  Transform* second = SceneObject::Create("second")->transform();
  EXPECT_EQ(parent->GetSiblingIndex(), 0);
  EXPECT_EQ(second->GetSiblingIndex(), 1);
  second->SetSiblingIndex(0);
  auto roots = SceneManager::GetActiveScene().GetRootObjects();
  // Only objects without a parent are listed, so child is not among them yet.
  ASSERT_EQ(roots.size(), 2u);
  EXPECT_EQ(roots[0], second->sceneObject());
  child->SetParent(nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 3);
  // A child that loses its parent joins the roots at the end, behind second and parent.
  EXPECT_EQ(child->GetSiblingIndex(), 2);
}

TEST_F(TransformTest, RotateTranslateAndLookAt) {
  Transform* t = SceneObject::Create("t")->transform();
  // Each step starts from the pose the last one left, so the expected values hold only in this
  // order.
  t->Rotate(0, 90, 0);
  ExpectNear(t->forward(), {1, 0, 0});
  t->Translate({0, 0, 1});  // along its own forward
  ExpectNear(t->position(), {1, 0, 0});
  t->Translate({0, 0, 1}, Space::World);
  ExpectNear(t->position(), {1, 0, 1});
  t->Rotate(Vector3::up, -90, Space::World);
  ExpectNear(t->forward(), {0, 0, 1});
  t->LookAt(Vector3{1, 0, 5});
  ExpectNear(t->forward(), {0, 0, 1});
  // The target is straight overhead, so the view direction is parallel to the usual up vector and
  // leaves the roll open; forward must still come out exact.
  t->LookAt(Vector3{1, 5, 1});
  ExpectNear(t->forward(), {0, 1, 0});
  t->position({1, 0, 0});
  t->rotation(Quaternion::identity);
  // The orbit moves and turns at once: 90 degrees about Y takes (1, 0, 0) to (0, 0, -1) and swings
  // forward from z to x.
  t->RotateAround(Vector3::zero, Vector3::up, 90);
  ExpectNear(t->position(), {0, 0, -1});
  ExpectNear(t->forward(), {1, 0, 0});
}

// A transform kind that replaces the plain one, as the UI's rect transform does.
class WideTransform : public Transform {
 public:
  QV_CLONEABLE(WideTransform)
  float width = 100.0f;
};

TEST_F(TransformTest, SubclassReplacesTheTransformAndKeepsTheHierarchy) {
  child->localPosition({0, 1, 0});
  Transform* grandchild = SceneObject::Create("grandchild", child)->transform();
  // A Ref tests false once its target is destroyed, so the old transform's end can be checked
  // without touching freed memory.
  Ref<Transform> old = child;
  // Fetched before the swap, because child points at a destroyed transform afterwards; the checks
  // below go through object and wide.
  SceneObject* object = child->sceneObject();

  auto* wide = object->AddComponent<WideTransform>();

  ASSERT_NE(wide, nullptr);
  EXPECT_FALSE(old);  // the replaced transform is destroyed
  EXPECT_EQ(object->transform(), wide);
  EXPECT_EQ(object->GetComponent<Transform>(), wide);
  EXPECT_EQ(wide->parent(), parent);
  EXPECT_EQ(parent->GetChild(0), wide);
  EXPECT_EQ(grandchild->parent(), wide);
  ExpectNear(wide->localPosition(), {0, 1, 0});
  // Adding the same kind again returns the one there.
  EXPECT_EQ(object->AddComponent<WideTransform>(), wide);
}

// A move drops the kept world matrices of the moved transform's subtree only: reading any
// other transform's matrix afterwards computes nothing.
TEST_F(TransformTest, AMoveDropsTheKeptMatricesOfItsSubtreeOnly) {
  Transform* sibling = SceneObject::Create("sibling", parent)->transform();
  Transform* grandchild = SceneObject::Create("grandchild", child)->transform();
  Transform* other = SceneObject::Create("other")->transform();
  // Parents before their children, so that each read computes at most its own matrix.
  const std::vector<Transform*> all = {parent, other, child, sibling, grandchild};
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::vector<Transform*> dropped;
  };
  // The cases run on one hierarchy and keep its changes: other drops child and grandchild in a
  // later case because child was moved under it just before.
  const Case cases[] = {
      {"child moves",
       [this] {
         child->localPosition({0, 1, 0});
       },
       {child, grandchild}},
      {"grandchild turns",
       [grandchild] { grandchild->localRotation(Quaternion::Euler(10, 0, 0)); },
       {grandchild}},
      {"sibling scales",
       [sibling] {
         sibling->localScale({3, 3, 3});
       },
       {sibling}},
      {"parent moves",
       [this] {
         parent->position({0, 0, 0});
       },
       {parent, child, sibling, grandchild}},
      {"child moves under other",
       [this, other] { child->SetParent(other, true); },
       {child, grandchild}},
      {"other moves",
       [other] {
         other->localPosition({1, 0, 0});
       },
       {other, child, grandchild}},
      {"child moves twice, its first move already dropped its matrix",
       [this] {
         child->localPosition({0, 2, 0});
         child->localPosition({0, 3, 0});
       },
       {child, grandchild}},
  };
  for (const Case& c : cases) {
    // Fills every kept matrix, so that a computation counted after the change can come only from
    // what the change dropped.
    for (Transform* t : all)
      (void)t->localToWorldMatrix();
    c.apply();
    for (Transform* t : all) {
      // The difference is taken around a single read: 1 if the matrix was dropped, 0 if it was
      // kept. A parent's matrix is read earlier in the list, so its computation is not charged to
      // the child.
      const bool dropped = std::find(c.dropped.begin(), c.dropped.end(), t) != c.dropped.end();
      const uint64_t before = detail::WorldMatrixComputations();
      const Matrix4x4 read = t->localToWorldMatrix();
      EXPECT_EQ(detail::WorldMatrixComputations() - before, dropped ? 1u : 0u)
          << c.change << ": " << t->name();
      // Exact comparison on purpose: the position and the matrix must agree to the last bit, not
      // merely closely.
      EXPECT_EQ(read.MultiplyPoint3x4(Vector3::zero), t->position()) << c.change;
    }
  }
}

// A pose written as it stands is no move: nothing is counted and no kept matrix goes. A
// write that changes any bit (0 to -0) still is one.
TEST_F(TransformTest, APoseWrittenAsItStandsIsNoMove) {
  Transform* grandchild = SceneObject::Create("grandchild", child)->transform();
  const std::vector<Transform*> all = {parent, child, grandchild};
  struct Case {
    const char* write;
    std::function<void()> apply;
    bool moves;
  };
  // The last two cases belong together: the first leaves -0 in the child's x, and the second needs
  // it there for its write to change a bit.
  const Case cases[] = {
      {"local position", [this] { parent->localPosition(parent->localPosition()); }, false},
      {"local rotation", [this] { parent->localRotation(parent->localRotation()); }, false},
      {"local scale", [this] { parent->localScale(parent->localScale()); }, false},
      {"position and rotation",
       [this] {
         parent->SetLocalPositionAndRotation(parent->localPosition(), parent->localRotation());
       },
       false},
      {"world rotation of a root", [this] { parent->rotation(parent->rotation()); }, false},
      {"zero becomes minus zero",
       [this] {
         // -0.0f == 0.0f holds, so comparing the floats by value would take this write for no
         // change.
         child->localPosition({-0.0f, 0.0f, 0.0f});
       },
       true},
      {"minus zero becomes zero",
       [this] {
         child->localPosition({0.0f, 0.0f, 0.0f});
       },
       true},
  };
  for (const Case& c : cases) {
    for (Transform* t : all)
      (void)t->localToWorldMatrix();
    // Two separate effects are checked: whether the write counts as a move, and whether any of the
    // three matrices then has to be computed again.
    const uint64_t moves = detail::PoseEpochCounter();
    c.apply();
    EXPECT_EQ(detail::PoseEpochCounter() != moves, c.moves) << c.write;
    const uint64_t before = detail::WorldMatrixComputations();
    for (Transform* t : all)
      (void)t->localToWorldMatrix();
    EXPECT_EQ(detail::WorldMatrixComputations() != before, c.moves) << c.write;
  }
}

// The product of the local poses up the chain, computed afresh.
Matrix4x4 FreshWorldMatrix(const Transform* t) {
  // Reads local values only and multiplies from the root down, (root * middle) * leaf.
  // Floating-point products grouped another way can differ in the last bits, and the caller
  // compares bits.
  const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  return t->parent() ? FreshWorldMatrix(t->parent()) * local : local;
}

// Random chains of moves, reparenting, replaced transforms and reads: after each step every
// world matrix read equals the one computed afresh from the local poses, to the bit.
TEST_F(TransformTest, EveryReadAfterAnyChainOfChangesEqualsAFreshComputation) {
  // A fixed seed repeats the same chain on each run with the same library, so a reported step can
  // be reproduced.
  std::mt19937 random(59);
  auto pick = [&random](size_t n) {
    // The distribution includes both ends, hence n - 1; n must be at least 1, or the subtraction
    // wraps round.
    return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(random));
  };
  auto value = [&random] { return std::uniform_real_distribution<float>(-3.0f, 3.0f)(random); };
  // Objects are held rather than transforms, because a step may replace a transform and destroy
  // the old one; each use fetches the current one.
  std::vector<SceneObject*> objects;
  // Objects 0, 5, 10, 15 and 20 start as roots, the others hang below a random earlier object,
  // which gives several trees of uneven depth.
  for (int i = 0; i < 24; ++i) {
    Transform* under =
        objects.empty() || i % 5 == 0 ? nullptr : objects[pick(objects.size())]->transform();
    objects.push_back(SceneObject::Create("o" + std::to_string(i), under));
  }
  for (int step = 0; step < 3000; ++step) {
    Transform* t = objects[pick(objects.size())]->transform();
    switch (pick(8)) {
      case 0:
        t->localPosition({value(), value(), value()});
        break;
      case 1:
        t->localRotation(Quaternion::Euler(value() * 60, value() * 60, value() * 60));
        break;
      case 2:
        // value() lies within 3 of zero, so each factor stays between about 0.4 and 1.6. It never
        // nears zero, where a world position could not be solved for a local one.
        t->localScale({1.0f + value() * 0.2f, 1.0f + value() * 0.2f, 1.0f + value() * 0.2f});
        break;
      case 3:
        t->position({value(), value(), value()});
        break;
      case 4: {
        // One time in six the target is null and the transform becomes a root; otherwise it may be
        // any object, even its present parent.
        Transform* to = pick(6) == 0 ? nullptr : objects[pick(objects.size())]->transform();
        // A target below t would close a cycle and be refused, so it is skipped. The second
        // argument switches at random between keeping the world pose and keeping the local one.
        if (!to || !to->IsChildOf(t)) t->SetParent(to, pick(2) == 0);
        break;
      }
      case 5:
        t->Rotate(Vector3(0, value() * 30, 0), Space::World);
        break;
      case 6:
        // Each object is converted at most once, since adding the same kind again returns the one
        // already there and changes nothing.
        if (!dynamic_cast<WideTransform*>(t)) t->sceneObject()->AddComponent<WideTransform>();
        break;
      default:
        break;  // reads only
    }
    // Read a few, so that kept matrices of every age meet the next change.
    for (int read = 0; read < 4; ++read)
      (void)objects[pick(objects.size())]->transform()->localToWorldMatrix();
    // Comparing reads every matrix and so refreshes them all. Doing it on one step in ten lets
    // dropped and kept matrices mix for nine steps in between.
    if (step % 10 != 0) continue;
    for (SceneObject* o : objects) {
      const Matrix4x4 kept = o->transform()->localToWorldMatrix();
      const Matrix4x4 fresh = FreshWorldMatrix(o->transform());
      for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
          ASSERT_EQ(kept(row, column), fresh(row, column))
              << "step " << step << ", " << o->name() << " (" << row << ", " << column << ")";
      }
    }
  }
}

}  // namespace
}  // namespace engine::testing
