// The rich-text label: styles, link actions while authoring, the hover marker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/runtime/Player.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/Label.h"
#include "tests/resource_ui/elements/ElementTestSupport.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector2;
using UI::ResourceUI::Label;

// Puts the Label component on a real text object, so clicks and hovers are resolved against the
// character and link layout that the text itself reports.
class RichTextLabelTest : public ElementTest {
 protected:
  // Starts the label with empty text; each test supplies its own through Initialize. The fixed
  // size and font give the text a rectangle to lay out in, which the point helpers below depend
  // on.
  void SetUp() override {
    ElementTest::SetUp();
    engine::Text* text = engine::UIFactory::CreateText(canvas->transform(), "Label", "");
    text->fontSize(20.0f);
    static_cast<engine::RectTransform*>(text->transform())->sizeDelta(Vector2(600.0f, 100.0f));
    label = text->sceneObject()->AddComponent<Label>();
  }
  // The screen point in the middle of character `index` of the parsed text.
  Vector2 CharacterPoint(int index) const {
    // Reads the layout anew on every call, because a hover marker inserted earlier shifts the
    // characters behind it. The index counts parsed characters, so tags take no place in it, and
    // `at` throws on an index past the end.
    const engine::TextInfo info = label->label()->textInfo();
    const auto& character = info.characterInfo.at(static_cast<size_t>(index));
    const Vector2 middle = (character.bottomLeft + character.topRight) * 0.5f;
    // Character corners are local to the label. The transformed x and y serve directly as a
    // pointer position, so canvas world units have to match screen pixels here.
    const engine::Vector3 world =
        label->transform()->TransformPoint(engine::Vector3(middle.x, middle.y, 0.0f));
    return Vector2(world.x, world.y);
  }
  // Links count from 0 in text order; the point aimed at is the middle of the link's first
  // character.
  Vector2 LinkPoint(int link) const {
    return CharacterPoint(label->label()
                              ->textInfo()
                              .linkInfo.at(static_cast<size_t>(link))
                              .linkTextfirstCharacterIndex);
  }
  // Calls the handler directly, so the position in the event is all the label gets to find the
  // link by.
  void ClickAt(const Vector2& point) {
    engine::PointerEventData data;
    data.position = point;
    label->OnPointerClick(data);
  }
  // Sends no event: it moves the mouse and runs one frame, so a change of marker after the first
  // enter has to come from the label following the mouse by itself.
  void MovePointer(const Vector2& point) {
    engine::Input::state().SetMousePosition(engine::Vector3(point.x, point.y, 0.0f));
    engine::Player::Run(1);
  }
  // Counts in the raw text, since the marker is markup and would not survive parsing as a whole.
  int Markers() const {
    const std::string marker = Label::highlightText();
    const std::string& text = label->label()->text();
    int count = 0;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
      ++count;
    return count;
  }
  Label* label = nullptr;
};

TEST_F(RichTextLabelTest, EachFormatRendersItsStyleAndOthersRenderNormal) {
  // Formats 1 to 3 have heading styles; 0 and the out-of-range -1 and 7 all come out as Normal, so
  // an odd stored number still renders.
  const std::vector<std::pair<int, const char*>> cases = {
      {1, "H1"}, {2, "H2"}, {3, "H3"}, {0, "Normal"}, {-1, "Normal"}, {7, "Normal"}};
  for (const auto& [format, style] : cases) {
    label->Initialize("Work order", static_cast<Label::Format>(format));
    EXPECT_EQ(label->label()->text(), std::string("<style=\"") + style + "\">Work order</style>")
        << format;
  }
  // The format is still the 7 of the last case. Empty text keeps its style wrapper, and SetFormat
  // replaces that wrapper instead of nesting a second one.
  label->SetText("");
  EXPECT_EQ(label->label()->text(), "<style=\"Normal\"></style>");
  label->SetFormat(Label::Format::heading2);
  EXPECT_EQ(label->label()->text(), "<style=\"H2\"></style>");
}

TEST_F(RichTextLabelTest, LinksRunTheirLastActionOnlyWhileAuthoring) {
  label->Initialize(R"(<link="Link-L">Furnace</link> and <link="Link-PG">guide</link>)",
                    Label::Format::normal);
  std::vector<std::string> ran;
  label->RegisterLinkAction("Link-L", [&ran] { ran.push_back("first"); });
  // A second registration under the same link id replaces the first, so a click runs one action
  // and not both.
  label->RegisterLinkAction("Link-L", [&ran] { ran.push_back("second"); });
  ClickAt(LinkPoint(0));
  EXPECT_TRUE(ran.empty()) << "edit mode off";
  SetEditMode(true);
  ClickAt(LinkPoint(0));
  // The second link has no action, and character 9 of "Furnace and guide" is the n of "and",
  // outside both links. Of the four clicks only the one on link 0 in edit mode leaves an entry.
  ClickAt(LinkPoint(1));
  ClickAt(CharacterPoint(9));
  EXPECT_EQ(ran, std::vector<std::string>{"second"});
}

