/*
 * Pins the numbers and names of key codes and checks that KeyCodeName and ParseKeyCode undo each
 * other. The first test compares written-out samples, and the second walks everything
 * AllKeyCodes() lists.
 */
#include <gtest/gtest.h>

#include "engine/input/KeyCode.h"

namespace engine {
namespace {

TEST(KeyCodes, KeepTheirNumbersAndNames) {
  // The numbers are written out because a shifted enum could still agree with its own names.
  const struct {
    KeyCode key;
    int32_t number;
    const char* name;
  } cases[] = {
      {KeyCode::Backspace, 8, "Backspace"},
      {KeyCode::Return, 13, "Return"},
      {KeyCode::Escape, 27, "Escape"},
      {KeyCode::Space, 32, "Space"},
      {KeyCode::Alpha1, 49, "Alpha1"},
      {KeyCode::A, 97, "A"},
      {KeyCode::Z, 122, "Z"},
      {KeyCode::Delete, 127, "Delete"},
      {KeyCode::Keypad5, 261, "Keypad5"},
      {KeyCode::UpArrow, 273, "UpArrow"},
      {KeyCode::F4, 285, "F4"},
      {KeyCode::LeftShift, 304, "LeftShift"},
      {KeyCode::LeftAlt, 308, "LeftAlt"},
      {KeyCode::Mouse0, 323, "Mouse0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(static_cast<int32_t>(c.key), c.number) << c.name;
    EXPECT_EQ(KeyCodeName(c.key), c.name);
    EXPECT_EQ(ParseKeyCode(c.name), c.key);
  }
  // An undefined code has an empty name, and parsing minds upper and lower case. 314 lies in a gap
  // between LeftAlt and Mouse0, while 0 is defined although AllKeyCodes() leaves it out.
  EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");
  EXPECT_EQ(ParseKeyCode("space"), std::nullopt);
  EXPECT_FALSE(IsDefinedKeyCode(314));
  EXPECT_TRUE(IsDefinedKeyCode(0));
}

TEST(KeyCodes, AllCodesAscendWithoutNoneAndEachNameRoundTrips) {
  const auto all = AllKeyCodes();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front(), KeyCode::Backspace);
  EXPECT_EQ(all.back(), KeyCode::Mouse6);
  for (size_t i = 0; i < all.size(); ++i) {
    if (i > 0) {
      EXPECT_LT(static_cast<int32_t>(all[i - 1]), static_cast<int32_t>(all[i]));
    }
    // The limit is exclusive, so a table of kKeyCodeLimit entries has a slot for each listed code.
    EXPECT_LT(static_cast<int32_t>(all[i]), kKeyCodeLimit);
    EXPECT_EQ(ParseKeyCode(KeyCodeName(all[i])), all[i]);
  }
}

}  // namespace
}  // namespace engine
