#pragma once

#include <memory>
#include <vector>

#include "engine/serial/JsonConverter.h"

namespace engine {

// Member order of a written colour.
enum class ColorOrder : uint8_t {
  RGBA,  // {"r","g","b","a"}
  ARGB,  // {"a","r","g","b"}
};

// Converters for the engine's value types, in the forms the documents use:
// Vector2 {"x","y"}; Vector3 {"x","y","z"}; Vector4 and Quaternion {"x","y","z","w"};
// Color {"r","g","b","a"} (or "a" first); Rect {"x","y","width","height"}; RectOffset
// {"left","right","top","bottom"}; Bounds {"center","extents"}; Matrix4x4 {"m00".."m33"}
// (row digit, then column digit); a plain dictionary as [{"Key": k, "Value": v}, ...].
// Reading takes the members by name in any order; absent ones keep their value; no
// "$type" is written.
std::shared_ptr<const JsonConverter> MakeVector2Converter();
std::shared_ptr<const JsonConverter> MakeVector3Converter();
std::shared_ptr<const JsonConverter> MakeVector4Converter();
std::shared_ptr<const JsonConverter> MakeQuaternionConverter();
std::shared_ptr<const JsonConverter> MakeColorConverter(ColorOrder order = ColorOrder::RGBA);
std::shared_ptr<const JsonConverter> MakeRectConverter();
std::shared_ptr<const JsonConverter> MakeRectOffsetConverter();
std::shared_ptr<const JsonConverter> MakeBoundsConverter();
std::shared_ptr<const JsonConverter> MakeMatrix4x4Converter();
// Plain dictionaries only (std::map, std::unordered_map, tsl::ordered_map themselves, not
// classes derived from them, which are written as JSON objects keyed by their keys).
std::shared_ptr<const JsonConverter> MakeDictionaryEntriesConverter();

// All of them in the order the scene settings list them: bounds, colour, dictionary,
// 4x4 matrix, quaternion, rectangle, rectangle offset, 2-, 3- and 4-component vectors.
std::vector<std::shared_ptr<const JsonConverter>> ValueConverters(
    ColorOrder colorOrder = ColorOrder::RGBA);

}  // namespace engine
