/*
 * Gives a screenshot element catalogue items and checks which picture ends up under it and what
 * its progress indicator does meanwhile. Pictures come from scripted HTTP replies, and a virtual
 * clock drives the delay and the fade, so Init only starts the work and the frames run afterwards
 * finish it.
 */
#include <gtest/gtest.h>

#include "core/launcher/ScreenshotElement.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "platform/App.h"
#include "tests/platform/assets/AssetTestSupport.h"

namespace Quorvanta::Tests {
namespace {

using engine::HttpMethod;
using engine::ScriptedResponse;
using Navigation::ScreenshotElement;

class ScreenshotElementTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    // A fixed 50 ms step per frame makes the fade end after the same number of frames on a slow or
    // a fast machine.
    engine::Time::UseVirtualClock(0.05);
  }
  void TearDown() override {
    engine::Time::UseRealClock();
    AssetTest::TearDown();
  }
  ScreenshotElement* MakeElement() {
    engine::SceneObject* object = engine::UIFactory::CreateUIObject("Element");
    auto* element = object->AddComponent<ScreenshotElement>();
    element->progressIndicator = engine::UIFactory::CreateSlider(object->transform(), "Progress");
    // The indicator starts hidden, so a test that finds it active knows the element switched it
    // on.
    element->progressIndicator->sceneObject()->SetActive(false);
    return element;
  }
  // An empty file name leaves the item without a screenshot address and scripts no reply for it.
  std::shared_ptr<WebPlatform::App> Item(const std::string& name, const std::string& file) {
    auto item = std::make_shared<WebPlatform::App>();
    item->name = name;
    if (!file.empty()) {
      item->screenshot = std::string(kCdn) + "/images/" + file;
      script->Always(HttpMethod::Get, item->screenshot,
                     ScriptedResponse::Bytes(200, Media("pixels-4x2.png")));
    }
    return item;
  }
};

TEST_F(ScreenshotElementTest, ALaterItemWinsAndItsPictureFadesIn) {
  ScreenshotElement* element = MakeElement();
  element->Init(Item("A", "a.png"));
  // The second Init comes before any frame has run, so the first item is replaced while its
  // picture is still outstanding.
  element->Init(Item("B", "b.png"));
  engine::Player::Run(5);
  // The search includes inactive objects, so a leftover picture of A would show up too. The slider
  // may hold images of its own, which are skipped by leaving out the indicator and everything
  // below it.
  std::vector<std::string> names;
  for (engine::Image* image : element->sceneObject()->GetComponentsInChildren<engine::Image>(true))
    if (image->sceneObject() != element->progressIndicator->sceneObject() &&
        !image->transform()->IsChildOf(element->progressIndicator->transform()))
      names.push_back(image->sceneObject()->name());
  EXPECT_EQ(names, (std::vector<std::string>{"B"}));
  EXPECT_FALSE(element->progressIndicator->sceneObject()->activeSelf());

  engine::Player::Run(60);  // past the delay and the fade
  // The lines below dereference the picture, so the test stops here if there is none.
  ASSERT_TRUE(element->screenshot);
  EXPECT_EQ(element->screenshot->sceneObject()->name(), "B");
  EXPECT_FLOAT_EQ(element->screenshot->color().a, 1.0f);
}

TEST_F(ScreenshotElementTest, AnItemWithoutAScreenshotKeepsTheIndicator) {
  ScreenshotElement* element = MakeElement();
  element->Init(Item("None", ""));
  engine::Player::Run(3);
  EXPECT_FALSE(element->screenshot);
  EXPECT_TRUE(element->progressIndicator->sceneObject()->activeSelf());
}

}  // namespace
}  // namespace Quorvanta::Tests
