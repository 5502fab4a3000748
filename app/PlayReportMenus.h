#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>

namespace Quorvanta::App {

// The report's view of the bar's pop-ups: the teleport menu, the toolbox panel and the
// authored menus; and the play's own press of a toolbox tile.
namespace PlayReportMenus {
using Json = nlohmann::ordered_json;

// {"caption", "options": [{"name", "text", "child", "shown", "current", "picture"}]}, or
// null without a teleport menu.
Json TeleportMenu();
// {"shown", "tiles": [{"tool", "caption", "current"}], "active_tool"}, or null without a panel.
Json Toolbox();
// [{"id", "caption", "open", "options": [{"id", "kind", "text", "current"}]}].
Json Menus();
// Presses the toolbox tile of the tool (by registry name or caption), then runs `frame`
// until the panel has closed. False when no tile matches.
bool PressTool(const std::string& name, const std::function<void()>& frame);
// The report's "ui" section's teleport menu, toolbox and menus as text; absent or null
// parts print nothing.
void WriteText(const Json& ui, std::ostream& out);

}  // namespace PlayReportMenus

}  // namespace Quorvanta::App
