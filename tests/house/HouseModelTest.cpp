// Revival of the house from its JSON text, the component's stored fields and the load.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "house/Arch.h"
#include "house/CustomCutout.h"
#include "house/HouseJsonReader.h"
#include "tests/house/HouseFixture.h"

namespace Quorvanta::Tests {
namespace {

using House::HouseModel;

// One outer wall 4 long and 2 high: corners 1-4, segments 5-8, wall 9, property 10.
std::string OneWall(const std::string& uid = "10", const std::string& extra = "") {
  // The uid argument is pasted in as a bare number and becomes the stored id counter. The extra
  // argument lands after the LevelList member and before the closing brace, so it has to bring its
  // own leading comma, as the fragment ,"floorList":[1] does. The largest record id is 10, the
  // same as the default counter, so the default text needs no correction on load.
  return R"({"UID":)" + uid + R"(,
  "cornerList":{"1":{"position":{"x":0,"y":0,"z":0},"UID":1,"LevelName":"L1"},
                "2":{"position":{"x":4,"y":0,"z":0},"UID":2,"LevelName":"L1"},
                "3":{"position":{"x":0,"y":2,"z":0},"UID":3,"LevelName":"L1"},
                "4":{"position":{"x":4,"y":2,"z":0},"UID":4,"LevelName":"L1"}},
  "segmentList":{"5":{"start":1,"end":3,"UID":5,"LevelName":"","surfaceConnectors":[9]},
                 "6":{"start":1,"end":2,"UID":6,"LevelName":"L1","surfaceConnectors":[9]},
                 "7":{"start":3,"end":4,"UID":7,"LevelName":"L1","surfaceConnectors":[9]},
                 "8":{"start":2,"end":4,"UID":8,"LevelName":"","surfaceConnectors":[9]}},
  "surfaceList":{"9":{"UID":9,"myProperty":10,"LevelName":"L1","edges":[5,6,7,8],"thickness":0.2}},
  "propertyList":{"10":{"UID":10,"InteriorMaterial":"In","ExteriorMaterial":"Out"}},
  "LevelList":{"L1":{"name":"L1"}})" +
         extra + "}";
}

// The count includes the root, so Nested(3) gives {"UID":1,"extra":{"a":{"a":1}}}, which is three
// objects inside each other.
std::string Nested(int depth) {
  // The root plus depth - 1 objects under a member the holder does not have.
  std::string open;
  std::string close;
  // Starting at 1 leaves one level for the root. Each turn adds one opening and one closing part,
  // which keeps the braces balanced at any depth, so a refusal can only come from the nesting and
  // not from a syntax error.
  for (int i = 1; i < depth; ++i) {
    open += R"({"a":)";
    close += "}";
  }
  return R"({"UID":1,"extra":)" + open + "1" + close + "}";
}

class HouseModelTest : public HouseTest {};

// Revives the one-wall text and checks both directions: members present in the text arrive in
// their records, and members it omits, such as propertyName, SideCapTiling and displayGizmos, hold
// their defaults afterwards.
TEST_F(HouseModelTest, ReadsEveryRecordWithItsDefaults) {
  std::string error;
  // The assertion stops the test here on failure, because the lookups below need the records to
  // exist.
  ASSERT_TRUE(house->ReviveFromJson(OneWall(), &error)) << error;
  ASSERT_EQ(house->cornerList.Count(), 4u);
  EXPECT_EQ(house->cornerList.at(2)->position, engine::Vector3(4, 0, 0));
  EXPECT_EQ(house->segmentList.at(8)->end, 4);
  const auto& wall = *house->surfaceList.at(9);
  EXPECT_EQ(wall.edges, (std::vector<int32_t>{5, 6, 7, 8}));
  EXPECT_FLOAT_EQ(wall.thickness, 0.2f);
  const auto& p = *house->propertyList.at(10);
  EXPECT_EQ(p.propertyName, "PropertyName");
  EXPECT_EQ(p.ExteriorMaterial, std::optional<std::string>("Out"));
  // A material absent from the text stays an empty optional, which is distinct from a material
  // with a name.
  EXPECT_FALSE(p.TopMaterial.has_value());
  EXPECT_EQ(p.SideCapTiling, engine::Vector2(1, 1));
  EXPECT_EQ(p.interiorColor, engine::Color(0, 0, 1, 0.5f));
  EXPECT_TRUE(house->LevelList.at("L1")->displayGizmos);
  // The material records, the wall items and the default material are not in the text.
  EXPECT_EQ(house->textureList.size(), 4u);
}

// Matching ignores case at each depth used here: the root's counter, the list names, the members
// of a record and those of a level. The root's 3 survives because the only record id is 1.
TEST_F(HouseModelTest, MemberNamesInAnotherCaseAreRead) {
  ASSERT_TRUE(house->ReviveFromJson(
      R"({"uid":3,"CORNERLIST":{"1":{"Position":{"x":1,"y":2,"z":3},"uid":1}},
          "levellist":{"A":{"NAME":"A","heightoffground":2.5}}})"));
  EXPECT_EQ(house->UID, 3);
  EXPECT_EQ(house->cornerList.at(1)->position, engine::Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(house->LevelList.at("A")->heightOffGround, 2.5f);
}

// A null position is treated like an absent one, so the corner is still created and sits at the
// origin instead of failing the load.
TEST_F(HouseModelTest, NullMembersAndAbsentListsKeepTheirDefaults) {
  ASSERT_TRUE(house->ReviveFromJson(
      R"({"UID":1,"cornerList":{"1":{"position":null,"UID":1}},"customCutouts":[{"UID":4}]})"));
  EXPECT_EQ(house->cornerList.at(1)->position, engine::Vector3::zero);
  // Under another name the cutouts are not read: the list is the holder's empty one.
  EXPECT_TRUE(house->CustomCutouts.empty());
}

// Tests both sides of the limit. The nested objects hang under a member that the holder lacks, so
// even content that would be ignored counts towards the depth.
TEST_F(HouseModelTest, NestingUpToTenLevelsIsReadAndElevenIsRefused) {
  EXPECT_TRUE(house->ReviveFromJson(Nested(10)));
  std::string error;
  EXPECT_FALSE(house->ReviveFromJson(Nested(11), &error));
  EXPECT_NE(error.find("deeper than 10"), std::string::npos) << error;
}

// The counter must not lie below an id in use. With ids up to 10, a stored 3 becomes 10, while a
// stored 40 is already above them and is kept. Reviving the same house twice also shows that the
// second text sets the counter anew.
TEST_F(HouseModelTest, AStoredCounterBelowTheLargestIdIsRaised) {
  ASSERT_TRUE(house->ReviveFromJson(OneWall("3")));
  EXPECT_EQ(house->UID, 10);
  ASSERT_TRUE(house->ReviveFromJson(OneWall("40")));
  EXPECT_EQ(house->UID, 40);
}

// A failed load must be all or nothing. Each text goes through the component's own path, houseJson
// followed by OnJsonLoaded, on a house that already holds one corner, and afterwards that corner,
// the log and the object's components are examined.
TEST_F(HouseModelTest, BadTextChangesNothingAndLogsOneLineNamingTheHouse) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Each entry breaks one rule of the format. In the two-keys case "1" and "01" are different JSON
  // members but the same decimal id 1, so accepting both would make one record replace or hide the
  // other.
  const Case cases[] = {
      {"does not parse", R"({"UID":1,"cornerList":{)"},
      {"member of the wrong type", OneWall("10", R"(,"floorList":[1])")},
      {"thickness as a text", R"({"surfaceList":{"9":{"UID":9,"thickness":"thick"}}})"},
      {"key that is not a decimal id", R"({"cornerList":{"x1":{"UID":1}}})"},
      {"one id under two keys", R"({"cornerList":{"1":{"UID":1},"01":{"UID":2}}})"},
      {"negative key", R"({"cornerList":{"-1":{"UID":1}}})"},
      {"another record type", R"({"cornerList":{"1":{"$type":"Segment, Quorvanta","UID":1}}})"},
      {"not a finite number", R"({"cornerList":{"1":{"position":{"x":"NaN","y":0,"z":0}}}})"},
      {"too deep", Nested(11)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The counts below are exact, so lines logged by the previous case have to go first.
    log.Clear();
    // A new object for each case means no corner or mesh component is carried over from an earlier
    // one.
    HouseModel* model = engine::SceneObject::Create("Shell")->AddComponent<HouseModel>();
    auto kept = std::make_shared<House::Corner>(engine::Vector3(7, 0, 0));
    model->cornerList.Add(1, kept);
    model->houseJson = c.text;
    model->OnJsonLoaded();
    EXPECT_EQ(model->cornerList.Count(), 1u);
    // Compares pointers, so a new corner with equal values would fail as well: the old record
    // itself must survive.
    EXPECT_EQ(model->cornerList.at(1), kept);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"Shell\""), 1u);
    // No MeshFilter has appeared, so the refused text did not lead to a drawn mesh.
    EXPECT_EQ(model->sceneObject()->GetComponent<engine::MeshFilter>(), nullptr);
  }
}

