/*
 * Runs the main canvas, which scales with the screen on a flat display and becomes a wrist display
 * in VR. Awake gathers the components and, in VR, starts the canvas hidden; SetUpForVR then places
 * it under the rig and makes it follow a controller. Once loading has finished, each Update treats
 * the display as locked, in a portal or subject to a gaze test, and sets its visibility and input
 * accordingly. LateUpdate fits the rectangle to the window area and turns a locked display with
 * the camera.
 */
#include "ui/shell/MainUIManager.h"

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/RefRemap.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/IPortalHandTrigger.h"
#include "ui/shell/IVrRig.h"
#include "ui/shell/LateParentTo.h"
#include "ui/shell/RectTransformExtension.h"
#include "ui/shell/WindowManager.h"

namespace Quorvanta {

QV_REGISTER_TYPES(MainUIManager) {
  engine::RegisterClass<MainUIManager>("MainUIManager", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("vrLoadingArea", &MainUIManager::vrLoadingArea);
}

namespace {

// The layer the wrist display is put on once set up, so that the UI camera can stop
// drawing it while it is not looked at.
struct WristWidgetLayer {
  // Runs during static initialisation through the global below, so the layer has its name before
  // NameToLayer is asked for it.
  WristWidgetLayer() { engine::Layers::SetProjectLayer(17, MainUIManager::kWristWidgetLayer); }
};
const WristWidgetLayer wristWidgetLayer;

bool IsVR() {
  return engine::Application::isVR();
}

// The controller of the non-dominant hand under the rig: the left one for a right-handed
// learner (the rig knows no handedness yet, so right-handed).
engine::Transform* NonDominantController(engine::Transform* rig) {
  if (rig == nullptr) return nullptr;
  // The outer loop goes over the names, so an object with an earlier name wins wherever it sits in
  // the hierarchy.
  for (const char* name : {"LeftController", "Left Controller", "LeftHand Controller"}) {
    for (engine::Transform* t :
         rig->sceneObject()->GetComponentsInChildren<engine::Transform>(true)) {
      if (t->name() == name) return t;
    }
  }
  return nullptr;
}

}  // namespace

engine::RectTransform* MainUIManager::rectTransform() const {
  return dynamic_cast<engine::RectTransform*>(transform());
}

float MainUIManager::scaleFactor() const {
  const engine::CanvasScaler* scaler = canvasScaler.get();
  return scaler ? scaler->scaleFactor : 1.0f;
}

engine::Vector2 MainUIManager::ReferenceResolution(float width, float height) {
  // Written as a negated test so that NaN is refused along with zero and negative widths, before
  // the division.
  if (!(width > 0.0f)) return {kReferenceWidth, 0.0f};
  // The height follows the screen's proportions: 1920 by 1080 gives 1080 / 1920 * 1000 = 562.5.
  return {kReferenceWidth, height / width * 1000.0f};
}

// Both angles must lie under a limit that depends on the present state. Were the limits 40 for a
// display already looked at and 30 for one that is not, an angle of 35 would keep either state, so
// small movements at the edge would not make it flicker.
bool MainUIManager::FacingTest(bool lookedAt, float gazeAngle, float faceAngle) {
  const float limit = lookedAt ? DEACTIV_ANGLE : ACTIVATE_ANGLE;
  return gazeAngle < limit && faceAngle < limit;
}

void MainUIManager::Awake() {
  SingletonComponent::Awake();
  // The base Awake can leave this object no longer alive, and nothing more may be set up on it
  // then.
  if (!alive()) return;
  engine::CanvasScaler* scaler = GetComponent<engine::CanvasScaler>();
  if (scaler == nullptr) scaler = sceneObject()->AddComponent<engine::CanvasScaler>();
  canvasScaler = scaler;
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::CanvasGroup>();
  canvasGroup = group;
  engine::Object::DontDestroyOnLoad(sceneObject());
  // The rest applies to VR, where the display starts invisible and without input until Update
  // shows it.
  if (!IsVR()) return;
  group->alpha(0.0f);
  group->interactable(false);
  group->blocksRaycasts(false);
  const UI::IVrRig* rig = UI::IVrRig::Find();
  if (rig == nullptr) return;
  if (engine::SceneObject* head = rig->Headset()) {
    if (auto* camera = head->GetComponent<engine::Camera>()) {
      uiCamera_ = camera;
      camera->cullingMask = engine::Layers::GetMask({"VrController", "UI"});
    }
  }
  if (engine::SceneObject* area = vrLoadingArea.get()) {
    // The area's own "Garage2" gives way to the scene's "Garage", which is moved under the area
    // before the area is marked to outlive the scene.
    if (engine::Transform* garage2 = area->transform()->Find("Garage2"))
      engine::Object::Destroy(garage2->sceneObject());
    if (engine::SceneObject* garage = engine::SceneObject::Find("Garage"))
      garage->transform()->SetParent(area->transform(), true);
    engine::Object::DontDestroyOnLoad(area);
  }
}

void MainUIManager::Start() {
  if (engine::CanvasScaler* scaler = canvasScaler.get()) {
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Takes the screen size once; a later resize does not change the reference resolution here.
    scaler->referenceResolution = ReferenceResolution(static_cast<float>(engine::Screen::width()),
                                                      static_cast<float>(engine::Screen::height()));
    scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
    scaler->matchWidthOrHeight = 0.5f;
  }
  canvas = GetComponent<engine::Canvas>();
}

void MainUIManager::SetUpForVR(engine::Transform* parent) {
  engine::Transform* own = transform();
  own->SetParent(parent, false);
  own->localScale(engine::Vector3::one);
  own->localPosition(engine::Vector3());
  own->localRotation(engine::Quaternion::identity);

  engine::Canvas* found = GetComponent<engine::Canvas>();
  if (found == nullptr) found = sceneObject()->AddComponent<engine::Canvas>();
  canvas = found;
  found->renderMode(engine::RenderMode::WorldSpace);
  // At this scale the 500 by 500 rectangle below spans 0.5 by 0.5 world units under an unscaled
  // parent.
  own->localScale(engine::Vector3(0.001f, 0.001f, 0.001f));
  // A starting size; LateUpdate replaces it with the window area's size when there is one.
  if (engine::RectTransform* rect = rectTransform()) rect->sizeDelta(engine::Vector2(500, 500));

  UI::LateParentTo* follow = GetComponent<UI::LateParentTo>();
  if (follow == nullptr) follow = sceneObject()->AddComponent<UI::LateParentTo>();
  lateParentTo = follow;
  // LateParentTo takes the offset in the display's own axes and scale, so at 0.001 the -60 and -48
  // come to 0.06 and 0.048 world units.
  follow->offset = engine::Vector3(0, -60, -48);
  follow->startRotation = engine::Vector3(90, 0, 0);
  engine::Transform* controller = NonDominantController(parent);
  // Without a controller the target is null, and LateParentTo then leaves the display in place.
  follow->target = controller ? controller->Find(kControllerTriggerPath) : nullptr;

  // Cleared first so that a repeated set-up does not keep an earlier trigger. The interface is not
  // a component type, so the match is stored as a Component and Update casts it back.
  portalHandTrigger = nullptr;
  if (controller != nullptr) {
    for (auto* component :
         controller->sceneObject()->GetComponentsInChildren<engine::Component>(true)) {
      if (dynamic_cast<UI::IPortalHandTrigger*>(component) != nullptr) {
        portalHandTrigger = component;
        break;
      }
    }
  }
  if (auto* dialogs = UI::DialogManager::Instance()) dialogs->SetUpForVR(parent);
  engine::BoxCollider* collider = GetComponent<engine::BoxCollider>();
  if (collider == nullptr) collider = sceneObject()->AddComponent<engine::BoxCollider>();
  boxCollider = collider;
  StartRoutine(SetupWristWidgetLayer(), "SetupWristWidgetLayer");
}

// Changes the layer of the display and the descendants that exist when the delay ends; children
// added later keep their own.
engine::Routine MainUIManager::SetupWristWidgetLayer() {
  co_await engine::Wait::Seconds(kWristLayerDelay);
  const int32_t layer = engine::Layers::NameToLayer(kWristWidgetLayer);
  // A negative index means the layer name is unknown; shifting or assigning by it would make no
  // sense.
  if (layer < 0) co_return;
  for (engine::Transform* t : sceneObject()->GetComponentsInChildren<engine::Transform>(true))
    t->sceneObject()->layer(layer);
}

// Callers that set alpha directly need this first, or a running fade would write over their value.
// A handle of -1 stands for no fade.
void MainUIManager::EndFade() {
  engine::TweenManager::Instance().End(canvasGroupTween, false);
  canvasGroupTween = -1;
}

void MainUIManager::FadeTo(bool shown) {
  EndFade();
  engine::CanvasGroup* group = canvasGroup.get();
  if (group == nullptr) return;
  // The lambdas outlive this call, so they hold a Ref and test it in case the group is destroyed
  // during the fade.
  engine::Ref<engine::CanvasGroup> target(group);
  engine::TweenSpec<float> spec;
  // Starting from the present alpha lets a fade reversed at 0.4 go on from 0.4 instead of jumping
  // to an end value.
  spec.fromCurrent = [target] { return target ? target->alpha() : 0.0f; };
  spec.to = shown ? 1.0f : 0.0f;
  spec.duration = kFadeSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [target](float value) {
    if (target) target->alpha(value);
  };
  canvasGroupTween = engine::TweenManager::Instance().Start(std::move(spec));
  // Input switches at once, not at the end of the fade, so a display that is fading out already
  // ignores clicks.
  group->interactable(shown);
  group->blocksRaycasts(shown);
}

void MainUIManager::Update() {
  if (!IsVR() || !ScenarioStages::finishedLoading()) return;
  engine::CanvasGroup* group = canvasGroup.get();
  const auto* trigger = dynamic_cast<const UI::IPortalHandTrigger*>(portalHandTrigger.get());
  // The order of the branches sets the priority: a lock overrides the portal, and the portal
  // overrides the gaze test. The first two bypass the fade and write the alpha directly on each
  // Update.
  if (isLocked_) {
    EndFade();
    if (group) {
      group->alpha(1.0f);
      group->interactable(true);
      group->blocksRaycasts(true);
    }
    isFacingHeadset_ = true;
    CancelWWAttention();
  } else if (trigger != nullptr && trigger->isInPortal()) {
    EndFade();
    if (group) {
      group->alpha(0.0f);
      group->interactable(false);
      group->blocksRaycasts(false);
    }
    isFacingHeadset_ = false;
  } else {
    const engine::Camera* eyes = engine::Camera::main();
    if (eyes != nullptr) {
      const engine::Vector3 display = transform()->position();
      const engine::Vector3 camera = eyes->transform()->position();
      // The first angle tells how far the display lies from the view direction, the second how far
      // its front, the -forward side, is turned from the camera. A display straight ahead but
      // edge-on gives 0 and 90, so testing the gaze alone would accept it.
      const float gaze = engine::Vector3::Angle(eyes->transform()->forward(), display - camera);
      const float face = engine::Vector3::Angle(-transform()->forward(), camera - display);
      checkFacing = FacingTest(isFacingHeadset_, gaze, face);
    } else {
      checkFacing = false;
    }
    // Acts on a change only; starting a fade on each frame would keep restarting it.
    if (checkFacing != isFacingHeadset_) {
      const int32_t layer = engine::Layers::NameToLayer(kWristWidgetLayer);
      // Layer 17 gives 1 << 17 = 131072. An unknown layer gives 0, which makes the mask test below
      // fail, so the canvas stays enabled and the fade alone hides the display.
      const int32_t bit = layer >= 0 ? (1 << layer) : 0;
      engine::Camera* ui = uiCamera_.get();
      engine::Canvas* drawn = canvas.get();
      // Looking away while the camera draws this layer hides the display at once; the fade below
      // still runs, to bring the alpha to 0 and turn input off.
      if (!checkFacing && ui != nullptr && (ui->cullingMask & bit) != 0) {
        if (drawn) drawn->enabled(false);
        ui->cullingMask &= ~bit;
      } else {
        if (drawn) drawn->enabled(true);
        if (ui) ui->cullingMask |= bit;
      }
      FadeTo(checkFacing);
    }
    isFacingHeadset_ = checkFacing;
    // Once the display is looked at, the call for attention has served its purpose.
    if (isFacingHeadset_) CancelWWAttention();
  }
  SizeCollider();
}

void MainUIManager::SizeCollider() {
  engine::BoxCollider* collider = boxCollider.get();
  // Covers an Update that comes before SetUpForVR has stored a collider, or after the stored one
  // is gone.
  if (collider == nullptr) {
    collider = GetComponent<engine::BoxCollider>();
    if (collider == nullptr) collider = sceneObject()->AddComponent<engine::BoxCollider>();
    boxCollider = collider;
  }
  const engine::RectTransform* rect = rectTransform();
  if (rect == nullptr) return;
  const engine::Vector2 size = UI::RectTransformExtension::GetProperSize(rect);
  collider->size = engine::Vector3(size.x, size.y, 1.0f);
  // Raises the centre by half the height: a rectangle 300 high puts it 150 units above the origin.
  collider->center = engine::Vector3(0.0f, rect->sizeDelta().y * 0.5f, 0.0f);
}

void MainUIManager::LateUpdate() {
  if (!IsVR()) return;
  engine::RectTransform* rect = rectTransform();
  // Update has already sized the collider for this frame, so the collider takes up a new size on
  // the next one.
  if (auto* windows = UI::WindowManager::Instance(); windows && rect && windows->rectTransform()) {
    const engine::Rect area = windows->rectTransform()->rect();
    rect->sizeDelta(engine::Vector2(area.width, area.height));
  }
  const engine::Camera* ui = uiCamera_.get();
  if (isLocked_ && ui != nullptr) {
    // Points from the camera to the display, so that forward faces away from the viewer and the
    // readable side, -forward, faces the camera. The factor is 3 times the frame time: at 0.02 s
    // the display covers 0.06 of the remaining turn per frame.
    const engine::Vector3 look = transform()->position() - ui->transform()->position();
    const engine::Quaternion target = engine::Quaternion::LookRotation(look);
    transform()->rotation(engine::Quaternion::Lerp(transform()->rotation(), target,
                                                   engine::Time::deltaTime() * 3.0f));
  }
}

void MainUIManager::LockPosition(bool locked) {
  if (!IsVR()) return;
  isLocked_ = locked;
  // The follower also writes position and rotation in its LateUpdate, so it must be off while a
  // locked display turns by itself.
  if (UI::LateParentTo* follow = lateParentTo.get()) follow->enabled(!locked);
}

void MainUIManager::WWAttention() {
  if (!IsVR()) return;
  if (isFacingHeadset_) {
    CancelWWAttention();
    return;
  }
  // Keeps a repeated request from starting a second routine, which would add its own haptic
  // pulses.
  if (attentionActive_) return;
  // Must be set before the routine starts, because the routine's loop runs only while the flag is
  // true.
  attentionActive_ = true;
  StartRoutine(AttentionRoutine(), "WWAttention");
}

engine::Routine MainUIManager::AttentionRoutine() {
  while (attentionActive_) {
    WWAttentionHaptic();
    co_await engine::Wait::Seconds(kAttentionSeconds);
  }
}

void MainUIManager::CancelWWAttention() {
  if (!attentionActive_) return;
  attentionActive_ = false;
  // The name must be the one given to StartRoutine in WWAttention.
  StopRoutine("WWAttention");
}

// Start switches the scaler to ScaleWithScreenSize, so an override made before Start does not
// last.
void MainUIManager::OverrideCanvasScaler(float scaleFactorValue) {
  if (engine::CanvasScaler* scaler = canvasScaler.get()) {
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = scaleFactorValue;
  }
}

void MainUIManager::RemapRefs(const engine::RefRemap& remap) {
  remap(canvasGroup);
  remap(canvasScaler);
  remap(lateParentTo);
  remap(boxCollider);
  remap(vrLoadingArea);
  remap(canvas);
  remap(portalHandTrigger);
  remap(uiCamera_);
}

}  // namespace Quorvanta
