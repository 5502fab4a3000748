// A text input with a paste field takes the clipboard's text on Ctrl+V, pressed through
// the input state as the window's keyboard writes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/host/InProcessClipboard.h"
#include "engine/input/Input.h"
#include "engine/runtime/Player.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/InputField.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/CaseName.h"
#include "ui/shell/PasteTargets.h"

namespace Quorvanta::Tests {
namespace {

// One row of the table: the state before the key press and the text the field should hold
// afterwards. The name becomes part of the test's name.
struct PasteCase {
  std::string name;
  std::string clipboard;
  bool control;  // Ctrl held with V
  bool focused;
  std::string expected;
};

class PasteFieldTest : public engine::testing::EngineTest,
                       public ::testing::WithParamInterface<PasteCase> {
 protected:
  static void Frames(int count) {
    for (int i = 0; i < count; ++i)
      engine::Player::Frame();
  }
  void TearDown() override {
    // The clipboard is held statically by the host, so it is taken out here to keep the text of
    // one case from reaching later tests.
    engine::Host::SetClipboard(nullptr);
    EngineTest::TearDown();
  }
};

TEST_P(PasteFieldTest, CtrlVPastesTheClipboardIntoTheFocusedField) {
  const PasteCase& c = GetParam();
  engine::Host::SetClipboard(std::make_unique<engine::InProcessClipboard>());
  engine::Host::clipboard().SetText(c.clipboard);
  engine::InputField* input = engine::UIFactory::CreateInputField(nullptr, "Field");
  // A non-empty starting text lets a case in which nothing is pasted be told apart from one that
  // clears the field.
  input->text("before");
  input->sceneObject()->AddComponent<PasteField>();
  // One frame lets the new components start before the field is focused, and the next lets the
  // focus settle before a key goes down.
  Frames(1);
  if (c.focused) input->ActivateInputField();
  Frames(1);

  engine::InputState& keys = engine::Input::state();
  // Ctrl goes down ahead of V, so it is already held when V counts as newly pressed.
  if (c.control) keys.PressKey(engine::KeyCode::LeftControl);
  keys.PressKey(engine::KeyCode::V);
  // Press and release are kept in separate frames. Without a frame between them, V would be up
  // again before the field had a chance to see it.
  Frames(1);
  keys.ReleaseKey(engine::KeyCode::V);
  keys.ReleaseKey(engine::KeyCode::LeftControl);
  Frames(1);
  EXPECT_EQ(input->text(), c.expected);
}

// The first row meets all the conditions and shows that the pasted text replaces "before" instead
// of being added to it. The other rows each change one condition, namely the clipboard, the Ctrl
// key or the focus, and expect the old text to stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasteFieldTest,
    ::testing::Values(PasteCase{"Pasted", "notes-heading", true, true, "notes-heading"},
                      PasteCase{"EmptyClipboardKeepsTheText", "", true, true, "before"},
                      PasteCase{"VAloneDoesNotPaste", "notes-heading", false, true, "before"},
                      PasteCase{"UnfocusedFieldDoesNotPaste", "notes-heading", true, false,
                                "before"}),
    qv::test::CaseName{});

}  // namespace
}  // namespace Quorvanta::Tests
