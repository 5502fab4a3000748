/*
 * Registers the helper type and offers one static function that swaps the text between two markers
 * while keeping the markers themselves.
 */
#include "platform/StringHelper.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(StringHelper) {
  engine::RegisterClass<StringHelper>("Quorvanta.WebPlatform.StringHelper", kSystemModule,
                                      registry);
}

std::string StringHelper::ReplaceBetween(std::string_view input, std::string_view first,
                                         std::string_view second, std::string_view replacement) {
  if (input.empty()) return {};
  const std::size_t start = input.find(first);
  if (start == std::string_view::npos) return std::string(input);
  const std::size_t valueStart = start + first.size();
  // Searching from valueStart lets both markers be the same: in 'a-b-c' with '-' twice, start is
  // 1, valueStart 2 and end 3, so 'X' gives 'a-X-c'.
  const std::size_t end = input.find(second, valueStart);
  // Without a closing marker nothing is cut: the text after the first marker stays whole.
  if (end == std::string_view::npos) return std::string(input);
  std::string result(input.substr(0, valueStart));
  result += replacement;
  result += input.substr(end);
  return result;
}

}  // namespace Quorvanta::WebPlatform
