#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The JSON value both codecs work on. Object keys keep their document order, which the
// readers depend on ("$id" before the "$ref" that names it) and the writers keep.
using Json = nlohmann::ordered_json;

// Parses `text` into `out`. Containers nested deeper than `maxDepth` are not built: each
// is replaced by a marker (IsTooDeep), so that the reader reports an error at that place
// and memory and recursion stay bounded. Malformed text, invalid UTF-8 and numbers out of
// a double's range give false and a reason.
bool ParseJson(std::string_view text, int maxDepth, Json& out, std::string* error);
// Whether objects and arrays nest deeper than `maxDepth` anywhere in `text` (brackets in
// strings do not count). Much faster than parsing: a reader that refuses deep documents
// outright asks this first.
bool NestsDeeperThan(std::string_view text, int maxDepth);
// True for the marker ParseJson leaves where nesting went too deep.
bool IsTooDeep(const Json& value);

// Compact text (indent < 0) or text indented by `indent` spaces. Invalid UTF-8 in strings
// is replaced, never thrown.
std::string DumpJson(const Json& value, int indent = -1);

// A float as the shortest text that reads back as the same float (0.1f is 0.1). NaN and
// the infinities are written as the texts "NaN", "Infinity" and "-Infinity".
Json FloatToJson(float value);
Json DoubleToJson(double value);

// Number reading shared by the codecs. `lenient` also accepts numeric texts (and, for
// floats, "NaN"/"Infinity"/"-Infinity" texts always).
std::optional<int64_t> JsonToInteger(const Json& value, bool lenient);
std::optional<double> JsonToNumber(const Json& value, bool lenient);

// The metadata keys of the object serializer.
inline constexpr std::string_view kIdKey = "$id";
inline constexpr std::string_view kRefKey = "$ref";
inline constexpr std::string_view kTypeKey = "$type";
inline constexpr std::string_view kValuesKey = "$values";
bool IsMetadataKey(std::string_view key);

}  // namespace engine
