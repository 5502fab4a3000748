// Label, separator and note elements.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/LabelElementData.h"
#include "resource_ui/elements/LabelElementView.h"
#include "resource_ui/elements/Note.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"
#include "ui/dialogs/DialogSimpleList.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::Label;
using UI::ResourceUI::LabelElementData;
using UI::ResourceUI::LabelElementView;
using UI::ResourceUI::NoteElementData;
using UI::ResourceUI::NoteElementView;
using UI::ResourceUI::SeparatorElementData;
using UI::ResourceUI::SeparatorElementView;

// Adds two readers for the tests below: the menu texts in their order, and the format number as it
// stands in the record, without the default that format() fills in.
class ContentElementsTest : public ElementTest {
 protected:
  // Reads each option without a null test, so it suits menus in which every option is set.
  static std::vector<std::string> Texts(const UI::OptionDataList& list) {
    std::vector<std::string> texts;
    for (const auto& option : list.options)
      texts.push_back(option->text);
    return texts;
  }
  // Gives -100 when there is no format entry. None of the formats used here has that number, so a
  // missing entry cannot pass for a stored one.
  static int StoredFormat(const UIData& record) {
    auto entry = record.GetPropertyData<UI::ResourceUI::IntPropertyData>("format");
    return entry ? entry->data : -100;
  }
};

TEST_F(ContentElementsTest, NewLabelsTakeTheFormatOfTheirMenu) {
  window->Draw(canvas->transform(), true);
  auto* windowView = window->windowView();
  // The menu format must end up in the new record as its number: heading2 as 2 and normal as 0.
  // Storing 0 counts as a real choice, since a label without an entry would read as heading2.
  for (auto [format, stored] :
       {std::pair{Label::Format::heading2, 2}, std::pair{Label::Format::normal, 0}}) {
    auto option = LabelElementView::AddAsChildElementOption(
        windowView, windowView->contentParent.get(), format);
    EXPECT_EQ(option->text, "Label Element");
    // Choosing the option is what creates the record. Its id goes to the end of the window's
    // children, which is where the next lines pick it up.
    option->onOptionSelected();
    auto added = std::dynamic_pointer_cast<LabelElementData>(
        loader->GetSceneData(window->childrenIDs.back()));
    ASSERT_TRUE(added);
    EXPECT_EQ(StoredFormat(*added), stored);
    ASSERT_NE(added->labelView(), nullptr);
  }
  EXPECT_EQ(Add<LabelElementData>("Plain")->format(), Label::Format::heading2) << "no entry";
}

// Two ways of updating are checked. Setting the format redraws the text by itself, while the new
// label text is followed by a call to SetLabel before it is compared.
TEST_F(ContentElementsTest, ALabelRendersItsRecordAndFollowsFormatChangesAtOnce) {
  auto record = Add<LabelElementData>("Work order");
  auto* view = dynamic_cast<LabelElementView*>(Drawn(record));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->labelText);
  EXPECT_EQ(view->labelText->label()->text(), "<style=\"H2\">Work order</style>");
  record->format(Label::Format::normal);
  EXPECT_EQ(StoredFormat(*record), 0);
  EXPECT_EQ(view->labelText->label()->text(), "<style=\"Normal\">Work order</style>");
  record->label("Furnace closet");
  view->SetLabel();
  EXPECT_EQ(view->labelText->label()->text(), "<style=\"Normal\">Furnace closet</style>");
  auto odd = Add<LabelElementData>("Odd");
  // The number 9 belongs to no listed format, and the label must fall back to the "Normal" style
  // instead of naming a style that does not exist.
  odd->format(static_cast<Label::Format>(9));
  auto* oddView = dynamic_cast<LabelElementView*>(Drawn(odd));
  EXPECT_EQ(oddView->labelText->label()->text(), "<style=\"Normal\">Odd</style>");
}

