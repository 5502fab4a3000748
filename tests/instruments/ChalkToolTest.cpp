#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "instruments/ChalkTool.h"
#include "instruments/ToolManager.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Instruments::testing {
namespace {

using engine::Vector3;

// A chalk tool and a wall box at the origin: 4 x 4 units across, 0.2 deep along z (its
// forward axis, the plane's normal). The tool aims its up axis along a ray.
class ChalkToolTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::SceneObject* wall = engine::SceneObject::Create("Wall");
    box = wall->AddComponent<engine::BoxCollider>();
    box->size = Vector3(4.0f, 4.0f, kDepth);
    box->isTrigger = true;
    MakeChalk("Chalk");
  }

  // A chalk tool, taken out and touching the wall.
  void MakeChalk(const std::string& name) {
    engine::SceneObject* object = engine::SceneObject::Create(name);
    chalk = object->AddComponent<ChalkTool>();
    chalk->toolName = name;
    chalk->RegisterWithToolManager();
    ToolManager::OpenTool(name);
    chalk->OnTriggerEnter(*box);
  }

  // The ray from `origin` along `direction`.
  void Aim(const Vector3& origin, const Vector3& direction) {
    chalk->transform()->position(origin);
    chalk->transform()->rotation(engine::Quaternion::FromToRotation(Vector3::up, direction));
  }
  // Aims at (x, y) on the wall's front face.
  void AimAt(float x, float y) { Aim(Vector3(x, y, -3.0f), Vector3::forward); }
  static void ExpectColor(const engine::Color& actual, const engine::Color& expected,
                          const std::string& why) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << why;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << why;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << why;
  }

  static constexpr float kDepth = 0.2f;
  engine::BoxCollider* box = nullptr;
  ChalkTool* chalk = nullptr;
};

TEST_F(ChalkToolTest, AStrokeGainsACornerOnlyWhereThePullHasTurnedFarEnough) {
  struct Case {
    std::vector<float> headings;  // degrees of each pull of 0.2 units
    size_t points;
    size_t cornerAt;  // the pull whose end became the corner (points == 3)
  };
  int made = 0;
  for (const Case& c :
       {Case{{0, 0, 0, 0, 0, 0, 0}, 2, 0}, Case{{0, 3}, 2, 0}, Case{{0, 3, 6}, 3, 2},
        Case{{0, 3, 0}, 3, 2}, Case{{0, 10}, 3, 1}, Case{{0, 4.9f}, 2, 0}}) {
    // A tool of its own per case: the last pull of a stroke carries into the next one.
    MakeChalk("Chalk " + std::to_string(++made));
    ChalkTool* tool = chalk;
    AimAt(-1.5f, 0.0f);
    tool->OnUse();
    ASSERT_TRUE(tool->drawing());
    float x = -1.5f, y = 0.0f;
    std::vector<Vector3> ends;
    for (float heading : c.headings) {
      const float radians = heading * 3.14159265f / 180.0f;
      x += 0.2f * std::cos(radians);
      y += 0.2f * std::sin(radians);
      AimAt(x, y);
      tool->OnDrag(nullptr);
      // On the surface, the box's middle plane, not on the face the ray entered by.
      ends.emplace_back(x, y, 0.0f);
    }
    const std::vector<Vector3>& points = tool->points();
    ASSERT_EQ(points.size(), c.points) << c.headings.size() << " pulls";
    EXPECT_LT(Vector3::Distance(points.front(), Vector3(-1.5f, 0.0f, 0.0f)), 1e-4f);
    if (c.points == 3) {
      EXPECT_LT(Vector3::Distance(points[1], ends[c.cornerAt]), 1e-4f);
    } else {
      EXPECT_LT(Vector3::Distance(points.back(), ends.back()), 1e-4f);
    }
    EXPECT_EQ(tool->line()->positionCount(), static_cast<int>(c.points));
    tool->OnUnuse();
    EXPECT_FALSE(tool->drawing());
  }
}

