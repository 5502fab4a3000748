/*
 * Exercises the debug log from its key switches to the messages that come out. A DBUG call is
 * checked against the switch of its key and, if let through, written to the engine log with the
 * key as a prefix; while a DBug component is alive, the message is kept in that component's list
 * instead. The tests start with the switches off and turn on just the keys they need. Those that
 * depend on DBUG calls are compiled only when QV_DBUG is set, because the macro drops the calls
 * otherwise.
 */
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Counter.h"
#include "core/DBug.h"
#include "core/DBugController.h"
#include "engine/runtime/Player.h"
#include "engine/runtime/Time.h"
#include "tests/engine/core/EngineTest.h"

namespace Quorvanta::Tests {
namespace {

using engine::LogLevel;

class DBugTest : public engine::testing::EngineTest {
 protected:
  // Keeps the order of the log, so a test can compare all messages of one severity as a single
  // list.
  std::vector<std::string> Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const auto& e : log.entries()) {
      if (e.level == level) lines.push_back(e.message);
    }
    return lines;
  }
};

TEST_F(DBugTest, RoundedBytesPicksTheUnitThenRoundsHalfToEven) {
  struct Case {
    int64_t bytes;
    const char* text;
  };
  // Ties go to the even digit: 1152 / 1024 = 1.125 gives 1.12, while 1408 / 1024 = 1.375 gives
  // 1.38. The unit is fixed before rounding, so 1048575 stays in KB although it rounds to 1024. GB
  // is the largest unit used here, hence 3072 GB for 3 << 40.
  const std::vector<Case> cases = {
      {0, "0 B"},        {500, "500 B"},       {1023, "1023 B"},
      {1024, "1 KB"},    {1536, "1.5 KB"},     {1152, "1.12 KB"},  // 1.125 to even
      {1408, "1.38 KB"}, {1048575, "1024 KB"},                     // below 1024 KB before rounding
      {1048576, "1 MB"}, {1073741824, "1 GB"}, {3LL << 40, "3072 GB"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DBug::RoundedBytes(c.bytes), c.text) << c.bytes;
  }
}

TEST_F(DBugTest, GetKeyFromStrIgnoresCaseAndMapsTheRestToOther) {
  struct Case {
    const char* text;
    Keys key;
  };
  // The text is not trimmed: the trailing space in "EMS " is enough to make it Other.
  const std::vector<Case> cases = {
      {"ems", Keys::EMS},   {"EMS", Keys::EMS},    {"s3texture", Keys::S3Texture}, {"", Keys::None},
      {"none", Keys::None}, {"Nope", Keys::Other}, {"EMS ", Keys::Other},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DBugController::GetKeyFromStr(c.text), c.key) << "'" << c.text << "'";
  }
}

TEST_F(DBugTest, SetKeyBeforeFillingLeavesOnlyThatKeyInTheTable) {
  // SetKey adds just its own entry to a table that has not been filled. CheckEnabled reads an
  // absent key as off, but ToggleKey needs an existing entry and throws.
  DBugController::SetKey(Keys::EMS, true);
  EXPECT_TRUE(DBugController::CheckEnabled(Keys::EMS));
  EXPECT_FALSE(DBugController::CheckEnabled(Keys::Web));
  EXPECT_EQ(DBugController::KeySettings().size(), 1u);
  EXPECT_THROW(DBugController::ToggleKey(Keys::Web), std::out_of_range);

  // Filling the table discards the EMS switch set above, so switches have to be set after AllKeys
  // has run, not before. ToggleKey(Web) works from here on because Web now has an entry.
  EXPECT_EQ(DBugController::AllKeys().size(), 24u) << "the key list fills the table afresh";
  EXPECT_EQ(DBugController::AllKeys().front(), Keys::ActionObject);
  EXPECT_EQ(DBugController::KeySettings().size(), 24u);
  EXPECT_FALSE(DBugController::CheckEnabled(Keys::EMS));
  DBugController::ToggleKey(Keys::Web);
  EXPECT_TRUE(DBugController::CheckEnabled(Keys::Web));
  DBugController::SetAllKeys(true);
  EXPECT_TRUE(DBugController::CheckEnabled(Keys::JSON));
}

TEST_F(DBugTest, CounterArithmeticWrapsAt32Bits) {
  auto* counter = engine::SceneObject::Create("Counter")->AddComponent<Counter>();
  counter->Add(5);
  counter->Subtract(2);
  EXPECT_EQ(counter->CurAmount(), 3);
  // The maximum plus one wraps to the minimum. Decrement then wraps back to the maximum, and
  // subtracting -1 adds one and wraps to the minimum again.
  counter->Set(std::numeric_limits<int32_t>::max());
  counter->Increment();
  EXPECT_EQ(counter->CurAmount(), std::numeric_limits<int32_t>::min());
  counter->Decrement();
  counter->Subtract(-1);
  EXPECT_EQ(counter->CurAmount(), std::numeric_limits<int32_t>::min());
}

