/*
 * Keeps one diagram wire as JSON and finds the model components and terminals its ends point at.
 * Loading and saving enter through the registered callbacks into ReadMembers, which checks what it
 * reads, and WriteMembers, which writes the same members back. The ends are stored as index paths
 * and GUID texts, and a getter looks the component up in the SystemController again on each call,
 * so nothing found is cached here. The setters go from component to index path. Without a
 * controller the getters give null and the setters clear the path.
 */
#include "diagrams/WirePropertyData.h"

#include <atomic>
#include <cmath>
#include <limits>

#include "electrical/SystemController.h"
#include "electrical/model/ITerminals.h"
#include "electrical/model/Locale.h"
#include "electrical/model/Terminal.h"
#include "engine/core/Log.h"
#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

using engine::Json;

// The initialiser registers the kind during static initialisation. Its casts are unchecked, so the
// callbacks rely on being handed entries of this class.
const bool registered = [] {
  UIDataFormat::RegisterPropertyKind<WirePropertyData>(
      "WirePropertyData",
      [](PropertyData& entry, const Json& object, std::string& error) {
        return static_cast<WirePropertyData&>(entry).ReadMembers(object, error);
      },
      [](const PropertyData& entry, Json& object) {
        static_cast<const WirePropertyData&>(entry).WriteMembers(object);
      });
  return true;
}();

bool ReadNumber(const Json& value, double& out, const char* name, std::string& error) {
  auto number = engine::JsonToNumber(value, false);
  if (!number || !std::isfinite(*number)) {
    error = std::string("\"") + name + "\": a finite number was expected";
    return false;
  }
  out = *number;
  return true;
}

bool ReadInt(const Json& value, int32_t& out, const char* name, std::string& error) {
  auto number = engine::JsonToInteger(value, false);
  if (!number || *number < std::numeric_limits<int32_t>::min() ||
      *number > std::numeric_limits<int32_t>::max()) {
    error = std::string("\"") + name + "\": an integer of 32 bits was expected";
    return false;
  }
  out = static_cast<int32_t>(*number);
  return true;
}

bool ReadFloat(const Json& value, float& out, const char* name, std::string& error) {
  double number = 0;
  if (!ReadNumber(value, number, name, error)) return false;
  // The double is compared before it is narrowed: 1e39 is a finite double and passes ReadNumber,
  // but lies above the largest float, about 3.4e38, and converting it would be undefined.
  if (std::fabs(number) > std::numeric_limits<float>::max()) {
    error = std::string("\"") + name + "\": a float was expected";
    return false;
  }
  out = static_cast<float>(number);
  return true;
}

bool ReadText(const Json& value, std::optional<std::string>& out, const char* name,
              std::string& error) {
  if (value.is_null()) {
    out.reset();
    return true;
  }
  if (!value.is_string()) {
    error = std::string("\"") + name + "\": a text was expected";
    return false;
  }
  out = value.get<std::string>();
  return true;
}

bool ReadPath(const Json& value, std::optional<std::vector<int32_t>>& out, const char* name,
              std::string& error) {
  if (value.is_null()) {
    out.reset();
    return true;
  }
  if (!value.is_array()) {
    error = std::string("\"") + name + "\": an array was expected";
    return false;
  }
  // Entries collect in a local list, so a bad one halfway leaves the old path in place. An empty
  // array gives a path that is set but empty, unlike null, which gives none.
  std::vector<int32_t> path;
  for (const auto& item : value) {
    int32_t index = 0;
    if (!ReadInt(item, index, name, error)) return false;
    path.push_back(index);
  }
  out = std::move(path);
  return true;
}

Json PathJson(const std::optional<std::vector<int32_t>>& path) {
  if (!path) return nullptr;
  Json out = Json::array();
  for (int32_t index : *path)
    out.push_back(index);
  return out;
}

Json TextJson(const std::optional<std::string>& text) {
  return text ? Json(*text) : Json(nullptr);
}