TEST_F(ChalkToolTest, TheFinishedLineIsColouredByItsMeanDistanceFromThePlane) {
  const engine::Color green(0.0f, 1.0f, 0.0f, 1.0f);
  const engine::Color red(1.0f, 0.0f, 0.0f, 1.0f);
  const engine::Color half(0.5f, 0.5f, 0.0f, 1.0f);
  struct Case {
    float shift;  // the wall moved along its normal before the release
    float depth;  // and its depth then
    engine::Color color;
  };
  for (const Case& c :
       {Case{0.0f, kDepth, green}, Case{kDepth / 4, kDepth, half}, Case{-kDepth / 4, kDepth, half},
        Case{kDepth / 2, kDepth, red}, Case{kDepth * 3, kDepth, red},
        // No depth: no tolerance band at all.
        Case{0.0f, 0.0f, red}}) {
    box->transform()->position(Vector3::zero);
    box->size = Vector3(4.0f, 4.0f, kDepth);
    // Along the wall's side face, in its middle plane.
    Aim(Vector3(-3.0f, -0.5f, 0.0f), Vector3::right);
    chalk->OnUse();
    ASSERT_EQ(chalk->points().size(), 2u);
    Aim(Vector3(-3.0f, 0.5f, 0.0f), Vector3::right);
    chalk->OnDrag(nullptr);
    ExpectColor(chalk->line()->startColor, engine::Color(1.0f, 1.0f, 1.0f, 1.0f), "drawing");
    box->transform()->position(Vector3(0.0f, 0.0f, c.shift));
    box->size = Vector3(4.0f, 4.0f, c.depth);
    chalk->OnUnuse();
    const std::string why = std::to_string(c.shift) + " / " + std::to_string(c.depth);
    ExpectColor(chalk->line()->startColor, c.color, why);
    ExpectColor(chalk->line()->endColor, c.color, why);
  }
}

TEST_F(ChalkToolTest, AStrokeScoresByWhereTheRayMeetsTheSurfaceInsideTheBand) {
  struct Case {
    const char* what;
    Vector3 origin;
    Vector3 direction;
    float error;
  };
  for (const Case& c : {
           Case{"straight at the surface", {0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, 1.0f}, 0.0f},
           Case{"slanted at the surface", {-1.0f, -1.0f, -3.0f}, {0.2f, 0.1f, 1.0f}, 0.0f},
           Case{"in by the side, down to the surface",
                {-3.0f, 0.0f, 0.1f},
                {1.0f, 0.0f, -0.05f},
                0.0f},
           Case{"along the band, a quarter of it off",
                {-3.0f, 0.0f, 0.05f},
                {1.0f, 0.0f, 0.0f},
                0.5f},
           Case{"along the band, an eighth of it off",
                {-3.0f, 0.0f, -0.025f},
                {1.0f, 0.0f, 0.0f},
                0.25f},
           Case{"through the band, away from the surface",
                {-3.0f, 0.0f, 0.08f},
                {1.0f, 0.0f, 0.005f},
                0.85f},
           Case{"crossing the surface past the box",
                {-3.0f, 0.0f, 0.051f},
                {1.0f, 0.0f, -0.001f},
                0.5f},
       }) {
    Aim(c.origin, c.direction);
    chalk->OnUse();
    ASSERT_TRUE(chalk->drawing()) << c.what;
    chalk->OnUnuse();
    EXPECT_NEAR(chalk->GetError(), c.error, 1e-3f) << c.what;
    const engine::Color expected = engine::Color::Lerp(
        engine::Color(0.0f, 1.0f, 0.0f, 1.0f), engine::Color(1.0f, 0.0f, 0.0f, 1.0f), c.error);
    ExpectColor(chalk->line()->startColor, expected, c.what);
  }
}

