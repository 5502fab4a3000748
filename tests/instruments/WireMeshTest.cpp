/*
 * Builds wires from control points and checks the tube that results: its rings, triangles,
 * colours, textures, colliders and attachments. A wire is set up, built by OnJsonLoad and later
 * redrawn by DrawTube or RunUpdate. Rings are sampled along the curve between neighbouring points,
 * and much of the rest, such as capsules, section variations and attached items, is placed from
 * those samples. The expected numbers rest on 50 segments per curve and six sides unless a test
 * changes them.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/LoadingBucket.h"
#include "core/scenario/JsonLoaderObject.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Player.h"
#include "instruments/WireMesh.h"
#include "instruments/WireReference.h"
#include "interaction/SimpleAction.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using engine::Vector3;

class WireMeshTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // The material cache is static. Emptying it keeps materials from outliving their engine and
    // lets a test count entries from zero.
    WireMesh::vertexColorMats.clear();
    EngineTest::TearDown();
  }
  // A wire through points along x, each handle a third of the way to its neighbour.
  WireMesh* Make(int points, bool build = true) {
    WireMesh* wire = WireMesh::CreateNewWireMesh();
    for (int i = 0; i < points; ++i) {
      engine::SceneObject* point = engine::SceneObject::Create("P" + std::to_string(i));
      point->transform()->position({static_cast<float>(i), 0.0f, 0.0f});
      // The x scale of a control point carries its handle length, here 0.3 for points one unit
      // apart.
      point->transform()->localScale({0.3f, 1.0f, 1.0f});
      wire->controlPoints.emplace_back(point->transform());
    }
    // With build false the caller can still change fields before the first build reads them.
    if (build) wire->OnJsonLoad();
    return wire;
  }
  // The mesh stores three indices per triangle.
  static size_t Triangles(const WireMesh* wire) { return wire->wireMesh->triangles().size() / 3; }
};

TEST_F(WireMeshTest, TubeSizesFollowPointsSidesCapsAndProfiles) {
  struct Case {
    const char* name;
    int points;
    bool caps;
    std::vector<Vector3> profile;
    int sides;
    size_t vertices;
    size_t triangles;
  };
  // A curve has 51 rings, and a ring has one vertex more than it has sides: 51 * 7 = 357. Its 50
  // bands of 6 sides give 50 * 6 * 2 = 600 triangles. Caps add 2 vertices and 2 * 6 triangles.
  // With four sides that becomes 51 * 5 = 255 and 50 * 4 * 2 = 400. Three points share a ring, so
  // there are 101 rings, or 707 vertices, but 101 bands of 12 triangles, or 1212.
  const std::vector<Case> cases = {
      {"two points", 2, false, {}, 6, 357, 600},
      {"caps: two more vertices, a fan of S each end", 2, true, {}, 6, 359, 612},
      {"a flat profile of four points sets the sides",
       2,
       false,
       {{1, 0.2f, 0}, {-1, 0.2f, 0}, {-1, -0.2f, 0}, {1, -0.2f, 0}},
       4,
       255,
       400},
      // The join ring is shared, so both curves emit triangles towards it.
      {"three points", 3, false, {}, 6, 707, 1212},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WireMesh* wire = Make(c.points, false);
    wire->addWireCaps = c.caps;
    // A profile overrides sideCount with its own number of points; an empty one leaves the count
    // alone.
    wire->profilePoints = c.profile;
    wire->OnJsonLoad();
    EXPECT_EQ(wire->sideCount, c.sides);
    EXPECT_EQ(wire->wireMesh->vertices().size(), c.vertices);
    EXPECT_EQ(Triangles(wire), c.triangles);
    EXPECT_EQ(wire->curveCount(), c.points - 1);
  }
}

TEST_F(WireMeshTest, CurvesJoinAtTheirSharedRingAndTheTextureRestarts) {
  WireMesh* wire = Make(3);
  const auto& centres = wire->curvePoints();
  // The samples keep the join twice, 51 for each curve, while the mesh has only 101 rings. Past
  // the join, a ring's index is therefore one lower than that of its sample.
  ASSERT_EQ(centres.size(), 102u);
  EXPECT_EQ(centres[50], centres[51]) << "curve 1 at t 0 is curve 0 at t 1";
  EXPECT_LT(Vector3::Distance(centres[50], {1, 0, 0}), 1e-5f);
  const auto& uv = wire->wireMesh->uv();
  // The shared ring takes the texture position of the second curve, so it reads 0 and not 1. The
  // ring before it is at 49 / 50 = 0.98.
  EXPECT_FLOAT_EQ(uv[7 * 50].y, 0.0f);
  EXPECT_FLOAT_EQ(uv[7 * 49].y, 0.98f);
  // Every vertex lies one radius from its ring's centre.
  const auto& vertices = wire->wireMesh->vertices();
  // Ring 20 starts at vertex 7 * 20, and its seven vertices include the repeated one at the seam.
  for (int k = 0; k < 7; ++k)
    EXPECT_NEAR(Vector3::Distance(vertices[7 * 20 + k], centres[20]), wire->radius, 1e-6f);
  EXPECT_NEAR(wire->TotalLength(), 2.0f, 1e-4f);
}

TEST_F(WireMeshTest, ASectionVariationCoversItsStretchEndsIncluded) {
  WireMesh* wire = Make(3, false);
  WireMesh::WireSectionVariation variation;
  variation.color = {255, 0, 0, 255};
  variation.radiusMultiplier = 2.0f;
  // The fractions run over the whole wire and not over one curve. With rings 0 to 100, 0.25 is
  // ring 25 and 0.5 is ring 50, and both belong to the section.
  variation.sectionStart = 0.25f;
  variation.sectionEnd = 0.5f;
  wire->sectionVariations = {variation};
  wire->OnJsonLoad();
  const auto& colours = wire->wireMesh->colors();
  const auto& vertices = wire->wireMesh->vertices();
  const auto& centres = wire->curvePoints();
  for (const auto& [ring, varied] : std::vector<std::pair<int, bool>>{
           {24, false}, {25, true}, {40, true}, {50, true}, {51, false}}) {
    SCOPED_TRACE(ring);
    // The variation is pure red, so a green channel of zero marks a varied ring. The first vertex
    // of the ring stands for the rest.
    EXPECT_EQ(colours[static_cast<size_t>(7 * ring)].g == 0.0f, varied);
    // Ring 50 is curve 1's first ring; its centre is curvePoints[51].
    const Vector3 centre = centres[static_cast<size_t>(ring <= 50 ? ring : ring + 1)];
    // The multiplier of 2 doubles the normal radius of 0.005 to 0.01.
    EXPECT_NEAR(Vector3::Distance(vertices[static_cast<size_t>(7 * ring)], centre),
                varied ? 0.01f : 0.005f, 1e-6f);
  }
}

TEST_F(WireMeshTest, CountsOutsideTheAuthoredRangesAreClamped) {
  WireMesh* wire = Make(2, false);
  // Left unclamped, this count would ask for billions of vertices.
  wire->segmentCount = 1000000000;
  wire->sideCount = 1;
  wire->OnJsonLoad();
  // The limits are written back to the fields: at most 50 segments and at least 3 sides. That
  // gives 51 rings of 4 vertices.
  EXPECT_EQ(wire->segmentCount, 50);
  EXPECT_EQ(wire->sideCount, 3);
  EXPECT_EQ(wire->wireMesh->vertices().size(), 4u * 51u);
}

TEST_F(WireMeshTest, AMissingControlPointKeepsThePreviousMesh) {
  WireMesh* wire = Make(2);
  // Takes a copy, not a reference, so a redraw could not change both sides of the comparison.
  const auto before = wire->wireMesh->vertices();
  engine::Object::DestroyImmediate(wire->controlPoints[1]->sceneObject());
  // The new radius would move every vertex if the tube were rebuilt, so equal vertices prove that
  // DrawTube left the mesh alone.
  wire->radius = 1.0f;
  wire->DrawTube();
  EXPECT_EQ(wire->wireMesh->vertices(), before);
  WireMesh* single = Make(1);
  // A single point makes no curve; the mesh exists but is empty.
  EXPECT_EQ(single->wireMesh->vertexCount(), 0);
}

TEST_F(WireMeshTest, StrippedEndSitsAcrossTheLastPointInItsOwnSpace) {
  WireMesh* wire = Make(2);
  // The x scale of 2 separates local from world size: the end piece spans 0.01 in the point's own
  // space and 0.02 in the world.
  wire->controlPoints[1]->localScale({2.0f, 1.0f, 1.0f});
  wire->SetAddStrippedWireToEnd(true);
  // The end piece is looked for only after an update has followed the switch, both when adding and
  // when removing it.
  wire->RunUpdate();
  WireMesh* end = wire->endPiece();
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->transform()->parent(), wire->controlPoints[1].get());
  ASSERT_EQ(end->controlPoints.size(), 2u);
  EXPECT_LT(Vector3::Distance(end->controlPoints[0]->localPosition(), {-0.005f, 0, 0}), 1e-7f);
  EXPECT_LT(Vector3::Distance(end->controlPoints[1]->localPosition(), {0.005f, 0, 0}), 1e-7f);
  EXPECT_NEAR(
      Vector3::Distance(end->controlPoints[0]->position(), end->controlPoints[1]->position()),
      0.02f, 1e-6f);
  EXPECT_TRUE(end->addWireCaps);
  // Six rings of seven vertices, so five segments, plus one centre vertex for each cap.
  EXPECT_EQ(end->wireMesh->vertices().size(), 7u * 6u + 2u);
  wire->SetAddStrippedWireToEnd(false);
  wire->RunUpdate();
  EXPECT_EQ(wire->endPiece(), nullptr);
}

TEST_F(WireMeshTest, CapsulesOnlyWithAMeshColliderAndTheyFollowTheSamples) {
  WireMesh* plain = Make(2);
  EXPECT_EQ(plain->colliderHolder(), nullptr);

  WireMesh* wire = Make(2, false);
  // The collider has to be on the object before the build, because its presence is what asks for
  // capsules. The plain wire above has none and gets no holder.
  wire->sceneObject()->AddComponent<engine::MeshCollider>();
  wire->OnJsonLoad();
  ASSERT_NE(wire->colliderHolder(), nullptr);
  // One capsule joins each pair of neighbouring samples, so 51 samples need 50.
  EXPECT_EQ(wire->capsules().size(), 50u);
  const engine::CapsuleCollider* first = wire->capsules()[0].get();
  // The height is the distance between the two samples the capsule joins, and its radius is that
  // of the wire.
  EXPECT_NEAR(first->height, Vector3::Distance(wire->curvePoints()[0], wire->curvePoints()[1]),
              1e-6f);
  EXPECT_FLOAT_EQ(first->radius, 0.005f);
  EXPECT_EQ(first->sceneObject()->name(), "WireCollider1");

  // A point added later (as seating does) means more samples and more capsules.
  engine::SceneObject* extra = engine::SceneObject::Create("P2");
  extra->transform()->position({2, 0, 0});
  wire->controlPoints.emplace_back(extra->transform());
  // Two curves have 102 samples and so 101 capsules, counting the one between the doubled samples
  // at the join. The holder's child count matches, so no old capsule objects are left behind.
  wire->DrawTube();
  EXPECT_EQ(wire->capsules().size(), 101u);
  EXPECT_EQ(wire->colliderHolder()->childCount(), 101);
  for (const auto& capsule : wire->capsules())
    EXPECT_NE(capsule.get(), nullptr);
}

TEST_F(WireMeshTest, MovingAParentRedrawsThroughThePositionTest) {
  engine::SceneObject* plug = engine::SceneObject::Create("Plug");
  WireMesh* wire = Make(2, false);
  // Only the second point hangs under the plug, so moving the plug changes that point's world
  // position and leaves its local one as it was.
  wire->controlPoints[1]->SetParent(plug->transform());
  wire->OnJsonLoad();
  // The first updates take in the settings the build does not record.
  for (int i = 0; i < 10 && wire->shouldRedraw(); ++i)
    wire->RunUpdate();
  // The loop above gives up after ten updates, so this check fails if the wire never settles
  // instead of hanging the test.
  EXPECT_FALSE(wire->shouldRedraw());
  plug->transform()->position({0, 1, 0});
  EXPECT_TRUE(wire->shouldRedraw());
  wire->RunUpdate();
  EXPECT_FALSE(wire->shouldRedraw());
  // The last sample has followed the point up by one unit, so the redraw used world positions.
  EXPECT_NEAR(wire->curvePoints().back().y, 1.0f, 1e-5f);
}

TEST_F(WireMeshTest, StripedWiresStartWithNoRepeatAlongTheWire) {
  WireMesh* wire = Make(2, false);
  // The type is set before the build, which chooses the striped material from it.
  wire->wireType = WireType::Traveller_Alt_2;
  wire->OnJsonLoad();
  engine::Material* material =
      wire->sceneObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_NE(material->GetTexture("_MainTex"), nullptr);
  // The build leaves the repeat at 0. SetMaterials then sets it from the length: 10 stripes per
  // unit on a wire one unit long gives 10.
  EXPECT_FLOAT_EQ(material->GetTextureScale("_MainTex").y, 0.0f);
  wire->SetMaterials();
  // The material is fetched again, so the check reads whatever the renderer now uses.
  material = wire->sceneObject()->GetComponent<engine::MeshRenderer>()->sharedMaterial();
  EXPECT_NEAR(material->GetTextureScale("_MainTex").y, 10.0f, 1e-3f);
}

TEST_F(WireMeshTest, OwnColourWiresShareOneMaterialPerFinish) {
  WireMesh* a = Make(2, false);
  WireMesh* b = Make(2, false);
  // These values equal the defaults that the first wire keeps, so both have the same finish and
  // must share a material. If the defaults change, this pair must change too.
  b->metallic = 0.04f;
  b->smoothness = 0.47f;
  WireMesh* c = Make(2, false);
  c->metallic = 0.2f;
  for (WireMesh* wire : {a, b, c})
    wire->OnJsonLoad();
  EXPECT_EQ(a->solidMaterial(), b->solidMaterial());
  EXPECT_NE(a->solidMaterial(), c->solidMaterial());
  // Three wires but two finishes, so two cache entries. The count relies on TearDown emptying the
  // static cache.
  EXPECT_EQ(WireMesh::vertexColorMats.size(), 2u);
  // With a shared material the colour of a wire has to come from its vertices, hence one colour
  // per vertex.
  EXPECT_EQ(a->wireMesh->colors().size(), a->wireMesh->vertices().size());
}

TEST_F(WireMeshTest, StripeTexturesStayInsideThePicture) {
  const engine::Color green(0, 1, 0, 1);
  // Wide diagonal stripes whose pass runs past the last row; a colour that does not parse.
  const std::vector<WireMesh::Stripe> stripes = {
      {200.0f, false, "#ffffff"}, {200.0f, false, "#ebe709"}, {30.0f, true, "not a colour"}};
  engine::Texture2D* texture = WireMesh::GetStripedTexture(green, stripes);
  ASSERT_NE(texture, nullptr);
  const std::vector<engine::Color> pixels = texture->GetPixels();
  // The picture is 256 by 256, and a pixel's index is 256 * row + column. 256 * 10 + 180 is thus
  // column 180 of row 10.
  ASSERT_EQ(pixels.size(), 65536u);
  EXPECT_EQ(engine::Color32(pixels[1]), engine::Color32(255, 255, 255, 255)) << "stripe 0";
  EXPECT_EQ(engine::Color32(pixels[0]), engine::Color32(green));
  EXPECT_EQ(engine::Color32(pixels[256 * 10 + 180]), engine::Color32(0, 0, 0, 0))
      << "a horizontal stripe of no colour is transparent black";

  const auto none = WireMesh::GetStripedTexture(green, {})->GetPixels();
  // Without stripes the base colour is not painted either; the pixel is transparent black and not
  // green.
  EXPECT_EQ(engine::Color32(none[300]), engine::Color32(0, 0, 0, 0));
}

TEST_F(WireMeshTest, TexturePathsAreRelativeAndEncoded) {
  // Accepted paths come back percent-encoded. A percent sign is itself encoded, so "%2e%2e"
  // becomes "%252e%252e" and decoding it once cannot yield "..". Parent steps, a leading slash, a
  // colon scheme and backslashes give nullopt rather than a repaired path.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"wires/red.png", "wires/red.png"},
      {"wires/red stripe.png", "wires/red%20stripe.png"},
      {"%2e%2e/secret", "%252e%252e/secret"},
      {"wires/a?b=1#c", "wires/a%3Fb%3D1%23c"},
      {"../secret.png", std::nullopt},
      {"wires/../../secret.png", std::nullopt},
      {"..", std::nullopt},
      {"/etc/passwd", std::nullopt},
      {"http://elsewhere/x.png", std::nullopt},
      {"file:x.png", std::nullopt},
      {"wires\\..\\x.png", std::nullopt},
  };
  for (const auto& [path, expected] : cases) {
    SCOPED_TRACE(path);
    EXPECT_EQ(WireMesh::SafeTexturePath(path), expected);
  }
}

// Wires register with every object between a control point and the outermost interactive
// object above it.
TEST_F(WireMeshTest, ReferencesReachTheOutermostInteractiveObject) {
  engine::SceneObject* furnace = engine::SceneObject::Create("Furnace");
  engine::SceneObject* plug = engine::SceneObject::Create("Plug", furnace->transform());
  // Plug is the only interactive object in the chain, so the climb from the control point takes in
  // Holder and Plug and stops below Furnace.
  plug->AddComponent<InteractionSystem::SimpleAction>();
  engine::SceneObject* holder = engine::SceneObject::Create("Holder", plug->transform());
  WireMesh* wire = Make(2, false);
  wire->controlPoints[1]->SetParent(holder->transform());
  wire->OnJsonLoad();
  // A second load must not register the wire again, which is why the lists below hold exactly one
  // entry.
  wire->OnJsonLoad();  // once only
  for (engine::SceneObject* on : {wire->controlPoints[1]->sceneObject(), holder, plug}) {
    SCOPED_TRACE(on->name());
    auto* reference = on->GetComponent<WireReference>();
    ASSERT_NE(reference, nullptr);
    ASSERT_EQ(reference->wires.size(), 1u);
    EXPECT_EQ(reference->wires[0].get(), wire);
  }
  EXPECT_EQ(furnace->GetComponent<WireReference>(), nullptr);
  // The first point has no interactive object above it, so not even the point itself gets a
  // reference.
  EXPECT_EQ(wire->controlPoints[0]->sceneObject()->GetComponent<WireReference>(), nullptr);
}

// An attached item sits at its point of the wire in world space, faces along the wire and
// is then turned about its own up and forward axes.
TEST_F(WireMeshTest, AttachmentsSitOnTheWireFacingAlongItThenTurn) {
  struct Case {
    const char* name;
    Vector3 forward;
    float upRotation, forwardRotation;
    Vector3 expectedForward, expectedUp;
  };
  const std::vector<Case> cases = {
      {"along the wire", {0, 0, 1}, 0, 0, {0, 0, 1}, {0, 1, 0}},
      {"another direction", {1, 0, 0}, 0, 0, {1, 0, 0}, {0, 1, 0}},
      {"a quarter turn about up", {0, 0, 1}, 90, 0, {1, 0, 0}, {0, 1, 0}},
      {"a quarter turn about forward", {0, 0, 1}, 0, 90, {0, 0, 1}, {-1, 0, 0}},
  };
  WireMesh* wire = WireMesh::CreateNewWireMesh();
  // The offset and scale show that the position given to update is local to the wire: (0, 1, 0)
  // doubled and moved by 10 lands at (10, 2, 0).
  wire->transform()->position({10, 0, 0});
  wire->transform()->localScale({2, 2, 2});
  engine::SceneObject* clip = engine::SceneObject::Create("Clip");
  // One clip serves all the cases, so a rotation added to the previous one, instead of set afresh,
  // would fail the later rows.
  for (const Case& c : cases) {
    WireAttachment attachment;
    attachment.myWire = wire;
    attachment.attachedItem = clip;
    attachment.UpRotation = c.upRotation;
    attachment.ForwardRotation = c.forwardRotation;
    attachment.update({0, 1, 0}, c.forward);
    const engine::Transform* t = clip->transform();
    EXPECT_LT(Vector3::Distance(t->position(), {10, 2, 0}), 1e-5f) << c.name;
    EXPECT_LT(Vector3::Distance(t->forward(), c.expectedForward), 1e-5f) << c.name;
    EXPECT_LT(Vector3::Distance(t->up(), c.expectedUp), 1e-5f) << c.name;
  }
  // Without an item or a wire nothing moves.
  WireAttachment loose;
  loose.myWire = wire;
  loose.update({5, 5, 5}, {1, 0, 0});
  WireAttachment unowned;
  unowned.attachedItem = clip;
  unowned.update({5, 5, 5}, {1, 0, 0});
  // This is where the loop left the clip; neither incomplete attachment has moved it.
  EXPECT_LT(Vector3::Distance(clip->transform()->position(), {10, 2, 0}), 1e-5f);
}

// A build places each attachment at its fraction of its curve.
TEST_F(WireMeshTest, ABuildPlacesAttachmentsAtTheirPointOfTheCurve) {
  WireMesh* wire = Make(3, false);
  engine::SceneObject* clip = engine::SceneObject::Create("Clip");
  WireAttachment attachment;
  attachment.myWire = wire;
  attachment.attachedItem = clip;
  // The index picks the curve that starts at point 1, and the percent is a fraction from 0 to 1
  // along it, so 0.5 lands at x 1.5.
  attachment.firstControlIndex = 1;
  attachment.percent = 0.5f;
  // The list stores a copy, so the fields are filled in before this line.
  wire->myAttachments.push_back(attachment);
  wire->OnJsonLoad();
  // The second curve runs straight from x 1 to x 2.
  EXPECT_LT(Vector3::Distance(clip->transform()->position(), {1.5f, 0, 0}), 1e-4f);
  EXPECT_LT(Vector3::Distance(clip->transform()->forward(), {1, 0, 0}), 1e-4f);
}

// The first build waits for the wire stage of the load; a wire destroyed before the stage
// runs is left out of it.
TEST_F(WireMeshTest, TheQueuedFirstBuildSkipsAWireDestroyedBeforeItsStage) {
  // The buckets are static, so they are emptied first to keep the count below exact, and again at
  // the end to leave no queued builds behind.
  Json::JsonLoaderObject::loadingBuckets().clear();
  WireMesh* kept = Make(2, false);
  WireMesh* gone = Make(2, false);
  engine::Player::Frame();  // start steps queue both builds
  auto& actions =
      Json::JsonLoaderObject::loadingBuckets().at(Json::LoadingBucket::Bucket::Wire)->actions;
  ASSERT_EQ(actions.size(), 2u);
  // Destroyed after queueing but before the stage runs, so its action is still in the list and
  // must report itself invalid.
  engine::Object::DestroyImmediate(gone->sceneObject());
  EXPECT_TRUE(actions[0].action.valid());
  EXPECT_FALSE(actions[1].action.valid());
  for (auto& action : actions)
    action.InvokeAction();
  // Invoking the invalid action as well must do no harm; the surviving wire still gets its first
  // build.
  EXPECT_TRUE(kept->initialised());
  Json::JsonLoaderObject::loadingBuckets().clear();
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
