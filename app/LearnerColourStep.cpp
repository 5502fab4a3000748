// {"colour": "<object path>", "expect": "r g b a"}: reads the colour of the UI text or image on
// the object, or else the colour of its renderer's first material, each channel in whole
// steps of 0 to 255 ("0 200 80 255"), so a file can check a label or a lamp that a tween
// tinted. Not ok when no object is at the path, when it has none of them, and when an
// "expect" text differs.
#include <cmath>
#include <string>

#include "app/LearnerPointer.h"
#include "app/LearnerSteps.h"
#include "app/LearnerUiWaits.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::App {

namespace {

std::string Channel(float value) {
  return std::to_string(std::lround(value * 255.0f));
}

LearnerOutcome Colour(const LearnerSteps::Json& argument, const LearnerSteps::Json& step,
                      LearnerContext&) {
  if (!argument.is_string()) return {false, "the colour step names no object path"};
  const engine::SceneObject* object = LearnerPointer::FindObject(argument.get<std::string>());
  if (object == nullptr) return {false, "no object at this path"};
  const engine::Graphic* graphic = object->GetComponent<engine::Text>();
  if (graphic == nullptr) graphic = object->GetComponent<engine::Image>();
  engine::Color c;
  if (graphic != nullptr) {
    c = graphic->color();
  } else {
    const auto* renderer = object->GetComponent<engine::Renderer>();
    const engine::Material* material = renderer != nullptr ? renderer->sharedMaterial() : nullptr;
    if (material == nullptr) return {false, object->name() + " has no UI text, image or material"};
    c = material->GetColor("_Color");
  }
  return LearnerUi::Checked(
      step, Channel(c.r) + " " + Channel(c.g) + " " + Channel(c.b) + " " + Channel(c.a));
}

const LearnerSteps::Registrar registered("colour", {false, &Colour, {}});

}  // namespace

}  // namespace Quorvanta::App
