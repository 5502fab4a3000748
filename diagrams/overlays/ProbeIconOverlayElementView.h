#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "resource_ui/elements/image/OverlayKindViews.h"

namespace Quorvanta::UI::ResourceUI {

// Shows where one probe of an instrument touches the circuit: a picture of the probe from
// the sprite atlas "Probes", switched on while the probe sits there.
class ProbeIconOverlayElementView : public IconOverlayElementView {
 public:
  static constexpr const char* kLayer = "Tools";
  // The picture names, indices 0 to 4 of "probeIcon".
  static constexpr std::array<const char*, 5> probeIconStrings = {
      "BlackProbe", "RedProbe", "Multimeter", "ReceptacleTester", "PenVoltageTester"};

  ProbeIconOverlayElementView() = default;
  ProbeIconOverlayElementView(const ProbeIconOverlayElementView& other)
      : IconOverlayElementView(other) {}
  QV_CLONEABLE(ProbeIconOverlayElementView)

  void Draw(std::shared_ptr<UIData> record) override;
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
};

}  // namespace Quorvanta::UI::ResourceUI
