// A translation unit compiled as a release build would compile its DBug calls.
#undef QV_DBUG
#define QV_DBUG 0

#include <gtest/gtest.h>

#include <string>

#include "core/DBug.h"

namespace Quorvanta::Tests {
namespace {

TEST(DBugReleaseTest, CallsAndTheirArgumentsVanish) {
  int evaluated = 0;
  auto argument = [&] {
    ++evaluated;
    return std::string("never built");
  };
  DBUG(Log(argument(), Keys::EMS));
  DBUG(LogErrorFormat("{0}", Keys::Web, argument()));
  EXPECT_EQ(evaluated, 0);
  EXPECT_EQ(DBug::RoundedBytes(2048), "2 KB") << "present in every build";
}

}  // namespace
}  // namespace Quorvanta::Tests