TEST_F(ChalkToolTest, APressThatMissesThePlaneStartsNoStroke) {
  AimAt(0.5f, 0.5f);
  chalk->OnUse();
  AimAt(1.0f, 0.5f);
  chalk->OnDrag(nullptr);
  chalk->OnUnuse();
  const std::vector<Vector3> kept = chalk->points();
  const engine::Color colour = chalk->line()->startColor;
  // Aimed past the wall: no stroke starts, none at the origin, and the old one stays.
  AimAt(9.0f, 9.0f);
  chalk->OnUse();
  EXPECT_FALSE(chalk->drawing());
  AimAt(0.0f, 0.0f);
  chalk->OnDrag(nullptr);
  chalk->OnUnuse();
  EXPECT_EQ(chalk->points(), kept);
  EXPECT_EQ(chalk->line()->positionCount(), 2);
  EXPECT_EQ(chalk->line()->startColor, colour);
  // A ray that meets the plane later starts a stroke again.
  AimAt(-0.5f, -0.5f);
  chalk->OnUse();
  EXPECT_TRUE(chalk->drawing());
  EXPECT_LT(Vector3::Distance(chalk->points().front(), Vector3(-0.5f, -0.5f, 0.0f)), 1e-4f);
}

TEST_F(ChalkToolTest, EnableMakesOneLineAndDisablePutsTheToolAway) {
  chalk->ToolEnable();
  EXPECT_EQ(chalk->sceneObject()->GetComponents<engine::LineRenderer>().size(), 1u);
  engine::LineRenderer* line = chalk->line();
  ASSERT_NE(line, nullptr);
  EXPECT_FLOAT_EQ(line->startWidth, 0.01f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.01f);
  EXPECT_EQ(line->numCapVertices, 5);
  EXPECT_EQ(line->textureMode, engine::LineTextureMode::RepeatPerSegment);
  EXPECT_EQ(line->sharedMaterial()->shader()->name(), "Particles/Alpha Blended");
  EXPECT_EQ(line->sharedMaterial()->mainTexture(), chalk->chalkTexture());
  ToolManager::OpenTool("Chalk");
  EXPECT_FALSE(chalk->isEnabled());
  EXPECT_EQ(chalk->line(), nullptr);
  EXPECT_EQ(chalk->chalkTexture(), nullptr);
  // Put away as every tool is: hidden.
  EXPECT_FALSE(chalk->sceneObject()->activeSelf());
  // Disabling while another tool is out leaves the chalk line alone.
  ToolManager::OpenTool("Chalk");
  ToolManager::ActiveTool(nullptr);
  chalk->ToolDisable();
  EXPECT_TRUE(chalk->isEnabled());
  EXPECT_TRUE(chalk->sceneObject()->activeSelf());
}

TEST_F(ChalkToolTest, ChalkTextureComesFromTheSeededRandom) {
  auto pixels = [this] {
    ToolManager::OpenTool("Chalk");
    engine::Random::Default().InitState(1234);
    ToolManager::OpenTool("Chalk");
    const engine::Texture2D* texture = chalk->chalkTexture();
    std::vector<float> alphas;
    for (int y = 0; y < texture->height(); ++y) {
      for (int x = 0; x < texture->width(); ++x) {
        const engine::Color pixel = texture->GetPixel(x, y);
        alphas.push_back(pixel.a);
        // Opaque white or fully clear, nothing between.
        EXPECT_TRUE(pixel == engine::Color(1, 1, 1, 1) || pixel == engine::Color(0, 0, 0, 0));
      }
    }
    return alphas;
  };
  const std::vector<float> first = pixels();
  ASSERT_EQ(first.size(), 256u);
  EXPECT_EQ(pixels(), first);
  float opaque = 0.0f;
  for (float a : first)
    opaque += a;
  EXPECT_GT(opaque / 256.0f, 0.55f);
  EXPECT_LT(opaque / 256.0f, 0.85f);
}

}  // namespace
}  // namespace Quorvanta::Instruments::testing
