// The time-sliced reader's worker parse and frame budget: a large scene read over many
// frames ends as the reading at once does, the frames it takes never depend on the worker
// on the virtual clock, frames go on while the worker parses on the wall clock, a parse
// that fails on the worker ends the reading, and enabling the objects waits for a frame of
// its own once the frame is half spent.
#include <memory>
#include <string>

#include "core/format/DeserializerComponent.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Workers.h"
#include "engine/scene/Find.h"
#include "engine/scene/SceneManager.h"
#include "tests/core/format/scene/SceneTest.h"
#include "tests/core/format/scene/SceneTestTypes.h"
#include "tests/support/CaseName.h"

namespace scenetest {
namespace {

using engine::SceneObject;
using Reader = Quorvanta::DeserializerComponent;

class TimeSlicedReader : public SceneTest {
 protected:
  void TearDown() override {
    engine::Workers::SetExecutor(nullptr);
    SceneTest::TearDown();
  }

  // Roots of ten children; every object has a box collider, every fifth a (directional)
  // light, every
  // seventh a component that refers to the light of the object before it and to its root,
  // and every fourth a component whose reading costs 3 ms of virtual time.
  static std::string GeneratedScene(int count) {
    SceneObject* root = nullptr;
    engine::Light* lastLight = nullptr;
    for (int i = 0; i < count; ++i) {
      const std::string name = "Object " + std::to_string(i);
      SceneObject* object =
          i % 10 == 0 ? SceneObject::Create(name) : SceneObject::Create(name, root->transform());
      if (i % 10 == 0) root = object;
      object->transform()->localPosition(engine::Vector3(0.5f * i, 1.0f, -0.25f * (i % 3)));
      object->AddComponent<engine::BoxCollider>()->size = engine::Vector3(1, 0.5f, 0.25f);
      if (i % 7 == 0 && lastLight != nullptr) {
        auto* pinger = object->AddComponent<Pinger>();
        pinger->light = lastLight;
        pinger->other = root;
      }
      if (i % 5 == 0) {
        lastLight = object->AddComponent<engine::Light>();
        lastLight->type = engine::LightType::Directional;  // no occlusion mark either way
      }
      if (i % 4 == 0) object->AddComponent<SlowComponent>()->cost(3.0f);
      if (i % 9 == 0) object->SetActive(false);
    }
    std::string text = SD::SerializeScene(engine::SceneManager::GetActiveScene());
    Fresh();
    return text;
  }

  static void Fresh() {
    engine::Engine::Reset();
    ResetSceneState();
  }

  // What the scene holds now, as the scene writer sees it.
  static std::string Written() {
    return SD::SerializeScene(engine::SceneManager::GetActiveScene());
  }

