#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/input/InputAction.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Raster.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta {

// Shows the scene from the start view of each inspection target through a copy of the
// main camera. The screenshots run of a bot writes one picture per target this way and
// ends the process.
class CameraCopier : public engine::Behaviour {
 public:
  QV_CLONEABLE(CameraCopier)

  // A camera switched off while a view is held, with whether its object was active.
  struct HoldCamEnabled {
    engine::Ref<engine::Camera> cam;
    bool enabled = false;
  };

  // The camera that is copied (the main camera, set by whoever adds the component).
  engine::Ref<engine::Camera> camToCopy;
  // The inspection targets' transforms, in the order of the inspection camera's list.
  std::vector<engine::Ref<engine::Transform>> camSpots;
  std::vector<HoldCamEnabled> holdCameraGOsEnabled;
  // The camera of the held view, or null.
  engine::Ref<engine::Camera> copiedCam;
  // The held spot; -1 or the spot count mean no held view.
  int32_t curIndex = 0;
  // "CopyCamera Action Map": the left controller's primary button steps to the next
  // spot, its secondary button to the previous one.
  std::shared_ptr<engine::InputActionMap> actionMap;
  engine::InputAction* moveCameraNext = nullptr;
  engine::InputAction* moveCameraPrev = nullptr;

  // Whether camSpots no longer matches the inspection camera's target list (false, with
  // a warning, when there is no inspection camera).
  bool NeedsUpdate() const;
  // Refills camSpots from the target list and starts again at spot 0.
  void UpdateSpots();
  // UpdateSpots when NeedsUpdate.
  void UpdateSpotsIfNeeded();
  // Holds the view of spot `index`; stepping past either end clears the hold once before
  // starting again at the other end.
  void HoldAtPos(int32_t index);
  // Gives every switched-off camera back its state and destroys the copy.
  void ClearCurHold();
  // Starts the screenshots run: one picture per spot under "<data folder>/Screenshots",
  // then the process ends with 99 (also when there is no spot); with 10 when a picture
  // cannot be written.
  void RunCameraCopierBothands();

  // "<data folder>/Screenshots/<learning resource id>_<index, three digits at least>.png",
  // the id cleaned to a plain file name part.
  static std::filesystem::path ScreenshotPath(int32_t index);

  // At the end of the frame: writes the screen as a PNG to `path` (the folder
  // "<data folder>/Screenshots" made when missing) with a hit marker for each tried
  // position. A path outside that folder is refused, logged. A snapshot still waiting when
  // the process ends (the failure that asked for it ends the run in the same frame) is
  // written as the application quits, from that frame's picture.
  void BotHandsErrorSnapshot(std::filesystem::path path,
                             const std::vector<engine::Vector3>* attemptedPositions);
  // The same snapshot.
  void TakeBotHandsSS(std::filesystem::path path,
                      const std::vector<engine::Vector3>* attemptedPositions);
  // Marks the tried positions on a picture: an X in red for even indexes and blue for odd
  // ones, then each centre pixel in the other colour.
  static void DrawAttempts(engine::Raster& image, const std::vector<engine::Vector3>& positions);
  // Two 11-pixel diagonals through (x, y); pixels outside the picture are skipped.
  static void CreateHitMarker(int32_t x, int32_t y, engine::Raster& image,
                              const engine::Color& colour);

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void Awake() override;
  void OnApplicationQuit() override;

 private:
  // A snapshot asked for and not yet written.
  struct PendingSnapshot {
    int32_t id = 0;
    std::filesystem::path path;
    std::vector<engine::Vector3> positions;
    bool marked = false;
  };
  std::vector<PendingSnapshot> pendingSnapshots_;
  int32_t nextSnapshotId_ = 0;
  // Writes the pending snapshot of that id, if it still waits.
  void WritePendingSnapshot(int32_t id);
  static void WriteSnapshot(const PendingSnapshot& snapshot);
  void CopyCamToPositionOfCurentSpot();
  engine::Routine ErrorSnapshotRoutine(int32_t id);
  engine::Routine BothandsRoutine();
};

}  // namespace Quorvanta
