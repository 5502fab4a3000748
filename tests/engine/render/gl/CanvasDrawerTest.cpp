/*
 * Checks that the canvas drawer keeps its draw lists while a canvas stays the same, and that after
 * a change they equal lists made from nothing. Build makes a scene that covers what the drawer
 * reads; a test draws it with a long-lived drawer, changes something, draws again and compares the
 * result with that of a new drawer. The builds() counter tells a kept list from one rebuilt with
 * the same content. Lists are looked up by canvas, view matrix and viewport, so a lookup must pass
 * the same values as the draw.
 */
#include <cstring>
#include <functional>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/CanvasDrawer.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlResources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "tests/engine/render/gl/GlScene.h"

namespace engine::gl::test {
namespace {

// A canvas with one of each thing the drawer reads: images (plain, with a sprite, with a
// stencil material), a raw image, a text, a canvas group, a rectangular mask, a mask and a
// nested canvas.
struct Scene {
  // These pointers refer to objects in the engine's scene and own nothing. One goes stale when a
  // case destroys its object, as the case "destroyed" does with raw.
  Canvas* canvas = nullptr;
  Image* panel = nullptr;
  Image* icon = nullptr;
  RawImage* raw = nullptr;
  Text* label = nullptr;
  CanvasGroup* group = nullptr;
  RectMask2D* clipper = nullptr;
  Image* clipped = nullptr;
  Mask* mask = nullptr;
  Image* masked = nullptr;
  Canvas* nested = nullptr;
  Image* inNested = nullptr;
  Image* cutout = nullptr;
  Texture2D* sheet = nullptr;
  Sprite* red = nullptr;
  Sprite* green = nullptr;
};

// Takes any component, because masks and bare transforms are placed as well as graphics. The cast
// is unchecked, so the object must have a RectTransform, as those made by UIFactory here do.
void Place(Component* c, float x, float y, float w, float h) {
  static_cast<RectTransform*>(c->transform())
      ->placement({Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(x, y), Vector2(w, h)});
}

// Icon, raw image, label, clipper and mask hang under the panel, so a change to the panel or its
// group reaches them all. The nested canvas and the cut-out hang directly under the root and stay
// outside such changes.
Scene Build() {
  Scene s;
  s.canvas = UIFactory::CreateCanvas("Root");
  s.sheet = Texture2D::Create(8, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x)
      s.sheet->SetPixel(x, y, x < 4 ? Color(1, 0, 0, 1) : Color(0, 1, 0, 1));
  }
  s.sheet->Apply();
  // Both sprites cut a 4 x 4 square from the same sheet, so swapping them alters texture
  // coordinates but not the texture. A drawer that compared textures alone would miss the swap.
  s.red = Sprite::Create(s.sheet, Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f), 100.0f);
  s.green = Sprite::Create(s.sheet, Rect(4, 0, 4, 4), Vector2(0.5f, 0.5f), 100.0f);
  s.panel = UIFactory::CreateImage(s.canvas->transform(), "Panel");
  Place(s.panel, 5, 5, 120, 100);
  s.panel->color(Color(0.2f, 0.3f, 0.4f, 1));
  s.group = s.panel->sceneObject()->AddComponent<CanvasGroup>();
  s.icon = UIFactory::CreateImage(s.panel->transform(), "Icon");
  s.icon->sprite(s.red);
  // Not square on purpose of the aspect case: a square sprite that keeps its shape no longer fills
  // 16 x 10.
  Place(s.icon, 4, 4, 16, 10);
  s.raw = UIFactory::CreateRawImage(s.panel->transform(), "Raw");
  s.raw->texture(s.sheet);
  Place(s.raw, 24, 4, 16, 16);
  s.label = UIFactory::CreateText(s.panel->transform(), "Label", "Hello <b>there</b>");
  s.label->fontSize(12);
  Place(s.label, 4, 24, 100, 20);
  SceneObject* clipper = UIFactory::CreateUIObject("Clipper", s.panel->transform());
  Place(clipper->transform(), 44, 4, 20, 20);
  s.clipper = clipper->AddComponent<RectMask2D>();
  s.clipped = UIFactory::CreateImage(clipper->transform(), "Clipped");
  // Spans -5 to 35 in a clipper 20 wide and high, so it spills over all four sides and the
  // clipping has something to cut.
  Place(s.clipped, -5, -5, 40, 40);
  s.mask =
      UIFactory::CreateImage(s.panel->transform(), "Masker")->sceneObject()->AddComponent<Mask>();
  Place(s.mask, 70, 4, 20, 20);
  s.masked = UIFactory::CreateImage(s.mask->transform(), "Masked");
  // Reaches from 5 to 45 in a mask of 20, so it spills past the top and the right.
  Place(s.masked, 5, 5, 40, 40);
  SceneObject* nested = UIFactory::CreateUIObject("Nested", s.canvas->transform());
  Place(nested->transform(), 0, 0, 160, 120);
  s.nested = nested->AddComponent<Canvas>();
  s.inNested = UIFactory::CreateImage(nested->transform(), "InNested");
  Place(s.inNested, 130, 10, 20, 20);
  s.cutout = UIFactory::CreateImage(s.canvas->transform(), "Cutout");
  Place(s.cutout, 130, 60, 20, 20);
  // The stencil case later changes a value inside this material without assigning anything to the
  // image, so the drawer has to notice a material's values and not just which material is set.
  Material* stencil = Material::Create("UI/Default");
  stencil->SetInt("_StencilComp", 8);
  stencil->SetInt("_Stencil", 1);
  stencil->SetInt("_StencilOp", 2);
  s.cutout->material(stencil);
  return s;
}

