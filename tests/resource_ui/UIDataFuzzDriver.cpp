/*
 * Puts one input through four UI document readers. The first three have their results dropped, so
 * they just have to return; a record list must give the same text after a second read and write.
 */
#include "tests/resource_ui/UIDataFuzzDriver.h"

#include <string_view>

#include "resource_ui/UIDataFormat.h"

namespace Quorvanta::Tests {

bool FuzzUIData(const uint8_t* data, size_t size) {
  using UI::ResourceUI::UIDataFormat;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  UIDataFormat::ReadAnswerKey(text);
  UIDataFormat::ReadActionObjectAdminData(text);
  UIDataFormat::ReadInspectionTargetAdminData(text);
  auto records = UIDataFormat::ReadList(text);
  // Unreadable input passes: the round trip needs a list that reads.
  if (!records) return true;
  const std::string written = UIDataFormat::WriteList(*records);
  auto again = UIDataFormat::ReadList(written);
  return again && UIDataFormat::WriteList(*again) == written;
}

}  // namespace Quorvanta::Tests
