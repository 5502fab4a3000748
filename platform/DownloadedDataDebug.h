#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Quorvanta::WebPlatform {

// The report of the download-timing recorder (its entries come with the scenario loader).
struct DownloadedDataResults {
  std::string sceneName;
  std::string dateTime;
};

// The diagnostics recorder of the download pipeline that a launch may start.
class DownloadedDataDebug : public engine::Behaviour {
 public:
  // The one recorder.
  static inline engine::Ref<DownloadedDataDebug> instance;
  // Created by the launch.
  bool fromActivityController = false;
  DownloadedDataResults results;

  // Stamps the report with the current local date and time.
  void BeginRecording();

  // A second recorder removes itself; the first becomes `instance`.
  void Awake() override;
};

}  // namespace Quorvanta::WebPlatform
