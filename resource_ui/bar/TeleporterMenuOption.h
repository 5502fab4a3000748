#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "navigation/inspection/InspectionTarget.h"

namespace engine {
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace Quorvanta::UI {
class MaterialImage;
}

namespace Quorvanta::UI::ResourceUI {

// One entry of the teleport menu: an inspection target's translated location name and,
// for a top-level target, a small picture of its start view.
class TeleporterMenuOption : public engine::Behaviour {
 public:
  QV_CLONEABLE(TeleporterMenuOption)

  static constexpr const char* backgroundRoute = "Background Image";
  static constexpr const char* imageRoute = "Image";
  static constexpr const char* placeholderRoute = "Placeholder";
  static constexpr const char* textRoute = "Text";
  // The side of the picture, in pixels.
  static constexpr int kPictureSize = 64;

  engine::Ref<ViewHandling::InspectionTarget> inspectionTarget;
  engine::Ref<engine::Button> button;
  engine::Ref<MaterialImage> background;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> placeholder;
  engine::Ref<engine::Text> text;
  bool hasChildren = false;

  // Builds the option's parts under `root` (the menu's option template).
  static void BuildTemplate(engine::SceneObject& root);
  // The location name's translation (id "location_names", key: lower case, spaces as "_").
  static std::string LocationText(const ViewHandling::InspectionTarget& target);

  // Binds the parts and sets the option up for the target (see TeleporterMenu).
  void SetUp(ViewHandling::InspectionTarget* target);
  // Renders the picture of a top-level target's start view once; the engine's blank frame
  // when no renderer draws.
  void RenderPicture();
  // Asks for the picture: it is rendered when the menu is next shown, so that the renderer
  // starts only once a picture is wanted.
  void RequestPicture() { picturePending_ = true; }
  // Renders an asked-for picture; true when it did.
  bool RenderRequestedPicture();
  bool hasPicture() const;
  // Listed under a parent: the target has one, or in VR its standing place has one.
  bool isChild() const;
  float minHeight() const { return isChild() ? 35.0f : 60.0f; }
  float minWidth() const;
  bool interactable() const;
  void interactable(bool value);

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void BindParts();
  bool picturePending_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
