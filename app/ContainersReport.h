#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::UI::ResourceUI {
class UIData;
}

namespace Quorvanta::App {

// The report's fields of the paged containers: a multi-page container's `tabs` and
// `current_page`, a category dropdown's `category` {pages, current, list_height}.
class ContainersReport {
 public:
  using Json = nlohmann::ordered_json;

  // True for drawn records listed among the elements though their view is no window
  // element (multi-page containers).
  static bool Listed(const UI::ResourceUI::UIData& record);
  // Adds the container fields of the record's view to its element entry; nothing for
  // other kinds.
  static void Extend(const UI::ResourceUI::UIData& record, Json& entry);
  // The outline's note of an entry's container fields: " tabs [..] page n" or
  // " showing <page>"; nothing for other entries.
  static void WriteText(const Json& entry, std::ostream& out);
};

}  // namespace Quorvanta::App