TEST_F(RichTextLabelTest, HoveringALinkMarksItsFirstOccurrenceUntilThePointerLeavesIt) {
  // The marker takes its colour from this style, so it is registered before anything asks for the
  // marker text.
  UI::StyleManager::AddUpdateStyleColor(UI::StyleManager::StyleManagerColor("Grey", "808080"));
  SetEditMode(true);
  // "Valve" stands here twice, first plain and then as link 0, to show which of the two gets the
  // marker.
  label->Initialize(R"(Valve then <link="Link-IT">Valve</link> and <link="Link-T">Meter</link>)",
                    Label::Format::normal);
  const std::string marker = Label::highlightText();
  EXPECT_EQ(marker.rfind("<color=#808080", 0), 0u) << marker;
  EXPECT_TRUE(marker.ends_with("> \xEF\x8C\x83</color>")) << marker;
  engine::PointerEventData enter;
  enter.position = LinkPoint(0);
  label->OnPointerEnter(enter);
  EXPECT_EQ(Markers(), 1);
  // The marker moved the text: the pointer follows the link.
  MovePointer(LinkPoint(0));
  EXPECT_EQ(Markers(), 1) << "the same link is marked once";
  // The marker is placed by searching for the link's text, not by the link's position: offset 21,
  // which is 16 characters of opening style tag plus the 5 of the plain "Valve".
  EXPECT_EQ(label->label()->text().find(Label::highlightText()),
            std::string("<style=\"Normal\">Valve").size())
      << "after the earlier plain occurrence of the link's text";
  MovePointer(LinkPoint(1));
  EXPECT_EQ(Markers(), 2) << "a second link keeps the first marker";
  // Character 0 is the V of the plain "Valve". Resting on text without a link clears both markers
  // at once.
  MovePointer(CharacterPoint(0));
  EXPECT_EQ(Markers(), 0) << "plain text";
  // Marks a link again so that the exit below has something to remove.
  MovePointer(LinkPoint(1));
  EXPECT_EQ(Markers(), 1);
  label->OnPointerExit(enter);
  engine::Player::Run(2);
  EXPECT_EQ(Markers(), 0) << "left the label";
}

TEST_F(RichTextLabelTest, OutsideEditModeHoveringMarksNothing) {
  label->Initialize(R"(<link="Link-L">Furnace</link>)", Label::Format::normal);
  engine::PointerEventData enter;
  enter.position = LinkPoint(0);
  label->OnPointerEnter(enter);
  engine::Player::Run(2);
  EXPECT_EQ(Markers(), 0);
  // An enter outside edit mode is not even remembered, so the frames that follow have no hover to
  // track.
  EXPECT_FALSE(label->pointerOver);
}

TEST_F(RichTextLabelTest, AnUnclosedTagShowsAsText) {
  // The style wrapper puts its closing tag right behind "<b", so the parser must not take the end
  // of that tag as the end of "<b".
  label->Initialize("Reading <b", Label::Format::normal);
  EXPECT_EQ(label->label()->GetParsedText(), "Reading <b");
}

TEST_F(RichTextLabelTest, EditModeTruncatesAndUnwrapsTheText) {
  label->Initialize("Work order", Label::Format::normal);
  EXPECT_TRUE(label->label()->enableWordWrapping);
  // The label is not initialised again between the switches: it follows edit mode by itself and
  // gets both settings back afterwards.
  SetEditMode(true);
  EXPECT_FALSE(label->label()->enableWordWrapping);
  EXPECT_EQ(label->label()->overflowMode, engine::TextOverflowMode::Truncate);
  SetEditMode(false);
  EXPECT_TRUE(label->label()->enableWordWrapping);
  EXPECT_EQ(label->label()->overflowMode, engine::TextOverflowMode::Overflow);
}

// A text over the limit is refused with a log line and the label stays empty; texts up to
// the limit are shown (a 50 MB label once took gigabytes and ended in bad_alloc).
TEST_F(RichTextLabelTest, TextsOverTheLimitAreRefused) {
  const struct {
    const char* name;
    size_t bytes;
    bool shown;
  } cases[] = {
      {"at the limit", Label::kMaxTextBytes, true},
      {"one byte over", Label::kMaxTextBytes + 1, false},
      {"2 MB", 2u << 20, false},
  };
  for (const auto& c : cases) {
    // Drops the warnings of the previous case, which would otherwise count for this one.
    log.Clear();
    label->Initialize(std::string(c.bytes, 'x'), Label::Format::normal);
    const std::string& shown = label->label()->text();
    // Searches instead of comparing, because shown text carries the style wrapper. The limit
    // applies to the text without it: exactly kMaxTextBytes is still shown.
    EXPECT_EQ(shown.find(std::string(c.bytes, 'x')) != std::string::npos, c.shown) << c.name;
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "over the limit"), !c.shown) << c.name;
    if (!c.shown) {
      // A refused text leaves nothing at all, not even the wrapper that an accepted empty text
      // gets.
      EXPECT_TRUE(shown.empty()) << c.name;
    }
  }
}

}  // namespace
}  // namespace Quorvanta::Tests