class CanvasDrawerTest : public GlSceneTest {
 protected:
  void SetUp() override {
    GlSceneTest::SetUp();
    std::string error;
    // A failed assertion in SetUp makes gtest skip the test body, so no test draws without a
    // working device and target.
    ASSERT_TRUE(device_.Init(error)) << error;
    ASSERT_TRUE(target_.Bind(160, 120));
  }

  // The bound target and the viewport are global GL state, so each draw sets both again. It does
  // not clear: a second draw goes on top of the first.
  void Draw(CanvasDrawer& drawer, Canvas& canvas) {
    target_.Bind(160, 120);
    glViewport(0, 0, 160, 120);
    drawer.Draw(canvas, pixels_, viewport_, false);
  }

  // The kept draw lists after a draw equal those a new drawer builds from scratch.
  void ExpectAsBuiltFromScratch(CanvasDrawer& kept, Canvas& canvas, const std::string& name) {
    Draw(kept, canvas);
    // A new drawer has nothing kept, so its lists can only reflect the scene as it is now.
    CanvasDrawer fresh(device_);
    Draw(fresh, canvas);
    const CanvasDrawer::Built* a = kept.LastBuilt(canvas, pixels_, viewport_);
    const CanvasDrawer::Built* b = fresh.LastBuilt(canvas, pixels_, viewport_);
    ASSERT_NE(a, nullptr) << name;
    ASSERT_NE(b, nullptr) << name;
    EXPECT_TRUE(a->batches == b->batches)
        << name << ": " << a->batches.size() << " batches kept, " << b->batches.size() << " built";
    // Must come before the byte comparison, which reads as many bytes from b as a holds and would
    // run past a shorter b.
    ASSERT_EQ(a->vertices.size(), b->vertices.size()) << name;
    // Compares bytes, with no tolerance for floats: kept vertices must be exactly what a new build
    // computes.
    EXPECT_EQ(
        std::memcmp(a->vertices.data(), b->vertices.data(), a->vertices.size() * sizeof(GlVertex)),
        0)
        << name << ": the kept vertices differ from new ones";
  }

