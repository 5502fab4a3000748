/*
 * Builds, fills and runs one entry of the teleport menu. BuildTemplate lays out the parts under
 * fixed routes; SetUp finds them again by those routes, ties them to an inspection target and
 * wires the click that teleports there and toggles the menu. Pictures come separately: a request
 * only sets a flag, and RenderRequestedPicture later draws the target's start view through a
 * temporary camera. A part may be missing, so its reference is tested before it is used.
 */
#include "resource_ui/bar/TeleporterMenuOption.h"

#include <cctype>

#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "navigation/vr/VrInspectorLocation.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(TeleporterMenuOption) {
  engine::RegisterClass<TeleporterMenuOption>("Quorvanta.UI.ResourceUI.TeleporterMenuOption",
                                              kSystemModule, registry);
}

namespace {
template <class T>
T* Part(const engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.transform()->Find(path);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}

// Every layer but the controllers', the zoom culling's and the interface's.
int32_t PictureMask() {
  // -1 has every bit set, one bit per layer, and each layer found clears its own: layer 5 would
  // take out the value 32. Negative numbers are passed over, since shifting by one is undefined.
  int32_t mask = -1;
  for (const char* name : {"VrController", "ZoomCulling", "UI", "Culled"}) {
    const int32_t layer = engine::Layers::NameToLayer(name);
    if (layer >= 0) mask &= ~(1 << layer);
  }
  return mask;
}

// The side of the picture shown in a top-level option (60 high), in canvas units.
constexpr float kPictureSide = 50.0f;

// Places `part` inside its option: between the anchors, inset by the offsets.
void Place(engine::SceneObject& part, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
           engine::Vector2 offsetMin, engine::Vector2 offsetMax) {
  auto* rect = static_cast<engine::RectTransform*>(part.transform());
  rect->anchorMin(anchorMin);
  rect->anchorMax(anchorMax);
  rect->offsetMin(offsetMin);
  rect->offsetMax(offsetMax);
}
}  // namespace

void TeleporterMenuOption::BuildTemplate(engine::SceneObject& root) {
  using namespace engine::UIFactory;
  // The parts are placed in the option here, since the menu's layout places only the
  // options: a part left at the default size draws, and takes clicks, across its
  // neighbours (a child option is lower than the default).
  const engine::Vector2 bottomLeft(0.0f, 0.0f);
  const engine::Vector2 topLeft(0.0f, 1.0f);
  const engine::Vector2 topRight(1.0f, 1.0f);
  engine::SceneObject* back = CreateUIObject(backgroundRoute, root.transform());
  Place(*back, bottomLeft, topRight, engine::Vector2(0.0f, 0.0f), engine::Vector2(0.0f, 0.0f));
  auto* graphic = back->AddComponent<MaterialImage>();
  root.AddComponent<engine::Button>()->targetGraphic(graphic);
  // The picture is a square at the left, as high as the option less a margin.
  for (engine::SceneObject* picture :
       {CreateImage(root.transform(), imageRoute)->sceneObject(),
        CreateText(root.transform(), placeholderRoute, "?")->sceneObject()}) {
    // Anchored to the left edge over the full height: x runs from 5 to 55 and 5 units stay free
    // above and below, so a 60 high option gives a 50 by 50 square. Picture and placeholder share
    // this place, and RenderPicture hides the placeholder once it has drawn.
    Place(*picture, bottomLeft, topLeft, engine::Vector2(5.0f, 5.0f),
          engine::Vector2(kPictureSide + 5.0f, -5.0f));
  }
  engine::SceneObject* label = CreateText(root.transform(), textRoute, "")->sceneObject();
  Place(*label, bottomLeft, topRight, engine::Vector2(kPictureSide + 15.0f, 0.0f),
        engine::Vector2(-5.0f, 0.0f));
  root.AddComponent<TeleporterMenuOption>();
}

