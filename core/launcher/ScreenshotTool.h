#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "core/SingletonComponent.h"
#include "engine/runtime/Routine.h"

namespace Quorvanta::Navigation {

// Saves the screen as a PNG file under the user's documents folder when F4 goes down.
class ScreenshotTool : public AutoGenerateSingleton<ScreenshotTool> {
 public:
  static constexpr const char* kProductFolder = "Fennowick";
  static constexpr const char* kSubFolder = "Screenshots";

  // The product folder and its screenshot folder, set at start.
  std::filesystem::path productFolder;
  std::filesystem::path screenshotFolder;

  // "fennoWick-MM-dd-yyyy-HH-mm-ss.png" for that local time.
  static std::string FileName(const std::tm& local);
  // The file in the folder under that name; when it exists, the name with "-2", "-3" …
  // before ".png", so that two screenshots in one second both stay.
  static std::filesystem::path FreePath(const std::filesystem::path& folder,
                                        const std::string& name);
  // The host's documents folder: XDG_DOCUMENTS_DIR, else the home folder; none without
  // either.
  static std::optional<std::filesystem::path> DocumentsFolder();

  // Makes the folders and captures the screen at the end of the frame; returns the file
  // the capture goes to, or none when the folders cannot be made.
  std::optional<std::filesystem::path> TakeScreenshot();

  void Start() override;
  void Update() override;

 private:
  engine::Routine CaptureAtEndOfFrame(std::filesystem::path file);
};

}  // namespace Quorvanta::Navigation
