#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagrams/DiagramWire.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "resource_ui/PropertyData.h"

namespace Quorvanta::UI::ResourceUI {

class DiagramTerminal;
class LocaleIconOverlayElementView;
class WirePropertyData;

// A wiring diagram: the component icons on its overlay grid, their terminal markers, the
// wires between them and the raster in which the wires are drawn, one pixel per grid
// square, with two flow layers whose mask pattern scrolls while current passes. Every
// change to the wire picture goes through one dirty flag, served at most once a frame.
class WireDiagram {
 public:
  enum class PixelColorState : int32_t { Unset = 0, Set = 1, Padding = 2 };

  // One raster cell.
  struct PixelColor {
    engine::Color defaultColor;
    engine::Color color;
    PixelColorState state = PixelColorState::Unset;
    const DiagramWire* setWire = nullptr;

    // Held by another wire: a crossing. Inline with the other cell writes: the raster
    // makes one call per cell drawn.
    bool Set(const DiagramWire* wire) const {
      return (state == PixelColorState::Set || state == PixelColorState::Padding) &&
             setWire != wire;
    }
    void SetColor(DiagramWire& wire) {
      setWire = &wire;
      color = wire.GetColor();
      state = PixelColorState::Set;
    }
    void SetColor(const DiagramWire& wire, engine::Color c) {
      setWire = &wire;
      color = c;
      state = PixelColorState::Set;
    }
    void SetAnimationColor(DiagramWire& wire);
    // Claims an unset cell for the wire's next colour (its state stays unset), then fades
    // the wire's own cell.
    void SetPadding(DiagramWire& wire, float fade) {
      if (state == PixelColorState::Unset) {
        setWire = &wire;
        color = wire.GetColor();
      }
      if (setWire == &wire) color.a = fade;
    }
  };

  // Pixel data of one raster texture (8 bits per channel, rows from the bottom).
  struct WireTexture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<engine::Color32> pixels;
    bool pointFilter = true;
  };
  struct UvRect {
    float x = 0, y = 0, width = 1, height = 1;
  };

  // Each side of the raster is capped here, whatever the stored grid size says.
  static constexpr int32_t kMaxGridSide = 1024;
  static constexpr const char* kLayers[] = {"Default", "Wires", "Components", "Labels", "Tools"};

  WireDiagram();
  ~WireDiagram();
  WireDiagram(const WireDiagram&) = delete;
  WireDiagram& operator=(const WireDiagram&) = delete;

  // --- Grid
  void SetOverlayGridSize(engine::Vector2 size) { overlayGridSize = size; }
  // Squares across and up as the raster uses them: truncated, 0 below 1, capped (logged).
  int32_t gridWidth() const;
  int32_t gridHeight() const;

  // --- Icons and wires
  // A new locale icon on the diagram from its stored properties, drawn.
  LocaleIconOverlayElementView& AddLocaleIcon(PropertyBag record, engine::Vector2 position,
                                              engine::Vector2 size, float rotation = 0,
                                              std::string recordId = {});
  // Every icon drawn (true for a diagram without icons).
  bool localesDrawn() const;
  // A wire for each wire record of the bag, in bag order, then a redraw request.
  void BuildWires(const PropertyBag& propertyData);
  DiagramWire& MakeNewWire(std::shared_ptr<WirePropertyData> record);
  // Removes (destroys) a wire.
  void DestroyWire(DiagramWire* wire);
  // Wires waiting for their icons' terminals bind.
  void Update();

  // Ignored until every icon is drawn.
  void SetDiagramWiresDirty();
  // Wire mode shows every terminal marker and fixes the icons; leaving it deselects.
  void SetEditMode(bool on);
  // Multiplies the grid, the icons' places and sizes by 3 and drops the wires' corners.
  void ScaleData();

  // --- Raster and flow
  // Rebuilds the raster when a redraw was requested; true when it did.
  bool RedrawDiagramWires();
  // The flow patterns at `seconds` for a diagram image of w by h UI units.
  void AnimateWires(double seconds, float w, float h, bool adminEditMode);
  // The raster as text, top row first: "." empty, a letter per colour, upper case where a
  // flow layer marks the cell.
  std::vector<std::string> RasterRows() const;
  // The letter the text raster uses for a colour.
  static char ColorLetter(const engine::Color& c);

  engine::Vector2 overlayGridSize{30, 30};
  std::vector<DiagramTerminal*> terminals;
  std::vector<std::unique_ptr<DiagramWire>> wires;
  std::vector<std::unique_ptr<LocaleIconOverlayElementView>> localeOverlays;
  // Set while stored icons of the diagram are still to be drawn: no redraw until then.
  bool waitingForIcons = false;
  bool editWires = false;
  DiagramWire* editingWire = nullptr;
  // The colour of the selected wire (the theme's first highlight).
  engine::Color highlightColor{1, 0.6f, 0, 1};

  std::vector<PixelColor> colors;
  std::vector<PixelColor> horizontalMaskColors;
  std::vector<PixelColor> verticalMaskColors;
  WireTexture diagramTexture;
  WireTexture horizontalMaskTexture;
  WireTexture verticalMaskTexture;
  // The three raster images exist once the first pass ran.
  bool imagesCreated = false;
  bool masksShown = false;
  UvRect horizontalAnimationUv;
  UvRect verticalAnimationUv;
  bool diagramWiresDirty = false;
  // Raster passes so far.
  int32_t redraws = 0;

 private:
  void RebuildTextures(int32_t w, int32_t h);
  static void WriteTexture(WireTexture& texture, const std::vector<PixelColor>& cells);
  bool destroying_ = false;
  // The flow layers hold no cell (no wire carried current on the last pass).
  bool flowLayersClear_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
