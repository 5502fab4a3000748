/*
 * Checks how scenes are loaded, unloaded and searched. The fixture registers three scenes whose
 * builders each make one marked root, so a root's name tells which scene it came from. Direct
 * loads take effect at once, while asynchronous operations finish when a player frame is run, and
 * the tests look at both sides of that frame. The later tests cover searches by type, name, path
 * and tag, and the part that inactive objects and creation order play in them.
 */
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

// Named scenes built by registered builders, each with one root carrying a marker.
class Marker : public Behaviour {};

class SceneManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    for (const char* name : {"Menu", "World", "Overlay"}) {
      // The lambda copies a pointer to a string literal, which stays valid after the loop. The
      // order of registration matters: it gives Overlay the build index 2.
      SceneManager::RegisterScene(name, [name](Scene) {
        SceneObject::Create(std::string(name) + "Root")->AddComponent<Marker>();
      });
    }
  }
  // The world is torn down before its scene builders are removed; the registrations are static and
  // would otherwise stay for later tests.
  void TearDown() override {
    EngineTest::TearDown();
    for (const char* name : {"Menu", "World", "Overlay"})
      SceneManager::UnregisterScene(name);
  }
  static std::vector<std::string> RootNames(Scene s) {
    std::vector<std::string> names;
    for (SceneObject* o : s.GetRootObjects())
      names.push_back(o->name());
    return names;
  }
};

TEST_F(SceneManagerTest, SingleLoadReplacesEverythingButKeptObjects) {
  SceneManager::LoadScene("Menu");
  // Objects expected to die are held by Ref, which turns false on destruction; the survivors can
  // be held by plain pointers.
  Ref<SceneObject> menuRoot = SceneObject::Find("MenuRoot");
  SceneObject* kept = SceneObject::Create("Kept");
  SceneObject* keptChild = SceneObject::Create("KeptChild", kept->transform());
  SceneManager::DontDestroyOnLoad(keptChild);  // a child keeps its whole root
  Ref<SceneObject> loose = SceneObject::Create("Loose");

  ASSERT_TRUE(SceneManager::LoadScene("World"));

  EXPECT_FALSE(menuRoot);
  EXPECT_FALSE(loose);
  EXPECT_TRUE(kept->alive());
  EXPECT_TRUE(keptChild->alive());
  // The scene that holds kept objects is not counted, though it has a name and reports itself as
  // loaded.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "World");
  EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), std::vector<std::string>{"WorldRoot"});
  EXPECT_EQ(kept->scene().name(), "DontDestroyOnLoad");
  EXPECT_TRUE(kept->scene().isLoaded());
}

TEST_F(SceneManagerTest, AdditiveLoadAddsAScene) {
  SceneManager::LoadScene("Menu");
  SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  // An additive load leaves the active scene alone, so new objects would still go to Menu until
  // `SetActiveScene` is called.
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
  Scene overlay = SceneManager::GetSceneByName("Overlay");
  ASSERT_TRUE(overlay.IsValid());
  EXPECT_EQ(RootNames(overlay), std::vector<std::string>{"OverlayRoot"});
  // The build index follows registration (Menu 0, World 1, Overlay 2), whereas `GetSceneAt` below
  // counts loaded scenes, where Overlay is at 1.
  EXPECT_EQ(overlay.buildIndex(), 2);
  EXPECT_EQ(SceneManager::GetSceneAt(1), overlay);
  // New objects go into the active scene.
  EXPECT_TRUE(SceneManager::SetActiveScene(overlay));
  EXPECT_EQ(SceneObject::Create("made")->scene(), overlay);
}

TEST_F(SceneManagerTest, AsyncLoadCompletesAtTheEndOfTheFrame) {
  std::vector<std::string> loaded;
  SceneManager::sceneLoaded().Add([&](Scene s, LoadSceneMode mode) {
    loaded.push_back(s.name() + (mode == LoadSceneMode::Additive ? " additive" : " single"));
  });
  auto op = SceneManager::LoadSceneAsync("World", LoadSceneMode::Additive);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  // Asking for the load builds nothing yet; the scene's builder runs within the frame below.
  EXPECT_EQ(SceneObject::Find("WorldRoot"), nullptr);
  bool completed = false;
  // Stores the operation's own state rather than true, which shows that it already counts as done
  // when its listeners are called.
  op->completed().Add([&](AsyncOperation& o) { completed = o.isDone(); });
  Player::Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_NE(SceneObject::Find("WorldRoot"), nullptr);
  EXPECT_EQ(loaded, std::vector<std::string>{"World additive"});
}

