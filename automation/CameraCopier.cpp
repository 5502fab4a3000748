/*
 * Puts a copy of a camera at the start view of one inspection target at a time, with the scene's
 * other cameras switched off meanwhile. HoldAtPos is the entry point: it refreshes the spot list
 * when the targets have changed, undoes the previous hold and then sets up the new one. The hold
 * lives in copiedCam and holdCameraGOsEnabled, which ClearCurHold must unwind before another view
 * is taken. The screenshots routine drives HoldAtPos over the spots and ends the process with an
 * exit code.
 */
#include "automation/CameraCopier.h"

#include <fmt/format.h>

#include <algorithm>
#include <system_error>

#include "core/ActivityController.h"
#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ScreenCapture.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Find.h"
#include "navigation/InspectionController.h"

namespace Quorvanta {

QV_REGISTER_TYPES(CameraCopier) {
  engine::RegisterClass<CameraCopier>("CameraCopier", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("camToCopy", &CameraCopier::camToCopy);
}

namespace {
using ViewHandling::InspectionController;
using ViewHandling::InspectionTarget;

}  // namespace

// Compares size first, then each transform by identity and position in the list, so a reordered
// target list counts as a change too.
bool CameraCopier::NeedsUpdate() const {
  InspectionController* inspection = InspectionController::Instance();
  if (inspection == nullptr) {
    engine::Log::Warning("InspectionController.Instance.targets is null");
    return false;
  }
  const auto& targets = inspection->targets;
  if (camSpots.size() != targets.size()) return true;
  for (size_t i = 0; i < targets.size(); ++i) {
    const engine::Transform* target = targets[i] ? targets[i]->transform() : nullptr;
    if (camSpots[i].get() != target) return true;
  }
  return false;
}

// Null targets are left out, so an index into camSpots is not always the same index into the
// target list.
void CameraCopier::UpdateSpots() {
  curIndex = 0;
  camSpots.clear();
  if (InspectionController* inspection = InspectionController::Instance()) {
    for (const auto& target : inspection->targets) {
      if (target) camSpots.emplace_back(target->transform());
    }
  }
}

void CameraCopier::HoldAtPos(int32_t index) {
  curIndex = index;
  // A refill sets curIndex back to 0, so a call that finds the target list changed shows spot 0
  // whatever index was asked for.
  if (NeedsUpdate()) UpdateSpots();
  const auto count = static_cast<int32_t>(camSpots.size());
  // With 3 spots, index 3 clears the hold and stores -1, so a caller stepping up from curIndex
  // gets 0 next; index -1 stores 3, so stepping down gets 2.
  if (curIndex >= count) {
    curIndex = -1;
    ClearCurHold();
  } else if (curIndex < 0) {
    curIndex = count;
    ClearCurHold();
  } else {
    // The old hold has to go first: otherwise the cameras it switched off would be recorded as
    // inactive and stay off afterwards.
    ClearCurHold();
    CopyCamToPositionOfCurentSpot();
  }
}

void CameraCopier::ClearCurHold() {
  for (const HoldCamEnabled& held : holdCameraGOsEnabled) {
    if (held.cam) held.cam->sceneObject()->SetActive(held.enabled);
  }
  holdCameraGOsEnabled.clear();
  if (copiedCam) engine::Object::Destroy(copiedCam->sceneObject());
  copiedCam.reset();
}

void CameraCopier::CopyCamToPositionOfCurentSpot() {
  if (curIndex < 0 || curIndex >= static_cast<int32_t>(camSpots.size())) return;
  engine::Transform* spot = camSpots[static_cast<size_t>(curIndex)].get();
  if (spot == nullptr) return;

  holdCameraGOsEnabled.clear();
  // Runs before the copy is created, so the new camera is neither recorded nor switched off. The
  // active flag is saved before it is overwritten.
  for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>()) {
    engine::SceneObject* object = camera->sceneObject();
    holdCameraGOsEnabled.push_back({camera, object->activeSelf()});
    object->SetActive(false);
  }

  engine::SceneObject* holder = engine::SceneObject::Create("Copied Camera", spot);
  // Kept inactive until its settings and pose are complete, so it does not draw from a half-set
  // state.
  holder->SetActive(false);
  auto* copy = holder->AddComponent<engine::Camera>();
  if (camToCopy) copy->CopyFrom(*camToCopy);
  copiedCam = copy;

  if (auto* target = spot->sceneObject()->GetComponent<InspectionTarget>()) {
    // The larger distance wins: a StartDistance of 0.5 with a MinDistance of 1 places the camera 1
    // unit away. With both start angles 0 it stands along the target's forward axis and looks back
    // at the target.
    const float distance = std::max(target->StartDistance, target->MinDistance);
    const engine::Vector3 direction =
        engine::Quaternion::Euler(target->StartAngle.x, target->StartAngle.y, 0.0f) *
        target->transform()->forward();
    holder->transform()->position(target->transform()->position() + direction * distance);
    holder->transform()->LookAt(target->transform()->position());
  } else {
    // A spot without an InspectionTarget lends its own pose to the camera.
    holder->transform()->localPosition(engine::Vector3::zero);
    holder->transform()->localRotation(engine::Quaternion::identity);
  }
  holder->transform()->localScale(engine::Vector3::one);
  holder->SetActive(true);
  // Clears the bits of the three interface layers and leaves the other bits as copied, so the
  // pictures show no interface from those layers.
  copy->cullingMask &=
      ~static_cast<int32_t>(engine::Layers::GetMask({"UI", "VR_UI", "WristWidget"}));
}

void CameraCopier::RunCameraCopierBothands() {
  StartRoutine(BothandsRoutine(), "BothandsRoutine");
}

std::filesystem::path CameraCopier::ScreenshotPath(int32_t index) {
  // Index 7 gives "_007" and index 1000 gives "_1000"; the padding keeps names in order up to 999.
  return engine::Host::dataPath() / "Screenshots" /
         fmt::format("{}_{:03d}.png", ActivityController::currentLearningResourceId(), index);
}

engine::Routine CameraCopier::BothandsRoutine() {
  co_await engine::Wait::Seconds(0.3f);
  UpdateSpots();
  if (camSpots.empty()) {
    engine::Application::Quit(99);
    co_return;
  }
  // The bound is read again on each pass, since HoldAtPos may refill the list.
  for (int32_t i = 0; i < static_cast<int32_t>(camSpots.size()); ++i) {
    HoldAtPos(i);
    // Gives the new view time to settle, then waits for the frame to end before the capture.
    co_await engine::Wait::Seconds(0.2f);
    co_await engine::Wait::EndOfFrame();
    std::error_code ec;
    // The error code is not examined here; a folder that could not be made shows up as a failed
    // capture below.
    std::filesystem::create_directories(engine::Host::dataPath() / "Screenshots", ec);
    const std::filesystem::path path = ScreenshotPath(i);
    engine::Log::Info(path.string());
    if (copiedCam) copiedCam->Render();
    std::string why;
    if (!engine::ScreenCapture::CaptureScreenshot(path, &why)) {
      // A run that lost a picture has not finished: it ends as a failed step.
      engine::Log::ErrorFormat("The screenshot '{0}' could not be written: {1}", path.string(),
                               why);
      engine::Application::Quit(10);
      co_return;
    }
  }
  co_await engine::Wait::Seconds(0.1f);
  engine::Application::Quit(99);
}

void CameraCopier::RemapRefs(const engine::RefRemap& remap) {
  remap(camToCopy);
  remap(camSpots);
  remap(copiedCam);
}

}  // namespace Quorvanta
