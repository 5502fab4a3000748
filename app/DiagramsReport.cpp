/*
 * Reads the drawn wiring diagrams into JSON and prints that JSON as text. Diagrams walks the
 * loader's records, has each diagram redraw its wires, then collects icons, wires, raster rows and
 * overlays. Icons come from the diagram's own list and are matched by record id to a drawn face,
 * whose look takes precedence; overlays come from the record's children. WriteText uses the
 * finished report alone and touches no scene object.
 */
#include "app/DiagramsReport.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "diagrams/DiagramElementData.h"
#include "diagrams/DiagramElementView.h"
#include "diagrams/DiagramWire.h"
#include "diagrams/WiringDiagramIconHelper.h"
#include "diagrams/overlays/LocaleIconOverlayDrawnView.h"
#include "diagrams/overlays/LocaleIconOverlayElementData.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "diagrams/overlays/ProbeIconOverlayElementData.h"
#include "diagrams/overlays/ProbeIconOverlayElementView.h"
#include "diagrams/overlays/PropertyOverlayElementData.h"
#include "diagrams/overlays/PropertyOverlayElementView.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/ColorUtility.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/UIRootLoader.h"

namespace Quorvanta::App {

namespace {
using UI::ResourceUI::DiagramElementData;
using UI::ResourceUI::LocaleIconOverlayDrawnView;
using UI::ResourceUI::LocaleIconOverlayElementData;
using UI::ResourceUI::WiringDiagramIconHelper;

// The icon name of a glyph's character, empty for none of the set.
std::string GlyphName(const std::string& glyph) {
  // An empty glyph is answered at once, so it cannot match a member whose own glyph text is empty.
  if (glyph.empty()) return "";
  // Searches backwards from character to name by trying the members 0 to 47 in turn; the first
  // with the same glyph text wins. A larger enum needs a larger bound here, or its new glyphs
  // would be reported without a name.
  for (int32_t i = 0; i < 48; ++i) {
    const auto member = static_cast<WiringDiagramIconEnum>(i);
    if (WiringDiagramIconHelper::GlyphText(WiringDiagramIconHelper::GetIcon(member)) == glyph)
      return std::string(WiringDiagramIconHelper::Name(member));
  }
  return "";
}

// The drawn face of the icon made from the diagram's child record `recordId`.
const LocaleIconOverlayDrawnView* FaceOf(const DiagramElementData& diagram,
                                         const std::string& recordId) {
  // Without this test an icon with no record id would match the first icon child whose id is empty
  // too.
  if (recordId.empty()) return nullptr;
  for (const auto& child : diagram.children()) {
    auto icon = std::dynamic_pointer_cast<LocaleIconOverlayElementData>(child);
    // The face itself may be null when the child has not been drawn; the caller then falls back to
    // the icon's own data.
    if (icon && icon->id == recordId) return icon->drawnView();
  }
  return nullptr;
}

// The rotation of a drawn text or glyph about the screen axis, in degrees from -180 to 180.
float ScreenAngle(const engine::Text& text) {
  // fmod keeps the sign of its input and leaves a value between -360 and 360, so one correction
  // either way is enough. 270 becomes -90, 450 becomes 90 and -270 becomes 90, while 180 and -180
  // stay as they are.
  float z = std::fmod(text.transform()->localEulerAngles().z, 360.0f);
  if (z > 180.0f) z -= 360.0f;
  if (z < -180.0f) z += 360.0f;
  return z;
}

// Whether a drawn text or glyph is switched on within its overlay (whether or not its
// window is open).
bool Shown(const engine::Text* text) {
  // activeSelf looks at the object's own switch and ignores its parents, which is why a closed
  // window does not count as hidden.
  return text != nullptr && text->sceneObject() != nullptr && text->sceneObject()->activeSelf();
}

// The value, dial and probe overlays of a diagram: what each shows, in child order.
DiagramsReport::Json Overlays(const DiagramElementData& diagram) {
  using UI::ResourceUI::OverlayElementData;
  using UI::ResourceUI::ProbeIconOverlayElementData;
  using UI::ResourceUI::ProbeIconOverlayElementView;
  using UI::ResourceUI::PropertyDialOverlayElementData;
  using UI::ResourceUI::PropertyDialOverlayElementView;
  using UI::ResourceUI::PropertyOverlayElementData;
  using UI::ResourceUI::PropertyOverlayElementView;
  DiagramsReport::Json list = DiagramsReport::Json::array();
  for (const auto& child : diagram.children()) {
    auto* overlay = dynamic_cast<OverlayElementData*>(child.get());
    if (overlay == nullptr) continue;
    // Stays null when the overlay has no view or the view has no text; the item is still listed,
    // with empty text, angle 0 and shown false.
    const engine::Text* text = nullptr;
    const char* kind = nullptr;
    // The data type picks the kind and the view type that goes with it; the second cast checks
    // that the view really is of that type before its text is taken.
    if (dynamic_cast<PropertyOverlayElementData*>(overlay) != nullptr) {
      kind = "value";
      auto* view = dynamic_cast<PropertyOverlayElementView*>(overlay->resourceElement.get());
      if (view) text = view->text.get();
    } else if (dynamic_cast<PropertyDialOverlayElementData*>(overlay) != nullptr) {
      kind = "dial";
      auto* view = dynamic_cast<PropertyDialOverlayElementView*>(overlay->resourceElement.get());
      if (view) text = view->icon.get();
    } else if (dynamic_cast<ProbeIconOverlayElementData*>(overlay) != nullptr) {
      kind = "probe";
      auto* view = dynamic_cast<ProbeIconOverlayElementView*>(overlay->resourceElement.get());
      if (view) text = view->icon.get();
    } else {
      // Overlays of another type are left out, and kind is therefore set for each item built
      // below.
      continue;
    }
    const engine::Vector2 square = overlay->overlayPosition();
    DiagramsReport::Json item = DiagramsReport::Json::object();
    item["id"] = overlay->id;
    item["kind"] = kind;
    // A dial's glyph is its needle, not a text worth reading.
    item["text"] = text != nullptr && std::string(kind) != "dial" ? text->text() : "";
    item["angle"] = text != nullptr ? ScreenAngle(*text) : 0.0f;
    item["shown"] = Shown(text);
    item["square"] = {square.x, square.y};
    list.push_back(std::move(item));
  }
  return list;
}

// Joins the indexes with slashes: {1, 0, 2} gives "1/0/2", and an empty path gives an empty
// string.
std::string PathText(const std::vector<int32_t>& path) {
  std::string text;
  for (size_t i = 0; i < path.size(); ++i)
    text += (i ? "/" : "") + std::to_string(path[i]);
  return text;
}
}  // namespace

DiagramsReport::Json DiagramsReport::Diagrams() {
  Json list = Json::array();
  auto* loader = UI::ResourceUI::UIRootLoader::Instance();
  // Without a loader the result is an empty array, which WriteText treats as no diagrams.
  if (loader == nullptr) return list;
  for (const auto& record : loader->sceneData) {
    auto diagramRecord = std::dynamic_pointer_cast<DiagramElementData>(record);
    // A record counts as drawn once it has a diagram view; the reference taken next relies on that
    // test.
    if (!diagramRecord || !diagramRecord->diagramView()) continue;
    auto& diagram = diagramRecord->diagramView()->wireDiagram();
    // A closed window serves its redraw when it next runs a frame: serve it for the report.
    diagram.RedrawDiagramWires();
    // A diagram outside a window is still listed, with an empty window id.
    const auto window = diagramRecord->resourceWindow();
    Json entry = Json::object();
    entry["id"] = diagramRecord->id;
    entry["window"] = window ? window->id : "";
    entry["grid"] = {diagram.gridWidth(), diagram.gridHeight()};
    Json icons = Json::array();
    for (const auto& icon : diagram.localeOverlays) {
      const auto node = icon->loc();
      Json item = Json::object();
      item["object"] = icon->objectName;
      // An icon without a locale is given an empty path, and so an empty string.
      item["locale"] = PathText(icon->locale().value_or(std::vector<int32_t>{}));
      item["state"] = node ? std::string(Electrical::StateNameName(node->currentState)) : "";
      // What the learner sees: the drawn face's glyph and tint where the icon has a face.
      const LocaleIconOverlayDrawnView* face = FaceOf(*diagramRecord, icon->recordId);
      item["drawn"] = face != nullptr;
      // With a face, the name is looked up from the character on show, so it is empty for a glyph
      // outside the set. Without one, the icon's own member names it, if it has one.
      item["glyph"] =
          face ? GlyphName(face->shownGlyph())
               : (icon->icon ? std::string(WiringDiagramIconHelper::Name(*icon->icon)) : "");
      item["color"] =
          "#" + engine::ColorUtility::ToHtmlStringRGB(face ? face->shownColor() : icon->color);
      // A face answers for itself. Without one, the indicator has to both exist and be enabled.
      item["faultIndicator"] = face ? face->faultIndicatorShown()
                                    : icon->faultIndicatorExists && icon->faultIndicatorEnabled;
      icons.push_back(std::move(item));
    }
    entry["icons"] = std::move(icons);
    Json wires = Json::array();
    for (const auto& wire : diagram.wires) {
      wires.push_back(
          {{"name", wire->name}, {"bound", wire->bound()}, {"animating", wire->animating}});
    }
    entry["wires"] = std::move(wires);
    // Read after the redraw above, so the rows match the wires as they now stand.
    entry["raster"] = diagram.RasterRows();
    entry["overlays"] = Overlays(*diagramRecord);
    list.push_back(std::move(entry));
  }
  return list;
}

void DiagramsReport::WriteText(const Json& report, std::ostream& out) {
  // A report without the key is handled like one with an empty list, and the heading is left out
  // too.
  const Json diagrams = report.value("diagrams", Json::array());
  if (diagrams.empty()) return;
  out << "Diagrams:\n";
  for (const Json& diagram : diagrams) {
    // The grid, icons, wires and raster are read by key without a default, so each entry must
    // carry them, as those made by Diagrams do.
    out << "  " << diagram.value("id", "") << " in " << diagram.value("window", "") << ", grid "
        << diagram["grid"][0].get<int>() << " x " << diagram["grid"][1].get<int>() << "\n";
    for (const Json& icon : diagram["icons"]) {
      out << "    icon " << icon.value("object", "") << " [" << icon.value("locale", "") << "] "
          << icon.value("state", "") << " " << icon.value("glyph", "") << " "
          << icon.value("color", "") << "\n";
    }
    for (const Json& wire : diagram["wires"]) {
      out << "    wire " << wire.value("name", "") << ": "
          << (wire.value("bound", false) ? "bound" : "unbound")
          << (wire.value("animating", false) ? ", animating" : "") << "\n";
    }
    out << "    raster:\n";
    for (const Json& row : diagram["raster"])
      out << "      " << row.get<std::string>() << "\n";
    // Overlays have a default, so an entry without them still prints its other parts.
    for (const Json& overlay : diagram.value("overlays", Json::array())) {
      const Json square = overlay.value("square", Json::array({0, 0}));
      char place[96];
      // %g drops needless zeros, so a square of 3 and 2.5 prints as "(3, 2.5)", while the angle
      // keeps one decimal. The size passed in bounds the write to the buffer.
      std::snprintf(place, sizeof place, " at (%g, %g), %.1f degrees, ", square[0].get<double>(),
                    square[1].get<double>(), overlay.value("angle", 0.0));
      out << "    " << overlay.value("kind", "") << " " << overlay.value("id", "");
      // Dials, and overlays without a text, have an empty string here and print no quotes.
      if (!overlay.value("text", "").empty()) out << " \"" << overlay.value("text", "") << "\"";
      out << place << (overlay.value("shown", false) ? "shown" : "hidden") << "\n";
    }
  }
}

}  // namespace Quorvanta::App
