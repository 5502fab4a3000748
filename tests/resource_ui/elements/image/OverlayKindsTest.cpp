// Text, icon and sprite overlays: colours, the legacy text entry, quarter turns, pictures
// and menus.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/image/OverlayKindViews.h"
#include "resource_ui/elements/image/TextOverlayElementData.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/resource_ui/elements/image/ImageTestSupport.h"
#include "ui/dialogs/DialogPrompt.h"

namespace Quorvanta::Tests {
namespace {

using engine::Vector2;
using UI::ResourceUI::IconOverlayElementData;
using UI::ResourceUI::IconOverlayElementView;
using UI::ResourceUI::OverlayElementData;
using UI::ResourceUI::SpriteOverlayElementData;
using UI::ResourceUI::SpriteOverlayElementView;
using UI::ResourceUI::TextOverlayElementData;
using UI::ResourceUI::TextOverlayElementView;

// An icon kind as the diagrams make them: the base icon record drawn with the icon view.
class TestIconData : public IconOverlayElementData {
 public:
  using IconOverlayElementData::IconOverlayElementData;
  using UIData::Draw;
  // The using-declaration above keeps the inherited Draw overloads callable, since this override
  // alone would hide them and Overlay() calls Draw with a parent and a flag. A second call returns
  // early, so a record never gets two views. resourceElement is set before the view draws, so the
  // record already points at its view by then.
  void Draw() override {
    if (isDrawn()) return;
    auto* object = engine::UIFactory::CreateUIObject("Icon overlay", contentParent.get());
    auto* view = object->AddComponent<IconOverlayElementView>();
    resourceElement = view;
    view->Draw(shared_from_this());
  }
};

// Brings the turn about z into whole degrees from 0 upwards. fmod keeps the sign of its input, so
// a part at -90 gives -90, and adding 360 makes it 270. Rounding removes the small error left by
// converting a rotation to angles, so tests can compare with exact quarter turns.
float TurnOf(const engine::Component* part) {
  float z = std::fmod(part->transform()->localEulerAngles().z, 360.0f);
  if (z < 0.0f) z += 360.0f;
  return std::round(z);
}

// The menu texts, the header shortened to its first line (the label).
std::vector<std::string> Texts(const UI::OptionDataList& list) {
  std::vector<std::string> texts;
  // Without a line break find returns npos, and substr then takes the whole text, so one-line
  // options pass through unchanged.
  for (const auto& option : list.options)
    texts.push_back(option->text.substr(0, option->text.find('\n')));
  return texts;
}

class OverlayKindsTest : public ImageTest {
 protected:
  // The image is only added here, not drawn, so a test can still prepare records before the first
  // drawing.
  void SetUp() override {
    ImageTest::SetUp();
    image = Add<ImageElementData>("Rating plate");
  }
  template <class T>
  std::shared_ptr<T> Overlay(const std::string& label) {
    // The image is drawn on the first call only, because its view supplies the contentParent under
    // which the overlay is drawn. Later calls add to the same drawn image, which lets one test
    // stack several overlays.
    auto record = AddTo<T>(image, label);
    if (!image->isDrawn()) DrawnImage(image);
    record->Draw(image->imageView()->contentParent.get(), true);
    return record;
  }
  std::shared_ptr<ImageElementData> image;
};

TEST_F(OverlayKindsTest, ColourTextsParseOrReadWhiteAndStayAsEntered) {
  struct Case {
    std::string text;
    engine::Color color;
  };
  // The eight-digit form ends in alpha: 80 is 128 of 255, about 0.502. In the three-digit form
  // each digit is doubled, so #0F0 equals #00FF00. A word that names no colour shows as white.
  const std::vector<Case> cases = {
      {"#FF000080", engine::Color(1.0f, 0.0f, 0.0f, 128.0f / 255.0f)},
      {"#0F0", engine::Color(0.0f, 1.0f, 0.0f, 1.0f)},
      {"navy", engine::Color(0.0f, 0.0f, 128.0f / 255.0f, 1.0f)},
      {"copper-ish", engine::Color(1.0f, 1.0f, 1.0f, 1.0f)},
      {"", engine::Color(1.0f, 1.0f, 1.0f, 1.0f)},
  };
  auto record = Overlay<TextOverlayElementData>("Volts");
  auto* view = dynamic_cast<TextOverlayElementView*>(record->overlayView());
  ASSERT_NE(view, nullptr);
  for (const Case& c : cases) {
    // The view is fetched once and stays the same for all cases, so the setter has to recolour the
    // drawn text itself, with no redraw. The record returns the text as typed even when it cannot
    // be parsed.
    record->hexColor(c.text);
    EXPECT_EQ(record->hexColor(), c.text);
    const engine::Color shown = view->text->color();
    // The tolerance is smaller than one 8-bit colour step (1/255, about 0.0039), so a channel that
    // is off by one step still fails.
    EXPECT_NEAR(shown.r, c.color.r, 1e-3f) << c.text;
    EXPECT_NEAR(shown.g, c.color.g, 1e-3f) << c.text;
    EXPECT_NEAR(shown.b, c.color.b, 1e-3f) << c.text;
    EXPECT_NEAR(shown.a, c.color.a, 1e-3f) << c.text;
  }
}

TEST_F(OverlayKindsTest, ALegacyContentEntryBecomesTheLabelOnFirstDrawing) {
  // Overlay() is not used here because it draws at once, and the old entry must be in the record
  // before the first Draw.
  auto record = AddTo<TextOverlayElementData>(image, "");
  record->SetPropertyData(
      std::make_shared<UI::ResourceUI::StringPropertyData>("content", std::string("240 V")));
  DrawnImage(image);
  record->Draw(image->imageView()->contentParent.get(), true);
  auto* view = dynamic_cast<TextOverlayElementView*>(record->overlayView());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->text->text(), "240 V");
  EXPECT_EQ(record->label(), "240 V");
  // The entry is moved, not copied: after drawing, the label is the only one of the two that still
  // holds the text.
  EXPECT_FALSE(record->HasPropertyData("content"));
  EXPECT_FLOAT_EQ(view->text->fontSizeMin, 6.0f);
  EXPECT_FLOAT_EQ(view->text->fontSizeMax, 12.0f);
}

TEST_F(OverlayKindsTest, FourRotateLabelPressesComeBackToZero) {
  auto record = Overlay<TextOverlayElementData>("Volts");
  auto* view = dynamic_cast<TextOverlayElementView*>(record->overlayView());
  std::vector<float> stored;
  // Each press adds 90 degrees and a full turn is stored as 0, not 360. The drawn text is compared
  // with the record after every press, so the two cannot drift apart on the way.
  for (int press = 0; press < 4; ++press) {
    view->RotateText();
    stored.push_back(record->overlayRotation());
    EXPECT_FLOAT_EQ(TurnOf(view->text.get()), record->overlayRotation());
  }
  EXPECT_EQ(stored, (std::vector<float>{90.0f, 180.0f, 270.0f, 0.0f}));
  EXPECT_EQ(
      Texts(view->EditorOptions()),
      (std::vector<std::string>{"Volts", "Edit Label", "Rotate label", "Set color", "Delete"}));
}

TEST_F(OverlayKindsTest, AnIconKeepsItsRotationThroughAGridChange) {
  auto record = Overlay<TestIconData>("Breaker");
  auto* view = dynamic_cast<IconOverlayElementView*>(record->overlayView());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->icon);
  view->RotateImage();
  EXPECT_FLOAT_EQ(record->overlayRotation(), 90.0f);
  // The icon is turned back by hand, behind the record's back. The 90 degrees seen after the grid
  // change can then only come from the stored rotation being applied again.
  view->icon->transform()->localEulerAngles(engine::Vector3(0.0f, 0.0f, 0.0f));
  image->imageView()->overlayGridSize({60.0f, 60.0f});
  EXPECT_FLOAT_EQ(TurnOf(view->icon.get()), 90.0f) << "every re-placement turns it again";
  // On a grid 60 columns wide the right edge lies at column 5, so the anchor is 5/60, about 0.083.
  EXPECT_FLOAT_EQ(view->rectTransform()->anchorMax().x, 5.0f / 60.0f);
  EXPECT_EQ(Texts(view->EditorOptions()),
            (std::vector<std::string>{"Breaker", "Rotate image", "Duplicate", "Delete"}));
}