TEST_F(DBugTest, SecondComponentRemovesItselfAtTheEndOfTheFrame) {
  auto* first = engine::SceneObject::Create("A")->AddComponent<DBug>();
  // Held through a Ref because the component is destroyed during the test; a raw pointer could not
  // tell that it is gone.
  engine::Ref<DBug> second = engine::SceneObject::Create("B")->AddComponent<DBug>();
  EXPECT_TRUE(second) << "not at once";
  engine::Player::Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(DBug::instance.get(), first);
}

#if QV_DBUG

TEST_F(DBugTest, MessagesAreWrittenOnlyForSwitchedOnKeys) {
  DBUG(Log("default key, all switches off"));
  DBUG(Log("ems off", Keys::EMS));
  EXPECT_TRUE(Lines(LogLevel::Info).empty());

  // Calls without a key count as None, so this switch lets "bare" through while EMS messages are
  // still held back.
  DBugController::SetKey(Keys::None, true);
  DBUG(Log("bare"));
  DBUG(Log("still off", Keys::EMS));
  DBugController::SetKey(Keys::EMS, true);
  DBUG(Log("solved", Keys::EMS));
  // A key can be given as text in either case; the prefix shows the enum's own spelling, so "ems"
  // comes out as [EMS]. Messages for None get no prefix.
  DBUG(LogWarning("careful", "ems"));
  DBUG(LogError("broken", nullptr, Keys::EMS));
  EXPECT_EQ(Lines(LogLevel::Info), (std::vector<std::string>{"bare", "[EMS]solved"}));
  EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"[EMS]careful"});
  EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"[EMS]broken"});
}

TEST_F(DBugTest, FormatOperationsPrefixTheFormatAndKeepTheContext) {
  auto* context = engine::SceneObject::Create("Meter");
  DBugController::SetKey(Keys::Web, true);
  // What follows the key fills the placeholders: 3 goes to {0} and "five" to {1}. The context
  // object comes before the key and can be left out, as in the next call.
  DBUG(LogFormat("{0} of {1}", context, Keys::Web, 3, "five"));
  DBUG(LogErrorFormat("status {0}", "web", 404));
  DBUG(LogWarningFormat("{0}", context, Keys::EMS, "switched off"));
  const auto entries = log.entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].message, "[Web]3 of five");
  EXPECT_EQ(entries[0].context.get(), context);
  EXPECT_EQ(entries[1].message, "[Web]status 404");
  EXPECT_EQ(entries[1].level, LogLevel::Error);
}

TEST_F(DBugTest, LiveComponentKeepsEveryMessageUnprefixed) {
  auto* dbug = engine::SceneObject::Create("DBug")->AddComponent<DBug>();
  engine::Player::Run(3);
  DBUG(Log("to the web", Keys::Web));
  DBUG(LogErrorFormat("code {0}", Keys::EMS, 7));
  // No frame has run since the calls, so the time stored with the first message still equals the
  // clock. Format calls are stored with their placeholders filled in. FormattedText puts a space
  // after the prefix, which written messages do not have.
  ASSERT_EQ(dbug->logs.size(), 2u);
  EXPECT_EQ(dbug->logs[0].text, "to the web");
  EXPECT_EQ(dbug->logs[0].type, Keys::Web);
  EXPECT_EQ(dbug->logs[0].FormattedText(), "[Web] to the web");
  EXPECT_FLOAT_EQ(dbug->logs[0].time, engine::Time::realtimeSinceStartup());
  EXPECT_EQ(dbug->logs[1].text, "code 7");
  EXPECT_TRUE(log.entries().empty()) << "recorded, not written: the switches are off";
}

TEST_F(DBugTest, ExceptionsAndLinesActForNoneByDefault) {
  const std::runtime_error error("boom");
  DBUG(LogException(error));
  DBUG(LogException(error, Keys::EMS));
  DBUG(LogException(error, "ems"));  // the text forms parse the exact name
  EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
  DBugController::SetKey(Keys::EMS, true);
  DBUG(LogException(error, "EMS"));
  EXPECT_EQ(log.Count(LogLevel::Exception), 2u);

  const engine::Color red(1, 0, 0, 1);
  // None has not been switched on, yet the line without a key is drawn; the one for Web is dropped
  // because that switch is off.
  DBUG(DrawLine(engine::Vector3(0, 0, 0), engine::Vector3(1, 0, 0), red));
  DBUG(DrawLine(engine::Vector3(0, 0, 0), engine::Vector3(2, 0, 0), red, Keys::Web));
  // The ray ends at its start plus direction times length: (1, 1, 1) + 2 * (0, 1, 0) = (1, 3, 1).
  // Text holding a number is taken as the key's value, while "bogus" matches no key and draws
  // nothing.
  DBUG(DrawRay(engine::Vector3(1, 1, 1), engine::Vector3(0, 1, 0), red, 2.0f, "22"));
  DBUG(DrawRay(engine::Vector3(1, 1, 1), engine::Vector3(0, 1, 0), red, 2.0f, "bogus"));
  const auto& lines = DBug::drawnLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].end, engine::Vector3(1, 0, 0));
  EXPECT_EQ(lines[1].end, engine::Vector3(1, 3, 1)) << "key 22 is None";
}

#endif  // QV_DBUG

}  // namespace
}  // namespace Quorvanta::Tests
