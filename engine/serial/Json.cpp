#include "engine/serial/Json.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <utf8.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

namespace {

// Builds the document from the events of the fast parser, as the library's own parser
// builds it: keys in document order (a repeated key keeps its first place and its last
// value), integers written with a minus signed, other integers unsigned, the rest double
// (an integer out of range is left to the library, which reads it as a double).
// A container at nesting level maxDepth + 1 (the root is level 1) becomes the too-deep
// marker, its contents skipped.
class DomBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, DomBuilder> {
 public:
  DomBuilder(Json& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool Null() { return Put(Json(nullptr)); }
  bool Bool(bool b) { return Put(Json(b)); }
  // Numbers arrive as their text and are converted here, correctly rounded; a number out
  // of range is left to the library's parser (false: the text is read again by it).
  bool RawNumber(const char* str, rapidjson::SizeType length, bool) {
    const char* end = str + length;
    if (std::find_if(str, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
      if (*str == '-') {
        int64_t i = 0;
        const auto [stop, ec] = std::from_chars(str, end, i);
        return ec == std::errc() && stop == end && Put(Json(i));
      }
      uint64_t u = 0;
      const auto [stop, ec] = std::from_chars(str, end, u);
      return ec == std::errc() && stop == end && Put(Json(u));
    }
    double d = 0.0;
    const auto [stop, ec] = std::from_chars(str, end, d);
    return ec == std::errc() && stop == end && Put(Json(d));
  }
  bool String(const char* str, rapidjson::SizeType length, bool) {
    return !Surrogate(str, length) && Put(Json(std::string(str, length)));
  }
  bool Key(const char* str, rapidjson::SizeType length, bool) {
    if (Surrogate(str, length)) return false;
    if (skipped_ == 0) key_.assign(str, length);
    return true;
  }
  bool StartObject() { return Open(Json::value_t::object); }
  bool EndObject(rapidjson::SizeType) { return Close(); }
  bool StartArray() { return Open(Json::value_t::array); }
  bool EndArray(rapidjson::SizeType) { return Close(); }

 private:
  // The members of an open object are gathered with keys that can move, and put into the
  // object, sized once, when it closes: the ordered object's members have constant keys,
  // so growing them in place copies every member's whole subtree.
  using Gathered = std::vector<std::pair<std::string, Json>>;
  static constexpr std::size_t kIndexFrom = 16;
  static constexpr std::size_t kArray = SIZE_MAX;
  struct Level {
    Json* value;
    // For an object: the buffer of its members so far (by depth; none for an array) and,
    // once it is large, an index of their keys.
    std::size_t members;
    std::unordered_map<std::string, std::size_t> index;
  };

  // The place of the next value: the root, the end of the open array, or the open
  // object's slot for the last key.
  Json* Slot() {
    if (stack_.empty()) return &root_;
    Level& open = stack_.back();
    if (open.members == kArray) {
      auto& items = open.value->get_ref<Json::array_t&>();
      items.emplace_back();
      return &items.back();
    }
    return ObjectSlot(open);
  }
  // The open object's member for the last key. A repeated key keeps its first place; a
  // large object finds it through an index, since a search of the members one by one made
  // reading an object of many members quadratic.
  Json* ObjectSlot(Level& level) {
    Gathered& members = buffers_[level.members];
    if (level.index.empty() && members.size() >= kIndexFrom) {
      for (std::size_t i = 0; i < members.size(); ++i)
        level.index.emplace(members[i].first, i);
    }
    if (level.index.empty()) {
      for (auto& member : members) {
        if (member.first == key_) return &member.second;
      }
    } else if (auto found = level.index.find(key_); found != level.index.end()) {
      return &members[found->second].second;
    }
    if (!level.index.empty()) level.index.emplace(key_, members.size());
    members.emplace_back(key_, nullptr);
    return &members.back().second;
  }
  bool Put(Json&& value) {
    if (skipped_ == 0) *Slot() = std::move(value);
    return true;
  }
  bool Open(Json::value_t type) {
    if (skipped_ > 0 || static_cast<int>(stack_.size()) >= maxDepth_) {
      ++skipped_;
      return true;
    }
    Json* slot = Slot();
    *slot = Json(type);
    std::size_t members = kArray;
    if (type == Json::value_t::object) {
      members = stack_.size();
      if (buffers_.size() <= members) buffers_.resize(members + 1);
      buffers_[members].clear();
    }
    stack_.push_back({slot, members, {}});
    return true;
  }
  bool Close() {
    if (skipped_ > 0) {
      if (--skipped_ == 0) *Slot() = TooDeepMarker();
      return true;
    }
    Level& level = stack_.back();
    if (level.members != kArray) {
      Gathered& members = buffers_[level.members];
      auto& object = level.value->get_ref<Json::object_t&>();
      object.reserve(members.size());
      for (auto& [key, value] : members)
        object.emplace_back(std::move(key), std::move(value));
      members.clear();
    }
    stack_.pop_back();
    return true;
  }

  // A surrogate code point in the decoded text: the fast parser lets an escaped low
  // surrogate without its high half through (raw ones it refuses), the library does not.
  static bool Surrogate(const char* str, size_t length) {
    const char* end = str + length;
    for (const char* p = str; (p = static_cast<const char*>(std::memchr(p, 0xED, end - p))); ++p) {
      if (p + 1 < end && static_cast<unsigned char>(p[1]) >= 0xA0) return true;
    }
    return false;
  }

  Json& root_;
  int maxDepth_;
  std::vector<Level> stack_;
  // By depth: the gathering buffer of the object open there (kept for the next one).
  std::vector<Gathered> buffers_;
  std::string key_;
  // Open containers inside the one cut off for depth (0: none cut off).
  int skipped_ = 0;
};

// Whether the whole text is UTF-8, checked once before the fast parser reads it, so that the
// parser need not check each string's bytes on its own: runs of ASCII pass eight bytes at a
// time. A text that is not is left to the library's parser, as one the fast parser refused.
bool IsUtf8(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  for (uint64_t word = 0; end - p >= 8; p += 8) {
    std::memcpy(&word, p, sizeof(word));
    if (word & 0x8080808080808080ull) break;
  }
  return utf8::is_valid(p, end);
}

}  // namespace

bool ParseJson(std::string_view text, int maxDepth, Json& out, std::string* error) {
  if (maxDepth < 0) maxDepth = 0;
  // The fast parser reads every valid text; a text it refuses is read again by the
  // library's own parser, whose message (and verdict) the readers keep.
  if (IsUtf8(text)) {
    Json parsed;
    DomBuilder builder(parsed, maxDepth);
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
    rapidjson::Reader reader;
    constexpr unsigned kFlags =
        rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<kFlags>(input, builder)) {
      out = std::move(parsed);
      return true;
    }
  }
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
      out = Json::parse(text.begin(), text.end());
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
