#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Behaviour.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WillRenderObject.h"
#include "tests/engine/render/gl/GlScene.h"
#include "tests/support/TempDir.h"

namespace engine::gl::test {
namespace {

using SceneDrawTest = GlSceneTest;

TEST_F(SceneDrawTest, UnlitCubeCoversTheCentreAndNotTheCorners) {
  MakeCamera();
  MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)));
  const Raster r = Screenshot();
  ASSERT_EQ(r.width, 160);
  ASSERT_EQ(r.height, 120);
  EXPECT_TRUE(PixelNear(r, 80, 60, {255, 0, 0}));
  for (auto [x, y] : {std::pair{0, 0}, {159, 0}, {0, 119}, {159, 119}}) {
    EXPECT_TRUE(PixelNear(r, x, y, {0, 0, 255})) << x << "," << y;
  }
  EXPECT_EQ(Pixel(r, 80, 60)[3], 255);
  EXPECT_GT(renderer_->lastFrame().drawCalls, 0);
}

TEST_F(SceneDrawTest, AboveTheCentreIsUpOnTheScreen) {
  MakeCamera();
  MakeCube(Vector3(0, 1.2f, 4), Unlit(Color(1, 0, 0, 1)));
  const Raster r = Screenshot();
  // Rows run from the top: the raised cube shows above the centre, not below it.
  EXPECT_TRUE(PixelNear(r, 80, 30, {255, 0, 0}));
  EXPECT_TRUE(PixelNear(r, 80, 90, {0, 0, 255}));
}

TEST_F(SceneDrawTest, TurningTheLightOffDarkensTheLitFace) {
  MakeCamera(Color(0, 0, 0, 1));
  RenderSettings::ambientMode(AmbientMode::Flat);
  RenderSettings::ambientLight(Color(0.1f, 0.1f, 0.1f, 1));
  Material* lit = Material::Create("Standard");
  lit->color(Color(1, 1, 1, 1));
  MakeCube(Vector3(0, 0, 3), lit);
  SceneObject* lightObject = SceneObject::Create("Sun");
  Light* light = lightObject->AddComponent<Light>();
  light->type = LightType::Directional;
  light->intensity = 1.0f;
  lightObject->transform()->rotation(Quaternion::identity);  // shines along +z onto the face

  const int on = Luma(Screenshot(), 80, 60);
  light->enabled(false);
  const int off = Luma(Screenshot(), 80, 60);
  EXPECT_GT(on, 600);
  EXPECT_LT(off, 150);
  EXPECT_GT(off, 0) << "the ambient light still shows the face";
}

TEST_F(SceneDrawTest, PointLightReachesOnlyWithinItsRange) {
  MakeCamera(Color(0, 0, 0, 1));
  RenderSettings::ambientMode(AmbientMode::Flat);
  RenderSettings::ambientLight(Color(0, 0, 0, 1));
  Material* lit = Material::Create("Standard");
  MakeCube(Vector3(0, 0, 3), lit);
  Light* light = SceneObject::Create("Bulb")->AddComponent<Light>();
  light->type = LightType::Point;
  light->transform()->position(Vector3(0, 0, 1));
  light->range = 5.0f;
  EXPECT_GT(Luma(Screenshot(), 80, 60), 200);
  light->range = 1.0f;  // the face is 1.5 away
  EXPECT_LT(Luma(Screenshot(), 80, 60), 10);
}

TEST_F(SceneDrawTest, TransparentQuadBlendsWithWhatIsBehind) {
  MakeCamera(Color(0, 0, 0, 1));
  MakeCube(Vector3(0, 0, 6), Unlit(Color(1, 0, 0, 1)), "Back");
  Material* glass = Material::Create("Standard");
  glass->color(Color(0, 0, 1, 0.5f));
  glass->SetFloat("_Mode", 3);
  glass->SetFloat("_SrcBlend", 5);   // source alpha
  glass->SetFloat("_DstBlend", 10);  // one minus source alpha
  glass->SetFloat("_ZWrite", 0);
  glass->renderQueue(3000);
  MakeQuad(Vector3(0, 0, 3), glass, "Glass");
  RenderSettings::ambientMode(AmbientMode::Flat);
  RenderSettings::ambientLight(Color(1, 1, 1, 1));
  const Raster r = Screenshot();
  const auto p = Pixel(r, 80, 60);
  // Half of the red cube behind, half of the blue glass (lit by full ambient).
  EXPECT_NEAR(p[0], 128, 12);
  EXPECT_NEAR(p[2], 128, 12);
  EXPECT_LT(p[1], 8);
}