TEST_F(ContentElementsTest, ALabelGrowsWithItsTextAndLeavesTheStripFree) {
  auto record = Add<LabelElementData>("Short");
  // The help text and the link give the label two buttons, and the text keeps clear of them by
  // ending 52 units before the right edge.
  record->moreInfo("Help");
  record->externalLink("https://help.test");
  auto* view = dynamic_cast<LabelElementView*>(Drawn(record));
  // Fixes the width at 300 so that line wrapping, and with it the height, does not depend on the
  // window.
  static_cast<engine::RectTransform*>(view->transform())->sizeDelta(engine::Vector2(300.0f, 30.0f));
  Layout(view);
  EXPECT_FLOAT_EQ(view->minHeight(), 30.0f);
  engine::RectTransform* text = view->labelText->rectTransform();
  EXPECT_FLOAT_EQ(text->offsetMax().x, -52.0f) << "two buttons";
  // Two hundred wide letters cannot fit on one line at this width, so the text has to wrap and
  // push the height past the least value of 30.
  record->label(std::string(200, 'w'));
  view->SetLabel();
  Layout(view);
  const float tall = view->labelText->minHeight();
  EXPECT_GT(tall, 30.0f);
  EXPECT_FLOAT_EQ(view->minHeight(), tall);
  EXPECT_FLOAT_EQ(view->topContentHeight(), tall);
  // In the vertical form the label needs 30 units more than its text, so the element becomes 30
  // higher than the same text took before.
  record->isVertical(true);
  Layout(view);
  EXPECT_FLOAT_EQ(view->minHeight(), tall + 30.0f);
}

TEST_F(ContentElementsTest, ANoteShowsBackslashNAsALineBreak) {
  // The doubled backslash in the source leaves a backslash and the letter n in the record, two
  // separate characters. The view turns the pair into a real line break, which is why two lines
  // are counted below.
  auto record = Add<NoteElementData>("Customer reports no heat.\\nServiced last year.");
  auto* view = dynamic_cast<NoteElementView*>(Drawn(record));
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->noteText);
  engine::Text* text = view->noteText->text();
  EXPECT_EQ(text->text(), "Customer reports no heat.\nServiced last year.");
  record->moreInfo("ignored by the height");
  Layout(view);
  EXPECT_EQ(text->textInfo().lineCount(), 2);
  // The height is the text's preferred height plus 10. The help text set just before adds nothing
  // to it.
  EXPECT_FLOAT_EQ(view->minHeight(), text->preferredHeight() + 10.0f);
  auto plain = Add<NoteElementData>("No breaks here");
  EXPECT_EQ(dynamic_cast<NoteElementView*>(Drawn(plain))->noteText->text()->text(),
            "No breaks here");
}

// The first fade is stopped midway by a second Show, which must put alpha back to zero at once.
// Had the first fade kept running, alpha would be above zero again after the next 20; it is still
// zero, and the new fade reaches 1 by the end of the last run.
TEST_F(ContentElementsTest, ShowingANoteTwiceRestartsItsFadeFromZero) {
  auto record = Add<NoteElementData>("Note");
  auto* note = dynamic_cast<NoteElementView*>(Drawn(record))->noteText.get();
  note->Show(true);
  engine::Player::Run(70);
  const float midway = note->canvasGroup()->alpha();
  EXPECT_GT(midway, 0.0f);
  note->Show(true);
  EXPECT_FLOAT_EQ(note->canvasGroup()->alpha(), 0.0f);
  engine::Player::Run(20);
  EXPECT_FLOAT_EQ(note->canvasGroup()->alpha(), 0.0f) << "the earlier fade ended with the new show";
  engine::Player::Run(120);
  EXPECT_FLOAT_EQ(note->canvasGroup()->alpha(), 1.0f);
}

TEST_F(ContentElementsTest, ASeparatorIsTenHighWithAHeaderAndDeleteOnly) {
  auto record = Add<SeparatorElementData>("Line");
  auto* view = dynamic_cast<SeparatorElementView*>(Drawn(record));
  ASSERT_NE(view, nullptr);
  Layout(view);
  EXPECT_FLOAT_EQ(view->minHeight(), 10.0f);
  const auto texts = Texts(view->EditorOptions());
  // Must stop the test on a wrong count, because the next lines index both entries.
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].rfind("Separator\n<size=11>", 0), 0u) << "the header form: " << texts[0];
  EXPECT_EQ(texts[1], "Delete");
  // Delete is the last entry, and running it has to remove the record itself from the loader, not
  // just the view.
  view->EditorOptions().options.back()->onOptionSelected();
  EXPECT_EQ(loader->GetSceneData(record->id), nullptr);
}

