#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "resource_ui/UIData.h"

namespace Quorvanta::UI::ResourceUI {

// Reading a record list as `UIDataFormat::ReadList` does, noting every member the read did
// not keep: one line each in `ignored` ("record \"id\" has no field \"x\"; it is ignored",
// "record \"id\", property \"key\" has no field \"x\"; it is ignored", a "$type" that is not
// an object's first member). Defined beside the reader in UIDataFormat.cpp.
struct UIDataFormatNotes {
  static std::optional<std::vector<UIDataPtr>> ReadList(std::string_view json,
                                                        std::vector<std::string>& ignored,
                                                        std::string* error = nullptr);
};

}  // namespace Quorvanta::UI::ResourceUI
