/*
 * Checks when AdminController raises its edit mode event and how logins affect the mode. The
 * fixture logs each raised value in events, so the tests see repeated raises as well as the final
 * state.
 */
#include <vector>

#include "platform/AdminController.h"
#include "platform/UserBridge.h"
#include "tests/core/PlatformFixture.h"

namespace Quorvanta::Tests {
namespace {

class AdminControllerTest : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    admin = AdminController::Instance();
    admin->onAdminEditMode.AddListener(
        engine::Delegate<bool>([this](bool v) { events.push_back(v); }));
  }
  AdminController* admin = nullptr;
  std::vector<bool> events;
};

TEST_F(AdminControllerTest, SetAdminModeRaisesOnEveryCallEvenWithoutAChange) {
  EXPECT_FALSE(admin->adminEditMode());
  admin->SetAdminMode(true);
  admin->SetAdminMode(true);
  EXPECT_EQ(events, (std::vector<bool>{true, true}));
  admin->ToggleAdminMode();
  EXPECT_FALSE(admin->adminEditMode());
  admin->adminEditMode(true);  // the property raises nothing
  EXPECT_EQ(events, (std::vector<bool>{true, true, false}));
  EXPECT_TRUE(admin->adminEditMode());
}

TEST_F(AdminControllerTest, EveryLoginTurnsTheModeOff) {
  admin->SetAdminMode(true);
  WebPlatform::UserBridge::LogIn("ana", "token");
  EXPECT_FALSE(admin->adminEditMode());
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  // The mode is already off here, yet the second login raises false again, so listeners must cope
  // with repeated values.
  WebPlatform::UserBridge::LogIn("ben", "token2");
  EXPECT_EQ(events, (std::vector<bool>{true, false, false}));
}

TEST_F(AdminControllerTest, LoginListenerEndsWithTheController) {
  // The login event is static and outlives the controller. A listener left on it would call into a
  // destroyed object, so the count must drop to zero.
  engine::Object::DestroyImmediate(admin->sceneObject());
  WebPlatform::UserBridge::LogIn("ana", "token");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(WebPlatform::UserBridge::onUserLogin().count(), 0u);
}

}  // namespace
}  // namespace Quorvanta::Tests
