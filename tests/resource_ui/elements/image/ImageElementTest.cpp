// The image element: picture loading, aspect ratio, editor prompts and the grid in edit mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/RawImage.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/WindowKinds.h"
#include "resource_ui/elements/image/LinearProgressIndicator.h"
#include "resource_ui/elements/image/OverlayLayer.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/resource_ui/elements/image/ImageTestSupport.h"
#include "ui/controls/MaterialDropdown.h"
#include "ui/dialogs/DialogImageZoomable.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/localization/GlobalizationController.h"

namespace Quorvanta::Tests {
namespace {

class ImageElementTest : public ImageTest {
 protected:
  // Takes the last prompt found under the dialog manager as the newest one, and gives null when
  // there is none. Tests fetch it again after each prompt they open instead of reusing an earlier
  // pointer.
  UI::DialogPrompt* OpenPrompt() {
    auto prompts = manager->sceneObject()->GetComponentsInChildren<UI::DialogPrompt>();
    return prompts.empty() ? nullptr : prompts.back();
  }
  // The cast is unchecked, so the field must be a text field; an index past the last field throws
  // from at(). The text is only typed here and takes effect when the test clicks one of the
  // prompt's buttons.
  static void Type(UI::DialogPrompt* prompt, size_t field, const std::string& text) {
    auto* input = static_cast<UI::DialogPromptTextField*>(prompt->fields.at(field).get());
    input->inputField->text(text);
  }
  // Sets the size by hand, without a layout pass. The minimum height is read only after the test
  // calls CalculateLayoutInputVertical, which works it out from this width; the 30 is not the
  // height under test.
  static void Width(ImageElementView* view, float width) {
    view->rectTransform()->sizeDelta({width, 30.0f});
  }
};

// The ratio is height over width, so a 40 x 20 grid gives 20 / 40 = 0.5 and a width of 300 needs a
// height of 150. The third case would come to 20 x 1 = 20 and is raised to the floor of 40. A grid
// of 0 x 0 must not lead to a division by zero.
TEST_F(ImageElementTest, WithoutAPictureTheElementTakesTheShapeOfItsGrid) {
  struct Case {
    bool withGrid;
    float x, y;
    float width;
    float aspect;
    float minHeight;
  };
  const std::vector<Case> cases = {
      {false, 0, 0, 300, 1.0f, 300.0f},  // 30 x 30 by default
      {true, 40, 20, 300, 0.5f, 150.0f},
      {false, 0, 0, 20, 1.0f, 40.0f},   // never below 40
      {true, 0, 0, 300, 1.0f, 300.0f},  // a grid of no squares reads as 1 x 1
  };
  for (const Case& c : cases) {
    auto record = Add<ImageElementData>("Plate");
    if (c.withGrid) Grid(*record, c.x, c.y);
    ImageElementView* view = DrawnImage(record);
    ASSERT_NE(view, nullptr);
    Width(view, c.width);
    view->CalculateLayoutInputVertical();
    EXPECT_FLOAT_EQ(view->aspectRatio(), c.aspect) << c.x << " x " << c.y;
    EXPECT_FLOAT_EQ(view->minHeight(), c.minHeight) << c.x << " x " << c.y;
    EXPECT_FALSE(view->expandButton->sceneObject()->activeSelf());
    EXPECT_FALSE(view->progressIndicator->sceneObject()->activeSelf());
  }
}

TEST_F(ImageElementTest, GridSidesStayWithinOneAnd1024WhenSetAndWhenRead) {
  auto record = Add<ImageElementData>("Plate");
  // Goes into the record directly, past the view's setter, so the limits seen below are applied on
  // reading. The second half takes the other way: it sets through the view and then looks at the
  // raw property, which shows that the setter limits the values before storing them.
  Grid(*record, 5000.0f, -3.0f);
  ImageElementView* view = DrawnImage(record);
  EXPECT_EQ(view->overlayGridSize(), engine::Vector2(1024.0f, 1.0f)) << "a stored record";
  EXPECT_EQ(view->overlayContainer()->size, engine::Vector2(1024.0f, 1.0f));
  view->overlayGridSize({0.0f, 2e9f});
  auto stored = record->GetPropertyData<UI::ResourceUI::Vector2PropertyData>(
      ImageElementView::kOverlayGridSize);
  EXPECT_EQ(stored->data, engine::Vector2(1.0f, 1024.0f));
}

TEST_F(ImageElementTest, APictureGivesItsRatioAndTheExpandButton) {
  // The answer has to be scripted before the address is set, since setting it starts the load.
  // Nothing arrives until Deliver runs frames, which leaves room to check the loading state in
  // between.
  Serve(kPlate, 800, 600);
  auto record = Add<ImageElementData>("Plate");
  ImageElementView* view = DrawnImage(record);
  view->url(kPlate);
  EXPECT_TRUE(view->progressIndicator->sceneObject()->activeSelf()) << "while loading";
  EXPECT_FALSE(view->expandButton->sceneObject()->activeSelf());
  Deliver();
  ASSERT_NE(view->image->texture(), nullptr);
  EXPECT_EQ(view->image->texture()->width(), 800);
  // 600 / 800 = 0.75, again height over width, so the width of 400 set at the end needs a height
  // of 300.
  EXPECT_FLOAT_EQ(view->aspectRatio(), 0.75f);
  auto stored = record->GetPropertyData<UI::ResourceUI::FloatPropertyData>("aspectRatio");
  ASSERT_TRUE(stored) << "written into the record";
  EXPECT_FLOAT_EQ(stored->data, 0.75f);
  EXPECT_TRUE(view->expandButton->sceneObject()->activeSelf());
  EXPECT_FALSE(view->progressIndicator->sceneObject()->activeSelf());
  // Exactly one listener: a second one would open two dialogs for a single click, which the count
  // of zoomable dialogs below would also show.
  EXPECT_EQ(view->expandButton->onClick.listenerCount(), 1u);
  Click(view->expandButton.get());
  auto zoomed = manager->sceneObject()->GetComponentsInChildren<UI::DialogImageZoomable>();
  ASSERT_EQ(zoomed.size(), 1u) << "the expand button opens the picture zoomable";
  ASSERT_TRUE(zoomed[0]->bodyImage);
  EXPECT_EQ(zoomed[0]->bodyImage->texture(), view->image->texture());
  Width(view, 400.0f);
  view->CalculateLayoutInputVertical();
  EXPECT_FLOAT_EQ(view->minHeight(), 300.0f);
}

TEST_F(ImageElementTest, APictureThatArrivesLateForItsAddressOrViewIsDropped) {
  // The download is reported in steps, so the transfer is still under way when the address is
  // cleared right after being set. The answer then belongs to an address the view no longer has
  // and must change neither the texture nor the ratio, which would otherwise become 0.75.
  script->Always(engine::HttpMethod::Get, kPlate,
                 engine::ScriptedResponse::Bytes(200, Picture(800, 600))
                     .WithDownloadSteps({0.25f, 0.5f, 0.75f}));
  auto record = Add<ImageElementData>("Plate");
  Grid(*record, 40, 20);
  ImageElementView* view = DrawnImage(record);
  view->url(kPlate);
  view->url("");
  Deliver();
  EXPECT_EQ(view->image->texture(), nullptr);
  EXPECT_FLOAT_EQ(view->aspectRatio(), 0.5f) << "the grid's shape stays";

  auto other = Add<ImageElementData>("Gone");
  ImageElementView* goneView = DrawnImage(other);
  goneView->url("https://pictures.test/other.png");
  // The view is destroyed with its request still open. Getting through Deliver shows that the late
  // answer does not touch the dead view, and the record must report itself as not drawn.
  engine::Object::DestroyImmediate(goneView->sceneObject());
  Deliver();  // arrives for no view
  EXPECT_FALSE(other->isDrawn());
}

TEST_F(ImageElementTest, TheTranslationOfTheAddressIsLoadedFirst) {
  const std::string spanish = "https://pictures.test/placa.png";
  Serve(spanish, 40, 30);
  auto record = Add<ImageElementData>("Plate");
  record->SetPropertyData(std::make_shared<UI::ResourceUI::StringPropertyData>("url", kPlate));
  // Translations are looked up by record id and then by property name. Only the translated address
  // is served, with a 40 x 30 picture, so a texture 40 wide can have come from nowhere else. The
  // entry is made before drawing because drawing starts the load.
  Globalization::GlobalizationController::Instance()->languageDatas[record->id] =
      Globalization::LanguageData{record->id, {{"url", spanish}}};
  ImageElementView* view = DrawnImage(record);
  Deliver();
  ASSERT_NE(view->image->texture(), nullptr);
  EXPECT_EQ(view->image->texture()->width(), 40);
  EXPECT_EQ(view->url(), kPlate) << "the stored address is kept";
}

TEST_F(ImageElementTest, TheGridPromptReadsNumbersAndCountsOthersAsTen) {
  auto record = Add<ImageElementData>("Plate");
  ImageElementView* view = DrawnImage(record);
  view->ShowOverlayGridSizePrompt();
  UI::DialogPrompt* prompt = OpenPrompt();
  ASSERT_NE(prompt, nullptr);
  auto* x = static_cast<UI::DialogPromptTextField*>(prompt->fields.at(0).get());
  EXPECT_EQ(x->inputField->text(), "30") << "prefilled";
  // Field 0 is the width in squares and field 1 the height. Text that is no number counts as 10
  // instead of keeping the old 30 or cancelling the prompt, and the other side is still taken as
  // typed.
  Type(prompt, 0, "abc");
  Type(prompt, 1, "12");
  prompt->AffirmativeButtonClicked();
  EXPECT_EQ(view->overlayGridSize(), engine::Vector2(10.0f, 12.0f));
  EXPECT_EQ(view->overlayContainer()->size, engine::Vector2(10.0f, 12.0f));
}

TEST_F(ImageElementTest, RemoveImageClearsThePictureAndGivesTheGridShape) {
  Serve(kPlate, 800, 600);
  auto record = Add<ImageElementData>("Plate");
  Grid(*record, 40, 20);
  ImageElementView* view = DrawnImage(record);
  view->ShowImageURLPrompt();
  UI::DialogPrompt* prompt = OpenPrompt();
  ASSERT_NE(prompt, nullptr);
  Type(prompt, 0, kPlate);
  prompt->AffirmativeButtonClicked();
  Deliver();
  ASSERT_NE(view->image->texture(), nullptr);
  // The same prompt serves both ways: its affirmative button stores the typed address, its
  // dismissive button removes the picture. The ratio has to fall back from the picture's 0.75 to
  // the grid's 20 / 40 = 0.5, so the value written while loading must not linger.
  view->ShowImageURLPrompt();
  prompt = OpenPrompt();
  prompt->DismissiveButtonClicked();
  EXPECT_EQ(view->url(), "");
  EXPECT_EQ(view->image->texture(), nullptr);
  EXPECT_FALSE(view->expandButton->sceneObject()->activeSelf());
  EXPECT_FLOAT_EQ(view->aspectRatio(), 0.5f);
}

TEST_F(ImageElementTest, TheGridShowsInEditModeOnly) {
  auto record = Add<ImageElementData>("Plate");
  ImageElementView* view = DrawnImage(record);
  // The grid object exists from the start and is only switched on and off, so its pointer stays
  // usable through both mode changes.
  OverlayContainer* container = view->overlayContainer();
  ASSERT_TRUE(container->grid);
  EXPECT_FALSE(container->grid->sceneObject()->activeSelf());
  SetEditMode(true);
  EXPECT_TRUE(container->grid->sceneObject()->activeSelf());
  EXPECT_EQ(container->grid->transform()->GetSiblingIndex(), 0) << "under every layer";
  // The default grid is 30 squares wide and one texture tile covers two of them, so 30 / 2 = 15
  // repeats.
  EXPECT_FLOAT_EQ(container->grid->uvRect.width, 15.0f) << "one tile per 2 x 2 squares";
  SetEditMode(false);
  EXPECT_FALSE(container->grid->sceneObject()->activeSelf());
}

TEST_F(ImageElementTest, TheEditorMenuAndTheAddChildOption) {
  window->Draw(canvas->transform(), true);
  auto* windowView = window->windowView();
  auto option =
      ImageElementView::AddAsChildElementOption(windowView, windowView->contentParent.get());
  EXPECT_EQ(option->text, "Image Element");
  option->onOptionSelected();
  auto added =
      std::dynamic_pointer_cast<ImageElementData>(loader->GetSceneData(window->childrenIDs.back()));
  ASSERT_TRUE(added);
  ASSERT_NE(added->imageView(), nullptr);
  std::vector<std::string> texts;
  for (const auto& entry : added->imageView()->EditorOptions().options)
    texts.push_back(entry->text);
  // Only the entries named below are pinned to an index. The list may grow between the grid entry
  // and Delete, which is why the count is a lower bound and Delete is looked up from the back.
  ASSERT_GE(texts.size(), 5u);
  EXPECT_EQ(texts[1], "Edit Label");
  EXPECT_EQ(texts[3], "Set Image URL");
  EXPECT_EQ(texts[4], "Set Overlay Grid Size");
  EXPECT_EQ(texts.back(), "Delete");
  UI::OptionDataList handle;
  // Fills a list handed in by the caller, unlike the view's own EditorOptions, which returns one.
  // Both have to offer the image entries.
  UI::ResourceUI::UIViewEditOptions::EditorOptions(*added->imageView(), handle);
  EXPECT_TRUE(std::any_of(handle.options.begin(), handle.options.end(), [](const auto& option) {
    return option->text == "Set Overlay Grid Size";
  })) << "the edit handle's menu offers them too";
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

TEST_F(ImageElementTest, TheWindowsAddChildListsAddImageElements) {
  namespace Kinds = UI::ResourceUI::WindowKinds;
  window->Draw(canvas->transform(), true);
  auto* windowView = window->windowView();
  // Both window kinds run against the same window, so the count is taken anew in each round and
  // only the growth by one is checked. The new record must be the last child and already drawn,
  // since the option is responsible for both.
  for (const auto* entries : {&Kinds::ClipboardChildren(), &Kinds::ResourcesChildren()}) {
    auto list =
        Kinds::AddChildOptions(*windowView, windowView->contentParent.get(), *entries, false);
    auto found = std::find_if(list->options.begin(), list->options.end(),
                              [](const auto& option) { return option->text == "Image Element"; });
    ASSERT_NE(found, list->options.end());
    // Read before the option runs; afterwards the list already holds the new child.
    const size_t before = window->childrenIDs.size();
    (*found)->onOptionSelected();
    ASSERT_EQ(window->childrenIDs.size(), before + 1);
    auto added = std::dynamic_pointer_cast<ImageElementData>(window->children().back());
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->isDrawn());
  }
}

}  // namespace
}  // namespace Quorvanta::Tests

