#pragma once

#include <optional>
#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

// Vectors from number texts; none when a text is not a number.
namespace VectorExtension {
std::optional<engine::Vector3> Parse(std::string_view x, std::string_view y, std::string_view z);
std::optional<engine::Vector2> Parse(std::string_view x, std::string_view y);
}  // namespace VectorExtension

namespace Vector3Extension {
float Max(const engine::Vector3& v);
float Min(const engine::Vector3& v);
}  // namespace Vector3Extension

}  // namespace Quorvanta::House
