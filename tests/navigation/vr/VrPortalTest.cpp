/*
 * Covers two kinds of portal: zoom portals, which rescale the rig through a scale teleport, and
 * legacy portals, which get a window, linked triggers, highlights and a proxy that mirrors the
 * rig. Portals are wired while inactive and then connected when a manager starts on the rig, so
 * they have to exist before it does. The second fixture moves a hand into a window and follows the
 * controller as it changes parent between the rig and the proxy. Waits are counted in frames of
 * 0.02 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Raster.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Resources.h"
#include "guides/tours/InteractionHelperController.h"
#include "navigation/VrController.h"
#include "navigation/vr/PortalHandTrigger.h"
#include "navigation/vr/PortalManager.h"
#include "navigation/vr/PortalTrigger.h"
#include "navigation/vr/ScaleTeleport.h"
#include "navigation/vr/VrPortal.h"
#include "navigation/vr/VrRigProxy.h"
#include "tests/navigation/vr/VrTestSupport.h"

namespace Quorvanta::VR::testing {
namespace {

using engine::Player;
using engine::SceneObject;
using engine::Vector3;

// Registering and unregistering must use the same key, or the template would outlive its test.
constexpr const char* kOutline = "VR/Square_zoomOutline";

class VrPortalTest : public VrFixture {
 protected:
  // Registers an outline of two empty, named children before a test body can create a manager and
  // with it the zoom zones.
  void SetUp() override {
    VrFixture::SetUp();
    engine::Resources::RegisterTemplate(kOutline, [](SceneObject& root) {
      SceneObject::Create("Close Canvas", root.transform());
      SceneObject::Create("Open Canvas", root.transform());
    });
  }
  // The template registry is static, so the entry is taken out again before the base fixture tears
  // down.
  void TearDown() override {
    engine::Resources::UnregisterTemplate(kOutline);
    VrFixture::TearDown();
  }
  // A portal "Portal" with ends "Start" and "End" (at z 4, world scale `endScale`).
  VrPortal* Portal(float endScale, float multiplier, bool legacy = false) {
    SceneObject* object = SceneObject::Create("Portal");
    // The object stays inactive until the ends and flags are set, so the portal does not wake up
    // half wired.
    object->SetActive(false);
    SceneObject* start = SceneObject::Create("Start", object->transform());
    SceneObject::Create("unitCube", start->transform());
    SceneObject* end = SceneObject::Create("End", object->transform());
    end->transform()->position(Vector3(0.0f, 0.0f, 4.0f));
    // The portal object has unit scale, so this local scale is also the end's world scale.
    end->transform()->localScale(Vector3(endScale, endScale, endScale));
    auto* portal = object->AddComponent<VrPortal>();
    portal->StartPoint = start->transform();
    portal->EndPoint = end->transform();
    portal->ScaleMultiplier = multiplier;
    portal->useLegacyPortals = legacy;
    object->SetActive(true);
    return portal;
  }
  // Starts the manager on the rig and gives it two frames to connect the portals. Create the
  // portals first: one made afterwards has to be passed to BuildLegacyPortal, as the tour test
  // does.
  PortalManager* Manager() {
    auto* manager = rigObject->AddComponent<PortalManager>();
    Player::Run(2);
    return manager;
  }
};

TEST_F(VrPortalTest, AZoomPortalsFactorIsTheEndsScaleTimesTheMultiplier) {
  VrPortal* shrinking = Portal(0.5f, 0.5f);
  Manager();
  ScaleTeleport* zone = shrinking->connectedScaleTeleport.get();
  ASSERT_NE(zone, nullptr);
  EXPECT_EQ(zone->sceneObject()->name(), "EndPortal");
  // The end's scale 0.5 times the multiplier 0.5 gives 0.25.
  EXPECT_FLOAT_EQ(zone->scaleAmount, 0.25f);
  EXPECT_FALSE(zone->zoomOut);
  EXPECT_TRUE(zone->outlineShown());
  EXPECT_TRUE(shrinking->Open);
  EXPECT_FALSE(shrinking->StartPoint->Find("unitCube")->sceneObject()->activeSelf());
  shrinking->Trigger();
  // After 0.1 s the rig must still be larger than 0.25, which shows that the scale is not set in
  // one jump.
  Player::Run(5);
  // Behind the fade and a tween.
  EXPECT_TRUE(fadeMesh->activeSelf());
  EXPECT_GT(rigObject->transform()->localScale().x, 0.25f);
  // Another 2.6 s lets both the fade and the tween finish.
  Player::Run(130);
  EXPECT_NEAR(rigObject->transform()->localScale().x, 0.25f, 1e-4f);
  // A second trigger closes the zone within the call; no frame is run before the check.
  shrinking->Trigger();
  EXPECT_FALSE(zone->open);
}

TEST_F(VrPortalTest, AMultiplierOfOneZoomsAtOnceWithoutOutlineOrFade) {
  VrPortal* portal = Portal(0.5f, 1.0f);
  Manager();
  ScaleTeleport* zone = portal->connectedScaleTeleport.get();
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->scaleAmount, 0.5f);
  EXPECT_TRUE(zone->zoomOut);
  EXPECT_FALSE(zone->outlineShown());
  portal->Trigger();
  // The scale is 0.5 times 1, and it is read straight after the trigger without running a frame:
  // this path changes the rig inside the call.
  EXPECT_FLOAT_EQ(rigObject->transform()->localScale().x, 0.5f);
  EXPECT_EQ(fade->fadesStarted(), 0);
}

TEST_F(VrPortalTest, ToursStartOnlyWhileLegacyControlsShow) {
  VrPortal* zoom = Portal(1.0f, 0.5f);
  Manager();
  // Closing a zoom portal hides its end but queues no tour, since tours belong to portals with
  // controls.
  zoom->Deactivate();
  EXPECT_FALSE(zoom->Open);
  EXPECT_FALSE(zoom->EndPoint->sceneObject()->activeSelf());
  EXPECT_TRUE(InteractionHelperController::queue().empty());

  VrPortal* legacy = Portal(1.0f, 1.0f, true);
  // The controls must be assigned before the build, which is where the portal shows them and
  // queues its opening tour.
  legacy->controls = SceneObject::Create("Controls");
  rigObject->GetComponent<PortalManager>()->BuildLegacyPortal(*legacy);
  EXPECT_TRUE(legacy->ControlsShowing);
  ASSERT_FALSE(InteractionHelperController::queue().empty());
  EXPECT_EQ(InteractionHelperController::queue().front(), VrPortal::openPortalTour());
  legacy->Deactivate();
  // The closing tour is now at the front, in the place of the opening one.
  EXPECT_EQ(InteractionHelperController::queue().front(), VrPortal::closedPortalTour());
  legacy->HideControls();
  // The queue is static and still holds a tour. It is emptied so that finding it empty after
  // Activate proves that nothing was added.
  InteractionHelperController::queue().clear();
  legacy->Activate();
  EXPECT_TRUE(InteractionHelperController::queue().empty());
}

TEST_F(VrPortalTest, PortalsWithoutEndsOrProxyTemplateAreLeftOutOrMirrorNothing) {
  VrPortal* portal = Portal(1.0f, 0.5f);
  // The end is removed after activation but before the manager starts, so it is the manager that
  // meets the incomplete portal. It skips the portal with a warning and still builds the next one.
  portal->EndPoint = nullptr;
  VrPortal* legacy = Portal(1.0f, 1.0f, true);
  Manager();
  EXPECT_FALSE(portal->connectedScaleTeleport);
  // This manager has no proxy template, so the legacy portal gets no proxy yet still opens.
  EXPECT_FALSE(legacy->myProxy);
  EXPECT_TRUE(legacy->Open);
  // The window, its trigger and the two highlights are still built.
  engine::Transform* window = legacy->StartPoint->Find("PortalWindow");
  ASSERT_NE(window, nullptr);
  auto* entrance = window->sceneObject()->GetComponent<PortalTrigger>();
  ASSERT_NE(entrance, nullptr);
  EXPECT_TRUE(entrance->isEntrance);
  ASSERT_TRUE(entrance->otherTrigger);
  EXPECT_FALSE(entrance->otherTrigger->isEntrance);
  // The two triggers point at each other, so either side can find its partner; just one of them is
  // the entrance.
  EXPECT_EQ(entrance->otherTrigger->otherTrigger.get(), entrance);
  engine::Transform* nearLight = legacy->StartPoint->Find("Portal highlight");
  // The far highlight hangs under the "EndPortal" object built at the end point, not directly
  // under the end.
  engine::Transform* farLight = legacy->EndPoint->Find("EndPortal/Portal highlight");
  ASSERT_NE(nearLight, nullptr);
  ASSERT_NE(farLight, nullptr);
  EXPECT_TRUE(nearLight->sceneObject()->activeSelf());
  EXPECT_FALSE(farLight->sceneObject()->activeSelf());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "without an end point"));
}

// Seen from before its window, a legacy portal built at the manager's start shows the sprite
// "portalhighlight" (an orange rim, clear inside) over the whole 1 x 1 window; the far
// end's copy stays hidden, and the rim goes with the near end when the portal closes.
TEST_F(VrPortalTest, ALegacyPortalsNearHighlightDrawsItsSpriteOverTheWindow) {
  // The resolution matches the size rendered below, on which the pixel positions depend.
  engine::Screen::SetResolution(160, 120);
  engine::gl::GlRenderer* renderer = engine::gl::GlRenderer::Instance();
  ASSERT_NE(renderer, nullptr);
  SceneObject* eye = SceneObject::Create("Eye");
  eye->transform()->position(Vector3(0.0f, 0.0f, -1.0f));
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  // A pure blue background has no red and full blue, so it can't pass the orange test.
  camera->backgroundColor = engine::Color(0, 0, 1, 1);
  VrPortal* legacy = Portal(1.0f, 1.0f, true);
  Manager();
  auto* nearLight =
      legacy->StartPoint->Find("Portal highlight")->GetComponent<engine::SpriteRenderer>();
  auto* farLight =
      legacy->EndPoint->Find("EndPortal/Portal highlight")->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(nearLight->sprite(), nullptr);
  EXPECT_EQ(nearLight->sprite()->name(), "portalhighlight");
  EXPECT_EQ(farLight->sprite(), nearLight->sprite());
  // The sprite has to be scaled to the window, whatever its own pixel size.
  EXPECT_NEAR(nearLight->bounds().size().x, 1.0f, 1e-4f);
  EXPECT_NEAR(nearLight->bounds().size().y, 1.0f, 1e-4f);
  EXPECT_FALSE(farLight->sceneObject()->activeInHierarchy());

  // At 1 unit the window spans about 104 pixels of the 120 rows: its edges lie near rows
  // 8 and 112 and columns 28 and 132.
  auto orange = [](const engine::Raster& r, int x, int y) {
    const uint8_t* p = r.at(x, y);
    return p[0] > 180 && p[1] > 90 && p[1] < 190 && p[2] < 90;
  };
  const engine::Raster open = renderer->RenderScreen(160, 120);
  // One point just inside each edge: row 10 lies inside the edge near row 8, and column 130 inside
  // the one near column 132.
  for (auto [x, y] : {std::pair{80, 10}, {80, 110}, {30, 60}, {130, 60}})
    EXPECT_TRUE(orange(open, x, y)) << "the rim at " << x << ", " << y;
  EXPECT_FALSE(orange(open, 80, 60)) << "the window's middle is clear";
  EXPECT_FALSE(orange(open, 80, 2)) << "nothing above the window";

  // The same camera renders again after closing, so the missing rim can come only from the
  // portal's state.
  legacy->Deactivate();
  const engine::Raster closed = renderer->RenderScreen(160, 120);
  EXPECT_FALSE(orange(closed, 80, 10));
  EXPECT_FALSE(orange(closed, 30, 60));
}

TEST_F(VrPortalTest, ALegacyPortalsProxyMirrorsTheRigFromTheTemplate) {
  SceneObject* proxyTemplate = SceneObject::Create("Proxy template");
  // The template is inactive, so its own proxy and camera do not run in the scene beside the copy.
  proxyTemplate->SetActive(false);
  proxyTemplate->AddComponent<VrRigProxy>();
  SceneObject::Create("Eye", proxyTemplate->transform())->AddComponent<engine::Camera>();
  VrPortal* legacy = Portal(1.0f, 1.0f, true);
  legacy->farClipPlane = 3.0f;
  legacy->CullingDistance = 7.0f;
  legacy->startDisabled = true;
  // The Manager helper isn't used here because it runs frames at once, and the template must be
  // set before the manager starts.
  auto* manager = rigObject->AddComponent<PortalManager>();
  manager->proxyTemplate = proxyTemplate;
  Player::Run(2);
  ASSERT_TRUE(legacy->myProxy);
  VrRigProxy* proxy = legacy->myProxy.get();
  // The proxy stands on the far side: its own portal is the end, while the user's portal is the
  // start.
  EXPECT_EQ(proxy->MySidePortal.get(), legacy->EndPoint.get());
  EXPECT_EQ(proxy->UserSidePortal.get(), legacy->StartPoint.get());
  EXPECT_EQ(proxy->VrRig.get(), rigObject->transform());
  EXPECT_FLOAT_EQ(proxy->CullingDistance, 7.0f);
  // The argument true includes inactive children; the proxy is hidden by now, so its camera would
  // not be found otherwise.
  EXPECT_FLOAT_EQ(proxy->GetComponentInChildren<engine::Camera>(true)->farClipPlane, 3.0f);
  // Started disabled without controls: both ends hidden, the proxy too.
  EXPECT_FALSE(legacy->Open);
  EXPECT_FALSE(proxy->sceneObject()->activeSelf());
}

TEST_F(VrPortalTest, TheProxyCameraIsBlindForFiveSecondsAndBeyondItsDistance) {
  SceneObject* nearEnd = SceneObject::Create("Near");
  SceneObject* farEnd = SceneObject::Create("Far");
  farEnd->transform()->position(Vector3(10.0f, 0.0f, 0.0f));
  SceneObject* proxyObject = SceneObject::Create("Proxy");
  proxyObject->SetActive(false);
  SceneObject* eye = SceneObject::Create("Eye", proxyObject->transform());
  auto* camera = eye->AddComponent<engine::Camera>();
  // A mask that is neither empty nor full shows later that the camera's own mask comes back and
  // not some default.
  camera->cullingMask = 0x30;
  auto* proxy = proxyObject->AddComponent<VrRigProxy>();
  proxy->UserSidePortal = nearEnd->transform();
  proxy->MySidePortal = farEnd->transform();
  proxy->VrRig = rigObject->transform();
  rigObject->transform()->position(Vector3(1.0f, 0.0f, 2.0f));
  // Activated last, when both portals, the rig and the camera's mask are in place.
  proxyObject->SetActive(true);
  Player::Run(5);
  // At 0.1 s the camera still draws no layers, though the proxy already follows the rig.
  EXPECT_EQ(camera->cullingMask, 0);
  // The rig's offset from the near end is carried over to the far end: (10, 0, 0) plus (1, 0, 2)
  // gives (11, 0, 2).
  EXPECT_NEAR(proxyObject->transform()->position().x, 11.0f, 1e-4f);
  EXPECT_NEAR(proxyObject->transform()->position().z, 2.0f, 1e-4f);
  // That makes 255 frames or 5.1 s in all, just past the five blind seconds.
  Player::Run(250);
  EXPECT_EQ(camera->cullingMask, 0x30);
  // Six units from the near end is beyond the default culling distance, so the eye object itself
  // is switched off.
  rigObject->transform()->position(Vector3(0.0f, 0.0f, 6.0f));
  Player::Run(1);
  EXPECT_FALSE(eye->activeSelf());
}

// A rig's left controller with a hand sphere, an entrance at (0, 1, 0.5) whose proxy
// stands where the rig does (so a hand drawn through it stays in place).
class PortalHandTriggerTest : public VrFixture {
 protected:
  // Builds the hand, proxy and window, then runs one frame so that they start. The window's box is
  // 0.1 deep around z 0.5, so it spans z 0.45 to 0.55.
  void SetUp() override {
    VrFixture::SetUp();
    SceneObject* portalObject = SceneObject::Create("Portal");
    // The hand trigger stays enabled because the scene holds a legacy portal; the last test clears
    // this flag and sees it switch off.
    portalObject->AddComponent<VrPortal>()->useLegacyPortals = true;
    SceneObject* handObject = SceneObject::Create("LeftController", rigObject->transform());
    controller = handObject->AddComponent<VrController>();
    SceneObject* sphereObject = SceneObject::Create("Hand sphere", handObject->transform());
    sphereObject->AddComponent<engine::SphereCollider>()->radius = 0.05f;
    hand = sphereObject->AddComponent<PortalHandTrigger>();
    proxy = SceneObject::Create("Proxy");
    proxy->AddComponent<VrRigProxy>();
    SceneObject* window = SceneObject::Create("Window");
    window->transform()->position(Vector3(0.0f, 1.0f, 0.5f));
    auto* box = window->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(0.5f, 0.5f, 0.1f);
    entrance = window->AddComponent<PortalTrigger>();
    entrance->rigProxy = proxy;
    Player::Run(1);
  }
  // Puts the hand at the window's centre or 1.5 units in front of it. The position is local, but
  // the rig and the proxy both stand at the origin, so it means the same place under either
  // parent.
  void Reach(bool in) {
    controller->transform()->localPosition(in ? Vector3(0.0f, 1.0f, 0.5f)
                                              : Vector3(0.0f, 1.0f, -1.0f));
  }
  VrController* controller = nullptr;
  PortalHandTrigger* hand = nullptr;
  SceneObject* proxy = nullptr;
  PortalTrigger* entrance = nullptr;
};

TEST_F(PortalHandTriggerTest, AttachAndDetachAreAtLeastTwoSecondsApart) {
  ASSERT_TRUE(hand->enabled());
  Reach(true);
  Player::Run(2);
  EXPECT_TRUE(hand->handInPortal());
  EXPECT_EQ(controller->transform()->parent(), proxy->transform());
  Reach(false);
  Player::Run(20);
  EXPECT_TRUE(hand->handInPortal());  // 0.4 s after attaching
  // Now 110 frames or 2.2 s have passed since the hand attached, so the detach that was held back
  // has happened.
  Player::Run(90);
  EXPECT_FALSE(hand->handInPortal());
  EXPECT_EQ(controller->transform()->parent(), rigObject->transform());
  // Back 1 s after the detach: it waits until 2 s have passed.
  Player::Run(50);
  Reach(true);
  Player::Run(10);
  EXPECT_FALSE(hand->handInPortal());
  // The detach came about 0.2 s before its check, so the hand has now been free for roughly 0.2 +
  // 1 + 0.2 + 0.9 = 2.3 s and may attach again.
  Player::Run(45);
  EXPECT_TRUE(hand->handInPortal());
}

TEST_F(PortalHandTriggerTest, AHandReachingThroughComesBackWhenItsTriggerGoes) {
  Reach(true);
  Player::Run(2);
  ASSERT_EQ(controller->transform()->parent(), proxy->transform());
  // The hand never leaves the window here; the trigger vanishes around it. It is given back within
  // two frames, so the two-second gap does not hold it up.
  engine::Object::Destroy(entrance->sceneObject());
  Player::Run(2);
  EXPECT_EQ(controller->transform()->parent(), rigObject->transform());
  EXPECT_FALSE(hand->handInPortal());
}

TEST_F(PortalHandTriggerTest, HidingTheProxyGivesTheHandBackToTheRig) {
  Reach(true);
  Player::Run(2);
  ASSERT_EQ(controller->transform()->parent(), proxy->transform());
  // The controller is a child of the proxy at this moment and is hidden with it, so it must move
  // back to the rig to be active again.
  proxy->SetActive(false);
  Player::Run(2);
  EXPECT_EQ(controller->transform()->parent(), rigObject->transform());
  EXPECT_TRUE(controller->sceneObject()->activeInHierarchy());
  EXPECT_FALSE(hand->handInPortal());
}

TEST_F(PortalHandTriggerTest, AHandReachingThroughOutlivesTheProxyAtTheScenarioExit) {
  Reach(true);
  Player::Run(2);
  ASSERT_EQ(controller->transform()->parent(), proxy->transform());
  // The scenario exit runs before its scene (and the proxy in it) goes.
  rig->ResetVrRig();
  // Destroying the proxy also destroys its children. The controller survives only because the
  // reset has already moved it back under the rig.
  engine::Object::Destroy(proxy);
  Player::Run(2);
  ASSERT_TRUE(controller->alive());
  EXPECT_EQ(controller->transform()->parent(), rigObject->transform());
  EXPECT_FALSE(hand->handInPortal());
}

TEST_F(PortalHandTriggerTest, AScenesFirstZoomPortalDisablesTheHandTriggers) {
  // With the flag cleared on all portals no legacy portal is left, and OnJsonLoad disables the
  // trigger in the call itself.
  for (VrPortal* portal : engine::FindObjectsOfType<VrPortal>())
    portal->useLegacyPortals = false;
  hand->OnJsonLoad();
  EXPECT_FALSE(hand->enabled());
}

}  // namespace
}  // namespace Quorvanta::VR::testing
