// Renderers, animators, particles, probes and render settings on scene objects.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Instantiate.h"

namespace engine {
namespace {

class RendererComponentsTest : public ::testing::Test {
 protected:
  // Render settings and the list of submitted draws are reached through static calls, so without a
  // reset one test's values could be seen by the next.
  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }

  // Two opposite corners are enough to give bounds of size 1 around the origin. The mesh has no
  // triangles, so it suits checks on bounds, vertex counts and per-vertex data.
  static Mesh* UnitCube() {
    Mesh* m = Mesh::Create("cube");
    m->vertices({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    return m;
  }
};

TEST_F(RendererComponentsTest, MeshRendererBoundsFollowTheMeshThroughTheTransform) {
  SceneObject* o = SceneObject::Create("Box");
  // The mesh goes to the filter alone; the renderer takes it from the filter on the same object
  // when asked for its bounds.
  o->AddComponent<MeshFilter>()->sharedMesh(UnitCube());
  auto* r = o->AddComponent<MeshRenderer>();
  o->transform()->position({10, 0, 0});
  o->transform()->localScale({2, 4, 1});
  EXPECT_EQ(r->bounds(), Bounds({10, 0, 0}, {2, 4, 1}));
  // The world box stays aligned to the axes, so a quarter turn about y exchanges the scaled sizes
  // 2 and 1. The local bounds below ignore the transform altogether.
  o->transform()->rotation(Quaternion::Euler(0, 90, 0));  // x and z swap
  EXPECT_EQ(r->bounds(), Bounds({10, 0, 0}, {1, 4, 2}));
  EXPECT_EQ(r->localBounds(), Bounds(Vector3::zero, Vector3::one));
}

TEST_F(RendererComponentsTest, MaterialsGiveTheRendererItsOwnCopiesSharedOnesStayShared) {
  Material* shared = Material::Create("Standard");
  shared->name("Paint");
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  auto* ra = a->AddComponent<MeshRenderer>();
  auto* rb = b->AddComponent<MeshRenderer>();
  // The null slot is deliberate input: copying the materials must keep it null and at the same
  // index.
  ra->sharedMaterials(std::vector<Material*>{shared, nullptr});
  rb->sharedMaterial(shared);
  EXPECT_EQ(ra->sharedMaterial(), shared);

  // The first call copies each material that is set and puts the copies into this renderer's
  // slots. From then on sharedMaterial() returns the copy as well, so the original must be
  // compared through the pointer kept in shared.
  std::vector<Material*> own = ra->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], shared);
  EXPECT_EQ(own[1], nullptr);
  EXPECT_EQ(own[0]->name(), "Paint (Instance)");
  own[0]->color(Color(1, 0, 0, 1));
  EXPECT_EQ(shared->color(), Color(1, 1, 1, 1));
  EXPECT_EQ(ra->materials()[0], own[0]);  // made once
  EXPECT_EQ(ra->sharedMaterial(), own[0]);
  // The other renderer was never asked for its own materials, so it still uses the original.
  EXPECT_EQ(rb->sharedMaterial(), shared);
}

TEST_F(RendererComponentsTest, MeshFilterMeshIsAPerFilterCopy) {
  Mesh* cube = UnitCube();
  SceneObject* o = SceneObject::Create("Box");
  auto* f = o->AddComponent<MeshFilter>();
  f->sharedMesh(cube);
  // The first call copies the mesh and stores the copy in the filter. Later calls return that same
  // copy, and sharedMesh() no longer gives the cube.
  Mesh* own = f->mesh();
  EXPECT_NE(own, cube);
  EXPECT_EQ(own->vertexCount(), 2);
  EXPECT_EQ(f->mesh(), own);
  EXPECT_EQ(f->sharedMesh(), own);
}

TEST_F(RendererComponentsTest, SkinnedRendererKeepsWeightsOfTheMeshShapesAndRemapsBones) {
  Mesh* face = Mesh::Create("face");
  face->vertices({{0, 0, 0}, {1, 1, 1}});
  face->AddBlendShapeFrame("Blink", 100, {{0, 0, 0}, {0, 1, 0}});
  SceneObject* root = SceneObject::Create("Head");
  // The bone is a child of the root, so Instantiate copies it together with the renderer that
  // refers to it.
  SceneObject* bone = SceneObject::Create("Jaw", root->transform());
  auto* skin = root->AddComponent<SkinnedMeshRenderer>();
  skin->sharedMesh(face);
  skin->rootBone = bone->transform();
  skin->bones = {Ref<Transform>(bone->transform())};
  LogCapture log;
  skin->SetBlendShapeWeight(0, 75);
  // An index past the mesh's one shape is logged and dropped. Reading the same index gives 0
  // without adding to the count of that message.
  skin->SetBlendShapeWeight(3, 10);  // no such shape
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 75);
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(3), 0);
  EXPECT_EQ(log.Count(LogLevel::Error, "no blend shape"), 1u);
  EXPECT_EQ(skin->localBounds(), face->bounds());

  // References to transforms inside the copied tree must point at their counterparts in the copy;
  // otherwise the new head would be moved by the old jaw. The mesh is not part of the tree and
  // stays shared.
  SceneObject* copy = Instantiate(root);
  auto* copied = copy->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->rootBone.get(), copy->transform()->Find("Jaw"));
  EXPECT_EQ(copied->bones[0].get(), copy->transform()->Find("Jaw"));
  EXPECT_EQ(copied->sharedMesh(), face);
}