// A $type member is optional, but when present it has to name the type expected at that place. The
// root and the corner name theirs correctly here, whereas a Segment name inside cornerList is
// refused in the bad-text cases.
TEST_F(HouseModelTest, TheDeclaredTypeNameIsAccepted) {
  EXPECT_TRUE(house->ReviveFromJson(
      R"({"$type":"HouseModel+serializationHolder, Quorvanta",
          "cornerList":{"1":{"$type":"Corner, Quorvanta","UID":1}}})"));
  EXPECT_EQ(house->cornerList.Count(), 1u);
}

// Empty text is not an error: the load goes on to draw the records already in the house.
TEST_F(HouseModelTest, AnEmptyTextKeepsTheRecordsTheSceneCarriedAndDrawsThem) {
  Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  house->houseJson.clear();
  house->OnJsonLoaded();
  const engine::Mesh* mesh = object->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name(), "Modular House");
  EXPECT_GT(mesh->vertexCount(), 0);
  // The collider holds the very mesh that is displayed, not a copy, so the two cannot drift apart.
  EXPECT_EQ(object->GetComponent<engine::MeshCollider>()->sharedMesh(), mesh);
}

// Clearing the list first matters, because the fixture's house already has materials.
// initializeRefs then adds exactly one entry.
TEST_F(HouseModelTest, AnEmptyMaterialListGetsTheBaseMaterial) {
  house->textureList.clear();
  house->initializeRefs();
  ASSERT_EQ(house->textureList.size(), 1u);
  EXPECT_EQ(house->textureList[0].serializedMaterial.name, "BaseMaterial");
}

