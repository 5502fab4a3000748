// The guide card's rich-text label: what it shows for the learner and the author, and the
// editors its links open while authoring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/text/Text.h"
#include "guides/procedure/ProcedureGuideCardEditing.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "tests/guides/procedure/GuideViewFixture.h"
#include "tests/support/DialogTestSupport.h"
#include "ui/dialogs/MaterialDialog.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ProcedureGuideCardEditing;

// Checks the card's label text in both modes and the editors behind its links. The set-up only
// builds a top card with one child; each test starts the guide itself, so that card properties can
// be set before the first drawing. Edit mode then swaps the plain question for the linked text.
class GuideCardLabelTest : public GuideViewFixture {
 protected:
  void SetUp() override {
    GuideViewFixture::SetUp();
    top = Add(window, "Power", "");
    leaf = Add(top, "Breaker", "Off");
  }
  Card top, leaf;
};

TEST_F(GuideCardLabelTest, TheLearnerSeesThePlainQuestionInTheNormalStyle) {
  Start(leaf);
  View* card = ViewOf(top);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->label.get(), nullptr);
  EXPECT_EQ(card->label->format, UI::ResourceUI::Label::Format::normal);
  EXPECT_EQ(card->label->label()->text(), "<style=\"Normal\">Power?</style>");
}

TEST_F(GuideCardLabelTest, TheAuthorsLabelListsTheAddOnsAsLinks) {
  top->moreInfo("Check the flame sensor");
  Start(leaf);
  view().OnAdminEditMode(true);
  View* card = ViewOf(top);
  ASSERT_NE(card, nullptr);
  // The label is the summary and question part followed by the add-on summary, with nothing
  // between them, so it must match as a whole.
  EXPECT_EQ(card->label->labelText,
            "<b>Summary Text:</b>\n<link=\"Link-L\">Power</link>\n<b>Question Text:</b>\n"
            "<link=\"Link-Q\">Power?</link>" +
                UI::ResourceUI::AddOnEditors::AddOnAdminSummary(*top));
  EXPECT_NE(card->label->labelText.find("<link=\"Link-MI\">"), std::string::npos);

  // An add-on set through its editor shows at once.
  top->externalLink("https://example.test/manual");
  // The property was written directly on the data, so the text is rebuilt by hand here.
  card->SetLabel();
  EXPECT_NE(card->label->labelText.find("<link=\"Link-EL\">"), std::string::npos);
}

TEST_F(GuideCardLabelTest, EachLinkOpensTheEditorItShows) {
  Start(leaf);
  view().OnAdminEditMode(true);
  View* card = ViewOf(top);
  ASSERT_NE(card, nullptr);
  ExpectLinksOpen(CardLinkRows("Link-PG"), [card](const std::string& id) {
    return ProcedureGuideCardEditing::OpenLink(*card, id);
  });
}

TEST_F(GuideCardLabelTest, ALinkOfADeletedCardOpensNothing) {
  Start(leaf);
  view().OnAdminEditMode(true);
  View* card = ViewOf(leaf);
  ASSERT_NE(card, nullptr);
  // The label's actions outlive the view in a copy of the map.
  const auto actions = card->label->linkActions;
  // After this the view can't be looked up any more, so card must not be used again. The actions
  // copied before the deletion can still be called and have to cope with the missing card.
  ProcedureGuideCardEditing::Delete(*card);
  ASSERT_EQ(ViewOf(leaf), nullptr);
  ExpectActionsOpenNothing(actions);
}

}  // namespace
}  // namespace Quorvanta::Tests
