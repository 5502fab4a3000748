#pragma once

#include <map>
#include <memory>
#include <vector>

#include "diagrams/WireDiagram.h"
#include "engine/core/Signal.h"
#include "resource_ui/elements/image/ImageElementView.h"

namespace engine {
class Mask;
class RawImage;
class Texture2D;
}  // namespace engine

namespace Quorvanta::UI::ResourceUI {

class DiagramElementData;
class DiagramCornerTarget;
class DiagramTerminal;
class DiagramTerminalTarget;
class ShellAuthoringDialogs;
class WireEditor;

// The view of a wiring diagram: an image element whose overlay grid carries the component
// icons, with the wires drawn as a raster of the grid (see WireDiagram). The wires are
// built once every icon is drawn; the raster is redrawn in the late step of a frame after
// something asked for it, and the flow animates every frame once the scenario has loaded.
class DiagramElementView : public ImageElementView {
 public:
  DiagramElementView();
  DiagramElementView(const DiagramElementView& other);
  ~DiagramElementView() override;
  QV_CLONEABLE(DiagramElementView)

  static constexpr const char* kLayers[] = {"Default", "Wires", "Components", "Labels", "Tools"};

  void Draw(std::shared_ptr<UIData> record) override;
  // Draws as soon as the model is ready (now, or at its readiness signal).
  void DrawWhenSystemReady(const std::shared_ptr<UIData>& record);
  // "Edit Wires" / "Edit Symbols" and "Add Child Element" first, then the image element's
  // options.
  OptionDataList EditorOptions() override;
  // The add-child list: component icons, value overlays and dial overlays.
  std::shared_ptr<OptionDataList> AddChildOptions();
  // The mode toggle's option for the current mode.
  std::shared_ptr<OptionData> EditWireIconsToggleEditorOption();
  // Wire mode shows the terminal markers and fixes the icons; leaving it deselects.
  void SetEditMode(bool editWires);
  // A click on the diagram selects a wire or opens its menu while wires are edited.
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The diagram's icons, wires and raster.
  WireDiagram& wireDiagram() { return *diagram_; }
  const WireDiagram& wireDiagram() const { return *diagram_; }
  bool wiresBuilt() const { return wiresBuilt_; }
  // The wire mode's editor, made when the element is drawn (none before).
  WireEditor* wireEditor() { return wireEditor_.get(); }
  // The corner handles' pointer targets of the selected wire, in the editor's handle order.
  const std::vector<engine::Ref<DiagramCornerTarget>>& cornerTargets() const {
    return cornerTargets_;
  }
  // The wire menu, made at its first opening on a second click on the selected wire; its
  // rows are the editor's menu options.
  engine::Ref<MaterialDropdown> wireMenu;
  // The pointer target of each terminal marker, made in wire mode.
  const std::map<DiagramTerminal*, engine::Ref<DiagramTerminalTarget>>& terminalTargets() const {
    return terminalTargets_;
  }

  // The raster's images in the "Wires" layer, made at the first raster pass: the wires, and
  // per flow layer a masking image with the scrolling pattern over the image of the layer.
  engine::Ref<engine::RawImage> wiresImage;
  engine::Ref<engine::RawImage> horizontalAnimation;
  engine::Ref<engine::RawImage> horizontalWires;
  engine::Ref<engine::RawImage> verticalAnimation;
  engine::Ref<engine::RawImage> verticalWires;
  engine::Ref<engine::Texture2D> diagramTexture;
  engine::Ref<engine::Texture2D> horizontalMaskTexture;
  engine::Ref<engine::Texture2D> verticalMaskTexture;
  // Builds the wires from the element's wire records once every icon is drawn (once).
  bool BuildWiresWhenReady();
  bool systemDrawn() const { return systemDrawn_; }

 private:
  void WaitForSystemAndDraw();
  // Puts the raster's pixels on the images (made when missing).
  void ShowRaster();
  // Gives every marker a pointer target (once) and turns the targets on in wire mode only.
  void SyncTerminalTargets();
  // Tells the editor where the diagram image is on screen.
  void UpdateImageRect();

  std::unique_ptr<WireDiagram> diagram_;
  std::unique_ptr<ShellAuthoringDialogs> dialogs_;
  std::unique_ptr<WireEditor> wireEditor_;
  std::map<DiagramTerminal*, engine::Ref<DiagramTerminalTarget>> terminalTargets_;
  std::vector<engine::Ref<DiagramCornerTarget>> cornerTargets_;
  void SyncCornerTargets();
  // The arrow, Return, Delete and Backspace keys of this frame, for the handle they move.
  void ReadCornerKeys();
  void ShowWireMenu(engine::Vector2 position);
  std::weak_ptr<UIData> pendingRecord_;
  engine::Connection systemReady_;
  bool systemDrawn_ = false;
  bool wiresBuilt_ = false;
};

}  // namespace Quorvanta::UI::ResourceUI
