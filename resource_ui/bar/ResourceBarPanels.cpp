/*
 * Looks up the toolbox and teleport panels under the bar on each call and lets a panel take room
 * only while it is shown. MinWidth runs each shown panel's horizontal calculation, and Place then
 * reads the stored widths without recalculating, so the width pass has to come first. Flat panels
 * sit side by side at full height, while VR panels share one width and are stacked.
 */
#include "resource_ui/bar/ResourceBarPanels.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Application.h"
#include "engine/ui/rect/RectTransform.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "resource_ui/bar/ToolboxMenu.h"

namespace Quorvanta::UI::ResourceUI::ResourceBarPanels {

namespace {
using engine::RectTransform;
using engine::Vector2;
using Edge = RectTransform::Edge;

constexpr float kVRRowHeight = 70.0f;

ToolboxMenu* Toolbox(const ResourceBarView& bar) {
  engine::Transform* found = bar.transform()->Find(ToolboxMenu::kObjectName);
  return found ? found->sceneObject()->GetComponent<ToolboxMenu>() : nullptr;
}

// Right-anchored at `right` from the bar's right edge, `width` wide, from `top` down
// `height` (a negative height: the full height).
void PlaceRight(engine::Transform* transform, float right, float width, float top, float height) {
  auto* rect = dynamic_cast<RectTransform*>(transform);
  if (rect == nullptr) return;
  rect->SetInsetAndSizeFromParentEdge(Edge::Right, right, width);
  if (height < 0.0f) {
    // The inset call above has already fixed the x offsets, so they are read back and kept while
    // the y values stretch the panel to the full height.
    rect->anchorMin(Vector2(rect->anchorMin().x, 0.0f));
    rect->anchorMax(Vector2(rect->anchorMax().x, 1.0f));
    rect->offsetMin(Vector2(rect->offsetMin().x, 0.0f));
    rect->offsetMax(Vector2(rect->offsetMax().x, 0.0f));
  } else {
    rect->SetInsetAndSizeFromParentEdge(Edge::Top, top, height);
  }
}
TeleporterMenu* Teleporter(const ResourceBarView& bar) {
  engine::Transform* found = bar.transform()->Find(TeleporterMenu::kObjectName);
  return found ? found->sceneObject()->GetComponent<TeleporterMenu>() : nullptr;
}
}  // namespace

void Build(engine::SceneObject& bar) {
  ToolboxMenu::Build(bar.transform());
  TeleporterMenu::Build(bar.transform());
}

float MinWidth(const ResourceBarView& bar) {
  float toolbox = 0.0f;
  if (ToolboxMenu* panel = Toolbox(bar); panel != nullptr && panel->isShown()) {
    panel->CalculateLayoutInputHorizontal();
    toolbox = panel->minWidth;
  }
  float teleport = 0.0f;
  if (TeleporterMenu* menu = Teleporter(bar); menu != nullptr && menu->isShown()) {
    menu->CalculateLayoutInputHorizontal();
    teleport = menu->minWidth;
  }
  // With a toolbox of 80 and a teleport menu of 120 this gives 120 in VR and 200 flat.
  return engine::Application::isVR() ? std::max(toolbox, teleport) : toolbox + teleport;
}

float Place(const ResourceBarView& bar, float rightInset) {
  ToolboxMenu* panel = Toolbox(bar);
  const bool toolboxShown = panel != nullptr && panel->isShown();
  // The -1 of a hidden panel loses to the other panel's width in the VR maximum below.
  const float c = toolboxShown ? panel->minWidth : -1.0f;
  TeleporterMenu* teleporter = Teleporter(bar);
  const bool teleportShown = teleporter != nullptr && teleporter->isShown();
  const float b = teleportShown ? teleporter->minWidth : -1.0f;
  float right = rightInset;
  if (engine::Application::isVR()) {
    const float width = std::max(b, c);
    // Alone, the teleport menu takes both rows, 140 high; with the toolbox shown it keeps the top
    // 70 and the toolbox starts at 70.
    if (teleportShown)
      PlaceRight(teleporter->transform(), right, width, 0.0f,
                 toolboxShown ? kVRRowHeight : 2.0f * kVRRowHeight);
    if (toolboxShown)
      PlaceRight(panel->transform(), right, width, teleportShown ? kVRRowHeight : 0.0f,
                 kVRRowHeight);
    return toolboxShown || teleportShown ? width : 0.0f;
  }
  if (teleportShown) {
    PlaceRight(teleporter->transform(), right, b, 0.0f, -1.0f);
    right += b;
  }
  if (toolboxShown) {
    PlaceRight(panel->transform(), right, c, 0.0f, -1.0f);
    right += c;
  }
  // With an inset of 50, a teleport menu of 120 and a toolbox of 80, they start at 50 and 170, and
  // the result is 250 - 50 = 200.
  return right - rightInset;
}

}  // namespace Quorvanta::UI::ResourceUI::ResourceBarPanels
