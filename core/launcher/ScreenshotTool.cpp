/*
 * Writes the screen to a PNG file when F4 goes down. Start works out the target folders, Update
 * watches the key, and TakeScreenshot makes the folder, picks a free name and starts a routine
 * that captures at the end of the frame. An empty screenshotFolder is the shared sign that no
 * documents folder was found, so Start has to run before a screenshot can be taken.
 */
#include "core/launcher/ScreenshotTool.h"

#include <cstdio>
#include <cstdlib>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/ScreenCapture.h"

namespace Quorvanta::Navigation {

QV_REGISTER_TYPES(ScreenshotTool) {
  engine::RegisterClass<ScreenshotTool>("Quorvanta.Navigation.ScreenshotTool", kSystemModule,
                                        registry);
}

std::string ScreenshotTool::FileName(const std::tm& local) {
  char text[96];
  // std::tm counts months from 0 and years from 1900, so tm_mon 2 and tm_year 125 print as 03 and
  // 2025.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d-%02d-%02d-%02d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return std::string("fennoWick-") + text + ".png";
}

std::filesystem::path ScreenshotTool::FreePath(const std::filesystem::path& folder,
                                               const std::string& name) {
  std::filesystem::path path = folder / name;
  const std::string stem = std::filesystem::path(name).stem().string();
  const std::string extension = std::filesystem::path(name).extension().string();
  std::error_code ec;
  // With a.png and a-2.png present the loop stops at a-3.png. exists() with an error code returns
  // false when it fails, which ends the loop instead of throwing.
  for (int n = 2; std::filesystem::exists(path, ec); ++n)
    path = folder / (stem + "-" + std::to_string(n) + extension);
  return path;
}

std::optional<std::filesystem::path> ScreenshotTool::DocumentsFolder() {
  for (const char* variable : {"XDG_DOCUMENTS_DIR", "HOME"}) {
    const char* value = std::getenv(variable);
    // A variable set to an empty string counts as unset, and the next one is tried.
    if (value != nullptr && *value != '\0') return std::filesystem::path(value);
  }
  return std::nullopt;
}

void ScreenshotTool::Start() {
  if (const auto documents = DocumentsFolder()) {
    productFolder = *documents / kProductFolder;
    screenshotFolder = productFolder / kSubFolder;
  }
}

void ScreenshotTool::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::F4)) TakeScreenshot();
}

std::optional<std::filesystem::path> ScreenshotTool::TakeScreenshot() {
  if (screenshotFolder.empty()) {
    engine::Log::Error("No documents folder: the screenshot is not taken");
    return std::nullopt;
  }
  std::error_code ec;
  std::filesystem::create_directories(screenshotFolder, ec);
  if (ec) {
    engine::Log::ErrorFormat("The screenshot folder {0} cannot be made: {1}",
                             screenshotFolder.string(), ec.message());
    return std::nullopt;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::filesystem::path file = FreePath(screenshotFolder, FileName(local));
  StartRoutine(CaptureAtEndOfFrame(file), "CaptureScreenshot");
  // The path is returned before the file is there: the routine writes it later and can still fail,
  // which shows up in the log alone.
  return file;
}

engine::Routine ScreenshotTool::CaptureAtEndOfFrame(std::filesystem::path file) {
  co_await engine::Wait::EndOfFrame();
  std::string error;
  if (!engine::ScreenCapture::CaptureScreenshot(file, &error))
    engine::Log::ErrorFormat("The screenshot {0} is not written: {1}", file.string(), error);
}

}  // namespace Quorvanta::Navigation