  GlDevice device_;
  GlTarget target_;
  // Maps one canvas unit to one pixel of the 160 x 120 target, so the numbers given to Place are
  // pixels.
  const Matrix4x4 pixels_ = Matrix4x4::Ortho(0.0f, 160.0f, 0.0f, 120.0f, -100000.0f, 100000.0f);
  const Rect viewport_ = Rect(0, 0, 160, 120);
};

TEST_F(CanvasDrawerTest, KeptDrawListsMatchOnesBuiltFromScratchAfterEachKindOfChange) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    // Whether the next draw must build again; false only for the case that changes nothing.
    bool rebuilds;
  };
  // Each case changes one aspect of the scene and none tells the drawer about it, so the drawer
  // has to find the change by itself at the next draw. Something new that affects the picture
  // needs a case here.
  const Case cases[] = {
      {"nothing", [](Scene&) {}, false},
      {"graphic colour", [](Scene& s) { s.icon->color(Color(0, 0, 1, 0.5f)); }, true},
      {"renderer tint", [](Scene& s) { s.panel->canvasRenderer().SetColor(Color(1, 1, 1, 0.3f)); },
       true},
      {"renderer cull", [](Scene& s) { s.icon->canvasRenderer().cull = true; }, true},
      {"child moved", [](Scene& s) { Place(s.icon, 6, 5, 16, 16); }, true},
      {"parent resized", [](Scene& s) { Place(s.panel, 5, 5, 130, 90); }, true},
      {"parent rotated",
       [](Scene& s) { s.panel->transform()->localRotation(Quaternion::Euler(0, 0, 10)); }, true},
      {"canvas group alpha", [](Scene& s) { s.group->alpha(0.5f); }, true},
      {"object deactivated", [](Scene& s) { s.raw->sceneObject()->SetActive(false); }, true},
      {"graphic disabled", [](Scene& s) { s.label->enabled(false); }, true},
      {"sibling order", [](Scene& s) { s.icon->transform()->SetAsLastSibling(); }, true},
      {"reparented", [](Scene& s) { s.icon->transform()->SetParent(s.canvas->transform(), false); },
       true},
      {"destroyed", [](Scene& s) { Object::DestroyImmediate(s.raw->sceneObject()); }, true},
      {"image added",
       [](Scene& s) { Place(UIFactory::CreateImage(s.panel->transform()), 1, 1, 3, 3); }, true},
      {"component added", [](Scene& s) { s.icon->sceneObject()->AddComponent<RectMask2D>(); },
       true},
      {"mask shows its graphic", [](Scene& s) { s.mask->showMaskGraphic = false; }, true},
      {"mask disabled", [](Scene& s) { s.mask->enabled(false); }, true},
      {"rectangular mask padding", [](Scene& s) { s.clipper->padding = Vector4(2, 2, 2, 2); },
       true},
      {"rectangular mask disabled", [](Scene& s) { s.clipper->enabled(false); }, true},
      {"text changed", [](Scene& s) { s.label->text("Other words"); }, true},
      {"text size", [](Scene& s) { s.label->fontSize(16); }, true},
      {"text alignment", [](Scene& s) { s.label->alignment = TextAnchor::MiddleCenter; }, true},
      {"text style", [](Scene& s) { s.label->fontStyle = FontStyles::Italic; }, true},
      {"sprite swapped", [](Scene& s) { s.icon->sprite(s.green); }, true},
      {"image filled",
       [](Scene& s) {
         // The fill amount matters only for a filled image, so the type is set along with it.
         s.icon->type = Image::Type::Filled;
         s.icon->fillAmount(0.4f);
       },
       true},
      {"image keeps aspect", [](Scene& s) { s.icon->preserveAspect = true; }, true},
      {"raw image rectangle", [](Scene& s) { s.raw->uvRect = Rect(0.5f, 0, 0.5f, 1); }, true},
      {"nested canvas sorts on its own", [](Scene& s) { s.nested->overrideSorting(true); }, true},
      {"stencil setting", [](Scene& s) { s.cutout->material()->SetInt("_Stencil", 2); }, true},
      {"canvas scale", [](Scene& s) { s.canvas->scaleFactor(2.0f); }, true},
  };
  for (const Case& c : cases) {
    Scene scene = Build();
    CanvasDrawer kept(device_);
    Draw(kept, *scene.canvas);
    // The first draw builds the lists and this one must reuse them, which leaves the count at 1.
    Draw(kept, *scene.canvas);
    ASSERT_EQ(kept.builds(), 1u) << c.name << ": a still canvas was built again";
    c.change(scene);
    ExpectAsBuiltFromScratch(kept, *scene.canvas, c.name);
    // One build from before the change, plus one if the change calls for it. Equal lists alone
    // would not reveal a drawer that rebuilds at every draw; the new drawer's build goes to its
    // own counter.
    EXPECT_EQ(kept.builds(), c.rebuilds ? 2u : 1u) << c.name;
    // Changes are not undone: every case gets a scene of its own, and this one goes before the
    // next is built.
    Object::DestroyImmediate(scene.canvas->sceneObject());
  }
}