TEST_F(OverlayKindsTest, ASpriteShowsItsPictureBelowItsLayerAndRotatesItsOwnEntry) {
  // The picture is registered before the sprite asks for it and arrives only with Deliver(), so
  // the texture is checked after that call. Its width of 8 identifies it as the served one.
  Serve(kPlate, 8, 4);
  // Drawn before the sprite, so a sprite that was merely appended would come after it. Index 0
  // below shows that the sprite is put in front in sibling order.
  auto label = Overlay<TextOverlayElementData>("Label first");
  auto sprite = AddTo<SpriteOverlayElementData>(image, "Badge");
  sprite->url(kPlate);
  sprite->Draw(image->imageView()->contentParent.get(), true);
  auto* view = dynamic_cast<SpriteOverlayElementView*>(sprite->overlayView());
  ASSERT_NE(view, nullptr);
  Deliver();
  ASSERT_NE(view->image->texture(), nullptr);
  EXPECT_EQ(view->image->texture()->width(), 8);
  EXPECT_EQ(view->transform()->GetSiblingIndex(), 0) << "first of the Default layer";
  EXPECT_EQ(view->transform()->parent()->sceneObject()->name(), "Default");
  // A sprite stores its turn under rotation, while the icon and text overlays use overlayRotation.
  // Writing the wrong one would leave the sprite's own value unchanged.
  view->RotateImage();
  EXPECT_FLOAT_EQ(sprite->rotation(), 90.0f);
  EXPECT_FLOAT_EQ(sprite->overlayRotation(), 0.0f) << "the sprite keeps its own entry";

  view->ShowImageURLPrompt();
  auto prompts = manager->sceneObject()->GetComponentsInChildren<UI::DialogPrompt>();
  ASSERT_FALSE(prompts.empty());
  // The dismissive button acts here instead of just closing the prompt: the picture goes, but the
  // "url" entry itself stays in the record.
  prompts.back()->DismissiveButtonClicked();  // "Remove Image URL"
  EXPECT_TRUE(sprite->HasPropertyData("url"));
  EXPECT_EQ(sprite->url(), "");
  EXPECT_EQ(view->image->texture(), nullptr) << "loaded again: a plain rectangle";
  EXPECT_EQ(Texts(view->EditorOptions()),
            (std::vector<std::string>{"Badge", "Set image URL", "Rotate image", "Delete"}));
}

