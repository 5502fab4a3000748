#pragma once

#include <nlohmann/json.hpp>

namespace Quorvanta::UI::ResourceUI {
class UIData;
}

namespace Quorvanta::App {

// The report's view of a drawn image element: its address, the picture's size once it has
// arrived, its ratio, least height and grid, and its overlays with their squares and
// anchors on the picture.
namespace ImageElementReport {

using Json = nlohmann::ordered_json;

// Null for a record that is not a drawn image element.
Json Image(const UI::ResourceUI::UIData& record);

}  // namespace ImageElementReport
}  // namespace Quorvanta::App
