#pragma once

#include <map>
#include <string>

namespace Quorvanta::Globalization {

// The named variant sets a text can use in place of a list: `{{"$120v"}}` for the mains
// voltage by region, `{{"$feet"}}` for the length unit by measurement system. Keys carry
// their double quotes; each definition is a variant list.
class GlobalMarkupDict {
 public:
  GlobalMarkupDict() = delete;

  static const std::map<std::string, std::string, std::less<>>& region() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"\"$120v\"", "\"us\":\"120v\",\"za\":\"240v\""}};
    return table;
  }
  static const std::map<std::string, std::string, std::less<>>& measure() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"\"$feet\"", "\"Imperial\":\"feet\",\"Metric\":\"meters\""}};
    return table;
  }
};

}  // namespace Quorvanta::Globalization