  // Reads `text` time-sliced in VR (24 ms budget, 14 ms frames); returns the frames taken.
  static int ReadSliced(const std::string& text) {
    engine::Time::UseVirtualClock(engine::Time::kVrFrameTime);
    engine::Application::isVR(true);
    EXPECT_TRUE(SD::DeserializeScene(text, /*loadAsync=*/true));
    int frames = 0;
    while (SD::IsLoading() && frames < 10000) {
      engine::Player::Frame();
      ++frames;
    }
    return frames;
  }
};

TEST_F(TimeSlicedReader, ALargeSceneReadOverManyFramesEndsAsTheReadingAtOnce) {
  const std::string text = GeneratedScene(400);
  ASSERT_TRUE(SD::DeserializeScene(text, /*loadAsync=*/false));
  const std::string atOnce = Written();
  ASSERT_NE(atOnce.find("Object 399"), std::string::npos);

  Fresh();
  const int frames = ReadSliced(text);
  EXPECT_FALSE(SD::IsLoading());
  EXPECT_GT(frames, 10);             // 100 slow components of 3 ms each, 24 ms a frame
  EXPECT_TRUE(Written() == atOnce);  // (a failure would print both texts whole)
  EXPECT_EQ(Reader::readingError(), "");

  // The same frames when no worker ever runs the parse: the reader parses it itself.
  Fresh();
  auto idle = std::make_shared<engine::ManualExecutor>();
  engine::Workers::SetExecutor(idle);
  EXPECT_EQ(ReadSliced(text), frames);
  EXPECT_TRUE(Written() == atOnce);
}

TEST_F(TimeSlicedReader, OnTheWallClockFramesGoOnWhileTheWorkerParses) {
  const std::string text = GeneratedScene(30);
  auto worker = std::make_shared<engine::ManualExecutor>();
  engine::Workers::SetExecutor(worker);
  engine::Time::UseRealClock();
  ASSERT_TRUE(SD::DeserializeScene(text, /*loadAsync=*/true));
  RunFrames(5);
  EXPECT_TRUE(SD::IsLoading());
  EXPECT_EQ(engine::FindObjectsOfType<SceneObject>(true).size(), 1u);  // "deserializer"

  worker->RunAll();
  ASSERT_TRUE(engine::Player::RunUntil([] { return !SD::IsLoading(); }, 20));
  EXPECT_EQ(engine::FindObjectsOfType<engine::BoxCollider>(true).size(), 30u);
}

TEST_F(TimeSlicedReader, ATextThatFailsOnTheWorkerEndsTheReadingWithItsReason) {
  ASSERT_TRUE(SD::DeserializeScene(R"({"gameObjects": {"$values": [1, ]}})", true));
  RunFrames(1);
  EXPECT_FALSE(SD::IsLoading());
  EXPECT_NE(Reader::readingError().find("does not parse"), std::string::npos)
      << Reader::readingError();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "does not parse"));
  RunFrames(1);
  EXPECT_TRUE(engine::FindObjectsOfType<SceneObject>(true).empty());

  // The next reading starts without the old reason.
  ASSERT_TRUE(SD::DeserializeScene(R"({"gameObjects": [], "components": []})", true));
  EXPECT_EQ(Reader::readingError(), "");
  RunFrames(2);
  EXPECT_FALSE(SD::IsLoading());
  EXPECT_EQ(Reader::readingError(), "");
}

struct EnablingCase {
  const char* name;
  int slowComponents;  // 5 ms each, all read in the frame of pass 2
  int framesAfterPass1;
};

class EnablingFrame : public TimeSlicedReader,
                      public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(EnablingFrame, WaitsForAFrameOfItsOwnOnceHalfTheBudgetIsSpent) {
  // 1 ms frames, so that only the components' cost counts against the 24 ms budget.
  engine::Time::UseVirtualClock(0.001);
  engine::Application::isVR(true);
  SceneObject* host = SceneObject::Create("Host");
  for (int i = 0; i < GetParam().slowComponents; ++i)
    host->AddComponent<SlowComponent>()->cost(5.0f);
  const std::string text = Written();
  Fresh();
  engine::Time::UseVirtualClock(0.001);
  engine::Application::isVR(true);

  ASSERT_TRUE(SD::DeserializeScene(text, true));
  RunFrames(1);  // pass 1
  RunFrames(1);  // pass 2, under the budget
  EXPECT_EQ(engine::FindObjectsOfType<SlowComponent>(true).size(),
            static_cast<size_t>(GetParam().slowComponents));
  int frames = 1;
  while (SD::IsLoading() && frames < 10) {
    EXPECT_TRUE(engine::FindObjectsOfType<SlowComponent>().empty());  // none enabled yet
    RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(frames, GetParam().framesAfterPass1);
  EXPECT_EQ(engine::FindObjectsOfType<SlowComponent>().size(),
            static_cast<size_t>(GetParam().slowComponents));
}

INSTANTIATE_TEST_SUITE_P(Budget, EnablingFrame,
                         ::testing::Values(
                             // 10 ms of 24: the objects are enabled in the same frame.
                             EnablingCase{"TenMilliseconds", 2, 1},
                             // 15 ms of 24: they are enabled in the next frame.
                             EnablingCase{"FifteenMilliseconds", 3, 2}),
                         qv::test::CaseName{});

}  // namespace
}  // namespace scenetest
