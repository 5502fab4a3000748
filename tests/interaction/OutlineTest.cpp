/*
 * Checks the two ways an object is marked: a pulsing fill for the target a device has selected,
 * and a guidance outline for an object named by a procedure. The fill belongs to a device slot,
 * whose material and alpha the manager keeps and changes in Update. Both submit draws anew each
 * frame, so the draw tests run a frame and then read that frame's list. Smoothed normals and baked
 * meshes are tested as the data behind the outline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Player.h"
#include "interaction/OutlineManager.h"
#include "tests/interaction/InteractionTestSupport.h"

namespace Quorvanta::InteractionSystem::testing {
namespace {

using V = engine::Vector3;

class OutlineTest : public InteractionTest {
 protected:
  void SetUp() override {
    InteractionTest::SetUp();
    // The manager has to exist before a slot is asked for.
    engine::SceneObject::Create("Highlighter")->AddComponent<OutlineManager>();
    slot = OutlineManager::AddDevice();
    target = engine::SceneObject::Create("Valve")->AddComponent<FakeInteractable>();
  }
  // One frame of the fill.
  float Step(bool show) {
    // A frame passes before each Update, so every step moves the fill on by one sixtieth of a
    // second.
    engine::Player::Run(1);
    OutlineManager::Update(show, slot);
    return OutlineManager::touchHighlights()[static_cast<size_t>(slot)].shownAlpha;
  }
  int32_t slot = 0;
  FakeInteractable* target = nullptr;
};

TEST_F(OutlineTest, TheFillGrowsInAboutNineTenthsOfASecondThenPulses) {
  const float full = OutlineManager::fillColor().a;
  EXPECT_FLOAT_EQ(full, 0.4509804f);
  OutlineManager::AddSelectionHighlight(target, slot);
  int frames = 0;
  // Counts frames until the alpha is within 0.01 of full, about 54 for 0.9 s. The limit of 600
  // ends the loop if the fill never gets there.
  while (Step(true) < full - 0.01f && frames < 600)
    ++frames;
  EXPECT_NEAR(frames / 60.0f, 0.9f, 0.05f);
  float lowest = full;
  int lowestFrame = 0;
  // 95 frames are 1.58 s, just over one period of 1.571 s, so the low point occurs once in the
  // range, near frame 47.
  for (int i = 1; i <= 95; ++i) {
    const float shown = Step(true);
    if (shown < lowest) {
      lowest = shown;
      lowestFrame = i;
    }
  }
  // The pulse dips by 0.2 from the full 0.4509804 and does not go down to 0.
  EXPECT_NEAR(lowest, 0.2509804f, 0.002f);
  EXPECT_NEAR(lowestFrame / 60.0f, 1.5708f / 2.0f, 0.05f) << "half of a 1.571 s period";
  EXPECT_TRUE(OutlineManager::SelectionHighlightsContains(target));
}

TEST_F(OutlineTest, WithoutRestTheFillStaysAtZero) {
  OutlineManager::AddSelectionHighlight(target, slot);
  // With show false, no number of frames starts the fill, though the target is selected.
  for (int i = 0; i < 30; ++i)
    EXPECT_FLOAT_EQ(Step(false), 0.0f);
  OutlineManager::ResetOutlines();
  EXPECT_FALSE(OutlineManager::SelectionHighlightsContains(target));
}

TEST_F(OutlineTest, NormalsAreSmoothedAcrossASeam) {
  engine::Mesh* mesh = engine::Mesh::Create("Seam");
  // The first two vertices share a position but have normals along x and y, as on a hard edge.
  // Their sum (1, 1, 0) scaled to length 1 gives 0.7071 on both axes.
  mesh->vertices({V(0.0f, 0.0f, 0.0f), V(0.0f, 0.0f, 0.0f), V(1.0f, 0.0f, 0.0f)});
  mesh->normals({V(1.0f, 0.0f, 0.0f), V(0.0f, 1.0f, 0.0f), V(0.0f, 0.0f, 1.0f)});
  const auto smooth = Outline2::SmoothNormals(*mesh);
  ASSERT_EQ(smooth.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(smooth[i].x, 0.7071f, 1e-4f);
    EXPECT_NEAR(smooth[i].y, 0.7071f, 1e-4f);
    EXPECT_NEAR(smooth[i].z, 0.0f, 1e-6f);
  }
  EXPECT_EQ(smooth[2], V(0.0f, 0.0f, 1.0f)) << "a vertex alone keeps its normal";
  // The call also writes to the mesh it is given: the smoothed normals become three-part texture
  // coordinates, and the mesh's own normals are not needed for the outline.
  EXPECT_EQ(mesh->GetUVDimension(3), 3);
  EXPECT_EQ(mesh->GetUVs3(3), smooth) << "stored in texture channel 3";
}

TEST_F(OutlineTest, AGuidanceOutlineIsAddedOnceAndSwitched) {
  engine::SceneObject* tool = engine::SceneObject::Create("Meter");
  OutlineManager::AddPGOutline(tool);
  OutlineManager::AddPGOutline(tool);
  // The second call finds the outline that is there; another component would draw everything
  // twice.
  EXPECT_EQ(tool->GetComponents<Outline2>().size(), 1u);
  OutlineManager::RemovePGOutline(tool);
  // Removing only switches the component off; it stays on the object.
  EXPECT_FALSE(tool->GetComponent<Outline2>()->enabled());
  // An object that never had an outline must be accepted.
  OutlineManager::RemovePGOutline(engine::SceneObject::Create("Bare"));
}

TEST_F(OutlineTest, BakingCopiesTheMeshAsOneSubmesh) {
  engine::SceneObject* cover = engine::SceneObject::Create("Cover");
  engine::Mesh* mesh = engine::Mesh::Create("Cover");
  mesh->vertices({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(1, 1, 0)});
  // One triangle in each of two submeshes. The copy holds both in a single submesh, hence 6
  // indices.
  mesh->subMeshCount(2);
  mesh->SetTriangles({0, 1, 2}, 0);
  mesh->SetTriangles({1, 3, 2}, 1);
  cover->AddComponent<engine::MeshFilter>()->sharedMesh(mesh);
  auto* bake = cover->AddComponent<OutlineBake>();
  bake->BakeMesh();
  ASSERT_TRUE(bake->mesh);
  EXPECT_EQ(bake->mesh->name(), "Cover copy");
  EXPECT_EQ(bake->mesh->subMeshCount(), 1);
  EXPECT_EQ(bake->mesh->triangles().size(), 6u);
}

TEST_F(OutlineTest, ASnappedDeviceSelectsAndReleasesItsTarget) {
  // Opens the two protected steps of a device, so selection can be tested without pointer input.
  class Pointer : public InteractionDevice {
   public:
    void Snap(IInteractable* snap) { SnapTo(snap); }
    void Release() { UnSnap(true); }
  } pointer;
  // Must be the slot handed out by AddDevice, since the highlight is kept under the device's
  // index.
  pointer.deviceIndex = slot;
  pointer.Snap(target);
  EXPECT_TRUE(OutlineManager::SelectionHighlightsContains(target));
  pointer.Release();
  EXPECT_FALSE(OutlineManager::SelectionHighlightsContains(target));
}

// A renderer with a two-submesh mesh, for the draws the outlines submit.
engine::MeshRenderer* Rendered(const std::string& name, int layer = 0) {
  engine::SceneObject* object = engine::SceneObject::Create(name);
  object->layer(layer);
  engine::Mesh* mesh = engine::Mesh::Create(name);
  mesh->vertices({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), V(1, 1, 0)});
  mesh->subMeshCount(2);
  mesh->SetTriangles({0, 1, 2}, 0);
  mesh->SetTriangles({1, 3, 2}, 1);
  object->AddComponent<engine::MeshFilter>()->sharedMesh(mesh);
  return object->AddComponent<engine::MeshRenderer>();
}

// Lets a test choose the renderers that are highlighted.
class HighlightedFake : public FakeInteractable {
 public:
  QV_CLONEABLE(HighlightedFake)
  std::vector<engine::Renderer*> Highlights() const override { return renderers; }
  std::vector<engine::Renderer*> renderers;
};

TEST_F(OutlineTest, ASelectedTargetsMeshesAreDrawnEachFrameInTheSlotsMaterial) {
  auto* main = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
  // The manager finds its camera by this tag.
  main->sceneObject()->tag("MainCamera");
  auto* valve = engine::SceneObject::Create("Wheel")->AddComponent<HighlightedFake>();
  engine::MeshRenderer* wheel = Rendered("Wheel mesh");
  wheel->transform()->position(V(2, 0, 0));
  engine::MeshRenderer* fixed = Rendered("Static mesh");
  fixed->sceneObject()->isStatic = true;
  valve->renderers = {wheel, fixed};
  OutlineManager::AddSelectionHighlight(valve, slot);
  EXPECT_EQ(OutlineManager::mainCamera(), main);
  // Two passes show that draws are neither lost nor piled up from one frame to the next.
  for (int frame = 0; frame < 2; ++frame) {
    engine::Player::Run(1);
    const auto& draws = engine::Graphics::FrameDraws();
    // Two renderers with two submeshes would make 4 draws; leaving out the static one makes 2.
    ASSERT_EQ(draws.size(), 2u) << "each submesh, the static object skipped";
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(draws[k].submesh, k);
      EXPECT_EQ(draws[k].layer, 0);
      EXPECT_EQ(draws[k].camera.get(), main);
      EXPECT_EQ(draws[k].material.get(),
                OutlineManager::touchHighlights()[static_cast<size_t>(slot)].material.get());
      // m03 is the x shift of the matrix, so the draw follows the wheel to x = 2.
      EXPECT_FLOAT_EQ(draws[k].matrix.m03, 2.0f);
    }
  }
  OutlineManager::RemoveSelectionHighlight(valve, slot);
  engine::Player::Run(1);
  EXPECT_TRUE(engine::Graphics::FrameDraws().empty()) << "draws last one frame";
}

TEST_F(OutlineTest, AGuidanceOutlineDrawsThreePassesPerSubmeshForItsLayersCamera) {
  auto* main = engine::SceneObject::Create("Main Camera")->AddComponent<engine::Camera>();
  main->sceneObject()->tag("MainCamera");
  struct Case {
    int layer;
    bool toolCamera;
    size_t draws;
  };
  // Three passes for each of two submeshes make 6 draws. Layer 24 is drawn for the tool camera
  // alone, so without that camera there are none.
  for (const Case& c : {Case{0, false, 6}, Case{24, true, 6}, Case{24, false, 0}}) {
    engine::Camera* tools = nullptr;
    if (c.toolCamera)
      tools = engine::SceneObject::Create("Tool Camera")->AddComponent<engine::Camera>();
    engine::MeshRenderer* meter = Rendered("Meter", c.layer);
    OutlineManager::AddPGOutline(meter->sceneObject());
    engine::Player::Run(1);
    const auto& draws = engine::Graphics::FrameDraws();
    ASSERT_EQ(draws.size(), c.draws) << c.layer;
    for (size_t i = 0; i < draws.size(); ++i) {
      const char* expected[] = {Outline2::kMaskMaterial, Outline2::kFillVisibleMaterial,
                                Outline2::kFillHiddenMaterial};
      // Draws are grouped by submesh, with the passes in a fixed order inside each group. Draw 4
      // is pass 4 % 3 = 1, the visible fill, of submesh 4 / 3 = 1.
      EXPECT_EQ(draws[i].material->name(), expected[i % 3]);
      EXPECT_EQ(draws[i].submesh, static_cast<int>(i / 3));
      EXPECT_EQ(draws[i].layer, c.layer);
      EXPECT_EQ(draws[i].camera.get(), c.layer == 24 ? tools : engine::Camera::main());
    }
    EXPECT_EQ(
        meter->sceneObject()->GetComponent<engine::MeshFilter>()->sharedMesh()->GetUVDimension(3),
        3)
        << "normals smoothed at the start";
    OutlineManager::RemovePGOutline(meter->sceneObject());
    engine::Player::Run(1);
    EXPECT_TRUE(engine::Graphics::FrameDraws().empty());
    engine::Object::DestroyImmediate(meter->sceneObject());
    // Destroyed at once, because the last case depends on there being no tool camera left from the
    // one before.
    if (tools != nullptr) engine::Object::DestroyImmediate(tools->sceneObject());
  }
}

}  // namespace
}  // namespace Quorvanta::InteractionSystem::testing