TEST_F(SceneDrawTest, CutoutDiscardsWhatIsBelowTheCutoff) {
  MakeCamera(Color(0, 0, 0, 1));
  MakeCube(Vector3(0, 0, 6), Unlit(Color(1, 0, 0, 1)), "Back")
      ->transform()
      ->localScale(Vector3(8, 8, 1));
  Texture2D* texture = Texture2D::Create(2, 1);
  texture->filterMode = FilterMode::Point;
  texture->SetPixel(0, 0, Color(0, 1, 0, 0.2f));
  texture->SetPixel(1, 0, Color(0, 1, 0, 0.8f));
  texture->Apply();
  Material* leaf = Material::Create("Unlit/Texture");
  leaf->SetTexture("_MainTex", texture);
  leaf->EnableKeyword("_ALPHATEST_ON");
  leaf->SetFloat("_Cutoff", 0.5f);
  MakeQuad(Vector3(0, 0, 3), leaf)->transform()->localScale(Vector3(4, 4, 1));
  const Raster r = Screenshot();
  EXPECT_TRUE(PixelNear(r, 70, 60, {255, 0, 0}));  // cut away: the cube behind shows
  EXPECT_TRUE(PixelNear(r, 90, 60, {0, 255, 0}));
}

TEST_F(SceneDrawTest, CullingMaskHidesALayer) {
  Camera* camera = MakeCamera();
  SceneObject* cube = MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)));
  cube->layer(5);
  EXPECT_TRUE(PixelNear(Screenshot(), 80, 60, {255, 0, 0}));
  camera->cullingMask = ~(1 << 5);
  EXPECT_TRUE(PixelNear(Screenshot(), 80, 60, {0, 0, 255}));
}

TEST_F(SceneDrawTest, TextureIsSampledWithTilingAndOffset) {
  MakeCamera();
  Texture2D* texture = Texture2D::Create(2, 1);
  texture->filterMode = FilterMode::Point;
  texture->SetPixel(0, 0, Color(1, 0, 0, 1));
  texture->SetPixel(1, 0, Color(0, 1, 0, 1));
  texture->Apply();
  Material* m = Material::Create("Unlit/Texture");
  m->SetTexture("_MainTex", texture);
  SceneObject* quad = MakeQuad(Vector3(0, 0, 1), m);
  quad->transform()->localScale(Vector3(2, 2, 1));  // fills the screen
  Raster r = Screenshot();
  // u runs from left to right: one half red, the other green.
  const auto left = Pixel(r, 40, 60), right = Pixel(r, 120, 60);
  EXPECT_NE(left[0] > 128, right[0] > 128);
  EXPECT_NE(left[1] > 128, right[1] > 128);
  // An offset of half the texture swaps the halves.
  m->SetTextureOffset("_MainTex", Vector2(0.5f, 0));
  r = Screenshot();
  EXPECT_EQ(Pixel(r, 40, 60)[0] > 128, right[0] > 128);
  // A changed texture is uploaded again.
  texture->SetPixel(0, 0, Color(1, 1, 1, 1));
  texture->SetPixel(1, 0, Color(1, 1, 1, 1));
  texture->Apply();
  EXPECT_TRUE(PixelNear(Screenshot(), 40, 60, {255, 255, 255}));
}

TEST_F(SceneDrawTest, BadInputDrawsNothingOrMagentaAndNeverCrashes) {
  MakeCamera();
  // A material without a shader: the error shader's magenta.
  MakeCube(Vector3(0, 0, 3), Material::Create(static_cast<Shader*>(nullptr)));
  EXPECT_TRUE(PixelNear(Screenshot(), 80, 60, {255, 0, 255}));
  Engine::Reset();
  Screen::SetResolution(160, 120);

  Camera* camera = MakeCamera();
  // Indices out of range are not drawn.
  SceneObject* broken = MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)));
  Mesh* mesh = broken->GetComponent<MeshFilter>()->sharedMesh();
  mesh->vertices({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)});
  // A NaN pose is not drawn.
  MakeCube(Vector3(std::nanf(""), 0, 3), Unlit(Color(0, 1, 0, 1)));
  Raster r = Screenshot();
  EXPECT_TRUE(PixelNear(r, 80, 60, {0, 0, 255}));
  // A zero viewport draws nothing; a NaN camera pose neither.
  camera->rect = Rect(0, 0, 0, 0);
  r = Screenshot();
  EXPECT_EQ(r.width, 160);
  camera->rect = Rect(0, 0, 1, 1);
  camera->transform()->position(Vector3(std::nanf(""), 0, 0));
  r = Screenshot();
  EXPECT_EQ(r.height, 120);
  // A picture larger than the codecs take is refused.
  EXPECT_TRUE(renderer_->RenderScreen(kMaxPictureSide + 1, 10).empty());
  EXPECT_TRUE(renderer_->RenderScreen(0, 0).empty());
}