namespace Quorvanta::Tests {
namespace {

TEST_F(ImageElementTest, AHiddenElementLoadsItsPictureWhenItIsShown) {
  Serve(kPlate, 800, 600);
  auto record = Add<ImageElementData>("Plate");
  record->SetPropertyData(std::make_shared<UI::ResourceUI::StringPropertyData>("url", kPlate));
  // The address and the hidden flag are both in the record before drawing, so a load started by
  // drawing would be caught by the first Deliver. A view is still created for a hidden element; it
  // just has no texture.
  record->hidden(true);
  ImageElementView* view = DrawnImage(record);
  Deliver();
  EXPECT_EQ(view->image->texture(), nullptr) << "nothing loads while hidden";
  record->hidden(false);
  // Switching off first makes the next call a real activation, whatever state clearing the hidden
  // flag left the object in. The load is expected to follow from that activation.
  view->sceneObject()->SetActive(false);
  view->sceneObject()->SetActive(true);
  Deliver();
  ASSERT_NE(view->image->texture(), nullptr);
  EXPECT_FLOAT_EQ(view->aspectRatio(), 0.75f);
}

TEST_F(ImageElementTest, TheLayerListSwitchesLayersInCreationOrder) {
  auto record = Add<ImageElementData>("Plate");
  ImageElementView* view = DrawnImage(record);
  OverlayContainer* container = view->overlayContainer();
  // The draw orders run against the order of creation, 2 before 1, so a list sorted by draw order
  // would put Labels first and fail.
  container->AddLayer("Wires", 2);
  container->AddLayer("Labels", 1);
  // Labels is hidden before the list is built, which shows that hidden layers are still listed and
  // can be switched back on.
  container->FindLayer("Labels")->SetVisible(false);
  view->ShowLayerVisibilityList();
  auto& options = view->layerVisibilityDropdown->optionDataList().options;
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0]->text, "Wires");
  EXPECT_EQ(options[1]->text, "Labels");
  // Wires is visible, so selecting its entry hides it; the lost raycasts are the immediate sign of
  // that.
  options[0]->onOptionSelected();
  EXPECT_FALSE(container->FindLayer("Wires")->canvasGroup->blocksRaycasts());
  EXPECT_FALSE(view->layerVisibilityDropdown->sceneObject()->activeSelf())
      << "the base keeps it hidden";
}

}  // namespace
}  // namespace Quorvanta::Tests