TEST_F(RendererComponentsTest, LineAndSpriteRendererBounds) {
  SceneObject* o = SceneObject::Create("Wire");
  o->transform()->position({100, 0, 0});
  auto* line = o->AddComponent<LineRenderer>();
  // The count sets how many points exist and must come before SetPosition. With three points, the
  // write to index 5 below is logged and does not stretch the bounds.
  line->positionCount(3);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {4, 0, 0});
  line->SetPosition(2, {4, 2, 0});
  line->startWidth = line->endWidth = 0.5f;
  LogCapture log;
  line->SetPosition(5, {9, 9, 9});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  // The points span 4 by 2 by 0 around (2, 1, 0), and the width of 0.5 is added on each axis. The
  // object's x of 100 plays no part until useWorldSpace is off, when the centre moves to 102.
  EXPECT_EQ(line->bounds(), Bounds({2, 1, 0}, {4.5f, 2.5f, 0.5f}));  // world positions
  line->useWorldSpace = false;
  EXPECT_EQ(line->bounds(), Bounds({102, 1, 0}, {4.5f, 2.5f, 0.5f}));

  Texture2D* t = Texture2D::Create(100, 50);
  SceneObject* s = SceneObject::Create("Icon");
  auto* sr = s->AddComponent<SpriteRenderer>();
  // At 50 pixels per unit the picture is 2 by 1 units, reaching right and up from a pivot in its
  // lower-left corner.
  sr->sprite(Sprite::Create(t, Rect(0, 0, 100, 50), Vector2(0, 0), 50));
  EXPECT_EQ(sr->bounds(), Bounds({1, 0.5f, 0}, {2, 1, 0}));
  // The flip mirrors about the pivot and not about the picture's middle, so the centre goes from x
  // = 1 to x = -1 while the size stays.
  sr->flipX = true;
  EXPECT_EQ(sr->bounds(), Bounds({-1, 0.5f, 0}, {2, 1, 0}));
}

TEST_F(RendererComponentsTest, ALineWidthCurveIsLinearBetweenKeysAndFlatBeyond) {
  // The keys are given out of order on purpose, since Evaluate needs neighbouring keys in time
  // order to interpolate.
  AnimationCurve curve({{1.0f, 1.0f}, {0.0f, 1.0f}, {0.3f, 0.4f}, {0.7f, 0.4f}});
  ASSERT_EQ(curve.length(), 4);
  EXPECT_FLOAT_EQ(curve.keys().front().time, 0.0f) << "kept in time order";
  struct Case {
    float t;
    float width;
  };
  // Time 0.15 is halfway from (0, 1) to (0.3, 0.4), giving 0.7, and 0.85 is halfway back up. Times
  // -1 and 2 take the first and last key's value.
  for (const Case& c : {Case{-1.0f, 1.0f}, Case{0.15f, 0.7f}, Case{0.5f, 0.4f}, Case{0.85f, 0.7f},
                        Case{2.0f, 1.0f}}) {
    EXPECT_FLOAT_EQ(curve.Evaluate(c.t), c.width) << c.t;
  }
  // The new key splits the flat stretch between 0.3 and 0.7, so the value there falls from 0.4 to
  // 0.2.
  curve.AddKey(0.5f, 0.2f);
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.2f);
  // A curve without keys evaluates to 1 rather than 0.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 1.0f);

  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->startWidth = 2.0f;
  line->endWidth = 4.0f;
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 3.0f) << "without keys: start to end width";
  line->positionCount(2);
  // Point 0 is never set and stays at the origin, so the line is 10 units long.
  line->SetPosition(1, {10, 0, 0});
  // Once the curve has keys it replaces startWidth and endWidth: the middle is now (1 + 3) / 2 = 2
  // instead of 3. The bounds grow by the largest key, 10 + 3 = 13 along x.
  line->widthCurve = AnimationCurve({{0.0f, 1.0f}, {1.0f, 3.0f}});
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 2.0f);
  EXPECT_EQ(line->bounds(), Bounds({5, 0, 0}, {13, 3, 3})) << "grown by the widest key";
}