TEST_F(SceneDrawTest, RenderTextureReadBackEqualsTheScreenCapture) {
  Camera* camera = MakeCamera();
  MakeCube(Vector3(0.3f, 0, 3), Unlit(Color(1, 0.5f, 0, 1)));
  const Raster screen = ScreenCapture::CaptureScreenshotAsRaster();
  RenderTexture* target = RenderTexture::Create(160, 120);
  camera->targetTexture = Ref<RenderTexture>(target);
  camera->Render();
  Raster picture = target->contents();
  ASSERT_EQ(picture.width, 160);
  for (size_t i = 3; i < picture.pixels.size(); i += 4)
    picture.pixels[i] = 255;
  EXPECT_EQ(picture, screen);
}

TEST_F(SceneDrawTest, CameraPictureShowsOnAQuadThroughItsTexture) {
  // One camera draws a red cube into a texture; the screen camera shows that texture.
  Camera* inner = MakeCamera(Color(0, 1, 0, 1));
  inner->cullingMask = 1 << 3;
  RenderTexture* target = RenderTexture::Create(32, 32);
  inner->targetTexture = Ref<RenderTexture>(target);
  SceneObject* hidden = MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)));
  hidden->layer(3);
  Camera* outer = MakeCamera();
  outer->cullingMask = 1;
  outer->depth = 1;
  Material* screenMaterial = Material::Create("Unlit/Texture");
  screenMaterial->SetTexture("_MainTex", target);
  MakeQuad(Vector3(0, 0, 1), screenMaterial)->transform()->localScale(Vector3(2, 2, 1));
  const Raster r = Screenshot();
  // The texture's edge shows the inner camera's green, its centre the red cube.
  EXPECT_TRUE(PixelNear(r, 80, 60, {255, 0, 0}, 8));
  EXPECT_TRUE(PixelNear(r, 10, 60, {0, 255, 0}, 8));
}

// A camera's target texture is sampled on the GPU: frames read nothing back, the first
// look at its contents reads it once, and the screen shows what an uploaded copy of those
// contents shows.
TEST_F(SceneDrawTest, ATargetTextureStaysOnTheGpuUntilItsContentsAreRead) {
  Camera* inner = MakeCamera(Color(0, 1, 0, 1));
  inner->cullingMask = 1 << 3;
  RenderTexture* target = RenderTexture::Create(32, 32);
  inner->targetTexture = Ref<RenderTexture>(target);
  SceneObject* hidden = MakeCube(Vector3(0.2f, 0, 3), Unlit(Color(1, 0, 0, 1)));
  hidden->layer(3);
  hidden->transform()->rotation(Quaternion::Euler(0, 30, 20));
  Camera* outer = MakeCamera();
  outer->cullingMask = 1;
  outer->depth = 1;
  Material* screenMaterial = Material::Create("Unlit/Texture");
  screenMaterial->SetTexture("_MainTex", target);
  MakeQuad(Vector3(0, 0, 1), screenMaterial)->transform()->localScale(Vector3(2, 2, 1));

  const uint64_t before = renderer_->readBacks();
  Screenshot();
  const Raster sampled = Screenshot();
  EXPECT_EQ(renderer_->readBacks(), before) << "two frames, nothing read the texture";
  EXPECT_TRUE(target->drawnOnGpu());

  const Raster contents = target->contents();
  EXPECT_EQ(renderer_->readBacks(), before + 1);
  ASSERT_EQ(contents.width, 32);
  EXPECT_TRUE(PixelNear(contents, 16, 16, {255, 0, 0}));
  (void)target->contents();
  EXPECT_EQ(renderer_->readBacks(), before + 1) << "read once per picture";

  // The same pixels uploaded from the CPU, with the inner camera off: the same screen.
  inner->enabled(false);
  target->SetContents(contents);
  EXPECT_FALSE(target->drawnOnGpu());
  const Raster uploaded = Screenshot();
  EXPECT_EQ(sampled, uploaded);
  EXPECT_EQ(renderer_->readBacks(), before + 1);
}

