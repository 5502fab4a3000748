/*
 * Reports the teleport menu, the toolbox and the resource bar's menus as JSON, and prints them as
 * text. For the first two a null result means that no such panel was found, while a hidden one is
 * reported with shown = false. Gather stores the results under the ui keys teleport_menu, toolbox
 * and menus, where WriteText looks for them. PressTool, in contrast, acts on the world: it drives
 * the toolbox through its toggle and buttons and needs a callback that advances the world by a
 * frame.
 */
#include "app/PlayReportMenus.h"

#include <initializer_list>
#include <ostream>

#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Find.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "instruments/ToolManager.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectorController.h"
#include "navigation/vr/VrInspectorLocation.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/bar/ResourceBarMenuOptionView.h"
#include "resource_ui/bar/ResourceBarMenuView.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "resource_ui/bar/ToolboxMenu.h"

namespace Quorvanta::App::PlayReportMenus {

namespace {
using namespace UI::ResourceUI;

// "drawn" when the picture holds more than one colour, "blank" for the engine's empty
// frame, null without a picture.
Json Picture(const TeleporterMenuOption& option) {
  // A break anywhere in the chain from image to texture means no picture. Pixels are compared with
  // the first one by red, green and blue, ignoring alpha, and one difference is enough to return.
  // An empty pixel array skips the loop, so front is not called, and counts as blank.
  const engine::Image* image = option.image.get();
  const engine::Sprite* sprite = image != nullptr ? image->sprite() : nullptr;
  const engine::Texture2D* texture = sprite != nullptr ? sprite->texture() : nullptr;
  if (texture == nullptr) return nullptr;
  const auto pixels = texture->GetPixels32();
  for (const auto& pixel : pixels) {
    if (pixel.r != pixels.front().r || pixel.g != pixels.front().g || pixel.b != pixels.front().b)
      return "drawn";
  }
  return "blank";
}

std::string TextOf(const engine::Text* text) {
  return text != nullptr ? text->text() : std::string();
}
}  // namespace

Json TeleportMenu() {
  // Found rather than through the singleton's lookup: a hidden menu still reports.
  TeleporterMenu* menu = nullptr;
  for (TeleporterMenu* found : engine::FindObjectsOfType<TeleporterMenu>(true)) {
    menu = found;
    break;
  }
  if (menu == nullptr) return nullptr;
  const ViewHandling::InspectionController* camera = ViewHandling::InspectionController::Instance();
  const ViewHandling::InspectionTarget* at =
      camera != nullptr ? camera->InspectorObject() : nullptr;
  // In VR the rig's standing place is current: the option of the same place.
  const auto* list = ViewHandling::InspectorController::Instance();
  // Stays null unless there is no camera controller and the rig has a current place. The test
  // place != nullptr below is needed for that case: without it, options with no VrLocation would
  // equal a null place and show as current.
  const VR::VrInspectorLocation* place =
      camera == nullptr && list != nullptr && list->CurrentInspectorObject
          ? list->CurrentInspectorObject->VrLocation.get()
          : nullptr;
  Json options = Json::array();
  for (const auto& entry : menu->teleporterMenuOptions) {
    const TeleporterMenuOption* option = entry.get();
    // An option without a target is skipped before the comparison with at, since a null target
    // would equal a null at and pass for the current one.
    if (option == nullptr || !option->inspectionTarget) continue;
    options.push_back(
        {{"name", option->inspectionTarget->LocationName},
         {"text", TextOf(option->text.get())},
         {"child", option->isChild()},
         {"shown", option->sceneObject()->activeSelf()},
         {"current", option->inspectionTarget.get() == at ||
                         (place != nullptr && option->inspectionTarget->VrLocation.get() == place)},
         {"picture", Picture(*option)}});
  }
  return {{"caption", menu->locationText},
          {"shown", menu->sceneObject()->activeSelf()},
          {"options", options}};
}

// As in TeleportMenu, the search includes hidden panels and takes the first found. With no active
// tool, active_tool is JSON null and no tile is current, because tiles without a tool are skipped.
Json Toolbox() {
  ToolboxMenu* panel = nullptr;
  for (ToolboxMenu* found : engine::FindObjectsOfType<ToolboxMenu>(true)) {
    panel = found;
    break;
  }
  if (panel == nullptr) return nullptr;
  const Instruments::Tool* active = Instruments::ToolManager::ActiveTool();
  Json tiles = Json::array();
  for (const auto& entry : panel->toolboxMenuOptions) {
    const ToolboxMenuOption* tile = entry.get();
    if (tile == nullptr || !tile->tool) continue;
    tiles.push_back({{"tool", tile->tool->toolName},
                     {"caption", TextOf(tile->text.get())},
                     {"current", tile->tool.get() == active}});
  }
  return {{"shown", panel->sceneObject()->activeSelf()},
          {"tiles", tiles},
          {"active_tool", active != nullptr ? Json(active->toolName) : Json()}};
}

// Without a loader the result is an empty array, not null. Menus and options without data are left
// out, as their id comes from it.
Json Menus() {
  Json menus = Json::array();
  UIRootLoader* loader = UIRootLoader::Instance();
  if (loader == nullptr) return menus;
  for (ResourceBarMenuView* menu : loader->GetResourceElementsOfType<ResourceBarMenuView>()) {
    if (!menu->data) continue;
    Json options = Json::array();
    for (const ResourceBarMenuOptionView* option : menu->childMenuOptions()) {
      if (!option->data) continue;
      options.push_back({{"id", option->data->id},
                         {"kind", UIDataFormat::KindName(*option->data)},
                         {"text", TextOf(option->textPart())},
                         {"current", option->isCurrentOption()}});
    }
    menus.push_back({{"id", menu->data->id},
                     {"caption", TextOf(menu->tooltip.get())},
                     {"open", menu->isOpen()},
                     {"options", options}});
  }
  return menus;
}

// Clicks the first tile whose tool name or caption equals name. True means that a tile was found,
// not that the tool became active; false means no panel or no match.
bool PressTool(const std::string& name, const std::function<void()>& frame) {
  ToolboxMenu* panel = ToolboxMenu::Instance();
  if (panel == nullptr) return false;
  for (const auto& entry : panel->toolboxMenuOptions) {
    ToolboxMenuOption* tile = entry.get();
    if (tile == nullptr || !tile->tool) continue;
    if (tile->tool->toolName != name && TextOf(tile->text.get()) != name) continue;
    // As the learner does: open the panel, wait until the tile takes clicks, click it.
    panel->toggle->isOn(true);
    // The wait is capped at 120 frames, so a tile that stays locked cannot hang the caller. A tile
    // that takes clicks after 15 frames costs 15 calls to frame.
    for (int i = 0; i < 120 && !tile->interactable(); ++i)
      frame();
    if (tile->button) tile->button->onClick.Invoke();
    // Waits under the same cap for the panel window to close; without a window the loop does not
    // run.
    for (int i = 0; i < 120 && panel->toolboxMenuWindow &&
                    panel->toolboxMenuWindow->sceneObject()->activeSelf();
         ++i)
      frame();
    return true;
  }
  return false;
}

namespace {
// An entry with shown true, current false and picture "blank" gives " [shown] [picture]": the name
// is printed, not the value. Missing and null entries add nothing.
std::string Flags(const Json& entry, std::initializer_list<const char*> names) {
  std::string flags;
  for (const char* name : names) {
    // A flag is a true boolean or any other non-null value (a picture's description).
    const Json value = entry.value(name, Json());
    if (value.is_boolean() ? value.get<bool>() : !value.is_null())
      flags += std::string(" [") + name + "]";
  }
  return flags;
}
}  // namespace

void WriteText(const Json& ui, std::ostream& out) {
  if (!ui.is_object()) return;
  // A panel that was not found is null in the JSON, and the is_object tests here and below skip
  // its block.
  const Json teleport = ui.value("teleport_menu", Json());
  if (teleport.is_object()) {
    out << "Teleport menu \"" << teleport.value("caption", "") << "\"\n";
    for (const Json& option : teleport.value("options", Json::array())) {
      out << "  " << (option.value("child", false) ? "  " : "") << option.value("name", "") << " \""
          << option.value("text", "") << "\"" << Flags(option, {"shown", "current", "picture"})
          << "\n";
    }
  }
  const Json toolbox = ui.value("toolbox", Json());
  if (toolbox.is_object()) {
    const Json active = toolbox.value("active_tool", Json());
    out << "Toolbox" << (toolbox.value("shown", false) ? "" : " (hidden)") << ", active tool "
        << (active.is_string() ? active.get<std::string>() : std::string("(none)")) << "\n";
    for (const Json& tile : toolbox.value("tiles", Json::array())) {
      out << "  " << tile.value("tool", "") << " \"" << tile.value("caption", "") << "\""
          << Flags(tile, {"current"}) << "\n";
    }
  }
  const Json menus = ui.value("menus", Json::array());
  if (menus.is_array() && !menus.empty()) {
    out << "Menus:\n";
    for (const Json& menu : menus) {
      out << "  " << menu.value("id", "") << " \"" << menu.value("caption", "") << "\""
          << Flags(menu, {"open"}) << "\n";
      for (const Json& option : menu.value("options", Json::array())) {
        out << "    " << option.value("id", "") << " (" << option.value("kind", "") << ") \""
            << option.value("text", "") << "\"" << Flags(option, {"current"}) << "\n";
      }
    }
  }
}

}  // namespace Quorvanta::App::PlayReportMenus
