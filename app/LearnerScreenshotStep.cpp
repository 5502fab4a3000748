// {"screenshot": "name"}: writes the screen as it is at this step to a PNG file of that name
// (".png" added when the name has no extension), relative to the working directory.
#include <filesystem>
#include <string>

#include "app/LearnerSteps.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"

namespace Quorvanta::App {

namespace {

LearnerOutcome Screenshot(const LearnerSteps::Json& argument, const LearnerSteps::Json&,
                          LearnerContext&) {
  if (!argument.is_string() || argument.get<std::string>().empty())
    return {false, "the screenshot needs a file name"};
  std::filesystem::path file = argument.get<std::string>();
  if (!file.has_extension()) file += ".png";
  if (!engine::ScreenCapture::available())
    return {false, "no OpenGL renderer: the screen is not drawn"};
  std::string error;
  if (!engine::ScreenCapture::CaptureScreenshot(file, &error)) return {false, error};
  return {true, "wrote " + file.string() + " (" + std::to_string(engine::Screen::width()) + " x " +
                    std::to_string(engine::Screen::height()) + ")"};
}

const LearnerSteps::Registrar registered("screenshot", {false, &Screenshot, {}});

}  // namespace

}  // namespace Quorvanta::App
