// The renderer keeps its list of the scene's renderers and lights from frame to frame: each
// kind of change between two frames must still show in the next picture.
#include <functional>

#include "engine/render/Light.h"
#include "tests/engine/render/gl/GlScene.h"

namespace engine::gl::test {
namespace {

using SceneSearchTest = GlSceneTest;

struct Scene {
  SceneObject* red = nullptr;     // the quad ahead, drawn first
  SceneObject* green = nullptr;   // the same quad in the same place, drawn after it
  SceneObject* parked = nullptr;  // a blue quad ahead, not active
  SceneObject* holder = nullptr;  // an empty object under which things can be moved
};

TEST_F(SceneSearchTest, AChangeBetweenFramesShowsInTheNextPicture) {
  constexpr int kHidden = 20;
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    std::array<int, 3> centre;
  };
  const Case cases[] = {
      {"nothing changed", [](Scene&) {}, {0, 255, 0}},
      {"an object made",
       [](Scene&) { MakeQuad(Vector3(0, 0, 1.5f), Unlit(Color(1, 1, 0, 1))); },
       {255, 255, 0}},
      {"a renderer added",
       [](Scene&) {
         SceneObject* o = SceneObject::Create("Late");
         o->transform()->position(Vector3(0, 0, 1.5f));
         o->AddComponent<MeshFilter>()->sharedMesh(QuadMesh());
         o->AddComponent<MeshRenderer>()->sharedMaterial(Unlit(Color(1, 1, 0, 1)));
       },
       {255, 255, 0}},
      {"an object switched on", [](Scene& s) { s.parked->SetActive(true); }, {0, 0, 255}},
      {"an object destroyed", [](Scene& s) { Object::DestroyImmediate(s.green); }, {255, 0, 0}},
      {"a renderer destroyed",
       [](Scene& s) { Object::DestroyImmediate(s.green->GetComponent<MeshRenderer>()); },
       {255, 0, 0}},
      {"an object moved to a layer the camera leaves out",
       [](Scene& s) { s.green->layer(kHidden); },
       {255, 0, 0}},
      // Equal depth: the later of the two in the hierarchy wins.
      {"the order of two roots swapped",
       [](Scene& s) { s.red->transform()->SetAsLastSibling(); },
       {255, 0, 0}},
      {"an object moved under another",
       [](Scene& s) { s.red->transform()->SetParent(s.holder->transform()); },
       {255, 0, 0}},
      {"a light made",
       [](Scene&) {
         auto* light = SceneObject::Create("Light")->AddComponent<Light>();
         light->type = LightType::Directional;
         light->color = Color(1, 1, 1, 1);
         light->intensity = 1.0f;
         light->transform()->rotation(Quaternion::Euler(0, 0, 0));
         Material* lit = Material::Create("Standard");
         lit->color(Color(1, 1, 1, 1));
         MakeQuad(Vector3(0, 0, 1.5f), lit);
       },
       {255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    RenderSettings::ambientMode(AmbientMode::Flat);
    RenderSettings::ambientLight(Color(0, 0, 0, 1));
    MakeCamera(Color(0, 0, 0, 1))->cullingMask = ~(1 << kHidden);
    Scene s;
    s.red = MakeQuad(Vector3(0, 0, 2), Unlit(Color(1, 0, 0, 1)), "Red");
    s.green = MakeQuad(Vector3(0, 0, 2), Unlit(Color(0, 1, 0, 1)), "Green");
    s.parked = MakeQuad(Vector3(0, 0, 1.5f), Unlit(Color(0, 0, 1, 1)), "Parked");
    s.parked->SetActive(false);
    s.holder = SceneObject::Create("Holder");
    ASSERT_TRUE(PixelNear(Screenshot(), 80, 60, {0, 255, 0}));
    c.change(s);
    EXPECT_TRUE(PixelNear(Screenshot(), 80, 60, c.centre, 8));
  }
}

}  // namespace
}  // namespace engine::gl::test