TEST_F(OverlayKindsTest, AnOverlayOutsideAnImageHasNoContainerAndStaysPut) {
  // Add() instead of AddTo() leaves the record without an image above it, so there is no layer
  // container to be moved into and the parent passed to Draw is kept.
  auto record = Add<TextOverlayElementData>("Loose");
  record->Draw(canvas->transform(), true);
  auto* view = record->overlayView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->overlayContainer(), nullptr);
  EXPECT_EQ(view->transform()->parent(), canvas->transform());
  SetEditMode(true);
  // No assertion reads the position; the call shows that placing works without a container. Scale
  // still writes to the record, which holds 6 by 6 after one step in each direction.
  view->overlayPosition({3.0f, 4.0f});
  view->Scale(1, 1);
  EXPECT_EQ(record->overlaySize(), Vector2(6.0f, 6.0f));
}

TEST_F(OverlayKindsTest, TheTextOverlayAddChildOption) {
  // The option is built from the image's view and its content parent, and both exist only once the
  // image is drawn.
  DrawnImage(image);
  auto option = TextOverlayElementView::AddAsChildElementOption(
      image->imageView(), image->imageView()->contentParent.get());
  EXPECT_EQ(option->text, "Text Overlay Element");
  option->onOptionSelected();
  // The new record's id is the last one in the image's children, and the loader turns it into the
  // record. The cast also proves that the option made a text overlay and not another kind.
  auto added = std::dynamic_pointer_cast<TextOverlayElementData>(
      loader->GetSceneData(image->childrenIDs.back()));
  ASSERT_TRUE(added);
  ASSERT_NE(added->overlayView(), nullptr);
  EXPECT_NE(added->overlayView()->overlayContainer(), nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

TEST_F(OverlayKindsTest, SetColorStoresTheEnteredTextAndColoursTheText) {
  auto record = Overlay<TextOverlayElementData>("Volts");
  // Set before the prompt opens, because the field is filled from the record at that moment.
  record->hexColor("#00F");
  auto* view = dynamic_cast<TextOverlayElementView*>(record->overlayView());
  view->SetColorEditorOptionData()->onOptionSelected();
  auto prompts = manager->sceneObject()->GetComponentsInChildren<UI::DialogPrompt>();
  ASSERT_FALSE(prompts.empty());
  // The cast is unchecked, so the colour must remain the prompt's first field and a text field.
  auto* field = static_cast<UI::DialogPromptTextField*>(prompts.back()->fields.at(0).get());
  EXPECT_EQ(field->inputField->text(), "#00F") << "prefilled with the stored text";
  field->inputField->text("Red");
  prompts.back()->AffirmativeButtonClicked();
  // The entry keeps its capital letter in the record, although the colour is recognised regardless
  // of case. Exact comparison works here because every channel is 0 or 1.
  EXPECT_EQ(record->hexColor(), "Red");
  EXPECT_EQ(view->text->color(), engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace Quorvanta::Tests