TEST_F(SceneManagerTest, UnloadDestroysTheScenesObjectsAtTheEndOfTheFrame) {
  SceneManager::LoadScene("Menu");
  SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  Ref<SceneObject> root = SceneObject::Find("OverlayRoot");
  std::vector<std::string> unloaded;
  SceneManager::sceneUnloaded().Add([&](Scene s) { unloaded.push_back(s.name()); });
  auto op = SceneManager::UnloadSceneAsync("Overlay");
  // The unload is only requested at this point; the root lives on until the frame is run.
  EXPECT_TRUE(root);
  Player::Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FALSE(root);
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(unloaded, std::vector<std::string>{"Overlay"});
  // The last scene stays.
  auto last = SceneManager::UnloadSceneAsync("Menu");
  // A refused unload is finished at once as a failure, without waiting for a frame.
  EXPECT_TRUE(last->isDone());
  EXPECT_TRUE(last->failed());
}

TEST_F(SceneManagerTest, UnloadingTheActiveSceneActivatesAnother) {
  SceneManager::LoadScene("Menu");
  SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  // This unloads Menu, which is still active after the additive load, leaving Overlay as the one
  // scene to take over.
  SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene());
  Player::Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Overlay");
}

TEST_F(SceneManagerTest, UnregisteredNamesAreRefusedWithoutACrash) {
  std::string error;
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere", LoadSceneMode::Single, &error));
  EXPECT_NE(error.find("Nowhere"), std::string::npos);
  // A refused request still returns an operation, already done and failed, so callers need no null
  // check before asking for its state.
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(op->failed());
  EXPECT_TRUE(SceneManager::UnloadSceneAsync("Nowhere")->failed());
  EXPECT_FALSE(SceneManager::SetActiveScene(Scene()));
  EXPECT_FALSE(SceneManager::GetSceneByName("Nowhere").IsValid());
  // An invalid Scene can still be asked for its name and gives an empty one.
  EXPECT_EQ(SceneManager::GetSceneByName("Nowhere").name(), "");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene of that name is registered"));
  EXPECT_EQ(SceneManager::sceneCount(), 1);  // the world's first scene is untouched
}

TEST_F(SceneManagerTest, SearchesSeeKeptObjectsThenScenesInLoadOrder) {
  SceneManager::LoadScene("Menu");
  SceneObject* kept = SceneObject::Create("KeptRoot");
  kept->AddComponent<Marker>();
  SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  SceneManager::LoadScene("World", LoadSceneMode::Additive);
  // Keeping the object last, after all scenes are loaded, shows that kept objects come first by
  // rule and not by the time they were kept.
  SceneManager::DontDestroyOnLoad(kept);
  // Menu is still the active scene, so HiddenRoot becomes its second root and is listed between
  // MenuRoot and OverlayRoot.
  SceneObject* hidden = SceneObject::Create("HiddenRoot");
  hidden->AddComponent<Marker>();
  hidden->SetActive(false);

  std::vector<std::string> active, all;
  for (Marker* m : FindObjectsOfType<Marker>())
    active.push_back(m->name());
  for (Marker* m : FindObjectsOfType<Marker>(true))
    all.push_back(m->name());

  EXPECT_EQ(active, (std::vector<std::string>{"KeptRoot", "MenuRoot", "OverlayRoot", "WorldRoot"}));
  EXPECT_EQ(all, (std::vector<std::string>{"KeptRoot", "MenuRoot", "HiddenRoot", "OverlayRoot",
                                           "WorldRoot"}));
  EXPECT_EQ(FindObjectOfType<Marker>()->name(), "KeptRoot");
  // KeptRoot and the three scene roots make 4; HiddenRoot is inactive and left out.
  EXPECT_EQ(FindObjectsOfType<SceneObject>().size(), 4u);
}

// A second base puts the interface away from the component's own address.
struct Tagged {
  // The virtual destructor makes Tagged polymorphic, which the `dynamic_cast` from Tagged back to
  // Component further down requires.
  virtual ~Tagged() = default;
  int tag = 7;
};
class TaggedMarker : public Marker, public Tagged {};

