#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "resource_ui/elements/image/TextOverlayElementData.h"

namespace Quorvanta::UI::ResourceUI {

// A text over a picture showing one model property live: the label is the sentence and its
// "{0}" takes the value.
class PropertyOverlayElementData : public TextOverlayElementData {
 public:
  using TextOverlayElementData::TextOverlayElementData;
  using UIData::Draw;
  void Draw() override;

  std::optional<std::vector<int32_t>> locale() const;
  // Stores the path; a drawn view ends its subscription, takes the node of the path (no
  // GUID) and follows its property again.
  void locale(const std::vector<int32_t>& path);
  std::optional<std::string> property() const;
  void property(const std::string& name);
};

// A needle over a picture showing one model property between a minimum and a maximum:
// turning about the overlay's bottom centre (circular) or sliding across it (linear).
class PropertyDialOverlayElementData : public IconOverlayElementData {
 public:
  using IconOverlayElementData::IconOverlayElementData;
  using UIData::Draw;
  static constexpr const char* kDialType = "dialType";
  static constexpr const char* kScale = "scale";
  static constexpr const char* kMargin = "margin";
  static constexpr int32_t kCircular = 0;
  static constexpr int32_t kLinear = 1;

  void Draw() override;

  std::optional<std::vector<int32_t>> locale() const;
  void locale(const std::vector<int32_t>& path);
  // "property", empty when absent.
  std::string property() const;
  void property(const std::string& name);
  // "dialType", 0 (circular) when absent.
  int32_t dialType() const;
  void dialType(int32_t value);
  // "scale": x the minimum, y the maximum; (0, 1) when absent.
  engine::Vector2 scale() const;
  void scale(engine::Vector2 value);
  // "margin" as stored, 0 when absent (clamped to 0..0.5 where used).
  float margin() const;
  void margin(float value);
};

}  // namespace Quorvanta::UI::ResourceUI
