/*
 * Assembles one tool tile and runs it. The template's children are created under fixed names, and
 * Init later finds them by those names, writes the caption, requests the picture and attaches the
 * click. A part that is not found stays null, so each use of one is guarded. The picture comes
 * through a callback, and until then the placeholder stands in for it. A click passes the tool to
 * ChooseTool and then closes the panel.
 */
#include "resource_ui/bar/ToolboxMenuOption.h"

#include <algorithm>
#include <cctype>

#include "core/SystemModule.h"
#include "core/format/JsonPrefabReference.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/text/Text.h"
#include "instruments/ToolManager.h"
#include "platform/assets/AssetBridge.h"
#include "resource_ui/bar/ToolChoice.h"
#include "resource_ui/bar/ToolboxMenu.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ToolboxMenuOption) {
  engine::RegisterClass<ToolboxMenuOption>("Quorvanta.UI.ResourceUI.ToolboxMenuOption",
                                           kSystemModule, registry);
}

namespace {
template <class T>
T* Part(const engine::SceneObject& root, const char* path) {
  engine::Transform* found = root.transform()->Find(path);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}
}  // namespace

// Adds the tile component without binding its fields; they stay empty until Init looks the
// children up.
void ToolboxMenuOption::BuildTemplate(engine::SceneObject& root) {
  using namespace engine::UIFactory;
  engine::SceneObject* back = CreateUIObject(backgroundRoute, root.transform());
  auto* image = back->AddComponent<MaterialImage>();
  root.AddComponent<engine::Button>()->targetGraphic(image);
  CreateImage(root.transform(), imageRoute);
  CreateText(root.transform(), placeholderRoute, "?");
  CreateText(root.transform(), textRoute, "");
  root.AddComponent<ToolboxMenuOption>();
}

std::string ToolboxMenuOption::TranslationKey(const std::string& name) {
  std::string key = name;
  for (char& c : key) {
    // The cast keeps bytes above 127 from reaching tolower as negative values, which would be
    // undefined. "Tape Measure" becomes "tape_measure".
    c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return key;
}

void ToolboxMenuOption::BindParts() {
  const engine::SceneObject& root = *sceneObject();
  button = root.GetComponent<engine::Button>();
  background = Part<MaterialImage>(root, backgroundRoute);
  toolImage = Part<engine::Image>(root, imageRoute);
  placeholder = Part<engine::Text>(root, placeholderRoute);
  text = Part<engine::Text>(root, textRoute);
}

// Binding comes before the null check, so a tile without a tool still has its parts, but gets no
// caption, picture request or click listener.
void ToolboxMenuOption::Init(Instruments::Tool* value) {
  BindParts();
  tool = value;
  if (value == nullptr) return;
  const std::string& name = value->toolName;
  if (text) {
    text->text(Globalization::GlobalizationController::Instance()->GetTranslation(
        "tools", TranslationKey(name), name));
  }
  // The picture of the tool's JSON template when it has one, else its own icon.
  std::string url;
  if (Json::Prefabs::JsonPrefabReference* reference = value->jsonPrefabReference()) {
    url = reference->ImageURL;
  } else {
    url = value->IconURL;
  }
  if (!url.empty()) {
    WebPlatform::AssetBridge::GetSprite(
        url,
        engine::Delegate<engine::Sprite*>(this,
                                          [this](engine::Sprite* sprite) { ShowPicture(sprite); }),
        {}, {});
  }
  // Adds a listener and removes none, so Init counts on running once per tile.
  if (button) button->onClick.AddListener(this, [this] { OnClick(); });
}

void ToolboxMenuOption::ShowPicture(engine::Sprite* sprite) {
  // A null sprite leaves the placeholder visible, since it is hidden only after a picture is set.
  if (sprite == nullptr || !toolImage) return;
  toolImage->sprite(sprite);
  toolImage->color(engine::Color::white);
  if (placeholder) placeholder->sceneObject()->SetActive(false);
}

void ToolboxMenuOption::IsCurrentTool() {
  if (!background) return;
  // The null test matters while no tool is in use: a tile without a tool would otherwise equal the
  // null active tool and be highlighted.
  const bool current =
      tool.get() != nullptr && tool.get() == Instruments::ToolManager::ActiveTool();
  background->UpdateStyleColor(current ? StyleManager::highlight1() : StyleManager::primary1(),
                               false);
}

float ToolboxMenuOption::minHeight() const {
  // Never below 140: a caption 18 high counts as 25, while one 40 high gives 155.
  return std::max(text ? text->preferredHeight() : 0.0f, 25.0f) + 115.0f;
}

bool ToolboxMenuOption::interactable() const {
  return button && button->interactable();
}

void ToolboxMenuOption::interactable(bool value) {
  if (button) button->interactable(value);
}

void ToolboxMenuOption::OnClick() {
  Instruments::Tool* chosen = tool.get();
  // The tool is chosen while the panel is still open; the panel closes even when the tile has no
  // tool.
  if (chosen != nullptr) ChooseTool(chosen->toolName, chosen);
  if (ToolboxMenu* panel = ToolboxMenu::Instance()) panel->Toggle(false);
}

void ToolboxMenuOption::RemapRefs(const engine::RefRemap& remap) {
  // A Ref field added to the tile later needs its own line here.
  engine::Behaviour::RemapRefs(remap);
  remap(tool);
  remap(button);
  remap(background);
  remap(toolImage);
  remap(placeholder);
  remap(text);
}

}  // namespace Quorvanta::UI::ResourceUI
