#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace qv::test {

// `text` as a gtest case name: every character other than a letter, a digit or '_'
// becomes '_'.
inline std::string GtestName(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (!letter && !digit) c = '_';
  }
  return out;
}

// Names the cases of a parameterised suite after the `name` member of their parameter:
//
//   INSTANTIATE_TEST_SUITE_P(Cases, SomeTest, ::testing::Values(...), qv::test::CaseName{});
//
// gtest stops the run when two cases of a suite end up with the same name.
struct CaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return GtestName(info.param.name);
  }
};

}  // namespace qv::test
