/*
 * Owns a diagram's icons and wires and rasterises the wires into three textures: the wire colours
 * and one flow layer for each direction. Changes only set a dirty flag; RedrawDiagramWires then
 * clears the cell buffers, lets the wires draw themselves into them and converts the result to
 * bytes. Update completes wires whose icons were not ready when they were made. AnimateWires moves
 * the flow layers without a redraw. Icons must outlive the wires, because wires count themselves
 * in them.
 */
#include "diagrams/WireDiagram.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "diagrams/DiagramTerminal.h"
#include "diagrams/DiagramWire.h"
#include "diagrams/WirePropertyData.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "engine/core/Log.h"

namespace Quorvanta::UI::ResourceUI {

namespace {
const engine::Color kWhite{1, 1, 1, 1};

bool Near(const engine::Color& a, const engine::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

// A channel as the engine's byte colour takes it (clamped, rounded half to even), without
// its general conversion: the raster converts every cell of three textures on each pass.
uint8_t ToByte(float c) {
  // Written as a negation so that NaN also becomes 0. Further down, 0.5 gives 127.5, which rounds
  // to the even 128.
  if (!(c > 0.0f)) return 0;
  if (c >= 1.0f) return 255;
  return static_cast<uint8_t>(std::lrintf(c * 255.0f));
}

// A stored grid side as the raster uses it.
int32_t GridSide(float stored) {
  // Sides below 1, and NaN, give 0, which the callers treat as nothing to draw. Fractions are cut
  // off: 12.7 becomes 12.
  if (!(stored >= 1.0f)) return 0;
  if (stored > static_cast<float>(WireDiagram::kMaxGridSide)) {
    static std::atomic<bool> logged{false};
    // exchange returns the previous value, so the warning appears once per run of the program, not
    // on each redraw.
    if (!logged.exchange(true))
      engine::Log::Warning("A diagram's overlay grid is larger than " +
                           std::to_string(WireDiagram::kMaxGridSide) +
                           " squares a side; its raster is capped");
    return WireDiagram::kMaxGridSide;
  }
  return static_cast<int32_t>(stored);
}
}  // namespace

// --- Cells

void WireDiagram::PixelColor::SetAnimationColor(DiagramWire& wire) {
  setWire = &wire;
  color = Near(wire.GetColorNoIncrement(), kWhite) ? engine::Color(0, 0, 0, 0.4f)
                                                   : engine::Color(1, 1, 1, 0.4f);
  state = PixelColorState::Set;
}

// --- View

WireDiagram::WireDiagram() = default;

WireDiagram::~WireDiagram() {
  // Set first because destroying wires and icons can still ask for a redraw, which
  // SetDiagramWiresDirty then ignores.
  destroying_ = true;
  // Wires first: they give their ends back to the icons.
  wires.clear();
  localeOverlays.clear();
  colors.clear();
  horizontalMaskColors.clear();
  verticalMaskColors.clear();
}

int32_t WireDiagram::gridWidth() const {
  return GridSide(overlayGridSize.x);
}
int32_t WireDiagram::gridHeight() const {
  return GridSide(overlayGridSize.y);
}

LocaleIconOverlayElementView& WireDiagram::AddLocaleIcon(PropertyBag record,
                                                         engine::Vector2 position,
                                                         engine::Vector2 size, float rotation,
                                                         std::string recordId) {
  auto icon = std::make_unique<LocaleIconOverlayElementView>(this, std::move(record));
  icon->recordId = std::move(recordId);
  icon->gridPosition = position;
  icon->size = size;
  icon->rotation = rotation;
  auto& added = *icon;
  localeOverlays.push_back(std::move(icon));
  // Drawn last, when its place and size are set and it is in the list. The reference stays valid
  // as the list grows, since the list holds pointers and the icon itself does not move.
  added.Draw();
  return added;
}

bool WireDiagram::localesDrawn() const {
  // An empty icon list counts as drawn, so waitingForIcons is what holds off drawing before the
  // icons have been added.
  return !waitingForIcons && std::all_of(localeOverlays.begin(), localeOverlays.end(),
                                         [](const auto& icon) { return icon->drawn(); });
}

void WireDiagram::BuildWires(const PropertyBag& propertyData) {
  for (const auto& entry : propertyData) {
    // The bag can hold other kinds of property; the cast gives null for those and for empty
    // entries, and both are skipped.
    if (auto record = std::dynamic_pointer_cast<WirePropertyData>(entry)) MakeNewWire(record);
  }
  SetDiagramWiresDirty();
}

DiagramWire& WireDiagram::MakeNewWire(std::shared_ptr<WirePropertyData> record) {
  auto wire = std::make_unique<DiagramWire>(this);
  auto& made = *wire;
  wires.push_back(std::move(wire));
  // The wire is already in the list when it binds. A null record is accepted and leaves the wire
  // without ends.
  made.Init(std::move(record));
  return made;
}

void WireDiagram::DestroyWire(DiagramWire* wire) {
  // Matches by address and destroys the wire, so the caller's pointer is dead afterwards.
  std::erase_if(wires, [wire](const auto& w) { return w.get() == wire; });
  SetDiagramWiresDirty();
}

void WireDiagram::Update() {
  for (auto& wire : wires) {
    if (wire->bound() && !wire->listening()) wire->FinishBinding();
  }
}

void WireDiagram::SetDiagramWiresDirty() {
  // A request made before the icons are drawn is dropped, not remembered, so it has to be made
  // again once they are.
  if (destroying_ || !localesDrawn()) return;
  diagramWiresDirty = true;
}

void WireDiagram::SetEditMode(bool on) {
  editWires = on;
  for (auto& icon : localeOverlays) {
    // Pointer input goes either to the icons or to their markers, so that a click on a marker is
    // not taken by the icon beneath it.
    icon->interactable = !on;
    for (auto& marker : icon->terminals)
      marker->ShowTerminal(on);
  }
  if (!on) editingWire = nullptr;
}

void WireDiagram::ScaleData() {
  overlayGridSize = {overlayGridSize.x * 3, overlayGridSize.y * 3};
  for (auto& icon : localeOverlays) {
    icon->gridPosition = {icon->gridPosition.x * 3, icon->gridPosition.y * 3};
    icon->size = {icon->size.x * 3, icon->size.y * 3};
  }
  for (auto& wire : wires) {
    // Corners are in squares of the old grid and would lie in the wrong place, so they are
    // discarded and the wires take the default bend. An icon at (4, 2) of size (2, 1) moves to
    // (12, 6) with size (6, 3); each further call triples again.
    if (wire->data && wire->data->corners) wire->data->corners->clear();
  }
  SetDiagramWiresDirty();
}

void WireDiagram::RebuildTextures(int32_t w, int32_t h) {
  for (WireTexture* texture : {&diagramTexture, &horizontalMaskTexture, &verticalMaskTexture}) {
    texture->width = w;
    texture->height = h;
    texture->pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), engine::Color32{});
  }
}

