#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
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

  // Whether camSpots no longer matches the inspection camera's target list (false, with
  // a warning, when there is no inspection camera).
  bool NeedsUpdate() const;
  // Refills camSpots from the target list and starts again at spot 0.
  void UpdateSpots();
  // Holds the view of spot `index`; stepping past either end clears the hold once before
  // starting again at the other end.
  void HoldAtPos(int32_t index);
  // Gives every switched-off camera back its state and destroys the copy.
  void ClearCurHold();
  // Starts the screenshots run: one picture per spot under "<data folder>/Screenshots",
  // then the process ends with 99 (also when there is no spot); with 10 when a picture
  // cannot be written.
  void RunCameraCopierBothands();

  // "<data folder>/Screenshots/<learning resource id>_<index, three digits at least>.png".
  static std::filesystem::path ScreenshotPath(int32_t index);

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void CopyCamToPositionOfCurentSpot();
  engine::Routine BothandsRoutine();
};

}  // namespace Quorvanta
