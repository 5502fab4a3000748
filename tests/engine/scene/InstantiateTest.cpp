/*
 * Checks deep copies of object trees, named templates built in code, and the lookup of resource
 * files. Linker carries handles into and out of its own tree, so a copy shows whether inner
 * handles moved to the copied objects while outer ones stayed. The template tests register a
 * builder, let `LoadTemplate` run it and then instantiate the result like another original. Both
 * fixtures undo their changes to the static Resources state in `TearDown`, so one test's templates
 * or folder do not reach the next.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/RefRemap.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "tests/engine/core/EngineTest.h"

namespace engine::testing {
namespace {

// A component holding handles: one into its own tree, one outside it.
class Linker : public Behaviour {
 public:
  QV_CLONEABLE(Linker)
  void RemapRefs(const RefRemap& remap) override {
    // Every handle is offered to the remap, also the outer one: a target that was not part of the
    // copied tree is left as it is, so the component need not know which is which.
    remap(inside);
    remap(outside);
    remap(list);
  }
  // Captured at Awake time because a check made after `Instantiate` returns could not tell whether
  // the handle was already set when Awake ran.
  void Awake() override { awakeSawInside = static_cast<bool>(inside); }
  Ref<Transform> inside;
  Ref<SceneObject> outside;
  std::vector<Ref<Component>> list;
  int value = 0;
  bool awakeSawInside = false;
};

// A component without a copy hook.
class Uncopyable : public Behaviour {};

// A subclass that inherits its parent's copy hook without overriding it.
class DerivedLinker : public Linker {};

class InstantiateTest : public EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    // The registered builders capture a counter local to the test body by reference, so the
    // registration must not outlive the test.
    Resources::UnregisterTemplate("Dialogs/Dialog");
  }
};

TEST_F(InstantiateTest, CopyOfALiveTreeRemapsInnerHandles) {
  SceneObject* outsider = SceneObject::Create("outsider");
  SceneObject* original = SceneObject::Create("Lamp");
  original->transform()->position({1, 2, 3});
  original->layer(5);
  original->tag("Light");
  SceneObject* bulb = SceneObject::Create("Bulb", original->transform());
  // With Lamp at (1,2,3) this local offset puts the bulb at (1,3,3) in the world, the position
  // expected of the copied bulb too.
  bulb->transform()->localPosition({0, 1, 0});
  SceneObject* off = SceneObject::Create("Off", original->transform());
  off->SetActive(false);
  auto* linker = original->AddComponent<Linker>();
  linker->inside = bulb->transform();
  linker->outside = outsider;
  // One entry points at another object's transform and one at this very component, so the remap
  // has to cover components as well as objects.
  linker->list = {bulb->transform(), linker};
  linker->value = 7;

  SceneObject* copy = Instantiate(original);

  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Lamp(Clone)");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->tag(), "Light");
  EXPECT_EQ(copy->scene(), SceneManager::GetActiveScene());
  auto* copied = copy->GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, linker);
  EXPECT_EQ(copied->value, 7);
  Transform* copiedBulb = copy->transform()->Find("Bulb");
  ASSERT_NE(copiedBulb, nullptr);
  EXPECT_EQ(copiedBulb->name(), "Bulb");  // only the root is renamed
  EXPECT_EQ(copied->inside.get(), copiedBulb);
  EXPECT_EQ(copied->outside.get(), outsider);
  EXPECT_EQ(copied->list[0].get(), copiedBulb);
  EXPECT_EQ(copied->list[1].get(), copied);
  EXPECT_TRUE(copied->awakeSawInside);  // remapped before Awake ran
  EXPECT_FALSE(copy->transform()->Find("Off")->sceneObject()->activeSelf());
  EXPECT_EQ(copy->transform()->position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(copiedBulb->position(), (Vector3{1, 3, 3}));
  EXPECT_EQ(linker->inside.get(), bulb->transform());  // the original is untouched
}

TEST_F(InstantiateTest, PlacementFormsSetThePose) {
  SceneObject* original = SceneObject::Create("thing");
  original->transform()->position({1, 0, 0});
  SceneObject* holder = SceneObject::Create("holder");
  holder->transform()->position({10, 0, 0});

  // Without the flag the original's local position is kept under the new parent: 10 + 1 gives x =
  // 11.
  SceneObject* local = Instantiate(original, holder->transform());
  EXPECT_EQ(local->transform()->parent(), holder->transform());
  EXPECT_EQ(local->transform()->position(), (Vector3{11, 0, 0}));

  // Passing true keeps the world position instead, so x stays 1 although the holder is at 10.
  SceneObject* world = Instantiate(original, holder->transform(), true);
  EXPECT_EQ(world->transform()->position(), (Vector3{1, 0, 0}));

  // The given pose is in world space even with a parent, so the holder's x = 10 is not added. A
  // turn of 90 degrees about Y takes forward (+Z) to right (+X).
  SceneObject* posed =
      Instantiate(original, Vector3{0, 5, 0}, Quaternion::Euler(0, 90, 0), holder->transform());
  EXPECT_EQ(posed->transform()->position(), (Vector3{0, 5, 0}));
  EXPECT_EQ(posed->transform()->forward(), Vector3::right);
  EXPECT_EQ(posed->transform()->parent(), holder->transform());

  auto* linker = original->AddComponent<Linker>();
  // Given a component, `Instantiate` copies its whole object and returns the matching component of
  // the copy.
  Linker* copiedLinker = Instantiate(linker);
  ASSERT_NE(copiedLinker, nullptr);
  EXPECT_EQ(copiedLinker->sceneObject()->name(), "thing(Clone)");
}

// A transform kind of its own (as the UI's rect transform), copied with its object.
class PanelTransform : public Transform {
 public:
  QV_CLONEABLE(PanelTransform)
  float width = 0.0f;
};

TEST_F(InstantiateTest, TransformSubclassIsCopiedWithItsState) {
  SceneObject* original = SceneObject::Create("panel");
  // The added PanelTransform serves as the object's transform, so the child below is parented to
  // it and the copy must have one of the same type.
  auto* panel = original->AddComponent<PanelTransform>();
  panel->width = 320.0f;
  panel->localPosition({4, 0, 0});
  SceneObject::Create("label", panel);
  SceneObject* holder = SceneObject::Create("holder");

  SceneObject* copy = Instantiate(original, holder->transform());

  auto* copied = dynamic_cast<PanelTransform*>(copy->transform());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->width, 320.0f);
  EXPECT_EQ(copied->localPosition(), (Vector3{4, 0, 0}));
  EXPECT_EQ(copied->parent(), holder->transform());
  ASSERT_EQ(copied->childCount(), 1);
  // The child has to hang under the new transform, not under the original's panel.
  EXPECT_EQ(copied->GetChild(0)->parent(), copied);
}

TEST_F(InstantiateTest, ComponentsThatCannotCopyAreLeftOutAndLogged) {
  SceneObject* original = SceneObject::Create("o");
  original->AddComponent<Uncopyable>();
  original->AddComponent<DerivedLinker>();
  original->AddComponent<Linker>();
  SceneObject* copy = Instantiate(original);
  EXPECT_EQ(copy->GetComponent<Uncopyable>(), nullptr);
  EXPECT_EQ(copy->GetComponent<DerivedLinker>(), nullptr);  // a sliced copy is refused
  // A DerivedLinker counts as a Linker in this query, so a size of 1 also shows that no sliced
  // Linker was added in its place.
  EXPECT_EQ(copy->GetComponents<Linker>().size(), 1u);
  // One error each for Uncopyable and DerivedLinker; the plain Linker logs none.
  EXPECT_EQ(log.Count(LogLevel::Error, "cannot be copied"), 2u);
}

TEST_F(InstantiateTest, NullOrDestroyedOriginalsAreRefused) {
  SceneObject* original = SceneObject::Create("o");
  Object::DestroyImmediate(original);
  EXPECT_EQ(Instantiate(original), nullptr);
  // The cast names the SceneObject form; a bare nullptr has no object type to choose it by.
  EXPECT_EQ(Instantiate(static_cast<SceneObject*>(nullptr)), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "null or destroyed"));
}

TEST_F(InstantiateTest, TemplatesAreBuiltOnceOutsideTheWorldAndCopied) {
  int builds = 0;
  // The builder fills the root it is handed and runs at the first `LoadTemplate`, not at
  // registration; `builds` counts the runs.
  Resources::RegisterTemplate("Dialogs/Dialog", [&builds](SceneObject& root) {
    ++builds;
    SceneObject* title = SceneObject::Create("Title", root.transform());
    auto* linker = root.AddComponent<Linker>();
    linker->inside = title->transform();
    root.AddComponent<QuietRecorder>();
  });

  SceneObject* dialog = Resources::LoadTemplate("Dialogs/Dialog");
  ASSERT_NE(dialog, nullptr);
  // The root takes the last part of the template's path as its name.
  EXPECT_EQ(dialog->name(), "Dialog");
  EXPECT_EQ(Resources::LoadTemplate("Dialogs/Dialog"), dialog);
  EXPECT_EQ(builds, 1);
  // A template is not part of the world: never awake, never found.
  EXPECT_FALSE(dialog->activeInHierarchy());
  EXPECT_TRUE(Journal().empty());
  // True includes inactive objects, so a null result means the template lies outside the search
  // altogether and is not merely skipped as inactive.
  EXPECT_EQ(FindObjectOfType<Linker>(true), nullptr);
  EXPECT_EQ(SceneObject::Find("Dialog"), nullptr);

  SceneObject* first = Instantiate(dialog);
  SceneObject* second = Instantiate(dialog);
  EXPECT_EQ(first->name(), "Dialog(Clone)");
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(first->GetComponent<Linker>()->inside.get(), first->transform()->Find("Title"));
  EXPECT_EQ(second->GetComponent<Linker>()->inside.get(), second->transform()->Find("Title"));
  // Each copy goes through Awake and OnEnable before the next is made, and the template itself
  // adds no entry.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"Dialog(Clone).Awake", "Dialog(Clone).OnEnable",
                                                 "Dialog(Clone).Awake", "Dialog(Clone).OnEnable"}));
  EXPECT_EQ(FindObjectsOfType<Linker>().size(), 2u);
}

TEST_F(InstantiateTest, MissingTemplateIsAnErrorValue) {
  std::string error;
  EXPECT_EQ(Resources::LoadTemplate("Nowhere/Missing", &error), nullptr);
  EXPECT_NE(error.find("Nowhere/Missing"), std::string::npos);
  EXPECT_FALSE(Resources::HasTemplate("Nowhere/Missing"));
}

TEST_F(InstantiateTest, TemplatesSurviveSceneLoadsAndAreRebuiltAfterAReset) {
  int builds = 0;
  Resources::RegisterTemplate("Dialogs/Dialog", [&builds](SceneObject&) { ++builds; });
  SceneManager::RegisterScene("Next");
  // A Ref turns false once its object is destroyed, so it can be tested after the load and the
  // reset, where a raw pointer could not.
  Ref<SceneObject> dialog = Resources::LoadTemplate("Dialogs/Dialog");
  SceneManager::LoadScene("Next");
  EXPECT_TRUE(dialog);
  // The reset destroys the built template but keeps its registration, so the next load runs the
  // builder again and `builds` reaches 2.
  Engine::Reset();
  EXPECT_FALSE(dialog);
  EXPECT_NE(Resources::LoadTemplate("Dialogs/Dialog"), nullptr);
  EXPECT_EQ(builds, 2);
  SceneManager::UnregisterScene("Next");
}

class ResourcesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    previous = Resources::root();
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    folder =
        std::filesystem::temp_directory_path() / ("qv-resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Texts");
    std::ofstream(folder / "Texts" / "Details.json") << R"({"app":"x"})";
    std::ofstream(folder / "DoNotSerialize.txt") << "Camera\nLight\n";
    // This file really exists beside the folder, so the refusal of "../outside.txt" cannot be
    // explained by a missing file.
    std::ofstream(folder.parent_path() / "outside.txt") << "secret";
    Resources::root(folder);
  }
  void TearDown() override {
    // The old root is put back before the folder is deleted, so Resources is never left pointing
    // at a removed folder.
    Resources::root(previous);
    std::filesystem::remove_all(folder);
    std::filesystem::remove(folder.parent_path() / "outside.txt");
    EngineTest::TearDown();
  }
  std::filesystem::path previous, folder;
};

TEST_F(ResourcesTest, TextResourcesAreFoundWithOrWithoutExtension) {
  EXPECT_EQ(Resources::LoadText("Texts/Details"), R"({"app":"x"})");
  EXPECT_EQ(Resources::LoadText("Texts/Details.json"), R"({"app":"x"})");
  EXPECT_EQ(Resources::LoadText("DoNotSerialize"), "Camera\nLight\n");
  auto bytes = Resources::LoadBytes("DoNotSerialize");
  ASSERT_TRUE(bytes);
  // "Camera" and "Light" have 6 and 5 letters, and two newlines make 13.
  EXPECT_EQ(bytes->size(), 13u);
}

TEST_F(ResourcesTest, PathsOutsideTheFolderOrMissingAreRefused) {
  // The climbs out of the folder come with and without extension and once through a real
  // subfolder: "Texts/../../outside" goes back to the root and then above it. An absolute path, an
  // unknown name and an empty one must fail the same way, each with a reason.
  for (const char* path :
       {"../outside", "../outside.txt", "Texts/../../outside", "/etc/passwd", "Missing", ""}) {
    std::string error;
    EXPECT_FALSE(Resources::LoadText(path, &error)) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
}

// A caller with a fallback (a text naming a font that is not shipped) asks quietly: the
// same refusals, nothing logged; Locate logs them.
TEST_F(ResourcesTest, FindRefusesAsLocateDoesWithoutLogging) {
  // This capture hides the fixture's `log`, so the counts below cover just the messages of this
  // test body.
  LogCapture log;
  EXPECT_EQ(Resources::Find("Texts/Details"), folder / "Texts" / "Details.json");
  for (const char* path : {"../outside", "/etc/passwd", "Missing"}) {
    std::string why;
    EXPECT_FALSE(Resources::Find(path, &why)) << path;
    EXPECT_FALSE(why.empty()) << path;
  }
  EXPECT_EQ(log.Count(LogLevel::Error, "Resource"), 0u);
  EXPECT_FALSE(Resources::Locate("Missing"));
  // The count goes from 0 to 1 with the `Locate` call alone, which ties the message to `Locate`
  // and not to the earlier `Find` calls.
  EXPECT_EQ(log.Count(LogLevel::Error, "Resource 'Missing' not found"), 1u);
}

}  // namespace
}  // namespace engine::testing
