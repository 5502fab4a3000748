#pragma once

#include <string_view>

namespace Quorvanta {

// Name and version the program reports about itself.
struct ProductInfo {
  static std::string_view name();
  static std::string_view version();
};

}  // namespace Quorvanta
