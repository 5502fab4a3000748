/*
 * Moves a copied camera from one inspection target to the next and saves pictures of the screen
 * into the Screenshots folder under the data path. HoldAtPos does the moving, driven either by two
 * XR buttons bound in Awake or by BothandsRoutine, which takes one picture per spot and then ends
 * the run. Error snapshots take a separate path: they wait in pendingSnapshots_ until the end of
 * the frame or until the application quits, whichever comes first. Each entry leaves the queue
 * before it is written, so the two ways out do not write it twice.
 */
#include "automation/bot/CameraCopier.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "automation/bot/BotHandsErrorLogger.h"
#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "engine/core/FileReplace.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/input/XRDevice.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ScreenCapture.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Find.h"
#include "navigation/InspectionController.h"
#include "platform/LearningResource.h"

namespace Quorvanta {

QV_REGISTER_TYPES(CameraCopier) {
  engine::RegisterClass<CameraCopier>("CameraCopier", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("camToCopy", &CameraCopier::camToCopy);
}

namespace {
using ViewHandling::InspectionController;
using ViewHandling::InspectionTarget;

std::filesystem::path ScreenshotFolder() {
  return engine::Host::dataPath() / "Screenshots";
}

// Whether `path` names a file directly inside the screenshots folder.
bool InScreenshotFolder(const std::filesystem::path& path) {
  // Compares path text only, so it works before the folder exists. A file in Screenshots/sub is
  // refused because its parent differs, as is one reached through Screenshots/.. .
  return path.parent_path().lexically_normal() == ScreenshotFolder().lexically_normal() &&
         path.filename() == path.lexically_normal().filename() && path.filename() != ".." &&
         path.filename() != ".";
}

void PutPixel(engine::Raster& image, int32_t x, int32_t y, const engine::Color& colour) {
  // Pixels outside the image are dropped, so a marker near an edge is cut off there. With a height
  // of 1080, y = 0 lands in raster row 1079.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
  // Marker coordinates count from the bottom, as screen positions do; raster rows from
  // the top.
  std::uint8_t* px = image.at(x, image.height - 1 - y);
  // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, and 1.0 gives 255.5, which is cut to
  // 255.
  auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  px[0] = channel(colour.r);
  px[1] = channel(colour.g);
  px[2] = channel(colour.b);
  px[3] = channel(colour.a);
}
}  // namespace

void CameraCopier::Awake() {
  curIndex = 0;
  actionMap = engine::InputActionMap::Create("CopyCamera Action Map");
  moveCameraNext = &actionMap->AddAction(
      "Left Trigger", engine::InputActionType::Value,
      engine::InputBinding::XR(engine::XRHand::Left, engine::XRButton::Primary));
  moveCameraPrev = &actionMap->AddAction(
      "Left Trigger2", engine::InputActionType::Value,
      engine::InputBinding::XR(engine::XRHand::Left, engine::XRButton::Secondary));
  // The handlers read curIndex when the button is pressed, so they step on from wherever HoldAtPos
  // last left it.
  moveCameraNext->performed.Add(
      this, [this](const engine::InputActionContext&) { HoldAtPos(curIndex + 1); });
  moveCameraPrev->performed.Add(
      this, [this](const engine::InputActionContext&) { HoldAtPos(curIndex - 1); });
  actionMap->Enable();
}

// Draws an X of 11 by 11 pixels. For (100, 50) the strokes run from (95, 45) to (105, 55) and from
// (95, 55) to (105, 45), crossing at the point itself.
void CameraCopier::CreateHitMarker(int32_t x, int32_t y, engine::Raster& image,
                                   const engine::Color& colour) {
  for (int32_t i = 0; i <= 10; ++i) {
    PutPixel(image, x - 5 + i, y - 5 + i, colour);
    PutPixel(image, x - 5 + i, y + 5 - i, colour);
  }
}

void CameraCopier::DrawAttempts(engine::Raster& image,
                                const std::vector<engine::Vector3>& positions) {
  const engine::Color red(1, 0, 0, 1);
  const engine::Color blue(0, 0, 1, 1);
  for (size_t i = 0; i < positions.size(); ++i) {
    CreateHitMarker(static_cast<int32_t>(positions[i].x), static_cast<int32_t>(positions[i].y),
                    image, i % 2 == 0 ? red : blue);
  }
  // The centres get the opposite colour in a second pass, after all the crosses, so a later cross
  // that overlaps an earlier one does not hide its centre.
  for (size_t i = 0; i < positions.size(); ++i) {
    PutPixel(image, static_cast<int32_t>(positions[i].x), static_cast<int32_t>(positions[i].y),
             i % 2 == 0 ? blue : red);
  }
}

// Copies the positions, so the caller may change its list before the picture is taken. Null asks
// for a plain picture; an empty list also draws nothing.
void CameraCopier::BotHandsErrorSnapshot(std::filesystem::path path,
                                         const std::vector<engine::Vector3>* attemptedPositions) {
  PendingSnapshot snapshot;
  snapshot.id = nextSnapshotId_++;
  snapshot.path = std::move(path);
  snapshot.marked = attemptedPositions != nullptr;
  if (attemptedPositions != nullptr) snapshot.positions = *attemptedPositions;
  // Taken before the move. The routine gets an id rather than a position in the queue, since other
  // entries may be removed before it resumes.
  const int32_t id = snapshot.id;
  pendingSnapshots_.push_back(std::move(snapshot));
  StartRoutine(ErrorSnapshotRoutine(id), "BotHandsErrorSnapshot");
}

void CameraCopier::TakeBotHandsSS(std::filesystem::path path,
                                  const std::vector<engine::Vector3>* attemptedPositions) {
  BotHandsErrorSnapshot(std::move(path), attemptedPositions);
}

// Waits so that the picture shows the finished frame. If OnApplicationQuit has emptied the queue
// by then, the id is not found and nothing is written.
engine::Routine CameraCopier::ErrorSnapshotRoutine(int32_t id) {
  co_await engine::Wait::EndOfFrame();
  WritePendingSnapshot(id);
}

void CameraCopier::OnApplicationQuit() {
  // The run ends in the frame whose failure asked for the picture, often after that
  // frame's end-of-frame routines ran: no later frame comes, so the picture is taken now.
  std::vector<PendingSnapshot> waiting;
  // Emptying the queue before writing means that a routine resuming later finds no entry.
  waiting.swap(pendingSnapshots_);
  for (const PendingSnapshot& snapshot : waiting)
    WriteSnapshot(snapshot);
}

void CameraCopier::WritePendingSnapshot(int32_t id) {
  for (auto it = pendingSnapshots_.begin(); it != pendingSnapshots_.end(); ++it) {
    if (it->id != id) continue;
    const PendingSnapshot snapshot = std::move(*it);
    // The erase invalidates the iterator, so the function returns after this one entry instead of
    // looping on.
    pendingSnapshots_.erase(it);
    WriteSnapshot(snapshot);
    return;
  }
}

void CameraCopier::WriteSnapshot(const PendingSnapshot& snapshot) {
  const std::filesystem::path& path = snapshot.path;
  if (!InScreenshotFolder(path)) {
    engine::Log::ErrorFormat("The snapshot '{0}' is outside the screenshots folder", path.string());
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(ScreenshotFolder(), ec);
  engine::Raster image = engine::ScreenCapture::CaptureScreenshotAsRaster();
  if (snapshot.marked) DrawAttempts(image, snapshot.positions);
  std::string why;
  const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(image, &why);
  if (!png.empty()) {
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    engine::FileReplace::Write(path, bytes, &why);
  }
  // An empty result means the encoding failed, while text in why also covers a failed file write.
  if (png.empty() || !why.empty()) {
    engine::Log::ErrorFormat("The snapshot '{0}' could not be written: {1}", path.string(), why);
  }
}

void CameraCopier::UpdateSpotsIfNeeded() {
  if (NeedsUpdate()) UpdateSpots();
}

// A differing count or a differing transform at the same position asks for a rebuild, so reordered
// targets are noticed too.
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

void CameraCopier::UpdateSpots() {
  curIndex = 0;
  camSpots.clear();
  if (InspectionController* inspection = InspectionController::Instance()) {
    for (const auto& target : inspection->targets) {
      if (target) camSpots.emplace_back(target->transform());
    }
  }
}

// One position past either end means no hold, with the scene's own cameras back on. With three
// spots, going on from 2 gives 3, which clears the hold and stores -1, so the next press shows 0.
// Going back from 0 stores 3, and another press back shows 2.
void CameraCopier::HoldAtPos(int32_t index) {
  curIndex = index;
  // A rebuild sets curIndex to 0, so the requested index is dropped and the first spot is shown.
  UpdateSpotsIfNeeded();
  const auto count = static_cast<int32_t>(camSpots.size());
  if (curIndex >= count) {
    curIndex = -1;
    ClearCurHold();
  } else if (curIndex < 0) {
    curIndex = count;
    ClearCurHold();
  } else {
    // Has to run before the copy: the scene's cameras must be back in their own states when these
    // are recorded again, or they would be saved as switched off.
    ClearCurHold();
    CopyCamToPositionOfCurentSpot();
  }
}

// Puts each camera object back to its recorded state, so one that was off before the hold stays
// off.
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
  for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>()) {
    engine::SceneObject* object = camera->sceneObject();
    holdCameraGOsEnabled.push_back({camera, object->activeSelf()});
    object->SetActive(false);
  }

  engine::SceneObject* holder = engine::SceneObject::Create("Copied Camera", spot);
  // Stays inactive until it is placed, so it does not render from a half-set position.
  holder->SetActive(false);
  auto* copy = holder->AddComponent<engine::Camera>();
  if (camToCopy) copy->CopyFrom(*camToCopy);
  copiedCam = copy;

  if (auto* target = spot->sceneObject()->GetComponent<InspectionTarget>()) {
    // MinDistance is the lower limit: a StartDistance of 1.0 with a MinDistance of 1.5 gives 1.5.
    // The camera is put that far along the target's turned forward direction and then looks back
    // at the target.
    const float distance = std::max(target->StartDistance, target->MinDistance);
    const engine::Vector3 direction =
        engine::Quaternion::Euler(target->StartAngle.x, target->StartAngle.y, 0.0f) *
        target->transform()->forward();
    holder->transform()->position(target->transform()->position() + direction * distance);
    holder->transform()->LookAt(target->transform()->position());
  } else {
    // A spot without an InspectionTarget lends the camera its own position and rotation.
    holder->transform()->localPosition(engine::Vector3::zero);
    holder->transform()->localRotation(engine::Quaternion::identity);
  }
  holder->transform()->localScale(engine::Vector3::one);
  holder->SetActive(true);
  // Takes the interface layers out of the mask. It must follow CopyFrom, which would otherwise
  // bring the source camera's mask back.
  copy->cullingMask &=
      ~static_cast<int32_t>(engine::Layers::GetMask({"UI", "VR_UI", "WristWidget"}));
}

void CameraCopier::RunCameraCopierBothands() {
  StartRoutine(BothandsRoutine(), "BothandsRoutine");
}

std::filesystem::path CameraCopier::ScreenshotPath(int32_t index) {
  // The id the launch set, else the one of the resource record it made.
  std::string id = ActivityContext::currentLearningResourceId();
  if (id.empty() && ActivityContext::currentLearningResource() != nullptr)
    id = ActivityContext::currentLearningResource()->id;
  // The index is padded to three digits, so 7 ends in _007.png and names sort in spot order up to
  // 999.
  return ScreenshotFolder() /
         fmt::format("{}_{:03d}.png", BotHands::BotHandsErrorLogger::FileNamePart(id), index);
}

engine::Routine CameraCopier::BothandsRoutine() {
  co_await engine::Wait::Seconds(0.3f);
  // Rebuilding here, before the loop, keeps HoldAtPos from having to do so and resetting the index
  // in the middle of the run.
  UpdateSpots();
  // Having no spots ends the run with the same code as a complete one.
  if (camSpots.empty()) {
    engine::Application::Quit(99);
    co_return;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(camSpots.size()); ++i) {
    HoldAtPos(i);
    // Gives the moved camera time to settle before the wait for the end of the frame and the
    // capture.
    co_await engine::Wait::Seconds(0.2f);
    co_await engine::Wait::EndOfFrame();
    std::error_code ec;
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
