#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/Player.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

using Lines = std::vector<std::string>;

class BehaviourPassesTest : public EngineTest {};

void Note(const Component& c, const char* what) {
  Journal().push_back(c.sceneObject()->name() + "." + what);
}

// Classes that take part in different passes. The frame visits a behaviour only in the
// passes its class overrides, so each kind of override must still be reached: directly,
// through a base class, through a base that is not the first one, and none at all.
class UpdateOnly : public Behaviour {
 public:
  void Update() override { Note(*this, "Update"); }
};

class LateOnly : public Behaviour {
 public:
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

class InheritsUpdate : public UpdateOnly {};

class Every : public Behaviour {
 public:
  void Update() override { Note(*this, "Update"); }
  void FixedUpdate() override { Note(*this, "FixedUpdate"); }
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

class SomeInterface {
 public:
  virtual ~SomeInterface() = default;
  virtual int Value() const { return 1; }
  int padding = 0;
};

// Behaviour is the second base here, so it does not start at the object's address.
class SecondBase final : public SomeInterface, public Behaviour {
 public:
  void Update() override { Note(*this, "Update"); }
  void LateUpdate() override { Note(*this, "LateUpdate"); }
};

class StartOnly : public Behaviour {
 public:
  void Start() override { Note(*this, "Start"); }
};

// The per-frame calls of one frame after the first, fixed steps left out.
Lines FrameCalls() {
  Player::Frame();
  Journal().clear();
  Player::Frame();
  Lines lines = Journal();
  std::erase_if(lines, [](const std::string& s) { return s.ends_with(".FixedUpdate"); });
  return lines;
}

TEST_F(BehaviourPassesTest, EachClassGetsItsOwnPassesInEnableOrder) {
  SceneObject::Create("late")->AddComponent<LateOnly>();
  SceneObject::Create("update")->AddComponent<UpdateOnly>();
  SceneObject::Create("start")->AddComponent<StartOnly>();
  SceneObject::Create("inherits")->AddComponent<InheritsUpdate>();
  SceneObject::Create("second")->AddComponent<SecondBase>();
  SceneObject::Create("every")->AddComponent<Every>();
  EXPECT_EQ(FrameCalls(),
            (Lines{"update.Update", "inherits.Update", "second.Update", "every.Update",
                   "late.LateUpdate", "second.LateUpdate", "every.LateUpdate"}));
}

// Stopping many behaviours closes up the running list; each pass keeps its own list of
// places in it, which must follow.
TEST_F(BehaviourPassesTest, PassesKeepTheirOrderWhenTheListClosesUp) {
  std::vector<SceneObject*> extra;
  auto more = [&extra] {
    for (int i = 0; i < 12; ++i) {
      extra.push_back(SceneObject::Create("x"));
      extra.back()->AddComponent<UpdateOnly>();
    }
  };
  more();
  SceneObject::Create("late")->AddComponent<LateOnly>();
  more();
  SceneObject::Create("every")->AddComponent<Every>();
  more();
  SceneObject::Create("update")->AddComponent<UpdateOnly>();
  more();
  Player::Frame();
  for (SceneObject* o : extra)
    Object::DestroyImmediate(o);
  auto* again = SceneObject::Create("again")->AddComponent<LateOnly>();
  again->enabled(false);
  again->enabled(true);
  EXPECT_EQ(FrameCalls(), (Lines{"every.Update", "update.Update", "late.LateUpdate",
                                 "every.LateUpdate", "again.LateUpdate"}));
}

TEST_F(BehaviourPassesTest, FixedStepsReachTheClassesThatOverrideThem) {
  SceneObject::Create("update")->AddComponent<UpdateOnly>();
  SceneObject::Create("every")->AddComponent<Every>();
  Journal().clear();
  Player::Run(10);
  const auto fixed = std::count(Journal().begin(), Journal().end(), "every.FixedUpdate");
  EXPECT_GT(fixed, 0);
  EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "update.FixedUpdate"), 0);
}

// Start runs once, in the first frame in which the behaviour runs, whatever its class
// overrides and whenever it was made or enabled.
class Starter : public Behaviour {
 public:
  void Update() override {
    ++frames;
    if (frames == 1) {
      made = SceneObject::Create("made")->AddComponent<StartOnly>();
      // Off and on again within the pass that made it, before it ever started.
      made->enabled(false);
      made->enabled(true);
    }
    if (frames == 2) later->enabled(true);
  }
  int frames = 0;
  StartOnly* made = nullptr;
  StartOnly* later = nullptr;
  StartOnly* again = nullptr;
};

TEST_F(BehaviourPassesTest, StartRunsOnceForBehavioursWithNoFrameSteps) {
  auto* starter = SceneObject::Create("starter")->AddComponent<Starter>();
  starter->later = SceneObject::Create("later")->AddComponent<StartOnly>();
  starter->later->enabled(false);
  SceneObject* off = SceneObject::Create("again");
  off->SetActive(false);
  starter->again = off->AddComponent<StartOnly>();
  Player::Frame();  // starter.Start; made joins during Update
  EXPECT_EQ(Journal(), (Lines{}));
  Player::Frame();  // made starts; later is enabled during Update
  EXPECT_EQ(Journal(), (Lines{"made.Start"}));
  off->SetActive(true);  // between frames
  Player::Frame();       // later and again start
  EXPECT_EQ(Journal(), (Lines{"made.Start", "later.Start", "again.Start"}));
  Player::Run(3);
  EXPECT_EQ(Journal(), (Lines{"made.Start", "later.Start", "again.Start"}));
}

}  // namespace
}  // namespace engine::testing