void WireDiagram::WriteTexture(WireTexture& texture, const std::vector<PixelColor>& cells) {
  texture.pixels.resize(cells.size());
  // Most cells keep the cleared colour: converted once, not per cell.
  const engine::Color cleared = PixelColor{}.color;
  const engine::Color32 clearedPixel(ToByte(cleared.r), ToByte(cleared.g), ToByte(cleared.b),
                                     ToByte(cleared.a));
  for (size_t i = 0; i < cells.size(); ++i) {
    const engine::Color& c = cells[i].color;
    // Exact comparison is enough, because untouched cells hold a copy of this very value.
    if (c.r == cleared.r && c.g == cleared.g && c.b == cleared.b && c.a == cleared.a) {
      texture.pixels[i] = clearedPixel;
      continue;
    }
    texture.pixels[i] = engine::Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
  }
  texture.pointFilter = true;
}

bool WireDiagram::RedrawDiagramWires() {
  if (!diagramWiresDirty) return false;
  // Cleared before drawing, so that a request made during the pass is kept for the next one.
  diagramWiresDirty = false;
  ++redraws;
  const int32_t w = gridWidth();
  const int32_t h = gridHeight();
  if (diagramTexture.width != w || diagramTexture.height != h || horizontalMaskTexture.width != w ||
      verticalMaskTexture.width != w)
    RebuildTextures(w, h);
  const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
  const bool anyFlow =
      std::any_of(wires.begin(), wires.end(), [](const auto& wire) { return wire->animating; }) ||
      (editingWire && editingWire->animating);
  // Without current anywhere the flow layers stay clear: cleared once, not on every pass.
  const bool clearFlow = !anyFlow && flowLayersClear_ && horizontalMaskColors.size() == cells &&
                         verticalMaskColors.size() == cells;
  // Wires index these buffers without checking their size, so they must be sized before the first
  // UpdatePoints.
  colors.assign(cells, PixelColor{});
  if (!clearFlow) {
    horizontalMaskColors.assign(cells, PixelColor{});
    verticalMaskColors.assign(cells, PixelColor{});
  }
  if (cells == 0) return true;
  // Current-carrying wires lie above the others; creation order within each group.
  for (bool flowing : {false, true}) {
    for (auto& wire : wires) {
      if (wire->animating == flowing) wire->UpdatePoints();
    }
  }
  // Drawn last so that its highlight covers the other wires.
  if (editingWire) editingWire->UpdatePoints();
  WriteTexture(diagramTexture, colors);
  if (!clearFlow) {
    WriteTexture(horizontalMaskTexture, horizontalMaskColors);
    WriteTexture(verticalMaskTexture, verticalMaskColors);
  }
  flowLayersClear_ = !anyFlow;
  imagesCreated = true;
  return true;
}

