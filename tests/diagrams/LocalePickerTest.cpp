/*
 * Opens the locale picker dialog on a small tree of nodes, clicks through its rows and buttons,
 * and checks the index path that comes back. The fixture fills the SystemController's locales;
 * Open shows the dialog through DialogManager, and the callbacks passed there write into the
 * fixture fields that the cases compare. A path lists child indices from the top level down, so
 * {2, 1} is child 1 of top-level node 2. Picker::Install has to run before a dialog is shown,
 * because Open expects the dialog to be of the installed type.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diagrams/authoring/DialogLocalePicker.h"
#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "tests/ui/dialogs/DialogFixture.h"
#include "ui/dialogs/DialogManager.h"

namespace Quorvanta::Tests {
namespace {

using Electrical::Locale;
using Picker = UI::ResourceUI::DialogLocalePicker;
using Path = std::vector<int32_t>;

// The search compares pointers, not names. It keeps a node that its parent already lists from
// being added twice, which would shift the indices that the paths are built from.
std::shared_ptr<Locale> Node(const std::shared_ptr<Locale>& parent, const std::string& name) {
  auto node = Locale::New(parent, name);
  if (parent &&
      std::find(parent->children.begin(), parent->children.end(), node) == parent->children.end())
    parent->children.push_back(node);
  return node;
}

// Top level: "Source" (no children), "Switch" (two terminals), "Board" whose second relay
// has a coil and a contact.
class LocalePickerTest : public DialogFixture {
 protected:
  void SetUp() override {
    DialogFixture::SetUp();
    Picker::Install();
    model = engine::SceneObject::Create("EMS")->AddComponent<Electrical::SystemController>();
    model->locales.push_back(Node(nullptr, "Source"));
    auto sw = Node(nullptr, "Switch");
    Node(sw, "T0");
    Node(sw, "T1");
    model->locales.push_back(sw);
    auto board = Node(nullptr, "Board");
    Node(board, "Relay0");
    auto relay = Node(board, "Relay1");
    Node(relay, "Coil");
    Node(relay, "Contact");
    model->locales.push_back(board);
  }

  // A cast that fails is recorded but does not end the test, because the ASSERT macros need a void
  // function; each caller therefore checks the pointer before using it.
  Picker* Open(Path initial) {
    auto* dialog = UI::DialogManager::ShowLocalePicker(
        [this](Path p) {
          ++selects;
          chosen = std::move(p);
        },
        std::move(initial), [this] { ++dismisses; });
    auto* picker = dynamic_cast<Picker*>(dialog);
    EXPECT_NE(picker, nullptr) << "the model-reading picker is installed";
    return picker;
  }
  // Opens row `row`'s list and clicks its option `option`.
  static void Choose(Picker& picker, size_t row, size_t option) {
    // The row's click has to come first, since it fills openList. A failed ASSERT here leaves only
    // this helper, and the calling test goes on.
    ASSERT_LT(row, picker.selectors.size());
    picker.selectors[row]->button->onClick.Invoke();
    ASSERT_TRUE(picker.openList);
    ASSERT_LT(option, picker.openList->options.size());
    picker.openList->options[option]->button->onClick.Invoke();
  }

  Electrical::SystemController* model = nullptr;
  std::optional<Path> chosen;
  int selects = 0;
  int dismisses = 0;
};

TEST_F(LocalePickerTest, WithoutAPathOneRowShowsTheFirstNodeAndOkReturnsZero) {
  Picker* picker = Open({});
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->titleText, "Select locale");
  EXPECT_EQ(picker->RowTexts(), (std::vector<std::string>{"Source"}));
  picker->AffirmativeButtonClicked();
  EXPECT_EQ(chosen, (Path{0}));
  EXPECT_FALSE(picker->isShown());
}

TEST_F(LocalePickerTest, APathShowsARowPerLevelAndUseParentBelowANodeWithChildren) {
  Picker* picker = Open({2, 1});
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->RowTexts(), (std::vector<std::string>{"Board", "Relay1", "Use parent"}));
  // The list of level 2 offers "Use parent" first, then the relay's children.
  picker->selectors[2]->button->onClick.Invoke();
  ASSERT_TRUE(picker->openList);
  ASSERT_EQ(picker->openList->options.size(), 3u);
  // Option 0 is the parent entry, so option n stands for child n - 1: option 2 is child 1, and the
  // path grows from {2, 1} to {2, 1, 1}.
  EXPECT_EQ(picker->openList->options[2]->text(), "Contact");
  picker->openList->options[2]->button->onClick.Invoke();
  picker->AffirmativeButtonClicked();
  EXPECT_EQ(chosen, (Path{2, 1, 1}));
}

TEST_F(LocalePickerTest, UseParentEndsThePathAndDropsTheRowsBelow) {
  Picker* picker = Open({2, 1});
  ASSERT_NE(picker, nullptr);
  Choose(*picker, 1, 0);
  EXPECT_EQ(picker->selections, (Path{2}));
  EXPECT_EQ(picker->RowTexts(), (std::vector<std::string>{"Board", "Use parent"}));
  picker->AffirmativeButtonClicked();
  EXPECT_EQ(chosen, (Path{2}));
}

TEST_F(LocalePickerTest, AnotherTopLevelNodeReplacesTheDeeperRows) {
  struct Case {
    size_t option;
    Path path;
    std::vector<std::string> rows;
  };
  // The top row has no parent entry, so here the option number is the node index. Switch has
  // terminals and gets a second row; Source has none and stands alone.
  for (const Case& c : {Case{1, {1}, {"Switch", "Use parent"}}, Case{0, {0}, {"Source"}}}) {
    Picker* picker = Open({2, 1});
    ASSERT_NE(picker, nullptr);
    Choose(*picker, 0, c.option);
    EXPECT_EQ(picker->selections, c.path);
    EXPECT_EQ(picker->RowTexts(), c.rows);
    picker->AffirmativeButtonClicked();
    EXPECT_EQ(chosen, c.path);
  }
}

TEST_F(LocalePickerTest, CancelCallsTheDismissCallbackOnceAndNeverSelects) {
  Picker* picker = Open({1});
  ASSERT_NE(picker, nullptr);
  picker->DismissiveButtonClicked();
  EXPECT_EQ(dismisses, 1);
  EXPECT_EQ(selects, 0);
  EXPECT_FALSE(picker->isShown());
}

TEST_F(LocalePickerTest, APathNamingNoNodeIsCutToItsLongestValidPrefix) {
  struct Case {
    Path initial;
    Path kept;
    std::vector<std::string> rows;
  };
  // Board has children 0 and 1, so 7 fails and the 3 after it goes too. Coil has no children, so
  // the 4 is dropped. With 9 or -1 no prefix is left, and the picker falls back to the first node.
  for (const Case& c : {Case{{2, 7, 3}, {2}, {"Board", "Use parent"}},
                        Case{{2, 1, 0, 4}, {2, 1, 0}, {"Board", "Relay1", "Coil"}},
                        Case{{9}, {0}, {"Source"}}, Case{{-1, 0}, {0}, {"Source"}}}) {
    Picker* picker = Open(c.initial);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->selections, c.kept);
    EXPECT_EQ(picker->RowTexts(), c.rows);
  }
}

TEST_F(LocalePickerTest, AModelWithoutNodesShowsNoRowsAndOkIsDisabled) {
  model->locales.clear();
  Picker* picker = Open({1, 0});
  ASSERT_NE(picker, nullptr);
  EXPECT_TRUE(picker->selectors.empty());
  EXPECT_FALSE(picker->okEnabled());
  EXPECT_FALSE(picker->affirmativeButton->GetComponent<engine::Button>()->interactable());
  // The handler is called directly, past the disabled button, so it must refuse on its own when
  // there is no path to return.
  picker->AffirmativeButtonClicked();
  EXPECT_EQ(selects, 0);
  Frame();  // the layout of an empty picker runs
}

TEST_F(LocalePickerTest, TheLayoutStacksTheRowsFiftyFiveApart) {
  Picker* picker = Open({2, 1});
  ASSERT_NE(picker, nullptr);
  Frame();
  ASSERT_EQ(picker->selectors.size(), 3u);
  const float top0 = picker->selectors[0]->rectTransform()->anchoredPosition().y;
  const float top2 = picker->selectors[2]->rectTransform()->anchoredPosition().y;
  // y grows upwards, so a lower row has the smaller value; two steps of 55 make 110.
  EXPECT_FLOAT_EQ(top0 - top2, 110.0f);
}

}  // namespace
}  // namespace Quorvanta::Tests