std::string TeleporterMenuOption::LocationText(const ViewHandling::InspectionTarget& target) {
  const std::string& name = target.LocationName;
  std::string key = name;
  for (char& c : key) {
    // "Main Hall" becomes "main_hall". The cast to unsigned char is needed because tolower is
    // undefined for the negative values a plain char can hold.
    c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return Globalization::GlobalizationController::Instance()->GetTranslation("location_names", key,
                                                                            name);
}

void TeleporterMenuOption::BindParts() {
  const engine::SceneObject& root = *sceneObject();
  button = root.GetComponent<engine::Button>();
  background = Part<MaterialImage>(root, backgroundRoute);
  image = Part<engine::Image>(root, imageRoute);
  placeholder = Part<engine::Text>(root, placeholderRoute);
  text = Part<engine::Text>(root, textRoute);
}

void TeleporterMenuOption::SetUp(ViewHandling::InspectionTarget* target) {
  // Binding comes before the null test, so an option without a target still has its parts, but
  // gets no label text and no click action here.
  BindParts();
  inspectionTarget = target;
  if (target == nullptr) return;
  if (text) {
    const VR::VrInspectorLocation* place = target->VrLocation.get();
    text->text(engine::Application::isVR() && place != nullptr && !place->LocationName.empty()
                   ? place->LocationName
                   : LocationText(*target));
  }
  if (target->targetParent) {
    // Every child hangs directly under a top-level target: the topmost of its parent chain
    // (a loop stops where it closes).
    ViewHandling::InspectionTarget* top = target->targetParent.get();
    std::vector<const ViewHandling::InspectionTarget*> seen{target};
    while (top->targetParent && std::find(seen.begin(), seen.end(), top) == seen.end()) {
      seen.push_back(top);
      top = top->targetParent.get();
    }
    if (top != target) target->targetParent = top;
    if (background) background->UpdateStyleColor(StyleManager::grey(), true);
    if (image) image->sceneObject()->SetActive(false);
    if (placeholder) placeholder->sceneObject()->SetActive(false);
    if (text) {
      // With no picture beside it the label starts at 10 instead of 65; its vertical offset is
      // kept.
      if (auto* rect = dynamic_cast<engine::RectTransform*>(text->transform()))
        rect->offsetMin(engine::Vector2(10.0f, rect->offsetMin().y));
    }
  }
  if (button) {
    engine::Ref<TeleporterMenuOption> self(this);
    button->onClick.AddListener(this, [self] {
      TeleporterMenuOption* option = self.get();
      if (option == nullptr || !option->inspectionTarget) return;
      // Read before the teleport, so that nothing after that call touches the option. Toggle
      // receives true for an option with children and false for the others.
      const bool keepOpen = option->hasChildren;
      TeleporterMenu::TeleportTo(option->inspectionTarget->LocationName);
      if (TeleporterMenu* menu = TeleporterMenu::Instance()) menu->Toggle(keepOpen);
    });
  }
  if (engine::Application::isVR() && text) text->fontSize(14.0f);
}

bool TeleporterMenuOption::RenderRequestedPicture() {
  if (!picturePending_) return false;
  // Cleared first, so one request leads to one attempt at most. The result tells that a request
  // was pending, even if RenderPicture then returns early.
  picturePending_ = false;
  RenderPicture();
  return true;
}

bool TeleporterMenuOption::hasPicture() const {
  return image && image->sprite() != nullptr;
}

bool TeleporterMenuOption::isChild() const {
  if (!inspectionTarget) return false;
  // In VR the standing places group the options (the targets' own parents are cleared).
  if (engine::Application::isVR()) {
    // In VR a target without a standing place counts as top-level, whatever its own parent is.
    const VR::VrInspectorLocation* place = inspectionTarget->VrLocation.get();
    return place != nullptr && place->targetParent;
  }
  return static_cast<bool>(inspectionTarget->targetParent);
}

void TeleporterMenuOption::RenderPicture() {
  ViewHandling::InspectionTarget* target = inspectionTarget.get();
  if (target == nullptr || hasPicture() || isChild()) return;
  engine::SceneObject* holder = engine::SceneObject::Create("Camera " + target->LocationName);
  auto* camera = holder->AddComponent<engine::Camera>();
  engine::Transform* at = target->transform();
  // The larger value wins: a start distance of 2 with a minimum of 3 puts the camera 3 away. It
  // stands along the target's forward direction, turned by the start angles, and looks back at the
  // target.
  const float distance = std::max(target->StartDistance, target->MinDistance);
  const engine::Vector3 direction =
      engine::Quaternion::Euler(target->StartAngle.x, target->StartAngle.y, 0.0f) * at->forward();
  holder->transform()->position(at->position() + direction * distance);
  // From the target's own position (a zero distance) it keeps the target's facing.
  if (distance > 0.0f) {
    holder->transform()->LookAt(at->position());
  } else {
    holder->transform()->rotation(at->rotation());
  }
  camera->cullingMask = PictureMask();
  auto* frame = engine::RenderTexture::Create(kPictureSize, kPictureSize, 24);
  frame->Create();
  camera->targetTexture = frame;
  camera->Render();
  auto* picture = engine::Texture2D::Create(kPictureSize, kPictureSize, false);
  const engine::Raster& drawn = frame->contents();
  // Only a frame of exactly the expected size is copied; otherwise the picture is filled with
  // black, so a sprite is made either way.
  if (drawn.width == kPictureSize && drawn.height == kPictureSize) {
    // Opaque RGB: the picture ignores what alpha the renderer left.
    engine::Raster rgb = drawn;
    for (size_t i = 3; i < rgb.pixels.size(); i += 4)
      rgb.pixels[i] = 255;
    auto* decoded = engine::Texture2D::FromRaster(rgb, false);
    picture->SetPixels32(decoded->GetPixels32());
    engine::Object::DestroyImmediate(decoded);
  } else {
    std::vector<engine::Color32> black(static_cast<size_t>(kPictureSize * kPictureSize),
                                       engine::Color32{0, 0, 0, 255});
    picture->SetPixels32(black);
  }
  picture->Apply(false);
  engine::Sprite* sprite = engine::Sprite::Create(
      picture, engine::Rect(0.0f, 0.0f, kPictureSize, kPictureSize), engine::Vector2(0.5f, 0.5f));
  if (image) image->sprite(sprite);
  if (placeholder) placeholder->sceneObject()->SetActive(false);
  // The camera lets go of the frame before the frame is released and destroyed. The texture and
  // the sprite are kept, because the image goes on showing them.
  camera->targetTexture = nullptr;
  frame->Release();
  engine::Object::DestroyImmediate(frame);
  engine::Object::DestroyImmediate(holder);
}

float TeleporterMenuOption::minWidth() const {
  // The label's insets in BuildTemplate take 65 on the left and 5 on the right, so 100 leaves 30
  // to spare beyond the text.
  return (text ? text->preferredWidth() : 0.0f) + 100.0f;
}

bool TeleporterMenuOption::interactable() const {
  return button && button->interactable();
}

void TeleporterMenuOption::interactable(bool value) {
  if (button) button->interactable(value);
}

void TeleporterMenuOption::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  // A Ref member added to the class needs its own line here, or it is not remapped with the rest.
  // The two flags are plain values and need none.
  remap(inspectionTarget);
  remap(button);
  remap(background);
  remap(image);
  remap(placeholder);
  remap(text);
}

}  // namespace Quorvanta::UI::ResourceUI