// The walls stand at z 0, 3 and 6 and so share no corners, which lets two of them be damaged
// without touching the third. Each damaged wall costs one warning and no error, and the drawing
// carries on.
TEST_F(HouseModelTest, AWallWhoseIdsDoNotResolveIsLeftOutAndTheRestIsDrawn) {
  Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  auto broken = Wall(Corner({0, 0, 3}), Corner({4, 0, 3}), 2);
  auto lonely = Wall(Corner({0, 0, 6}), Corner({4, 0, 6}), 2);
  // One wall names a missing corner, another has three edges.
  house->segmentList.at(broken->edges[1])->end = 999;
  // Three edges are too few for a wall, although each remaining id still resolves.
  lonely->edges.pop_back();
  house->RedrawMesh();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "left out"), 2u);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
  const engine::Mesh* mesh = object->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  // One lone wall: two faces, two end caps, top and underside of two triangles each.
  EXPECT_EQ(mesh->vertexCount(), 4 + 4 + 8 + 6 + 6);
  // Texture coordinates run parallel to the vertices, 28 of each for the single wall that is left.
  EXPECT_EQ(mesh->uv().size(), static_cast<size_t>(mesh->vertexCount()));
}

// Draws successfully first, so the null checks at the end show that a failed redraw removes the
// old mesh from both components instead of leaving a stale one on display.
TEST_F(HouseModelTest, AHouseThatCannotBeDrawnLeavesNoMesh) {
  Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  house->RedrawMesh();
  ASSERT_NE(object->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  log.Clear();
  // With no property at all, even the fallback to the first property has nothing to return, so the
  // whole house fails and not just one wall.
  house->propertyList.Clear();
  house->RedrawMesh();
  EXPECT_EQ(object->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  EXPECT_EQ(object->GetComponent<engine::MeshCollider>()->sharedMesh(), nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "\"House\" was not drawn"), 1u);
}

// Runs deleteMesh twice, with and without a collider. In the second run the filter keeps its mesh,
// so callers cannot count on deleteMesh to clear the display of an object that has no collider.
TEST_F(HouseModelTest, DeleteMeshNeedsACollider) {
  Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  house->RedrawMesh();
  house->deleteMesh();
  EXPECT_EQ(object->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  house->RedrawMesh();
  // Immediate destruction is needed because deleteMesh looks for the collider on the very next
  // line.
  engine::Object::DestroyImmediate(object->GetComponent<engine::MeshCollider>());
  house->deleteMesh();
  EXPECT_NE(object->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
}

// A round trip through Write and ReviveFromJson has to preserve ids as well as values, since
// records refer to each other by id.
TEST_F(HouseModelTest, AWrittenHouseRevivesIntoTheSameRecords) {
  auto wall = Wall(Corner({0, 0, 0}), Corner({4, 0, 0}), 2);
  // The new arch is 1 wide by default, so 0.8 shows that the stored value came back and not the
  // default.
  wall->newArch()->Width = 0.8f;
  Prepare();
  std::string error;
  const std::optional<std::string> text = House::HouseJsonReader::Write(*house, &error);
  ASSERT_TRUE(text) << error;
  auto* copy = engine::SceneObject::Create("Copy")->AddComponent<HouseModel>();
  ASSERT_TRUE(copy->ReviveFromJson(*text, &error)) << error << "\n" << *text;
  EXPECT_EQ(copy->UID, house->UID);
  EXPECT_EQ(copy->cornerList.Count(), house->cornerList.Count());
  EXPECT_EQ(copy->segmentList.Count(), house->segmentList.Count());
  ASSERT_EQ(copy->surfaceList.Count(), 1u);
  // Looked up by the original wall's id, which works only if ids are written unchanged.
  const auto& revived = *copy->surfaceList.at(wall->UID);
  EXPECT_EQ(revived.edges, wall->edges);
  ASSERT_EQ(revived.myArches.size(), 1u);
  EXPECT_FLOAT_EQ(revived.myArches[0]->Width, 0.8f);
  EXPECT_EQ(copy->LevelList.at("L1")->name, "L1");
  // The member is written with exactly this spelling. The reader ignores the list under
  // customCutouts, so changing the name on one side would silently lose the cutouts.
  EXPECT_NE(text->find(R"("customCuouts")"), std::string::npos);
}

}  // namespace
}  // namespace Quorvanta::Tests
