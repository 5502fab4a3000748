#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "resource_ui/elements/image/OverlayKindViews.h"

namespace engine {
class Text;
}
namespace Quorvanta::Electrical {
class Locale;
}

namespace Quorvanta::UI::ResourceUI {

class DiagramTerminal;

// Shows where one probe of an instrument touches the circuit: a picture of the probe from
// the sprite atlas "Probes", switched on while the probe sits there.
class ProbeIconOverlayElementView : public IconOverlayElementView {
 public:
  static constexpr const char* kLayer = "Tools";
  // The picture names, indices 0 to 4 of "probeIcon".
  static constexpr std::array<const char*, 5> probeIconStrings = {
      "BlackProbe", "RedProbe", "Multimeter", "ReceptacleTester", "PenVoltageTester"};

  static constexpr const char* kTerminalTextName = "Terminal";

  ProbeIconOverlayElementView() = default;
  ProbeIconOverlayElementView(const ProbeIconOverlayElementView& other)
      : IconOverlayElementView(other) {}
  QV_CLONEABLE(ProbeIconOverlayElementView)

  // The editing label "Terminal" with the bound locale's name; made on first use.
  engine::Ref<engine::Text> m_TerminalText;

  // Draws the icon overlay; a bound icon's scene object is named after its locale.
  void Draw(std::shared_ptr<UIData> record) override;
  // Then the stored path follows the "localeGuid" node, at draw and at every switch.
  void OnAdminEditMode(bool adminEditMode) override;
  // Then, for a bound icon, the "Terminal" label while the author moves it.
  void Edit(bool editing) override;
  // Header, "Set Tool", "Set Probe" (with a tool), "Set Probe Icon", "Set Terminal",
  // "Rotate image", duplicate, delete.
  OptionDataList EditorOptions() override;
  // Prefixes the scene object's name with the locale's name and a blank, then with each
  // ancestor's name and a blank, up to the top level.
  void SceneObjectNamer(const Electrical::Locale& locale);
  // True when the list holds the record's diagram terminal.
  bool AttachedToTerminal(const std::vector<DiagramTerminal*>& terminals) const;
  std::string layer() const override { return kLayer; }
  // Puts the chosen picture into the glyph text.
  void LoadIcon() override;
  // Switches the glyph text on or off when it exists.
  void ShowIcon(bool shown);
  bool iconShown() const;

  // The picture name: the explicit index when 0 or more (empty outside 0..4), otherwise
  // the one that follows from the tool's name and the probe's index.
  static std::string PictureName(const std::string& tool, int32_t probe, int32_t probeIcon);
  // The inline sprite tag of a picture name.
  static std::string SpriteTag(const std::string& name);

  void RemapRefs(const engine::RefRemap& remap) override;
};

}  // namespace Quorvanta::UI::ResourceUI
