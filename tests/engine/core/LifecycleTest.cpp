/*
 * Checks when behaviour callbacks run: on adding, activating, reparenting and destroying, within a
 * frame, and when a callback itself changes state. Callbacks leave lines in the shared Journal(),
 * which is compared as a whole, so a missing, extra or misplaced call fails the test. Where set-up
 * leaves lines that are not the subject, the journal is cleared first. Two parameterised suites
 * hold tables of cases: one performs an action without stepping a frame, the other lets the first
 * behaviour's Update change the list of behaviours while the update pass is under way.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"

namespace engine::testing {
namespace {

class LifecycleTest : public EngineTest {};

using Lines = std::vector<std::string>;

// One row of the order table. act builds its own objects and never steps a frame, so expected
// holds no Start or Update lines.
struct OrderCase {
  const char* name;
  std::function<void()> act;
  Lines expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a row by its name instead
// of dumping its bytes.
void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

class LifecycleOrder : public EngineTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(LifecycleOrder, CallbacksRunInOrder) {
  GetParam().act();
  EXPECT_EQ(Journal(), GetParam().expected);
}

// Sets the active flag before the caller adds any component, so with active false a component
// added afterwards finds the object off and its Awake has to wait.
SceneObject* Make(const char* name, bool active = true, Transform* parent = nullptr) {
  SceneObject* o = SceneObject::Create(name, parent);
  o->SetActive(active);
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    ::testing::Values(OrderCase{"AddOnActiveObjectWakesAtOnce",
                                [] {
                                  Make("a")->AddComponent<QuietRecorder>();
                                  // The marker shows that Awake and OnEnable ran inside
                                  // AddComponent, before it returned.
                                  Journal().push_back("returned");
                                },
                                {"a.Awake", "a.OnEnable", "returned"}},
                      OrderCase{"AddOnInactiveObjectWaitsForActivation",
                                [] {
                                  SceneObject* a = Make("a", false);
                                  a->AddComponent<QuietRecorder>();
                                  Journal().push_back("added");
                                  a->SetActive(true);
                                },
                                {"added", "a.Awake", "a.OnEnable"}},
                      OrderCase{"InactiveParentDefersTheChild",
                                [] {
                                  SceneObject* p = Make("p", false);
                                  // c has its own flag on, but under the inactive p it counts as
                                  // inactive, so its component waits for p.
                                  SceneObject* c = Make("c", true, p->transform());
                                  c->AddComponent<QuietRecorder>();
                                  Journal().push_back("added");
                                  p->SetActive(true);
                                },
                                {"added", "c.Awake", "c.OnEnable"}},
                      OrderCase{"DisabledBehaviourWakesButIsNotEnabled",
                                [] {
                                  SceneObject* a = Make("a", false);
                                  // Disabled before the object is first activated: activation
                                  // still runs Awake, but OnEnable waits for enabled(true).
                                  a->AddComponent<QuietRecorder>()->enabled(false);
                                  a->SetActive(true);
                                  Journal().push_back("active");
                                  a->GetComponent<QuietRecorder>()->enabled(true);
                                },
                                {"a.Awake", "active", "a.OnEnable"}},
                      OrderCase{"ReactivationEnablesWithoutSecondAwake",
                                [] {
                                  SceneObject* a = Make("a");
                                  a->AddComponent<QuietRecorder>();
                                  // Switching off and on again repeats OnDisable and OnEnable,
                                  // while Awake has had its one run.
                                  a->SetActive(false);
                                  a->SetActive(true);
                                },
                                {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}},
                      OrderCase{"ParentActivationWakesTheTreeParentFirst",
                                [] {
                                  SceneObject* p = Make("p", false);
                                  p->AddComponent<QuietRecorder>();
                                  SceneObject* c = Make("c", true, p->transform());
                                  c->AddComponent<QuietRecorder>();
                                  // off keeps its own flag false, so activating p passes it by and
                                  // no line from it is expected.
                                  SceneObject* off = Make("off", false, p->transform());
                                  off->AddComponent<QuietRecorder>();
                                  p->SetActive(true);
                                },
                                {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}},
                      OrderCase{"DestroyDisablesTheTreeThenDestroysIt",
                                [] {
                                  SceneObject* p = Make("p");
                                  p->AddComponent<QuietRecorder>();
                                  SceneObject* c = Make("c", true, p->transform());
                                  c->AddComponent<QuietRecorder>();
                                  // Drops the wake-up lines so that only the order of destruction
                                  // is compared: OnDisable goes through the whole tree, parent
                                  // first, before the first OnDestroy.
                                  Journal().clear();
                                  Object::DestroyImmediate(p);
                                },
                                {"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}},
                      OrderCase{"NeverAwokenGetsNoOnDestroy",
                                [] {
                                  SceneObject* a = Make("a", false);
                                  a->AddComponent<QuietRecorder>();
                                  // OnDestroy is the counterpart of Awake. This recorder never
                                  // woke, so destroying it leaves the journal empty.
                                  Object::DestroyImmediate(a);
                                },
                                {}},
                      OrderCase{"DestroyingOneComponentLeavesTheObject",
                                [] {
                                  SceneObject* a = Make("a");
                                  auto* r = a->AddComponent<QuietRecorder>();
                                  Object::DestroyImmediate(r);
                                  // Asked straight after the destruction, with no frame in
                                  // between: the object must already have stopped returning the
                                  // component.
                                  Journal().push_back(
                                      a->GetComponent<QuietRecorder>() ? "still there" : "gone");
                                },
                                {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy", "gone"}},
                      OrderCase{"ReparentingUnderAnInactiveParentDisables",
                                [] {
                                  SceneObject* off = Make("off", false);
                                  SceneObject* a = Make("a");
                                  a->AddComponent<QuietRecorder>();
                                  // a's own flag stays true throughout. Moving it under off makes
                                  // it inactive in the hierarchy and moving it back to the root
                                  // makes it active again, hence one OnDisable and one more
                                  // OnEnable but no second Awake.
                                  a->transform()->SetParent(off->transform());
                                  a->transform()->SetParent(nullptr);
                                },
                                {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable"}}),
    qv::test::CaseName{});

// Frame steps: Start once before the first Update, then Update and LateUpdate each frame.
TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstUpdate) {
  SceneObject::Create("a")->AddComponent<Recorder>();
  Journal().clear();
  Player::Run(2);
  // The number of fixed steps in two frames is not the subject here, so their lines are taken out
  // before the comparison.
  std::erase_if(Journal(), [](const std::string& s) { return s == "a.FixedUpdate"; });
  EXPECT_EQ(Journal(), (Lines{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

// A behaviour made during Update starts in the next frame, not in this one.
class Spawner : public Behaviour {
 public:
  void Update() override {
    // Spawns once only; a second spawn in the next frame would add another late.Awake and
    // late.OnEnable to the list the test expects.
    if (!spawned) {
      spawned = true;
      SceneObject::Create("late")->AddComponent<QuietRecorder>();
    }
  }
  bool spawned = false;
};

// Empties two of the per-frame callbacks of Recorder, so a frame leaves only Start and Update
// lines and the journal can be compared without filtering.
class UpdateNoter : public Recorder {
 public:
  void FixedUpdate() override {}
  void LateUpdate() override {}
};

TEST_F(LifecycleTest, BehaviourMadeDuringUpdateStartsNextFrame) {
  SceneObject::Create("spawner")->AddComponent<Spawner>();
  Player::Frame();
  // Awake and OnEnable come at once even in the middle of an update pass; only Start is put off to
  // the next frame.
  EXPECT_EQ(Journal(), (Lines{"late.Awake", "late.OnEnable"}));
  Player::Frame();
  EXPECT_EQ(Journal(), (Lines{"late.Awake", "late.OnEnable", "late.Start"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsNotStartedOrUpdatedUntilEnabled) {
  auto* r = SceneObject::Create("a")->AddComponent<UpdateNoter>();
  r->enabled(false);
  // Clears the lines from adding and disabling, so anything left after the two frames would be a
  // Start or Update that should not have run.
  Journal().clear();
  Player::Run(2);
  EXPECT_TRUE(Journal().empty());
  // OnEnable runs from this call. Start is still owed from the frames spent disabled, so the next
  // frame runs it ahead of the first Update.
  r->enabled(true);
  Player::Frame();
  EXPECT_EQ(Journal(), (Lines{"a.OnEnable", "a.Start", "a.Update"}));
}

// Searches see a component from the moment it is attached, its own Awake included.
class SelfFinder : public Behaviour {
 public:
  void Awake() override {
    // Awake runs inside AddComponent, before the test has a pointer to the behaviour, so the
    // results are kept in fields and checked afterwards.
    foundBySearch = FindObjectOfType<SelfFinder>() == this;
    foundOnObject = GetComponent<SelfFinder>() == this;
  }
  bool foundBySearch = false;
  bool foundOnObject = false;
};

TEST_F(LifecycleTest, ComponentIsFoundDuringItsOwnAwake) {
  auto* f = SceneObject::Create("a")->AddComponent<SelfFinder>();
  EXPECT_TRUE(f->foundBySearch);
  EXPECT_TRUE(f->foundOnObject);
}

// A callback that changes state inside itself: disabling in OnEnable is undone in order.
class SelfDisabler : public Recorder {
 public:
  void OnEnable() override {
    // The base call comes first so that a.OnEnable is in the journal before enabled(false) can
    // lead to a.OnDisable.
    Recorder::OnEnable();
    enabled(false);
  }
};

TEST_F(LifecycleTest, DisablingInsideOnEnableRunsOnDisableAndSkipsUpdate) {
  auto* d = SceneObject::Create("a")->AddComponent<SelfDisabler>();
  Player::Frame();
  // The behaviour was already disabled when the frame began, so the frame adds neither a.Start nor
  // a.Update.
  EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  EXPECT_FALSE(d->isActiveAndEnabled());
}

class Thrower : public Behaviour {
 public:
  void Awake() override { throw std::runtime_error("awake failed"); }
  void Update() override { throw std::runtime_error("update failed"); }
};

TEST_F(LifecycleTest, ExceptionsInCallbacksAreLoggedAndTheFrameGoesOn) {
  SceneObject* a = SceneObject::Create("a");
  // Added first, so that its exceptions come ahead of the other behaviour's callbacks. The throw
  // in Awake must not leave AddComponent, or the test would end here.
  a->AddComponent<Thrower>();
  a->AddComponent<UpdateNoter>();
  Player::Frame();
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "awake failed"));
  // This entry also shows that a failed Awake does not take the behaviour out of the update pass:
  // its Update still ran.
  EXPECT_TRUE(log.Contains(LogLevel::Exception, "update failed"));
  EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, AttachComponentRunsTheSameLifecycleAsAddComponent) {
  SceneObject* a = SceneObject::Create("a");
  // The unique_ptr hands ownership to the object, and the raw pointer returned is the way to reach
  // the component from then on.
  Component* attached = a->AttachComponent(std::make_unique<QuietRecorder>());
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(a->GetComponent<QuietRecorder>(), attached);
  EXPECT_EQ(Journal(), (Lines{"a.Awake", "a.OnEnable"}));
  // Attaching to a destroyed object is refused without a crash.
  Object::DestroyImmediate(a);
  // The pointer a may still be used because the memory of a destroyed object is kept until the end
  // of the frame, and no frame has ended since.
  EXPECT_EQ(a->AttachComponent(std::make_unique<QuietRecorder>()), nullptr);
}

// What a behaviour does to the others during its Update is seen as a walk over the list
// as it stood when the frame's update pass began: each behaviour that was running then
// and still is gets one Update, behaviours enabled during the pass wait for the next
// frame, and no change made during the pass makes one run twice.
class Counted : public Behaviour {
 public:
  void Update() override {
    Journal().push_back(sceneObject()->name());
    if (act) {
      // Taken out of the field before the call, so the action runs once and lives in a local even
      // if it assigns act or destroys this behaviour. A moved-from std::function has an
      // unspecified value, so the field is emptied explicitly.
      std::function<void()> once = std::move(act);
      act = nullptr;
      once();
    }
  }
  std::function<void()> act;
};

// One row of the pass table: a change made from within b0's Update, the names journalled in that
// same frame, and the names in the frame after it, which show the order the change left behind.
struct PassCase {
  const char* name;
  // Acts on behaviours b0..b(n-1), made and enabled in that order; run by b0's first Update.
  std::function<void(std::vector<Counted*>&)> act;
  Lines firstFrame;
  Lines secondFrame;
};

class UpdatePass : public EngineTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(UpdatePass, SeesTheListAsItStoodWhenThePassBegan) {
  std::vector<Counted*> all;
  for (int i = 0; i < 4; ++i)
    all.push_back(SceneObject::Create("b" + std::to_string(i))->AddComponent<Counted>());
  Player::Frame();  // Start runs before the first Update; the passes below are plain ones
  Journal().clear();
  // Only b0 gets an action, and Counted drops it after one run, so the second frame below shows
  // the settled list. The captured vector lives to the end of the test and so outlasts both
  // frames.
  all[0]->act = [&all] { GetParam().act(all); };
  Player::Frame();
  EXPECT_EQ(Journal(), GetParam().firstFrame) << "first frame";
  Journal().clear();
  Player::Frame();
  EXPECT_EQ(Journal(), GetParam().secondFrame) << "second frame";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdatePass,
    ::testing::Values(
        PassCase{
            "NothingChanges", [](auto&) {}, {"b0", "b1", "b2", "b3"}, {"b0", "b1", "b2", "b3"}},
        PassCase{"DisablingALaterOneSkipsIt",
                 [](auto& all) { all[2]->enabled(false); },
                 {"b0", "b1", "b3"},
                 {"b0", "b1", "b3"}},
        PassCase{"DisablingAndEnablingALaterOneKeepsItsTurnOnce",
                 [](auto& all) {
                   // Enabling puts b2 at the end of the list, so the next frame runs it after b3.
                   // In this frame it was running when the pass began and is running again at its
                   // turn, so it still gets one Update in its old place.
                   all[2]->enabled(false);
                   all[2]->enabled(true);
                 },
                 {"b0", "b1", "b2", "b3"},
                 {"b0", "b1", "b3", "b2"}},
        PassCase{"DisablingAndEnablingItselfRunsNotAgain",
                 [](auto& all) {
                   // b0 has already had its turn when it rejoins at the end of the list; the pass
                   // must not reach it there a second time. The next frame runs it last.
                   all[0]->enabled(false);
                   all[0]->enabled(true);
                 },
                 {"b0", "b1", "b2", "b3"},
                 {"b1", "b2", "b3", "b0"}},
        PassCase{"OneEnabledDuringThePassWaitsForTheNextFrame",
                 [](auto&) { SceneObject::Create("new")->AddComponent<Counted>(); },
                 {"b0", "b1", "b2", "b3"},
                 {"b0", "b1", "b2", "b3", "new"}},
        PassCase{"DestroyingALaterOneSkipsIt",
                 [](auto& all) { Object::DestroyImmediate(all[1]->sceneObject()); },
                 {"b0", "b2", "b3"},
                 {"b0", "b2", "b3"}},
        PassCase{"ManyStoppedAndSomeStartedAgainDuringThePass",
                 [](auto& all) {
                   // Enough removals to close up the list's holes once the pass is over.
                   std::vector<Counted*> extra;
                   // None of these was running when the pass began, so no x line may appear in
                   // either frame.
                   for (int i = 0; i < 40; ++i)
                     extra.push_back(SceneObject::Create("x")->AddComponent<Counted>());
                   for (Counted* c : extra)
                     c->enabled(false);
                   // b3 is off when its turn comes and is skipped in both frames. b1 goes off and
                   // on, so it keeps its turn in this frame but stands behind b2 in the next.
                   all[3]->enabled(false);
                   all[1]->enabled(false);
                   all[1]->enabled(true);
                   for (Counted* c : extra)
                     Object::DestroyImmediate(c->sceneObject());
                 },
                 {"b0", "b1", "b2"},
                 {"b0", "b2", "b1"}}),
    qv::test::CaseName{});

}  // namespace
}  // namespace engine::testing
