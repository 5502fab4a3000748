#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Guid.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/serial/Json.h"
#include "instruments/WireProfile.h"
#include "resource_ui/PropertyData.h"

namespace Quorvanta::Electrical {
class Locale;
class Terminal;
}  // namespace Quorvanta::Electrical

namespace Quorvanta::UI::ResourceUI {

// The stored form of one wire of a wiring diagram, kept in the diagram element's property
// list under its key. The two ends name a model component (index path, optionally a GUID
// text tried first) and a terminal index in the component's terminal order.
class WirePropertyData : public PropertyData {
 public:
  using WireType = Instruments::WireType;
  using LocalePtr = std::shared_ptr<Electrical::Locale>;

  WirePropertyData() = default;
  // Paths from the components; the corner and colour lists are taken as they are.
  WirePropertyData(std::string key_, std::string name_, int32_t startTermInd_, int32_t endTermInd_,
                   const LocalePtr& start, const LocalePtr& end,
                   std::shared_ptr<std::vector<engine::Vector2>> corners_,
                   std::shared_ptr<std::vector<engine::Color>> colors_);

  // A User_Set copy with the same key, name, ends, corners and colours (new lists).
  PropertyDataPtr Clone() const override;

  WireType wireType = WireType::User_Set;
  std::string name;
  int32_t startTermInd = 0;
  int32_t endTermInd = 0;
  std::optional<std::vector<int32_t>> startLocInd;
  std::optional<std::string> _startLocGuid;
  std::optional<std::vector<int32_t>> endLocInd;
  std::optional<std::string> _endLocGuid;
  std::shared_ptr<std::vector<engine::Vector2>> corners =
      std::make_shared<std::vector<engine::Vector2>>();
  std::shared_ptr<std::vector<engine::Color>> colors =
      std::make_shared<std::vector<engine::Color>>();
  int32_t stripeLength = 3;
  std::optional<std::array<float, 4>> col;
  bool overlap = false;

  // The GUIDs parsed from the texts; the empty GUID for a missing, empty or bad text.
  engine::Guid startLocGuid() const;
  engine::Guid endLocGuid() const;
  void setStartLocGuid(const engine::Guid& guid) { _startLocGuid = guid.ToString(); }
  void setEndLocGuid(const engine::Guid& guid) { _endLocGuid = guid.ToString(); }

  // The component of each end: the GUID first, then the index path; null when neither
  // resolves or no model is loaded. Setting stores the component's index path.
  LocalePtr startLoc() const;
  LocalePtr endLoc() const;
  void setStartLoc(const LocalePtr& locale);
  void setEndLoc(const LocalePtr& locale);
  // The terminal at the end's index of the resolved component, or null.
  std::shared_ptr<Electrical::Terminal> startTerm() const;
  std::shared_ptr<Electrical::Terminal> endTerm() const;

  // The wire type to draw: a stored number outside the known types draws as User_Set.
  WireType drawnType() const;
  // Replaces `colors` with the legacy single colour and clears it.
  void TakeLegacyColor();

  // JSON members (all but "$type" and "key").
  void WriteMembers(engine::Json& object) const;
  // Reads the members present; false with the reason when one has the wrong type or a
  // number is not finite. A "col" with fewer than four numbers is dropped (logged once).
  bool ReadMembers(const engine::Json& object, std::string& error);
};

}  // namespace Quorvanta::UI::ResourceUI
