/*
 * Exercises small developer aids: a key chord that attaches collider viewers, the viewer's
 * drawing, command line lookup, commit labels, pool naming and an icon list converter. The chord
 * tests simulate held keys and step frames, whereas the others mostly call the tool directly and
 * look at its result. Input and host data are static, so the fixture resets both after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/DBug.h"
#include "core/tools/ColliderDebugger.h"
#include "core/tools/ConvertFAList.h"
#include "core/tools/CreateDebugDrawers.h"
#include "core/tools/GitHashText.h"
#include "core/tools/PrefabPoolOrganizer.h"
#include "core/tools/XRCommandInitializer.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/runtime/Player.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using namespace Quorvanta::Tools;

class DeveloperToolsTest : public engine::testing::EngineTest {
 protected:
  // Keys left held, or a command line and data folder set by one test, would otherwise reach the
  // next one.
  void TearDown() override {
    engine::Input::Reset();
    engine::Host::Reset();
    EngineTest::TearDown();
  }
  // Sets both keys and runs the frames. The keys remain in that state afterwards, so consecutive
  // calls with the same keys form one uninterrupted hold.
  static void Hold(bool u, bool l, int frames) {
    engine::Input::state().SetKey(engine::KeyCode::U, u);
    engine::Input::state().SetKey(engine::KeyCode::L, l);
    engine::Player::Run(frames);
  }
  // Counts components and not objects, so a second viewer on the same object would raise the
  // number. All three objects must exist, as the result of Find is used unchecked.
  static size_t Viewers() {
    size_t n = 0;
    for (const char* name : {"Box", "Mesh", "OffMesh"}) {
      n += engine::SceneObject::Find(name)->GetComponents<ColliderDebugger>().size();
    }
    return n;
  }
};

TEST_F(DeveloperToolsTest, TheChordNeedsBothKeysForThreeSecondsAndWorksOnce) {
  engine::SceneObject* box = engine::SceneObject::Create("Box");
  box->AddComponent<engine::BoxCollider>()->enabled(false);
  engine::SceneObject::Create("Mesh")->AddComponent<engine::MeshCollider>();
  engine::SceneObject::Create("OffMesh")->AddComponent<engine::MeshCollider>()->enabled(false);
  auto* drawers = engine::SceneObject::Create("Camera")->AddComponent<CreateDebugDrawers>();

  // Frames last 1/60 s: 174 of them make 2.9 s, just short of the three seconds needed.
  Hold(true, true, 174);  // 2.9 s
  EXPECT_GT(drawers->timer, 2.8f);
  // Letting go of one key sets the timer back to zero, so the earlier 2.9 s do not count towards
  // the next hold.
  Hold(true, false, 1);
  EXPECT_EQ(drawers->timer, 0.0f);
  // 120 frames are 2 s. Had the timer kept its old value, the chord would have fired by now.
  Hold(true, true, 120);
  EXPECT_EQ(Viewers(), 0u);
  EXPECT_FALSE(drawers->debugging);

  // The hold continues: 120 + 70 = 190 frames, or about 3.17 s, which passes the limit.
  Hold(true, true, 70);
#if QV_DBUG
  EXPECT_TRUE(drawers->debugging);
  // The disabled box collider gets a viewer; only the enabled mesh collider does.
  EXPECT_EQ(box->GetComponents<ColliderDebugger>().size(), 1u);
  EXPECT_EQ(engine::SceneObject::Find("OffMesh")->GetComponent<ColliderDebugger>(), nullptr);
  EXPECT_EQ(Viewers(), 2u);
  // Releasing both keys and holding them for another 200 frames, 3.33 s, would be enough to fire
  // again, but no second set of viewers may appear.
  Hold(false, false, 1);
  Hold(true, true, 200);
  EXPECT_EQ(Viewers(), 2u);
#else
  // When QV_DBUG is off, even a full hold attaches no viewers.
  EXPECT_EQ(Viewers(), 0u);
#endif
}

TEST_F(DeveloperToolsTest, ABoxViewerDrawsTheColliderInWorldSpace) {
  engine::SceneObject* o = engine::SceneObject::Create("Box");
  // Position and scale both enter the result. The centre is (1, 0, 0) + (0 * 2, 1 * 1, 0 * 1) =
  // (1, 1, 0) and the size is (1 * 2, 2 * 1, 3 * 1) = (2, 2, 3).
  o->transform()->position(engine::Vector3(1, 0, 0));
  o->transform()->localScale(engine::Vector3(2, 1, 1));
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->center = engine::Vector3(0, 1, 0);
  box->size = engine::Vector3(1, 2, 3);
  o->AddComponent<ColliderDebugger>();
  // The list of drawn boxes is static, so it is emptied to leave just what the next frame draws.
  ColliderDebugger::drawnBoxes().clear();
  engine::Player::Frame();
  ASSERT_EQ(ColliderDebugger::drawnBoxes().size(), 1u);
  const ColliderDebugger::WireBox& drawn = ColliderDebugger::drawnBoxes()[0];
  EXPECT_EQ(drawn.center, engine::Vector3(1, 1, 0));
  EXPECT_EQ(drawn.size, engine::Vector3(2, 2, 3));
}

TEST_F(DeveloperToolsTest, GetArgGivesTheValueAfterTheFirstOccurrence) {
  engine::Host::commandLine().Set({"-mode", "vr", "-mode", "flat", "-last"});
  EXPECT_EQ(XRCommandInitializer::GetArg("-mode"), std::optional<std::string>("vr"));
  EXPECT_EQ(XRCommandInitializer::GetArg("-last"), std::nullopt);
  EXPECT_EQ(XRCommandInitializer::GetArg("-none"), std::nullopt);
  // Any argument can be asked for, and the one after it is returned even when it begins with a
  // dash. Only an argument in last place, or one that is absent, gives no value.
  EXPECT_EQ(XRCommandInitializer::GetArg("vr"), std::optional<std::string>("-mode"));
}

TEST_F(DeveloperToolsTest, CommitLabelAndPoolNames) {
  // The label is the first four characters; a hash of three is too short and gives an empty text
  // instead of a shorter label.
  EXPECT_EQ(GitHashText::ShortHash("3f9a2c1"), "3f9a");
  EXPECT_EQ(GitHashText::ShortHash("3f9"), "");
  EXPECT_EQ(GitHashText::ShortHash(""), "");

  engine::SceneObject* pool = engine::SceneObject::Create("Pool");
  // A name is cut at its first space, and one without a folder is put under
  // ResourceUI/ProcedureGuide; the name that already has a path keeps it. The children also end up
  // sorted by their full names, which moves Answer ahead of Card.
  for (const char* name : {"Card extra words", "ResourceUI/Windows/Alert", "Answer"})
    engine::SceneObject::Create(name, pool->transform());
  pool->AddComponent<PrefabPoolOrganizer>()->Organize();
  std::vector<std::string> names;
  for (int32_t i = 0; i < pool->transform()->childCount(); ++i)
    names.push_back(pool->transform()->GetChild(i)->sceneObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"ResourceUI/ProcedureGuide/Answer",
                                             "ResourceUI/ProcedureGuide/Card",
                                             "ResourceUI/Windows/Alert"}));
}

TEST_F(DeveloperToolsTest, IconListBecomesThreeSetsInsideTheDataFolder) {
  qv::test::TempDir data("qv-tools");
  engine::Host::dataPath(data.path() / "data");
  std::filesystem::create_directories(data.path() / "data");
  auto* convert = engine::SceneObject::Create("Icons")->AddComponent<ConvertFAList>();
  // The text is a run of entries without enclosing braces, and github has a nested object ahead of
  // its code point, so the converter has to cope with both.
  convert->textAsset = R"("ad": {"unicode": "f641", "free": ["solid"]}, )"
                       R"("github": {"label": {"x": 1}, "unicode": "f09b", "free": ["brands"]}, )"
                       R"("star": {"unicode": "f005", "free": ["solid", "regular"]})";
  std::string error;
  ASSERT_TRUE(convert->GenerateJson(&error)) << error;
  ASSERT_EQ(convert->fAGlyphs.size(), 3u);
  EXPECT_EQ(convert->fAGlyphs[0].name, "ad");
  // Code points are padded with zeros to eight digits.
  EXPECT_EQ(convert->fAGlyphs[0].unicode, "0000f641");
  EXPECT_EQ(convert->fAGlyphs[1].name, "github");
  EXPECT_TRUE(convert->fAGlyphs[1].brands);
  // The star is listed as solid and as regular and so counts in both sets: three glyphs give 2 + 1
  // + 1 = 4 entries.
  EXPECT_EQ(convert->solid->m_IconGlyphList.size(), 2u);
  EXPECT_EQ(convert->regular->m_IconGlyphList.size(), 1u);
  EXPECT_EQ(convert->brands->m_IconGlyphList.size(), 1u);
  for (const char* file : {"Solid.json", "Regular.json", "Brands.json"}) {
    EXPECT_TRUE(std::filesystem::exists(data.path() / "data" / file)) << file;
    // Guards the separator between folder and file: plain joining of the texts would write
    // "dataSolid.json" beside the data folder.
    EXPECT_FALSE(std::filesystem::exists(data.path() / (std::string("data") + file))) << file;
  }
  std::ifstream in(data.path() / "data" / "Brands.json");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("0000f09b"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace Quorvanta::Tests