TEST_F(ContentElementsTest, TheLabelMenuAddsSetFormatAfterTheElementEntries) {
  auto record = Add<LabelElementData>("Work order");
  auto texts = Texts(Drawn(record)->EditorOptions());
  // The range compared below reaches up to the fourth entry, so fewer than four would read past
  // the end.
  ASSERT_GE(texts.size(), 4u);
  // A search that may match only at position 0 is a test for a prefix. What follows the size tag
  // in the header is left open.
  EXPECT_EQ(texts[0].rfind("Work order\n<size=11>", 0), 0u) << texts[0];
  EXPECT_EQ((std::vector<std::string>(texts.begin() + 1, texts.begin() + 4)),
            (std::vector<std::string>{"Edit Label", "Show Element ID", "Set Format"}));
  // Only the last place is fixed for Delete, so other entries may stand between it and "Set
  // Format".
  EXPECT_EQ(texts.back(), "Delete");
}

// "Set Format" carries the bold icon and opens a list of the four formats under the same
// icon; a pick stores the format and the label renders in it at once.
TEST_F(ContentElementsTest, SetFormatStoresThePickedFormatThroughItsList) {
  auto record = Add<LabelElementData>("Work order");
  auto* view = dynamic_cast<LabelElementView*>(Drawn(record));
  ASSERT_NE(view, nullptr);
  std::shared_ptr<UI::OptionData> entry;
  for (const auto& option : view->EditorOptions().options)
    if (option && option->text == "Set Format") entry = option;
  ASSERT_NE(entry, nullptr);
  const auto bold = UI::FontAwesomeSolidHelper::GetIcon(UI::FontAwesomeSolidEnum::BOLD);
  ASSERT_TRUE(entry->imageData && entry->imageData->fontIconImageData);
  EXPECT_EQ(entry->imageData->fontIconImageData->glyph->m_Unicode,
            bold->fontIconImageData->glyph->m_Unicode);
  struct Case {
    int row;
    Label::Format format;
  };
  // Rows count from 0 in the order of the list, so 3 is "Normal" and 0 is "Heading 1". Neither is
  // the heading2 that a new label reads as, so each pick is a visible change.
  for (const Case c : {Case{3, Label::Format::normal}, Case{0, Label::Format::heading1}}) {
    SCOPED_TRACE(c.row);
    entry->onOptionSelected();
    UI::DialogSimpleList* list = nullptr;
    // The search includes inactive objects and may find the list of an earlier round as well. The
    // highest instance id is taken as the list just opened.
    for (UI::DialogSimpleList* each : engine::FindObjectsOfType<UI::DialogSimpleList>(true))
      if (!list || each->GetInstanceID() > list->GetInstanceID()) list = each;
    ASSERT_NE(list, nullptr);
    std::vector<std::string> rows;
    for (const auto& row : list->options)
      rows.push_back(row ? row->text() : std::string());
    EXPECT_EQ(rows, (std::vector<std::string>{"Heading 1", "Heading 2", "Heading 3", "Normal"}));
    list->OnItemClick(c.row);
    EXPECT_EQ(record->format(), c.format);
    ASSERT_NE(view->labelText.get(), nullptr);
    EXPECT_EQ(view->labelText->format, c.format) << "rendered at once";
  }
}

// The casts succeed only if each record comes back as its own class, so the kind must be part of
// the stored text. The order of the list has to survive too, since the records are told apart by
// position.
TEST_F(ContentElementsTest, ElementRecordsAreStoredUnderTheirOwnKinds) {
  auto label = Add<LabelElementData>("Heading");
  label->format(Label::Format::heading1);
  auto note = Add<NoteElementData>("Note");
  auto line = Add<SeparatorElementData>("Line");
  auto read = UI::ResourceUI::UIDataFormat::ReadList(
      UI::ResourceUI::UIDataFormat::WriteList({label, note, line}));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 3u);
  auto readLabel = std::dynamic_pointer_cast<LabelElementData>((*read)[0]);
  ASSERT_TRUE(readLabel);
  EXPECT_EQ(readLabel->format(), Label::Format::heading1);
  EXPECT_TRUE(std::dynamic_pointer_cast<NoteElementData>((*read)[1]));
  EXPECT_TRUE(std::dynamic_pointer_cast<SeparatorElementData>((*read)[2]));
}

}  // namespace
}  // namespace Quorvanta::Tests
