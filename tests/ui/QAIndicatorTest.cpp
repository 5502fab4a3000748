/*
 * Checks the two ways the QA label appears: pinned to the main camera in VR, or drawn through the
 * immediate GUI on a flat screen. Both need the product version to be -1. The VR flag, product
 * version and screen size are shared by the whole process, so each case sets its own flag and
 * version before making its objects, and destroys those objects before the next case.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/ui/immediate/ImmediateGui.h"
#include "engine/ui/text/Text.h"
#include "platform/ActivityBridge.h"
#include "tests/engine/core/EngineTest.h"
#include "ui/QAIndicator.h"

namespace Quorvanta::Tests {
namespace {

class QAIndicatorTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // The accessor returns a reference, so the tests write straight into the shared value and it
    // has to be put back here.
    WebPlatform::ActivityBridge::productAppVersion() = saved;
    EngineTest::TearDown();
  }
  // Read while the fixture is being built, before a test body can change it.
  int32_t saved = WebPlatform::ActivityBridge::productAppVersion();
};

TEST_F(QAIndicatorTest, LabelIsPinnedToTheCameraOnlyInVrQaLaunches) {
  struct Case {
    bool vr;
    int32_t version;
    bool pinned;
  };
  // The second case fails on the VR flag alone and the third on the version alone, so both
  // conditions are shown to be needed.
  for (const Case c : {Case{true, -1, true}, Case{false, -1, false}, Case{true, 5, false}}) {
    SCOPED_TRACE(testing::Message() << c.vr << " " << c.version);
    engine::Application::isVR(c.vr);
    WebPlatform::ActivityBridge::productAppVersion() = c.version;
    engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject->tag("MainCamera");
    cameraObject->AddComponent<engine::Camera>();
    engine::SceneObject* labelObject = engine::SceneObject::Create("QA");
    auto* label = labelObject->AddComponent<engine::Text>();
    // The label starts disabled, so finding it enabled later proves that Setup turned it on.
    label->enabled(false);
    labelObject->AddComponent<QAIndicator>();
    engine::Player::Run(1);
    ASSERT_NE(QAIndicator::Instance(), nullptr);

    QAIndicator::Instance()->Setup();
    EXPECT_EQ(labelObject->transform()->parent() == cameraObject->transform(), c.pinned);
    EXPECT_EQ(label->enabled(), c.pinned);
    if (c.pinned) {
      EXPECT_EQ(labelObject->transform()->localPosition(), engine::Vector3(0.554f, 0.426f, 1.0f));
      EXPECT_EQ(label->text(), QAIndicator::kLabel);
    }
    // Both objects go at once, so the next round cannot pick up an old camera or indicator.
    engine::Object::DestroyImmediate(cameraObject);
    engine::Object::DestroyImmediate(labelObject);
  }
}

TEST_F(QAIndicatorTest, FlatLabelIsDrawnOnlyOutsideVrInQaLaunches) {
  engine::Screen::SetResolution(1280, 720);
  struct Case {
    bool vr;
    int32_t version;
    bool drawn;
  };
  // Versions 0 and 7 both draw nothing, so -1 is not just one of several values below some limit
  // that includes 0.
  for (const Case c : {Case{false, -1, true}, Case{true, -1, false}, Case{false, 0, false},
                       Case{false, 7, false}}) {
    SCOPED_TRACE(testing::Message() << c.vr << " " << c.version);
    engine::Application::isVR(c.vr);
    WebPlatform::ActivityBridge::productAppVersion() = c.version;
    engine::SceneObject* labelObject = engine::SceneObject::Create("QA");
    labelObject->AddComponent<engine::Text>();
    labelObject->AddComponent<QAIndicator>();
    engine::Player::Run(2);
    const auto& labels = engine::ImmediateGui::labels();
    ASSERT_EQ(labels.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
      EXPECT_EQ(labels[0].text, "(Scene QA)");
      // On the 1280 x 720 screen the label starts at half the width, 640, and 50 above the bottom
      // edge, 720 - 50 = 670.
      EXPECT_FLOAT_EQ(labels[0].rect.x, 640.0f);
      EXPECT_FLOAT_EQ(labels[0].rect.y, 670.0f);
      EXPECT_FLOAT_EQ(labels[0].rect.width, 100.0f);
      EXPECT_FLOAT_EQ(labels[0].rect.height, 20.0f);
    }
    engine::Object::DestroyImmediate(labelObject);
    // The labels are looked at after one more frame, as the list still holds those of the last
    // frame drawn with the indicator.
    engine::Player::Run(1);
    EXPECT_TRUE(engine::ImmediateGui::labels().empty()) << "gone with its indicator";
  }
  engine::Application::isVR(false);
  engine::Screen::Reset();
}

}  // namespace
}  // namespace Quorvanta::Tests