engine::Guid ParseGuid(const std::optional<std::string>& text) {
  if (!text || text->empty()) return engine::Guid::Empty;
  return engine::Guid::Parse(*text).value_or(engine::Guid::Empty);
}

// Needs a path or a GUID to search at all. With a GUID but no path, search is set and kNoPath
// stands in for the path; with a path alone, search stays unset.
WirePropertyData::LocalePtr Resolve(const std::optional<std::vector<int32_t>>& path,
                                    const engine::Guid& guid) {
  auto* controller = Electrical::SystemController::Instance();
  if (!controller) return nullptr;
  std::optional<engine::Guid> search;
  if (guid != engine::Guid::Empty) search = guid;
  if (!path && !search) return nullptr;
  static const std::vector<int32_t> kNoPath;
  return controller->GetLocale(path ? &*path : &kNoPath, search);
}

// No component, or no controller to ask, gives no path, so storing the result clears whatever path
// was there.
std::optional<std::vector<int32_t>> PathOf(const WirePropertyData::LocalePtr& locale) {
  auto* controller = Electrical::SystemController::Instance();
  if (!controller || !locale) return std::nullopt;
  return controller->GetLocaleIndices(locale.get());
}

// The cast gives null both for a null component and for one that has no terminals. A negative
// index must be turned away before the conversion to size_t. For a component with two terminals, 0
// and 1 pick a terminal while 2 and -1 give null.
std::shared_ptr<Electrical::Terminal> TerminalOf(const WirePropertyData::LocalePtr& locale,
                                                 int32_t index) {
  auto* terminals = dynamic_cast<Electrical::ITerminals*>(locale.get());
  if (!terminals || index < 0) return nullptr;
  auto all = terminals->allTerminals();
  return static_cast<size_t>(index) < all.size() ? all[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

// The lists are shared with the caller, not copied, so later edits through either pointer show up
// in both. The ends become paths at once, which needs a loaded model.
WirePropertyData::WirePropertyData(std::string key_, std::string name_, int32_t startTermInd_,
                                   int32_t endTermInd_, const LocalePtr& start,
                                   const LocalePtr& end,
                                   std::shared_ptr<std::vector<engine::Vector2>> corners_,
                                   std::shared_ptr<std::vector<engine::Color>> colors_)
    : PropertyData(std::move(key_)),
      name(std::move(name_)),
      startTermInd(startTermInd_),
      endTermInd(endTermInd_),
      corners(std::move(corners_)),
      colors(std::move(colors_)) {
  // Clone and WriteMembers dereference both lists without a check, so a null argument is replaced
  // by an empty list.
  if (!corners) corners = std::make_shared<std::vector<engine::Vector2>>();
  if (!colors) colors = std::make_shared<std::vector<engine::Color>>();
  setStartLoc(start);
  setEndLoc(end);
}

// Members not assigned here take their defaults: stripe length 3, no overlap, no legacy colour and
// no GUID texts.
PropertyDataPtr WirePropertyData::Clone() const {
  auto copy = std::make_shared<WirePropertyData>();
  copy->key = key;
  copy->name = name;
  copy->startTermInd = startTermInd;
  copy->endTermInd = endTermInd;
  // The ends go through their components when the model knows them, else the paths stay.
  const LocalePtr start = startLoc();
  const LocalePtr end = endLoc();
  // The path comes from the component that was found rather than from the stored path, so an end
  // found by its GUID reaches the copy as the path of where that component sits now.
  copy->startLocInd = start ? PathOf(start) : startLocInd;
  copy->endLocInd = end ? PathOf(end) : endLocInd;
  copy->corners = std::make_shared<std::vector<engine::Vector2>>(*corners);
  copy->colors = std::make_shared<std::vector<engine::Color>>(*colors);
  return copy;
}

engine::Guid WirePropertyData::startLocGuid() const {
  return ParseGuid(_startLocGuid);
}
engine::Guid WirePropertyData::endLocGuid() const {
  return ParseGuid(_endLocGuid);
}

WirePropertyData::LocalePtr WirePropertyData::startLoc() const {
  return Resolve(startLocInd, startLocGuid());
}
WirePropertyData::LocalePtr WirePropertyData::endLoc() const {
  return Resolve(endLocInd, endLocGuid());
}
// Replaces the path alone: a GUID text stored earlier stays and still takes part in the next
// lookup. Passing null, or calling with no model loaded, clears the path.
void WirePropertyData::setStartLoc(const LocalePtr& locale) {
  startLocInd = PathOf(locale);
}
void WirePropertyData::setEndLoc(const LocalePtr& locale) {
  endLocInd = PathOf(locale);
}

std::shared_ptr<Electrical::Terminal> WirePropertyData::startTerm() const {
  return TerminalOf(startLoc(), startTermInd);
}
std::shared_ptr<Electrical::Terminal> WirePropertyData::endTerm() const {
  return TerminalOf(endLoc(), endTermInd);
}

// ReadMembers stores any 32-bit number, so the range is tested here, when the type is asked for.
// wireType itself is left alone, and an unknown number is written back unchanged on saving. A type
// numbered above Traveller_Alt_2 counts as unknown until this bound is raised.
WirePropertyData::WireType WirePropertyData::drawnType() const {
  const auto number = static_cast<int32_t>(wireType);
  if (number >= 0 && number <= static_cast<int32_t>(WireType::Traveller_Alt_2)) return wireType;
  static std::atomic<bool> logged{false};
  // exchange returns the earlier value, so one warning appears per run however many wires ask,
  // even from several threads.
  if (!logged.exchange(true))
    engine::Log::Warning("A diagram wire of unknown wire type " + std::to_string(number) +
                         " draws in its own colours");
  return WireType::User_Set;
}

// A new list is made instead of changing the old one, which others may share. Clearing col makes a
// second call do nothing and has WriteMembers store null for it.
void WirePropertyData::TakeLegacyColor() {
  if (!col) return;
  colors = std::make_shared<std::vector<engine::Color>>(
      std::vector<engine::Color>{engine::Color((*col)[0], (*col)[1], (*col)[2], (*col)[3])});
  col.reset();
}

void WirePropertyData::WriteMembers(Json& object) const {
  object["wireType"] = static_cast<int32_t>(wireType);
  object["name"] = name;
  object["startTermInd"] = startTermInd;
  object["endTermInd"] = endTermInd;
  object["startLocInd"] = PathJson(startLocInd);
  object["_startLocGuid"] = TextJson(_startLocGuid);
  object["endLocInd"] = PathJson(endLocInd);
  object["_endLocGuid"] = TextJson(_endLocGuid);
  Json cornerList = Json::array();
  for (const auto& corner : *corners)
    cornerList.push_back(
        {{"x", engine::FloatToJson(corner.x)}, {"y", engine::FloatToJson(corner.y)}});
  object["corners"] = std::move(cornerList);
  Json colorList = Json::array();
  for (const auto& c : *colors) {
    colorList.push_back({{"a", engine::FloatToJson(c.a)},
                         {"r", engine::FloatToJson(c.r)},
                         {"g", engine::FloatToJson(c.g)},
                         {"b", engine::FloatToJson(c.b)}});
  }
  object["colors"] = std::move(colorList);
  object["stripeLength"] = stripeLength;
  if (col) {
    Json legacy = Json::array();
    for (float part : *col)
      legacy.push_back(engine::FloatToJson(part));
    object["col"] = std::move(legacy);
  } else {
    object["col"] = nullptr;
  }
  object["overlap"] = overlap;
}

// Walks the members found in the JSON, so an absent one keeps its present value and an unknown one
// is skipped. After a false return, the members read before the bad one have already changed, so
// the entry is partly filled.
bool WirePropertyData::ReadMembers(const Json& object, std::string& error) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& member = it.key();
    const Json& value = it.value();
    if (member == "wireType") {
      int32_t number = 0;
      if (!ReadInt(value, number, "wireType", error)) return false;
      wireType = static_cast<WireType>(number);
    } else if (member == "name") {
      std::optional<std::string> text;
      if (!ReadText(value, text, "name", error)) return false;
      name = text.value_or(std::string());
    } else if (member == "startTermInd") {
      if (!ReadInt(value, startTermInd, "startTermInd", error)) return false;
    } else if (member == "endTermInd") {
      if (!ReadInt(value, endTermInd, "endTermInd", error)) return false;
    } else if (member == "startLocInd") {
      if (!ReadPath(value, startLocInd, "startLocInd", error)) return false;
    } else if (member == "endLocInd") {
      if (!ReadPath(value, endLocInd, "endLocInd", error)) return false;
    } else if (member == "_startLocGuid") {
      if (!ReadText(value, _startLocGuid, "_startLocGuid", error)) return false;
    } else if (member == "_endLocGuid") {
      if (!ReadText(value, _endLocGuid, "_endLocGuid", error)) return false;
    } else if (member == "stripeLength") {
      if (!ReadInt(value, stripeLength, "stripeLength", error)) return false;
    } else if (member == "overlap") {
      if (!value.is_boolean()) {
        error = "\"overlap\": true or false was expected";
        return false;
      }
      overlap = value.get<bool>();
    } else if (member == "corners") {
      // Null gives an empty list and not a null pointer, because Clone and WriteMembers
      // dereference it.
      if (value.is_null()) {
        corners = std::make_shared<std::vector<engine::Vector2>>();
        continue;
      }
      if (!value.is_array()) {
        error = "\"corners\": an array was expected";
        return false;
      }
      auto list = std::make_shared<std::vector<engine::Vector2>>();
      for (const auto& item : value) {
        if (!item.is_object()) {
          error = "\"corners\": a point object was expected";
          return false;
        }
        engine::Vector2 point;
        // The loop pairs a member name with the address of the field it fills; a point without "y"
        // keeps the default of y.
        for (auto [part, target] : {std::pair{"x", &point.x}, std::pair{"y", &point.y}}) {
          auto found = item.find(part);
          if (found != item.end() && !ReadFloat(*found, *target, "corners", error)) return false;
        }
        list->push_back(point);
      }
      corners = std::move(list);
    } else if (member == "colors") {
      if (value.is_null()) {
        colors = std::make_shared<std::vector<engine::Color>>();
        continue;
      }
      if (!value.is_array()) {
        error = "\"colors\": an array was expected";
        return false;
      }
      auto list = std::make_shared<std::vector<engine::Color>>();
      for (const auto& item : value) {
        if (!item.is_object()) {
          error = "\"colors\": a colour object was expected";
          return false;
        }
        engine::Color c;
        for (auto [part, target] : {std::pair{"a", &c.a}, std::pair{"r", &c.r},
                                    std::pair{"g", &c.g}, std::pair{"b", &c.b}}) {
          auto found = item.find(part);
          if (found != item.end() && !ReadFloat(*found, *target, "colors", error)) return false;
        }
        list->push_back(c);
      }
      colors = std::move(list);
    } else if (member == "col") {
      if (value.is_null()) {
        col.reset();
        continue;
      }
      if (!value.is_array()) {
        error = "\"col\": an array was expected";
        return false;
      }
      // Entries are checked before the count, so one that is no finite float is an error even in a
      // short list, while a short list of numbers is not.
      std::vector<float> parts;
      for (const auto& item : value) {
        float part = 0;
        if (!ReadFloat(item, part, "col", error)) return false;
        parts.push_back(part);
      }
      if (parts.size() < 4) {
        // A short legacy colour cannot build the wire: keep the colour list instead.
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true))
          engine::Log::Warning(
              "A diagram wire's \"col\" has fewer than four numbers; its "
              "\"colors\" are kept");
        col.reset();
        continue;
      }
      // Numbers after the fourth are ignored. The value waits in col until TakeLegacyColor moves
      // it into colors, so the order of the two members in the JSON does not matter.
      col = std::array<float, 4>{parts[0], parts[1], parts[2], parts[3]};
    }
  }
  return true;
}

}  // namespace Quorvanta::UI::ResourceUI
