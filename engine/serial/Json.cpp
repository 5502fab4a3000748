#include "engine/serial/Json.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

using ParseEvent = nlohmann::ordered_json::parse_event_t;

// A JSON text cannot hold a binary value, so one marks a subtree cut off for depth.
const Json& TooDeepMarker() {
  static const Json marker = Json::binary({}, 0x7d);
  return marker;
}

std::optional<double> ParseDecimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Builds the value of a JSON text as nlohmann's own DOM parser does (a repeated key keeps
// its first place and takes the later value), but finds a key already in a large object
// through an index: the ordered object's own insertion searches its members one by one,
// which made reading an object of many members quadratic.
class OrderedDomBuilder {
 public:
  explicit OrderedDomBuilder(Json& root) : root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool value) { return Put(value); }
  bool number_integer(Json::number_integer_t value) { return Put(value); }
  bool number_unsigned(Json::number_unsigned_t value) { return Put(value); }
  bool number_float(Json::number_float_t value, const std::string&) { return Put(value); }
  bool string(std::string& value) { return Put(std::move(value)); }
  bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }

  bool start_object(std::size_t) {
    Json* value = Place(Json::value_t::object);
    stack_.push_back({value, {}});
    return true;
  }
  bool key(std::string& name) {
    Level& level = stack_.back();
    Members& members = level.value->get_ref<Json::object_t&>();
    if (members.size() >= kIndexFrom && level.index.empty()) {
      for (std::size_t i = 0; i < members.size(); ++i)
        level.index.emplace(members[i].first, i);
    }
    if (level.index.empty()) {
      for (auto& member : members) {
        if (member.first == name) {
          element_ = &member.second;
          return true;
        }
      }
    } else if (auto found = level.index.find(name); found != level.index.end()) {
      element_ = &members[found->second].second;
      return true;
    }
    if (!level.index.empty()) level.index.emplace(name, members.size());
    members.emplace_back(std::move(name), nullptr);
    element_ = &members.back().second;
    return true;
  }
  bool end_object() {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    Json* value = Place(Json::value_t::array);
    stack_.push_back({value, {}});
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& error) {
    error_ = error.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  using Members = Json::object_t::Container;
  // Objects smaller than this are searched member by member.
  static constexpr std::size_t kIndexFrom = 16;

  struct Level {
    Json* value;
    std::unordered_map<std::string, std::size_t> index;
  };

  template <class T>
  bool Put(T&& value) {
    Place(std::forward<T>(value));
    return true;
  }
  // Where a value goes: the root, the end of the innermost array or the member last named.
  template <class T>
  Json* Place(T&& value) {
    if (stack_.empty()) {
      root_ = Json(std::forward<T>(value));
      return &root_;
    }
    Json& container = *stack_.back().value;
    if (container.is_array()) {
      Json::array_t& items = container.get_ref<Json::array_t&>();
      items.emplace_back(std::forward<T>(value));
      return &items.back();
    }
    *element_ = Json(std::forward<T>(value));
    return element_;
  }

  Json& root_;
  std::vector<Level> stack_;
  Json* element_ = nullptr;
  std::string error_;
};

}  // namespace

bool NestsDeeperThan(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

bool ParseJson(std::string_view text, int maxDepth, Json& out, std::string* error) {
  if (maxDepth < 0) maxDepth = 0;
  // Callback depth: a container at nesting level n (the root is level 1) starts at depth
  // n - 1; its direct values arrive at depth n.
  auto callback = [maxDepth](int depth, ParseEvent event, Json& parsed) {
    switch (event) {
      case ParseEvent::object_start:
      case ParseEvent::array_start:
        return depth <= maxDepth;
      case ParseEvent::value:
        return depth <= maxDepth;
      case ParseEvent::object_end:
      case ParseEvent::array_end:
        if (depth == maxDepth) parsed = TooDeepMarker();
        return true;
      case ParseEvent::key:
        return true;
    }
    return true;
  };
  try {
    if (NestsDeeperThan(text, maxDepth)) {
      out = Json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/true,
                        /*ignore_comments=*/false);
    } else {
      Json parsed;
      OrderedDomBuilder builder(parsed);
      if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
        if (error) *error = "the text is not valid JSON: " + builder.error();
        out = Json();
        return false;
      }
      out = std::move(parsed);
    }
    return true;
  } catch (const std::exception& e) {
    if (error) *error = std::string("the text is not valid JSON: ") + e.what();
  }
  out = Json();
  return false;
}

bool IsTooDeep(const Json& value) {
  return value.is_binary() && value.get_binary().has_subtype() &&
         value.get_binary().subtype() == 0x7d;
}

std::string DumpJson(const Json& value, int indent) {
  return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

Json FloatToJson(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
  double shortest = static_cast<double>(value);
  if (ec == std::errc()) std::from_chars(buffer, end, shortest);
  return shortest;
}

Json DoubleToJson(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  return value;
}

std::optional<int64_t> JsonToInteger(const Json& value, bool lenient) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (value.is_number_unsigned()) {
    const uint64_t u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  std::optional<double> d;
  if (value.is_number_float()) {
    d = value.get<double>();
  } else if (lenient && value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    int64_t parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return parsed;
    d = ParseDecimal(text);
  }
  // An integral number written with a fraction or exponent (2.0, 1e3) is that integer.
  if (!d || !std::isfinite(*d) || std::trunc(*d) != *d || std::fabs(*d) >= 9.2e18) {
    return std::nullopt;
  }
  return static_cast<int64_t>(*d);
}

std::optional<double> JsonToNumber(const Json& value, bool lenient) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) {
    const std::string& text = value.get_ref<const std::string&>();
    if (!lenient && text != "NaN" && text != "Infinity" && text != "-Infinity") {
      return std::nullopt;
    }
    return ParseDecimal(text);
  }
  return std::nullopt;
}

bool IsMetadataKey(std::string_view key) {
  return key == kIdKey || key == kRefKey || key == kTypeKey || key == kValuesKey;
}

}  // namespace engine