TEST_F(RendererComponentsTest, ALineTextureRunsByItsMode) {
  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = 0.5f;
  struct Case {
    LineTextureMode mode;
    float u;
  };
  // The third of five points, 3 units along a line of 12.
  for (const Case& c : {Case{LineTextureMode::Stretch, 0.25f}, Case{LineTextureMode::Tile, 6.0f},
                        Case{LineTextureMode::DistributePerSegment, 0.5f},
                        Case{LineTextureMode::RepeatPerSegment, 2.0f}}) {
    // Stretch gives 3 / 12 = 0.25 and Tile gives 3 / 0.5 = 6, length over width. The per-segment
    // modes ignore distance: point 2 of 4 segments is 0.5 when distributed and 2 when repeated.
    line->textureMode = c.mode;
    EXPECT_FLOAT_EQ(line->TextureU(2, 5, 3.0f, 12.0f), c.u) << static_cast<int>(c.mode);
  }
}

TEST_F(RendererComponentsTest, UVChannelsHoldTwoThreeOrFourFloats) {
  Mesh* m = UnitCube();
  m->SetUVs(1, {{1, 2}, {3, 4}});
  m->SetUVs3(2, {{1, 2, 3}, {4, 5, 6}});
  m->SetUVs4(3, {{1, 2, 3, 4}, {5, 6, 7, 8}});
  struct Case {
    int channel;
    int dimension;
    Vector4 second;
  };
  // Components beyond a channel's dimension read as 0. Channel 0 was never written, yet it reports
  // dimension 2.
  for (const Case& c : {Case{0, 2, {}}, Case{1, 2, {3, 4, 0, 0}}, Case{2, 3, {4, 5, 6, 0}},
                        Case{3, 4, {5, 6, 7, 8}}}) {
    EXPECT_EQ(m->GetUVDimension(c.channel), c.dimension) << c.channel;
    // An unwritten channel returns an empty list, so the element checks below would index past its
    // end.
    if (c.channel == 0) {
      EXPECT_TRUE(m->GetUVs4(0).empty());
      continue;
    }
    ASSERT_EQ(m->GetUVs4(c.channel).size(), 2u);
    EXPECT_EQ(m->GetUVs4(c.channel)[1], c.second) << c.channel;
    EXPECT_EQ(m->GetUVs(c.channel)[1], Vector2(c.second.x, c.second.y)) << "read as two floats";
  }
  EXPECT_EQ(m->GetUVs3(3)[0], Vector3(1, 2, 3));
  // Setting a channel again replaces both its data and its dimension; nothing of the earlier
  // four-float values remains in z and w.
  m->SetUVs(3, {{9, 9}});
  EXPECT_EQ(m->GetUVDimension(3), 2) << "the last setter decides";
  EXPECT_EQ(m->GetUVs4(3)[0], Vector4(9, 9, 0, 0));
  LogCapture log;
  m->SetUVs3(4, {{1, 2, 3}});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  m->Clear();
  EXPECT_TRUE(m->GetUVs4(2).empty());
}

TEST_F(RendererComponentsTest, SubmittedMeshDrawsAreRecordedForOneFrame) {
  Mesh* m = UnitCube();
  // Makes submesh 1 valid for the first draw, while index 2 in the third stays out of range.
  m->subMeshCount(2);
  auto* camera = SceneObject::Create("Eye")->AddComponent<Camera>();
  Material* material = Material::Create("Unlit/Color");
  Matrix4x4 at = Matrix4x4::identity;
  // m03 is the x translation, which gives the recorded matrix something to be recognised by.
  at.m03 = 3.0f;
  Graphics::DrawMesh(m, at, material, 24, camera, 1);
  Graphics::DrawMesh(m, at, material, 0);
  Graphics::DrawMesh(m, at, material, 0, nullptr, 2);  // no such submesh
  Graphics::DrawMesh(nullptr, at, material, 0);
  // Of the four submissions, the one with a missing submesh and the one without a mesh leave no
  // record. The size is asserted because both elements are indexed below.
  ASSERT_EQ(Graphics::FrameDraws().size(), 2u);
  // Refers to an entry of the current frame's list, so it must not be read after the Player call
  // that empties the list.
  const MeshDraw& first = Graphics::FrameDraws()[0];
  EXPECT_EQ(first.mesh.get(), m);
  EXPECT_EQ(first.submesh, 1);
  EXPECT_FLOAT_EQ(first.matrix.m03, 3.0f);
  EXPECT_EQ(first.material.get(), material);
  EXPECT_EQ(first.layer, 24);
  EXPECT_EQ(first.camera.get(), camera);
  EXPECT_EQ(Graphics::FrameDraws()[1].camera.get(), nullptr);
  Player::Run(1);
  EXPECT_TRUE(Graphics::FrameDraws().empty());
}