TEST_F(SceneManagerTest, TypeSearchesSkipInactiveSubtreesAndGiveTheRightPointers) {
  SceneObject* root = SceneObject::Create("Root");
  SceneObject* off = SceneObject::Create("Off", root->transform());
  SceneObject::Create("Under off", off->transform())->AddComponent<TaggedMarker>();
  SceneObject* on = SceneObject::Create("On", root->transform());
  on->AddComponent<Marker>();
  TaggedMarker* shown = on->AddComponent<TaggedMarker>();
  off->SetActive(false);

  // Tagged is no component type and sits at an offset inside TaggedMarker. The search has to
  // convert each match properly; the component's address taken as a Tagged would not lead to
  // `tag`.
  const std::vector<Tagged*> active = FindObjectsOfType<Tagged>();
  ASSERT_EQ(active.size(), 1u);
  EXPECT_EQ(active[0], dynamic_cast<Tagged*>(shown));
  EXPECT_EQ(active[0]->tag, 7);
  EXPECT_EQ(FindObjectOfType<Tagged>(), dynamic_cast<Tagged*>(shown));
  // These are the plain Marker and the TaggedMarker on "On"; the one below "Off" is skipped with
  // its inactive parent.
  EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u) << "a TaggedMarker is a Marker too";

  std::vector<std::string> all;
  for (Tagged* t : FindObjectsOfType<Tagged>(true))
    all.push_back(dynamic_cast<Component*>(t)->sceneObject()->name());
  // The tree is walked in child order, so the object below "Off" precedes "On", which was created
  // later.
  EXPECT_EQ(all, (std::vector<std::string>{"Under off", "On"}));

  off->SetActive(true);
  root->SetActive(false);
  EXPECT_TRUE(FindObjectsOfType<Tagged>().empty()) << "an inactive root hides its tree";
  EXPECT_EQ(FindObjectsOfType<Tagged>(true).size(), 2u);
}

TEST_F(SceneManagerTest, FindByNameAndByPathSeesActiveObjects) {
  SceneObject* root = SceneObject::Create("MainUI_Camera");
  SceneObject* panel = SceneObject::Create("Panel", root->transform());
  SceneObject* inspector = SceneObject::Create("Inspector", panel->transform());
  SceneObject* off = SceneObject::Create("Off", panel->transform());
  off->SetActive(false);
  inspector->tag("Inspector");
  // A leading slash ties the path to a root, so "/Panel" fails. Without it a path may begin at a
  // deeper object, so "Panel/Inspector" matches although Panel is a child.
  const struct {
    const char* query;
    SceneObject* expected;
  } cases[] = {
      {"/MainUI_Camera", root},
      {"Inspector", inspector},
      {"/MainUI_Camera/Panel/Inspector", inspector},
      {"Panel/Inspector", inspector},
      {"/Panel", nullptr},  // not a root
      {"Off", nullptr},     // inactive
      {"/MainUI_Camera/Panel/Off", nullptr},
      {"", nullptr},
      {"Missing", nullptr},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SceneObject::Find(c.query), c.expected) << c.query;
  EXPECT_EQ(SceneObject::FindWithTag("Inspector"), inspector);
  // MainUI_Camera and Panel are the two: Inspector has a tag of its own, and "Off" has the default
  // tag but is inactive.
  EXPECT_EQ(SceneObject::FindObjectsWithTag("Untagged").size(), 2u);
}

TEST_F(SceneManagerTest, ComponentSearchesOnAnObjectTree) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root->transform());
  SceneObject* b = SceneObject::Create("b", a->transform());
  b->AddComponent<Marker>();
  a->AddComponent<Marker>();
  b->SetActive(false);
  // The search passes root, which has no Marker, and stops at `a`; `b` lies deeper and is
  // inactive.
  EXPECT_EQ(root->GetComponentInChildren<Marker>()->sceneObject(), a);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 1u);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
  EXPECT_EQ(b->GetComponentInParent<Marker>()->sceneObject(), a);  // b itself is inactive
  EXPECT_EQ(b->GetComponentInParent<Marker>(true)->sceneObject(), b);
  // The search upwards begins at the object itself, so its own transform is found before that of a
  // parent.
  EXPECT_EQ(b->transform()->GetComponentInParent<Transform>(true), b->transform());
  EXPECT_EQ(root->GetComponents<Component>().size(), 1u);  // the transform
}

}  // namespace
}  // namespace engine::testing
