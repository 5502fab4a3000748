#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "instruments/Tool.h"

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

// One tile of the toolbox panel: a tool's picture (or the template's placeholder) and its
// translated name; a click takes the tool up or puts it away and closes the panel.
class ToolboxMenuOption : public engine::Behaviour {
 public:
  QV_CLONEABLE(ToolboxMenuOption)

  static constexpr const char* backgroundRoute = "Background Image";
  static constexpr const char* imageRoute = "Image";
  static constexpr const char* placeholderRoute = "Placeholder";
  static constexpr const char* textRoute = "Text";

  engine::Ref<Instruments::Tool> tool;
  engine::Ref<engine::Button> button;
  engine::Ref<MaterialImage> background;
  engine::Ref<engine::Image> toolImage;
  engine::Ref<engine::Text> placeholder;
  engine::Ref<engine::Text> text;

  // Builds the tile's parts under `root` (the panel's tile template).
  static void BuildTemplate(engine::SceneObject& root);
  // The caption's translation key: the name in lower case, spaces as "_".
  static std::string TranslationKey(const std::string& name);

  // Binds the parts, names the tile after the tool and loads its picture.
  void Init(Instruments::Tool* value);
  // Highlight 1 while the tile's tool is in use, else Primary 1.
  void IsCurrentTool();
  // The picture, when it loads: shown in white, the placeholder hidden.
  void ShowPicture(engine::Sprite* sprite);
  float minHeight() const;
  bool interactable() const;
  void interactable(bool value);
  // Chooses the tool, then closes the panel.
  void OnClick();

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void BindParts();
};

}  // namespace Quorvanta::UI::ResourceUI