void WireDiagram::AnimateWires(double seconds, float w, float h, bool adminEditMode) {
  if (!imagesCreated) return;
  if (adminEditMode) {
    masksShown = false;
    return;
  }
  masksShown = true;
  // Rises from 0 to 1 over a second and falls back over the next.
  const double phase = std::fmod(std::max(0.0, seconds), 2.0);
  const auto p = static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
  // Only the first value moves in the horizontal layer and only the second in the vertical one.
  // The size factors grow with the diagram: a width of 200 gives 20.
  horizontalAnimationUv = {p, 1, w * 0.1f, 1};
  verticalAnimationUv = {1, p, 1, h * 0.1f};
}

char WireDiagram::ColorLetter(const engine::Color& c) {
  if (c.a <= 0.0f) return '.';
  struct Named {
    char letter;
    engine::Color color;
  };
  static const Named kNamed[] = {{'w', {1, 1, 1, 1}},
                                 {'k', {0, 0, 0, 1}},
                                 {'r', {1, 0, 0, 1}},
                                 {'g', {0.18f, 0.82f, 0, 1}},
                                 {'b', {0.06f, 0.27f, 0.88f, 1}},
                                 {'y', {0.92f, 0.9f, 0.04f, 1}},
                                 {'n', {0.17f, 0.09f, 0.01f, 1}},
                                 {'c', {0.74f, 0.46f, 0.17f, 1}}};
  char best = 'o';
  // The limit is a squared distance, about 0.14 in colour space, and alpha plays no part in it.
  // (0.95, 0.05, 0) is 0.005 from red and gives 'r'; mid grey is near none of them and stays 'o'.
  float bestDistance = 0.02f;
  for (const auto& named : kNamed) {
    const float dr = c.r - named.color.r, dg = c.g - named.color.g, db = c.b - named.color.b;
    const float d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = named.letter;
    }
  }
  return best;
}

std::vector<std::string> WireDiagram::RasterRows() const {
  std::vector<std::string> rows;
  const int32_t w = gridWidth();
  const int32_t h = gridHeight();
  if (w == 0 || h == 0 || colors.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    return rows;
  // Row 0 is the bottom of the grid, so rows are written from the top down to read like the
  // picture.
  for (int32_t y = h - 1; y >= 0; --y) {
    std::string row;
    row.reserve(static_cast<size_t>(w));
    for (int32_t x = 0; x < w; ++x) {
      const size_t n = static_cast<size_t>(x) + static_cast<size_t>(w) * static_cast<size_t>(y);
      // Both fields are tested because cells faded near a crossing belong to a wire while their
      // state is still Unset.
      char letter = colors[n].state == PixelColorState::Unset && colors[n].setWire == nullptr
                        ? '.'
                        : ColorLetter(colors[n].color);
      const bool flow = horizontalMaskColors[n].state == PixelColorState::Set ||
                        verticalMaskColors[n].state == PixelColorState::Set;
      // Flow shows as a capital, so a red cell with current is 'R'; the range test leaves '.' as
      // it is.
      if (flow && letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
      row.push_back(letter);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace Quorvanta::UI::ResourceUI