TEST_F(SceneDrawTest, ScreenshotFileIsAPngOfTheScreenSize) {
  MakeCamera();
  MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)));
  qv::test::TempDir dir("qv-capture");
  const auto path = dir / "screen.png";
  std::string error;
  ASSERT_TRUE(ScreenCapture::CaptureScreenshot(path, &error)) << error;
  Texture2D* loaded = Texture2D::Create(1, 1);
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_TRUE(loaded->LoadImage(bytes));
  EXPECT_EQ(loaded->width(), 160);
  EXPECT_EQ(loaded->height(), 120);
  EXPECT_FALSE(ScreenCapture::CaptureScreenshot("/no/such/dir/x.png", &error));
  EXPECT_NE(error.find("/no/such/dir/x.png"), std::string::npos);
}

// What a frame draws follows the scene as it changes between frames.
TEST_F(SceneDrawTest, TheDrawnSetFollowsEnablingDisablingDestroyingAndReparenting) {
  MakeCamera();
  SceneObject* cube = MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)));
  SceneObject* parent = SceneObject::Create("Shelf");
  const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
  struct Case {
    const char* change;
    std::function<void()> apply;
    std::array<int, 3> centre;
  };
  const std::vector<Case> cases = {
      {"drawn", [] {}, red},
      {"renderer disabled", [&] { cube->GetComponent<MeshRenderer>()->enabled(false); }, blue},
      {"renderer enabled", [&] { cube->GetComponent<MeshRenderer>()->enabled(true); }, red},
      {"object inactive", [&] { cube->SetActive(false); }, blue},
      {"object active", [&] { cube->SetActive(true); }, red},
      {"under an inactive parent",
       [&] {
         parent->SetActive(false);
         cube->transform()->SetParent(parent->transform(), true);
       },
       blue},
      {"parent active", [&] { parent->SetActive(true); }, red},
      {"back at the root", [&] { cube->transform()->SetParent(nullptr, true); }, red},
      {"destroyed", [&] { Object::DestroyImmediate(cube); }, blue},
      {"a new one", [&] { MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1))); }, red},
  };
  for (const Case& c : cases) {
    c.apply();
    EXPECT_TRUE(PixelNear(Screenshot(), 80, 60, c.centre)) << c.change;
  }
}

// Runs an action when a camera is about to draw its object, on the n-th call.
class DrawHook : public Behaviour, public IWillRenderObject {
 public:
  QV_CLONEABLE(DrawHook)
  DrawHook() = default;
  DrawHook(const DrawHook& other) : Behaviour(other), IWillRenderObject(other) {}

  int calls = 0;
  int onCall = 0;
  std::function<void()> action;

  void OnWillRenderObject() override {
    if (++calls == onCall && action) action();
  }
};

// A change made just before the second camera draws (by an object's hook) shows in that
// camera's half and not in the first's: the renderers are not taken from before the hook.
TEST_F(SceneDrawTest, AHookBetweenTwoCamerasChangesWhatTheSecondDraws) {
  const std::array<int, 3> red{255, 0, 0}, blue{0, 0, 255};
  struct Case {
    const char* change;
    bool startsActive;
    std::array<int, 3> left, right;
  };
  for (const Case& c : {Case{"activated", false, blue, red}, Case{"destroyed", true, red, blue}}) {
    Engine::Reset();
    Camera* left = MakeCamera();
    left->rect = Rect(0, 0, 0.5f, 1);
    left->depth = 0;
    Camera* right = MakeCamera();
    right->rect = Rect(0.5f, 0, 0.5f, 1);
    right->depth = 1;
    SceneObject* cube = MakeCube(Vector3(0, 0, 3), Unlit(Color(1, 0, 0, 1)));
    cube->SetActive(c.startsActive);
    // The hook sits on a drawn object of its own, seen by both cameras.
    SceneObject* holder = MakeQuad(Vector3(0, 0, 50), Unlit(Color(0, 0, 1, 1)), "Holder");
    DrawHook* hook = holder->AddComponent<DrawHook>();
    hook->onCall = 2;
    hook->action = [cube, activate = !c.startsActive] {
      if (activate) {
        cube->SetActive(true);
      } else {
        Object::DestroyImmediate(cube);
      }
    };
    const Raster r = Screenshot();
    EXPECT_EQ(hook->calls, 2) << c.change;
    EXPECT_TRUE(PixelNear(r, 40, 60, c.left)) << c.change << ", left";
    EXPECT_TRUE(PixelNear(r, 120, 60, c.right)) << c.change << ", right";
  }
}

}  // namespace
}  // namespace engine::gl::test
