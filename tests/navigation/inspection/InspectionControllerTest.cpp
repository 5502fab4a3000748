/*
 * Checks the orbiting inspection camera from end to end: flying in to a target, orbiting, zooming,
 * panning, its limits, and flying home. Most tests call Inspect to get past the flight, then feed
 * touches or mouse input frame by frame, or set the camera's fields and call one step such as
 * ApplyZoom directly. The events list records starts and exits in order. Angles are in degrees,
 * with _x as yaw and _y as pitch. A smaller fixture at the end covers the controller's static
 * switch and its check for UI under the pointer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Cursor.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vignette.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Player.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "interaction/MouseWrapper.h"
#include "navigation/inspection/AutoOrbiter.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectionTarget.h"
#include "tests/engine/ui/EventTestSupport.h"
#include "tests/navigation/inspection/InspectionTestSupport.h"

namespace Quorvanta::ViewHandling::testing {
namespace {

using engine::Input;
using engine::Player;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;
using InteractionSystem::MouseWrapper;
using Strings = std::vector<std::string>;

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  // A NaN fails here, because each comparison with it is false.
  if (std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Adds nothing of its own; the rig, the camera, the target and the recorded events come from
// InspectionFixture.
class InspectionControllerTest : public InspectionFixture {};

TEST_F(InspectionControllerTest, AFlyInStartsTheInspectionAtItsEndAndChangingAwayExitsIt) {
  // Touch is the starting mode, so tests that need mouse behaviour set UseMouseInput themselves.
  EXPECT_TRUE(camera->touchInput());
  EXPECT_FALSE(camera->UseMouseInput);
  camera->InspectorObject(target);
  // The walking capsule is switched off as soon as the target is set, before any frame of the
  // flight.
  EXPECT_FALSE(capsule->enabled());
  Player::Run(2);
  // Two frames in, the flight is under way but the start has not been announced; that waits until
  // the rig arrives.
  EXPECT_TRUE(events.empty());
  EXPECT_GT(audioUpdates, 0);
  // Orbiting becomes active at the end of the flight; 120 frames is the most the test will wait.
  Player::RunUntil([this] { return camera->_orbitActive; }, 120);

  EXPECT_EQ(events, Strings{"InspectionStarted"});
  EXPECT_GE(audioUpdates, 5);
  // The target is at the origin and its start distance is 2, so the rig ends at z 2 and looks back
  // with a yaw of 180.
  EXPECT_TRUE(Near(rig->transform()->position(), Vector3(0.0f, 0.0f, 2.0f)));
  EXPECT_TRUE(Near(camera->initRotation(), Vector3(0.0f, 180.0f, 0.0f)));
  // The target's collider is off while it is inspected and comes back when another target takes
  // over.
  EXPECT_FALSE(target->GetComponent<engine::BoxCollider>()->enabled());

  InspectionTarget* other = Target("Blower", Vector3(3.0f, 0.0f, 0.0f));
  Inspect(other);
  // The old target's exit comes before the new one's start, so a listener never sees two
  // inspections open at once.
  EXPECT_EQ(events, (Strings{"InspectionStarted", "InspectionExited", "InspectionStarted"}));
  EXPECT_TRUE(target->GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(InspectionControllerTest, EscapeFliesHomeAndSpaceReframesTheCurrentTarget) {
  Inspect(target);
  // Turned 20 degrees off the start view of 180, so the reframing has something to undo.
  camera->_x = 200.0f;
  Player::Run(1);
  Input::state().PressKey(engine::KeyCode::Space);
  Player::Run(1);
  Input::state().ReleaseKey(engine::KeyCode::Space);
  // The yaw goes back within the frame of the key press, while the flight still has to finish.
  EXPECT_FLOAT_EQ(camera->_x, 180.0f);
  Player::RunUntil([this] { return camera->_orbitActive; }, 120);
  // Reframing announces a second start without an exit, as the target has not changed.
  EXPECT_EQ(events, (Strings{"InspectionStarted", "InspectionStarted"}));

  Input::state().PressKey(engine::KeyCode::Escape);
  Player::Run(1);
  Input::state().ReleaseKey(engine::KeyCode::Escape);
  // The target is cleared and the exit announced in the frame of the key press; the flight home
  // follows in the frames after that.
  EXPECT_EQ(camera->InspectorObject(), nullptr);
  EXPECT_EQ(events.back(), "InspectionExited");
  EXPECT_TRUE(capsule->enabled());
  Player::Run(40);
  EXPECT_TRUE(Near(rig->transform()->position(), Vector3(0.0f, 1.0f, -5.0f)));
}

TEST_F(InspectionControllerTest, ClearingWhileWalkingOnlyRecordsTheHomePose) {
  // A marker value: clearing with no target must not set the distance back.
  camera->Distance = 3.0f;
  camera->InspectorObject(nullptr);
  EXPECT_TRUE(events.empty());
  // No tween means that no flight home was started.
  EXPECT_EQ(engine::TweenManager::Instance().count(), 0u);
  EXPECT_FLOAT_EQ(camera->Distance, 3.0f);
}

TEST_F(InspectionControllerTest, FlipZAxisTurnsTheOwnCamerasViewHalfATurnAndBack) {
  // Without a camera of its own the controller leaves the rig's eye alone.
  engine::Camera* eye = engine::Camera::main();
  camera->flipZAxis(true);
  EXPECT_FALSE(eye->projectionMatrixSet());

  auto* own = rig->AddComponent<engine::Camera>();
  // Start runs again by hand so that the controller takes up the camera that was just added.
  camera->Start();
  const engine::Matrix4x4 computed = own->projectionMatrix();
  const Vector3 point = rig->transform()->position() + Vector3(1.0f, 0.5f, 4.0f);
  const Vector3 plain = own->WorldToScreenPoint(point);
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  for (int times : {1, 2}) {  // a second flip keeps the view flipped
    camera->flipZAxis(true);
    SCOPED_TRACE(times);
    // Compared with the matrix from before the first flip. Mirroring the current matrix a second
    // time would cancel out and show the plain view.
    EXPECT_EQ(own->projectionMatrix(),
              computed * engine::Matrix4x4::Scale(Vector3(-1.0f, -1.0f, 1.0f)));
    // Mirroring both axes is half a turn about the view direction: on a screen 1000 wide, x 300
    // becomes 700. Depth stays as it was.
    EXPECT_TRUE(
        Near(own->WorldToScreenPoint(point), Vector3(width - plain.x, height - plain.y, plain.z)));
    // A press at the mirrored spot points at the point.
    const engine::Ray ray = own->ScreenPointToRay(own->WorldToScreenPoint(point));
    EXPECT_TRUE(Near(ray.direction, (point - ray.origin).normalized(), 1e-4f));
  }
  camera->flipZAxis(false);
  // Turning the flip off drops the custom matrix altogether, so the camera computes its own again.
  EXPECT_FALSE(own->projectionMatrixSet());
  EXPECT_EQ(own->projectionMatrix(), computed);
  EXPECT_TRUE(Near(own->WorldToScreenPoint(point), plain));
}

TEST_F(InspectionControllerTest, IndicesOutsideTheListAndUnknownNamesChangeNothing) {
  // The list holds a single target, so 1 is already the first index past its end.
  for (int index : {-1, -100, 1, 7}) {
    camera->SetInspectionTarget(index);
    EXPECT_EQ(camera->InspectorObject(), nullptr) << index;
  }
  camera->SetInspectionTarget("Nowhere");
  EXPECT_EQ(camera->InspectorObject(), nullptr);
  camera->SetInspectionTarget("Furnace");
  EXPECT_EQ(camera->InspectorObject(), target);
}

TEST_F(InspectionControllerTest, ATwoFingerFrameAfterOneFingerZoomsNothingAndPansByTheJump) {
  // Without a pan range the camera would not pan at all; 1 allows half a unit to each side.
  target->PanRangeX = 1.0f;
  target->PanRangeY = 1.0f;
  Inspect(target);
  // This frame leaves a remembered finger position at x 100 for the next one to be compared with.
  Input::state().SetTouch(0, Vector2(100.0f, 100.0f));
  Player::Run(1);
  Input::state().SetTouch(0, Vector2(100.0f, 100.0f));
  // The middle of the two fingers is now at x 200, which is the jump of 100 px.
  Input::state().SetTouch(1, Vector2(300.0f, 100.0f));
  Player::Run(1);

  // There was no earlier gap between two fingers to compare with, so the new gap must not be read
  // as a zoom.
  EXPECT_FLOAT_EQ(camera->_zoom, 0.0f);
  EXPECT_FLOAT_EQ(camera->Distance, 2.0f);
  // The centre jumped 100 px right: -10 units, bounded by half the pan width.
  EXPECT_TRUE(Near(camera->panDisplacement, Vector3(0.5f, 0.0f, 0.0f)) ||
              Near(camera->panDisplacement, Vector3(-0.5f, 0.0f, 0.0f)));
  // Only the size is fixed here: the jump is far greater than the range, so the pan ends exactly
  // on its bound.
  EXPECT_NEAR(camera->panDisplacement.magnitude(), 0.5f, 1e-4f);
}

TEST_F(InspectionControllerTest, AZeroPanRangePansNothing) {
  // The target's pan ranges are left at zero, so the allowed displacement is zero however large
  // the drag.
  Inspect(target);
  for (Vector2 delta : {Vector2(5.0f, 0.0f), Vector2(0.0f, -3.0f), Vector2(100.0f, 100.0f)}) {
    camera->Pan(delta.x, delta.y);
    EXPECT_TRUE(Near(camera->panDisplacement, Vector3::zero));
  }
}

TEST_F(InspectionControllerTest, ATouchThatBeginsOnAnInvalidGrabLayerDoesNotOrbit) {
  Inspect(target);
  SceneObject* handle = SceneObject::Create("Tool handle");
  handle->layer(engine::Layers::NameToLayer("Tools"));
  // Halfway between the eye at z 2 and the target at the origin, so a touch in the middle of the
  // screen hits it.
  handle->transform()->position(Vector3(0.0f, 0.0f, 1.0f));
  handle->AddComponent<engine::BoxCollider>()->size = Vector3(0.5f, 0.5f, 0.1f);
  camera->InvalidGrabLayers = engine::Layers::GetMask({"Tools"});
  struct Case {
    Vector2 from;
    bool orbits;
  };
  // The first touch begins on the handle, the second well away from it.
  for (const Case& c :
       {Case{Vector2(960.0f, 540.0f), false}, Case{Vector2(100.0f, 100.0f), true}}) {
    const float before = camera->_x;
    Input::state().SetTouch(0, c.from);
    Player::Run(1);
    // The same drag of 30 px in both cases, so only the place where the touch began can make the
    // difference.
    Input::state().SetTouch(0, c.from + Vector2(30.0f, 0.0f));
    Player::Run(1);
    // Ended before the next case, which has to begin as a new touch to be checked against the
    // layers again.
    Input::state().EndTouch(0);
    Player::Run(1);
    EXPECT_EQ(camera->_x != before, c.orbits) << c.from.x;
  }
}

TEST_F(InspectionControllerTest, ATargetWithoutRotationFlagsStillOrbitsByTouch) {
  target->UseHorizontalRotation = false;
  target->UseVerticalRotation = false;
  Inspect(target);
  // With both flags off the limits open to the full range; they do not close to a single angle.
  EXPECT_FLOAT_EQ(camera->xMin, -180.0f);
  EXPECT_FLOAT_EQ(camera->xMax, 180.0f);
  EXPECT_FLOAT_EQ(camera->yMin, -90.0f);
  EXPECT_FLOAT_EQ(camera->yMax, 90.0f);
  Input::state().SetTouch(0, Vector2(100.0f, 100.0f));
  Player::Run(1);
  Input::state().SetTouch(0, Vector2(150.0f, 100.0f));
  Player::Run(1);
  // A drag of 50 px turns the view by 5 degrees, from 180 to 185, which is 0.1 degrees a pixel.
  EXPECT_NEAR(camera->_x, 185.0f, 1e-3f);
}

// Zooming past the far limit (4): 1.26 x far leaves the target; less stretches the view
// to far + 0.5 atan(k e / (0.26 far)) and springs back 0.1 a frame once the gesture ends.
TEST_F(InspectionControllerTest, ElasticZoomStretchesSpringsBackAndExitsDeepEnough) {
  target->ElasticExit = true;
  Inspect(target);
  camera->UseMouseInput = true;
  camera->Distance = 4.0f;
  camera->_zoom = 0.5f;
  camera->ApplyZoom(*target, true);
  // With far 4, k 17 and e 0.5 this is 4 + 0.5 atan(8.5 / 1.04), about 4.72. The arctangent keeps
  // the stretch below 0.79 however hard the zoom.
  const float stretched = 4.0f + 0.5f * std::atan(17.0f * 0.5f / (0.26f * 4.0f));
  EXPECT_NEAR(camera->Distance, stretched, 1e-4f);
  camera->_zoom = 0.0f;
  // False says that the gesture is over; with no zoom left the distance only springs back, by one
  // step.
  camera->ApplyZoom(*target, false);
  EXPECT_NEAR(camera->Distance, stretched - 0.1f, 1e-4f);

  camera->Distance = 4.0f;
  // 0.26 x 4 is 1.04, which takes the distance to 5.04, exactly 1.26 x far. Reaching the border is
  // enough to leave.
  camera->_zoom = 0.26f * 4.0f;
  camera->ApplyZoom(*target, true);
  EXPECT_EQ(camera->InspectorObject(), nullptr);
  EXPECT_EQ(events.back(), "InspectionExited");
}

TEST_F(InspectionControllerTest, WithoutElasticExitTheDistanceStaysAtTheFarLimitGesture) {
  Inspect(target);
  camera->Distance = 3.0f;
  camera->_zoom = 0.5f;
  camera->ApplyZoom(*target, true);
  EXPECT_FLOAT_EQ(camera->Distance, 3.5f);
  // 3.5 - 10 would put the eye behind the target; the distance stops at the near limit of 1.
  camera->_zoom = -10.0f;
  camera->ApplyZoom(*target, true);
  EXPECT_FLOAT_EQ(camera->Distance, 1.0f);
}

TEST_F(InspectionControllerTest, StaticLimitsFollowTheStartViewAndDynamicOnesTheDistance) {
  // The start pitch has to be set before Inspect, which works the static limits out from it.
  target->StartAngle = Vector2(30.0f, 0.0f);
  Inspect(target);
  // The pitch range is 45 degrees to each side of -30, giving -75 and 15. The yaw range is 90 to
  // each side of the start yaw of 180.
  EXPECT_NEAR(camera->yMin, -75.0f, 1e-3f);
  EXPECT_NEAR(camera->yMax, 15.0f, 1e-3f);
  EXPECT_NEAR(camera->xMin, 90.0f, 1e-3f);
  EXPECT_NEAR(camera->xMax, 270.0f, 1e-3f);

  camera->useDynamicLimits = true;
  // Pitch 0 and yaw 180 become the middle of the dynamic limits, so the half-widths can be read
  // straight from the table.
  camera->_cachedInitRotation = Vector3(0.0f, 180.0f, 0.0f);
  struct Case {
    float distance;
    float yMin, yMax, xMin, xMax;
  };
  // The half-widths agree with asin(r / distance), r being 2.828 for pitch and 4 for yaw. At 8
  // that is asin(0.354), about 20.7, and asin(0.5), 30. Where the ratio is 1 or more, and at
  // distance 0, the full 90 applies, so closer in the limits only widen.
  for (const Case& c :
       {Case{2.0f, -90.0f, 90.0f, 90.0f, 270.0f}, Case{4.0f, -45.0f, 45.0f, 90.0f, 270.0f},
        Case{8.0f, -20.7048f, 20.7048f, 150.0f, 210.0f},
        Case{0.0f, -90.0f, 90.0f, 90.0f, 270.0f}}) {
    camera->Distance = c.distance;
    camera->UpdateLimits();
    EXPECT_NEAR(camera->yMin, c.yMin, 1e-3f) << c.distance;
    EXPECT_NEAR(camera->yMax, c.yMax, 1e-3f) << c.distance;
    EXPECT_NEAR(camera->xMin, c.xMin, 1e-3f) << c.distance;
    EXPECT_NEAR(camera->xMax, c.xMax, 1e-3f) << c.distance;
  }
}

TEST_F(InspectionControllerTest, ClampAngleBoundsAsTheTargetsRangesSay) {
  target->MinHorizontalRotation = 10;
  target->MaxHorizontalRotation = 20;
  Inspect(target);
  struct Case {
    float value, min, max;
    bool flag;
    float expected;
  };
  // The flag marks a pitch. In the row of 300 the sum is 360 - 300 + 20 = 80. In the row of -400
  // one whole turn is added first, and the resulting -40 is then raised to the minimum of 0.
  for (const Case& c : {
           Case{50.0f, -45.0f, 45.0f, false, 45.0f}, Case{-50.0f, -45.0f, 45.0f, false, -45.0f},
           Case{10.0f, -45.0f, 45.0f, false, 10.0f},
           Case{10.0f, 90.0f, 30.0f, false, 30.0f},    // inverted: below max gives max
           Case{100.0f, 90.0f, 30.0f, false, 90.0f},   // inverted: above min gives min
           Case{60.0f, 90.0f, 30.0f, false, 60.0f},    // inverted: between stays
           Case{300.0f, 0.0f, 0.0f, true, 80.0f},      // pitch past 180: 360 - v + range
           Case{-400.0f, 0.0f, 45.0f, true, 0.0f},     // reduced by whole turns: -40
           Case{300.0f, -45.0f, 45.0f, false, 300.0f}  // yaw inside the cached range
       }) {
    EXPECT_NEAR(camera->ClampAngle(c.value, c.min, c.max, c.flag), c.expected, 1e-3f)
        << c.value << " in " << c.min << ".." << c.max << " flag " << c.flag;
  }
}

// A start rotation (350 degrees of yaw) within 180 degrees of its goal (10): the rig turns
// through 0, never through 180.
TEST_F(InspectionControllerTest, TheFlyInTurnsTheShortWay) {
  // The camera faces the target's front, half a turn from the target's own yaw: 190 - 180 gives
  // the goal of 10.
  target->transform()->rotation(engine::Quaternion::Euler(0.0f, 190.0f, 0.0f));
  rig->transform()->rotation(engine::Quaternion::Euler(0.0f, 350.0f, 0.0f));
  camera->InspectorObject(target);
  EXPECT_NEAR(camera->initRotation().y, 10.0f, 1e-3f);
  for (int frame = 0; frame < 6; ++frame) {
    Player::Run(1);
    const float yaw = rig->transform()->eulerAngles().y;
    // One degree of slack at each end of the 20 degree arc from 350 through 0 to 10. A turn the
    // long way would leave this band.
    EXPECT_TRUE(yaw >= 349.0f || yaw <= 11.0f) << yaw;
  }
}

TEST_F(InspectionControllerTest, ViewSettingsThatWouldGiveNaNArePutInRangeAndLoggedOnce) {
  struct Case {
    const char* name;
    float start, min, max;
    Vector2 angle;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The rows cover a distance range starting at zero, limits in the wrong order, a NaN angle, and
  // a NaN distance with huge angles.
  for (const Case& c : {Case{"zero start", 0.0f, 0.0f, 1.0f, Vector2(0.0f, 0.0f)},
                        Case{"inverted", 1.0f, 5.0f, 1.0f, Vector2(0.0f, 0.0f)},
                        Case{"nan angle", 1.0f, 0.1f, 1.0f, Vector2(nan, 10.0f)},
                        Case{"huge angle", nan, 0.1f, 1.0f, Vector2(1e9f, -1e9f)}}) {
    // A new capture for each case, so the single warning is counted per target.
    engine::LogCapture log;
    InspectionTarget* odd = Target(c.name, Vector3(1.0f, 0.0f, 0.0f));
    odd->StartDistance = c.start;
    odd->MinDistance = c.min;
    odd->MaxDistance = c.max;
    odd->StartAngle = c.angle;
    Inspect(odd);
    camera->InspectorObject(nullptr);
    // Inspected a second time on purpose. The first pass wrote the corrected values back into the
    // target, so this one finds them in range and logs nothing.
    Inspect(odd);
    EXPECT_TRUE(Finite(rig->transform()->position())) << c.name;
    EXPECT_TRUE(Finite(rig->transform()->eulerAngles())) << c.name;
    // The near limit is kept above zero, so the eye never lands on the target itself, where no
    // view direction exists.
    EXPECT_GE(odd->MinDistance, 0.0001f) << c.name;
    EXPECT_LE(odd->MinDistance, odd->MaxDistance) << c.name;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "brought into range"), 1u) << c.name;
    camera->InspectorObject(nullptr);
    // Lets the flight home finish before the next target is inspected.
    Player::Run(40);
  }
}

TEST_F(InspectionControllerTest, AMouseOrbitShowsItsCursorByItsCentreUntilReleased) {
  Inspect(target);
  camera->UseMouseInput = true;
  // 32 x 16 pixels, so the centre used as the hotspot is (16, 8); unequal sides would show up
  // swapped axes.
  camera->orbitCursor = engine::Texture2D::Create(32, 16);
  Input::state().SetMousePosition(Vector3(900.0f, 500.0f, 0.0f));
  // One frame with the button up, so the pointer's arrival at this place is not part of the drag.
  Player::Run(1);
  Input::state().SetMouseButton(0, true);
  Player::Run(1);
  Input::state().SetMousePosition(Vector3(910.0f, 500.0f, 0.0f));
  Player::Run(1);
  EXPECT_EQ(engine::Cursor::current(), camera->orbitCursor.get());
  EXPECT_EQ(engine::Cursor::hotspot(), Vector2(16.0f, 8.0f));
  EXPECT_GT(camera->_x, 180.0f);
  Input::state().SetMouseButton(0, false);
  Player::Run(1);
  // No cursor texture is set any more, which gives the system its own cursor back.
  EXPECT_EQ(engine::Cursor::current(), nullptr);
}

TEST_F(InspectionControllerTest, TheVignetteDeepensPastTheFarLimitAndReturnsWithin) {
  auto* vignette = rig->transform()->GetChild(0)->sceneObject()->AddComponent<engine::Vignette>();
  camera->UseVignette = true;
  Player::Run(1);
  // Run again because the vignette was added after the controller's first start.
  camera->Start();
  Inspect(target);
  vignette->intensity = 0.25f;
  camera->Distance = 4.0f;
  camera->_zoom = 0.52f;  // half the elastic zone: aims at 0.25 + 0.1 x 0.5
  camera->ApplyZoom(*target, true);
  // The goal is 0.30, but one call moves at most 0.01, a tenth of the 0.1 span, so the first call
  // gets to 0.26.
  EXPECT_NEAR(vignette->intensity, 0.26f, 1e-5f);  // by at most a tenth of the span
  for (int i = 0; i < 10; ++i) {
    // Set back each time so that every call sees the same depth past the limit and keeps aiming at
    // 0.30.
    camera->Distance = 4.0f;
    camera->ApplyZoom(*target, true);
  }
  // Four of the ten calls are enough to arrive; the others must not carry it further.
  EXPECT_NEAR(vignette->intensity, 0.30f, 1e-5f);
  camera->_zoom = -1.0f;
  camera->ApplyZoom(*target, true);
  // Back inside the limit the original intensity returns in a single call, not in steps.
  EXPECT_FLOAT_EQ(vignette->intensity, 0.25f);
}

TEST_F(InspectionControllerTest, NonFiniteOrHugeSensitivitiesLeaveAFinitePoseLoggedOnce) {
  engine::LogCapture log;
  target->UseHorizontalRotation = false;
  camera->touchOrbitSensitivityX = std::numeric_limits<float>::quiet_NaN();
  // Even a drag of 50 px times 1e38 is beyond the float range and would become infinite.
  camera->touchOrbitSensitivityY = 1e38f;
  Inspect(target);
  Input::state().SetTouch(0, Vector2(100.0f, 100.0f));
  Player::Run(1);
  // Jumps of 50, 250 and -310 px, so both directions are tried with the bad settings.
  for (float x : {150.0f, 400.0f, 90.0f}) {
    Input::state().SetTouch(0, Vector2(x, x));
    Player::Run(1);
    EXPECT_TRUE(Finite(rig->transform()->position()));
    EXPECT_TRUE(std::isfinite(camera->_x) && std::isfinite(camera->_y));
  }
  // One warning covers both settings and all frames: once replaced, the values are no longer out
  // of range.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "set back"), 1u);
}

TEST_F(InspectionControllerTest, AnAutoOrbiterCirclesUntilItsTimeLimitThenReframes) {
  auto* orbiter = target->sceneObject()->AddComponent<AutoOrbiter>();
  // Two degrees of yaw a frame, so three frames add 6.
  orbiter->orbitAmount = Vector3(2.0f, 0.0f, 0.0f);
  orbiter->timeLimit = 0.5f;
  Inspect(target);
  const float start = camera->_x;
  Player::Run(3);
  EXPECT_NEAR(camera->_x, start + 6.0f, 1e-3f);
  Player::Run(40);
  // When the time is up the camera goes back to the start view instead of stopping where the orbit
  // had got to.
  EXPECT_FLOAT_EQ(camera->_x, 180.0f);
  Player::Run(3);
  // Further frames change nothing, so the orbiter does not set off again after the reframing.
  EXPECT_FLOAT_EQ(camera->_x, 180.0f);
}

TEST_F(InspectionControllerTest, ASideOffsetShiftsTheEyeByAPartOfTheHalfViewWidth) {
  Inspect(target);
  camera->OffsetCamera(1, true);
  // The offset is applied by the per-frame update, which this call switches on.
  camera->ToggleOffsetUpdate();
  Player::Run(1);
  // At distance 2, with 30 degrees to the side, half the view is 2 tan 30 = 1.155 wide; 0.8 of
  // that is about 0.924.
  const float expected = 2.0f * 0.8f * std::tan(30.0f * engine::Mathf::Deg2Rad);
  // The eye moves within the rig, so the rig's own position stays the centre for orbiting.
  EXPECT_NEAR(rig->transform()->GetChild(0)->localPosition().x, expected, 1e-4f);
  camera->OffsetCamera(-1, false);
  // With false the side passed in is not kept; the offset goes to 0.
  EXPECT_EQ(camera->Offset, 0);
}

TEST_F(InspectionControllerTest, RecenteringTweensTheTargetAndIsRefusedWhileOrbitIsOff) {
  Inspect(target);
  const int before = audioUpdates;
  camera->AllowOrbiter = false;
  camera->Recenter(Vector3(1.0f, 0.0f, 0.0f));
  Player::Run(10);
  // Refused outright and not queued: ten frames later the target has not moved.
  EXPECT_EQ(target->transform()->position(), Vector3::zero);
  camera->AllowOrbiter = true;
  camera->Recenter(Vector3(1.0f, 0.0f, 0.0f));
  Player::Run(10);
  // It is the target that travels to the given point, not the rig.
  EXPECT_TRUE(Near(target->transform()->position(), Vector3(1.0f, 0.0f, 0.0f)));
  EXPECT_GT(audioUpdates, before);
}

TEST_F(InspectionControllerTest, TheCameraEventsOfTheBusReachIt) {
  Inspect(target);
  // An std::any keeps the exact type put into it: a bool here, an int for the offset below. A cast
  // to another type fails, so senders have to match what the receiver expects.
  Utilities::EventController::Instance()->Dispatch("ToggleOrbitActive", std::any(false));
  EXPECT_FALSE(camera->_orbitActive);
  Utilities::EventController::Instance()->Dispatch("ChangeCameraOffset", std::any(1));
  EXPECT_EQ(camera->Offset, 1);
  Utilities::EventController::Instance()->Dispatch("ExitInspectionView");
  EXPECT_EQ(camera->InspectorObject(), nullptr);
}

// Built on the UI event fixture with a bare controller, as neither test needs a target or a
// flight.
class InspectionControllerUiTest : public engine::testing::EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    // A shared static, so TearDown switches it off again for the tests that follow.
    MouseWrapper::playbackTesting() = true;
    controller = SceneObject::Create("Inspector")->AddComponent<InspectionController>();
  }
  void TearDown() override {
    MouseWrapper::playbackTesting() = false;
    EventTest::TearDown();
  }
  InspectionController* controller = nullptr;
};

TEST_F(InspectionControllerUiTest, OrbiterSwitchReachesTheCameraOnlyOutsideVr) {
  // A static call: it finds the controller in the scene without being handed one.
  InspectionController::ToggleAllowOrbiter(false);
  EXPECT_FALSE(controller->AllowOrbiter);
  InspectionController::ToggleAllowOrbiter(true);
  EXPECT_TRUE(controller->AllowOrbiter);

  engine::Application::isVR(true);
  InspectionController::ToggleAllowOrbiter(false);
  // In VR the request is dropped, so the value from the call before still stands.
  EXPECT_TRUE(controller->AllowOrbiter);
}

TEST_F(InspectionControllerUiTest, PointerOverUiIsAScreenSpaceHitAtTheSharedPointer) {
  Box("Panel", nullptr, Vector2(100.0f, 100.0f), Vector2(50.0f, 50.0f));
  // The pointer is placed through MouseWrapper and not through Input, since that shared position
  // is the one the check reads.
  MouseWrapper::mousePosition() = Vector3(100.0f, 100.0f, 0.0f);
  EXPECT_TRUE(controller->isPointerOverUIObject());
  MouseWrapper::mousePosition() = Vector3(400.0f, 400.0f, 0.0f);
  EXPECT_FALSE(controller->isPointerOverUIObject());
}

}  // namespace
}  // namespace Quorvanta::ViewHandling::testing