TEST_F(RendererComponentsTest, AnimatorParametersAreTypedByName) {
  auto* anim = SceneObject::Create("Door")->AddComponent<Animator>();
  // Setting a parameter creates it and fixes its type; no controller has to declare it first.
  anim->SetBool("Open", true);
  anim->SetFloat("Speed", 1.5f);
  anim->SetInteger("Step", 3);
  anim->SetTrigger("Knock");
  EXPECT_TRUE(anim->GetBool("Open"));
  EXPECT_FLOAT_EQ(anim->GetFloat("Speed"), 1.5f);
  EXPECT_EQ(anim->GetInteger("Step"), 3);
  EXPECT_FALSE(anim->GetBool("Speed"));        // another type reads as zero
  EXPECT_FLOAT_EQ(anim->GetFloat("Open"), 0);  // and so does a name never set
  EXPECT_TRUE(anim->IsTriggerSet("Knock"));
  // Consuming reports the trigger and clears it in one step, so a second consumer gets false.
  EXPECT_TRUE(anim->ConsumeTrigger("Knock"));
  EXPECT_FALSE(anim->ConsumeTrigger("Knock"));
  anim->SetTrigger("Knock");
  anim->ResetTrigger("Knock");
  EXPECT_FALSE(anim->IsTriggerSet("Knock"));
  // One for each setter name. Reads with the wrong type add nothing, and a cleared trigger still
  // counts as a parameter.
  EXPECT_EQ(anim->parameterCount(), 4);
  EXPECT_EQ(anim->GetParameterType("Step"), AnimatorParameterType::Int);
  anim->runtimeAnimatorController = RuntimeAnimatorController::Create("DoorController");
  anim->Play("Opening");
  EXPECT_EQ(anim->playedStates(), (std::vector<std::string>{"Opening"}));
}

TEST_F(RendererComponentsTest, ParticleSystemPlaysOnAwakeAndStopsAfterItsDurationOnTheClock) {
  SceneObject* o = SceneObject::Create("Sparks");
  auto* ps = o->AddComponent<ParticleSystem>();
  // The settings have to be in place before the first frame, because that is when the system
  // starts by itself.
  ps->main.loop = false;
  ps->main.duration = 0.5f;
  o->AddComponent<ParticleSystemRenderer>()->sharedMaterial(
      Material::Create("Particles/Standard Unlit"));
  EXPECT_TRUE(ps->isStopped());
  Player::Frame();  // Start: plays on awake
  EXPECT_TRUE(ps->isPlaying());
  // The 0.5 s duration must fall between the two runs. At 60 frames a second, 20 frames are about
  // 0.33 s and 35 are about 0.58 s; a much longer or shorter frame step would break one of the
  // checks.
  Player::Run(20);
  EXPECT_TRUE(ps->isPlaying());
  Player::Run(15);
  EXPECT_TRUE(ps->isStopped());
  ps->main.loop = true;
  ps->Play();
  // Sixty frames outlast the duration used above, so still playing shows that the loop flag
  // prevents the stop.
  Player::Run(60);
  EXPECT_TRUE(ps->isPlaying());
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  ps->Stop();
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(RendererComponentsTest, RenderSettingsBelongToTheWorldAndProbesCountRenders) {
  Light* sun = SceneObject::Create("Sun")->AddComponent<Light>();
  sun->type = LightType::Directional;
  RenderSettings::sun(sun);
  RenderSettings::ambientMode(AmbientMode::Flat);
  RenderSettings::ambientLight(Color(0.3f, 0.3f, 0.3f, 1));
  RenderSettings::reflectionIntensity(0.5f);
  RenderSettings::skybox(Material::Create("Skybox/Procedural"));
  EXPECT_EQ(RenderSettings::sun(), sun);
  // Destroying the object takes its light along, and the setting then reads as null instead of a
  // dangling pointer. The other settings keep their values until the reset.
  Object::DestroyImmediate(sun->sceneObject());
  EXPECT_EQ(RenderSettings::sun(), nullptr);
  EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Flat);
  Engine::Reset();
  EXPECT_EQ(RenderSettings::ambientMode(), AmbientMode::Skybox);
  EXPECT_FLOAT_EQ(RenderSettings::reflectionIntensity(), 1.0f);
  EXPECT_EQ(RenderSettings::skybox(), nullptr);

  auto* probe = SceneObject::Create("Probe")->AddComponent<ReflectionProbe>();
  // The returned number counts this probe's renders from 1, so 2 is not finished until a second
  // render has been asked for.
  const int id = probe->RenderProbe();
  EXPECT_EQ(id, 1);
  EXPECT_TRUE(probe->IsFinishedRendering(id));
  EXPECT_FALSE(probe->IsFinishedRendering(2));
  probe->RenderProbe();
  EXPECT_EQ(probe->renderCount(), 2);
}

}  // namespace
}  // namespace engine