// Through views that change in every frame (a moving camera), each draw list is built for
// its own view, and a still view keeps its own.
TEST_F(CanvasDrawerTest, EachViewHasItsOwnDrawLists) {
  Scene scene = Build();
  CanvasDrawer kept(device_);
  const Matrix4x4 still = pixels_;
  for (int frame = 0; frame < 8; ++frame) {
    // The left edge goes from -1 to -8, so each frame has a matrix that no earlier frame used.
    const Matrix4x4 moving = Matrix4x4::Ortho(-static_cast<float>(frame + 1), 160.0f, 0.0f, 120.0f,
                                              -100000.0f, 100000.0f);
    kept.Draw(*scene.canvas, moving, viewport_, false);
    // Drawn between the moving views, so its lists have to survive a new view in every frame. If
    // the views pushed each other out, the count would end at 8 + 8 = 16, not 8 + 1 = 9.
    kept.Draw(*scene.canvas, still, viewport_, false);
    CanvasDrawer fresh(device_);
    fresh.Draw(*scene.canvas, moving, viewport_, false);
    const CanvasDrawer::Built* a = kept.LastBuilt(*scene.canvas, moving, viewport_);
    const CanvasDrawer::Built* b = fresh.LastBuilt(*scene.canvas, moving, viewport_);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(a->batches == b->batches) << "frame " << frame;
  }
  // One build per moving view and one for the still view.
  EXPECT_EQ(kept.builds(), 9u);
  // The still view's lists can still be found after eight other views.
  EXPECT_NE(kept.LastBuilt(*scene.canvas, still, viewport_), nullptr);
}

// A texture's new pixels show through kept draw lists: batches name their texture, not the
// texture's upload.
TEST_F(CanvasDrawerTest, KeptDrawListsShowATexturesNewPixels) {
  Scene scene = Build();
  scene.panel->sceneObject()->SetActive(false);
  RawImage* raw = UIFactory::CreateRawImage(scene.canvas->transform(), "Picture");
  Place(raw, 0, 0, 160, 120);
  raw->texture(scene.sheet);
  CanvasDrawer kept(device_);
  Draw(kept, *scene.canvas);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x)
      scene.sheet->SetPixel(x, y, Color(0, 0, 1, 1));
  }
  scene.sheet->Apply();
  // Draw does not clear, so the first picture and any stencil values left by the cut-out are wiped
  // here.
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  Draw(kept, *scene.canvas);
  // New pixels in the same texture do not count as a change to the canvas.
  EXPECT_EQ(kept.builds(), 1u);
  const Raster picture = target_.Read();
  // This point lies in the left half of the picture, where the sheet was red, and clear of the
  // nested image and the cut-out at x = 130 to 150. Blue can only come from the new pixels.
  EXPECT_TRUE(PixelNear(picture, 20, 60, {0, 0, 255}));
}

}  // namespace
}  // namespace engine::gl::test
