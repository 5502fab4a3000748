// The value and dial overlays drawn on an image element, following a property of a model.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "diagrams/overlays/PropertyOverlayElementData.h"
#include "diagrams/overlays/PropertyOverlayElementView.h"
#include "electrical/ElectricalEnums.h"
#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "electrical/model/PhysicalProperty.h"
#include "engine/runtime/Player.h"
#include "engine/scene/Find.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "tests/electrical/CircuitTest.h"
#include "tests/resource_ui/elements/image/ImageTestSupport.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogRadioList.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::PropertyDialOverlayElementData;
using UI::ResourceUI::PropertyDialOverlayElementView;
using UI::ResourceUI::PropertyOverlayElementData;
using UI::ResourceUI::PropertyOverlayElementView;

// The source at index 0 carries a pd of 24, which is the first value shown in the tests that do
// not set another. The path {0} used by default below leads to it.
constexpr const char* kModel = R"({"locales":[
  {"type":"Source","name":"V","propertyValues":[{"name":"pd","value":24,"type":0}]},
  {"type":"ElectricalComponent","name":"Motor"}],
  "localeConnections":[{"start":[0,0],"finish":[1,0]},{"start":[1,1],"finish":[0,1]}],
  "groundTerminal":[0,1]})";

class PropertyOverlayViewTest : public ImageTest {
 protected:
  // The image is only added here, not drawn. Tests draw it when they need it, so a record can be
  // set up before any view exists.
  void SetUp() override {
    ImageTest::SetUp();
    model = engine::SceneObject::Create("EMS")->AddComponent<Electrical::SystemController>();
    ASSERT_NO_FATAL_FAILURE(Electrical::testing::BuildFromDefinition(model, kModel));
    ASSERT_FALSE(model->locales.empty());
    image = Add<ImageElementData>("Diagram");
  }
  // Binds the record to a locale path and a property name but does not draw it, which leaves room
  // to set scale, margin or dial type first.
  template <class T>
  std::shared_ptr<T> Overlay(const std::string& label, const std::string& property,
                             std::vector<int32_t> path = {0}) {
    auto record = AddTo<T>(image, label);
    UI::ResourceUI::PropertyBinding::LocalePath(*record, path);
    UI::ResourceUI::PropertyBinding::PropertyName(*record, property);
    return record;
  }
  template <class T>
  void Draw(const std::shared_ptr<T>& record) {
    // The overlay's parent transform belongs to the image's view, so the image has to be drawn
    // first. A second overlay in the same test reuses that view.
    if (!image->isDrawn()) DrawnImage(image);
    record->Draw(image->imageView()->contentParent.get(), true);
  }
  // Returns the model's own property object, so SetValue on it reaches the subscribed views. It
  // relies on the pd entry that kModel gives the source.
  std::shared_ptr<Electrical::PhysicalProperty> Pd() const {
    return model->locales[0]->properties.find(Electrical::Measurable::pd)->second;
  }

  Electrical::SystemController* model = nullptr;
  std::shared_ptr<ImageElementData> image;
};

TEST_F(PropertyOverlayViewTest, TheLabelFollowsThePropertysValue) {
  auto record = Overlay<PropertyOverlayElementData>("Voltage: {0} V", "pd");
  Draw(record);
  auto* view = dynamic_cast<PropertyOverlayElementView*>(record->resourceElement.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->text);
  EXPECT_EQ(view->text->text(), "Voltage: 24.0 V");
  // The view must update from the change alone, as nothing redraws it. One decimal is kept, so
  // 119.96 rounds to 120.0.
  Pd()->SetValue(119.96f);
  EXPECT_EQ(view->text->text(), "Voltage: 120.0 V");
}

// With nothing to follow there is no value to insert, so the placeholder stays visible as typed.
// The empty name takes the same path as an unknown one.
TEST_F(PropertyOverlayViewTest, ANameThatIsNotAPropertyShowsTheLabelAsWritten) {
  for (const char* name : {"Current", "volts", ""}) {
    auto record = Overlay<PropertyOverlayElementData>("Voltage: {0} V", name);
    Draw(record);
    auto* view = dynamic_cast<PropertyOverlayElementView*>(record->resourceElement.get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text->text(), "Voltage: {0} V") << name;
    EXPECT_FALSE(view->binding.following());
  }
}

TEST_F(PropertyOverlayViewTest, ANewPropertyEndsTheOldSubscription) {
  auto record = Overlay<PropertyOverlayElementData>("{0}", "pd");
  Draw(record);
  auto* view = dynamic_cast<PropertyOverlayElementView*>(record->resourceElement.get());
  ASSERT_NE(view, nullptr);
  // Moves the binding to a name that does not resolve on this source. The text already shown is
  // kept, so a later change of pd would be noticed as a text other than 24.0.
  record->property("Current");
  Pd()->SetValue(5.0f);
  EXPECT_EQ(view->text->text(), "24.0") << "no longer follows pd";
  // Binding again must show the current value at once. The change to 5 happened while nothing was
  // subscribed, so no further event will deliver it.
  record->property("pd");
  EXPECT_EQ(view->text->text(), "5.0");
}

TEST_F(PropertyOverlayViewTest, AValueChangeAfterTheOverlayIsGoneReachesNothing) {
  auto record = Overlay<PropertyOverlayElementData>("{0}", "pd");
  Draw(record);
  auto* view = dynamic_cast<PropertyOverlayElementView*>(record->resourceElement.get());
  ASSERT_NE(view, nullptr);
  // Destroys the view at once rather than at the end of a frame, so it is really gone when the
  // property changes. The property outlives the view, and a subscription left on it would call
  // into a dead object. Reaching the end of the test is the check.
  engine::Object::DestroyImmediate(view->sceneObject());
  Pd()->SetValue(7.0f);  // the subscription ended with the view
  SUCCEED();
}

TEST_F(PropertyOverlayViewTest, TheCircularNeedleTurnsWithTheValueAndTheScale) {
  auto record = Overlay<PropertyDialOverlayElementData>("", "pd");
  record->scale({0.0f, 240.0f});
  record->margin(0.125f);
  // Set before drawing, so the first angle comes from the draw itself. The value 120 is half of
  // 240 and points upright; with a margin of 0.125 the ends of the scale lie 135 degrees to either
  // side.
  Pd()->SetValue(120.0f);
  Draw(record);
  auto* view = dynamic_cast<PropertyDialOverlayElementView*>(record->resourceElement.get());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->icon->text(), PropertyDialOverlayElementView::kNeedle);
  EXPECT_NEAR(view->needleAngle(), 0.0f, 0.01f);
  Pd()->SetValue(0.0f);
  EXPECT_NEAR(view->needleAngle(), -135.0f, 0.01f);
  Pd()->SetValue(240.0f);
  EXPECT_NEAR(view->needleAngle(), 135.0f, 0.01f);
  // A scale without width puts the needle at the start instead of dividing by zero.
  record->scale({3.0f, 3.0f});
  EXPECT_NEAR(view->needleAngle(), -135.0f, 0.01f);
}

TEST_F(PropertyOverlayViewTest, TheMarginAndRangePromptsRefuseNonNumbers) {
  auto record = Overlay<PropertyDialOverlayElementData>("", "pd");
  Draw(record);
  auto* view = dynamic_cast<PropertyDialOverlayElementView*>(record->resourceElement.get());
  ASSERT_NE(view, nullptr);
  // A number outside the range is accepted but limited to 0.5. Text that is no number is refused
  // with a toast and leaves the stored margin alone.
  view->SetMargin("0.7");
  EXPECT_FLOAT_EQ(record->margin(), 0.5f);
  const size_t toasts = UI::DialogManager::toasts().size();
  view->SetMargin("0,2");
  EXPECT_FLOAT_EQ(record->margin(), 0.5f);
  ASSERT_EQ(UI::DialogManager::toasts().size(), toasts + 1);
  EXPECT_EQ(UI::DialogManager::toasts().back(),
            "Value was not set as it could not be converted into a float!");
  // Both texts are bad, yet the last toast names the minimum, so that is the error the user is
  // left with.
  view->SetMinMax("low", "high");
  EXPECT_EQ(UI::DialogManager::toasts().back(),
            "Minimum value could not be converted into a float!");
  // The minimum is valid here, but the bad maximum must keep it from being stored alone. The scale
  // is still 0..1 afterwards.
  view->SetMinMax("1", "high");
  EXPECT_EQ(UI::DialogManager::toasts().back(),
            "Maximum value could not be converted into a float!");
  EXPECT_EQ(record->scale(), engine::Vector2(0.0f, 1.0f));
  view->SetMinMax("0", "2");
  EXPECT_EQ(record->scale(), engine::Vector2(0.0f, 2.0f));
}

TEST_F(PropertyOverlayViewTest, TheLinearNeedleSlidesBetweenTheMarginsAndASwitchBackFillsTheDial) {
  auto record = Overlay<PropertyDialOverlayElementData>("", "pd");
  record->dialType(PropertyDialOverlayElementData::kLinear);
  record->margin(0.1f);
  record->scale({0.0f, 100.0f});
  Pd()->SetValue(0.0f);
  Draw(record);
  auto* view = dynamic_cast<PropertyDialOverlayElementView*>(record->resourceElement.get());
  ASSERT_NE(view, nullptr);
  engine::RectTransform* needle = view->icon->rectTransform();
  // The needle slides over several frames, so the test has to run the player before it can read a
  // resting position. Three frames, as used further down, catch it on the way.
  engine::Player::Run(40);  // past the 0.5 s slide
  EXPECT_NEAR(needle->anchorMin().x, 0.1f, 0.001f);
  // Both x anchors meet at the needle's position, while the y anchor reaches the top of the dial.
  // The value 0 with a margin of 0.1 rests at 0.1, and 100 rests at 0.9.
  EXPECT_NEAR(needle->anchorMax().x, 0.1f, 0.001f);
  EXPECT_FLOAT_EQ(needle->anchorMax().y, 1.0f);
  Pd()->SetValue(100.0f);
  engine::Player::Run(3);
  EXPECT_GT(needle->anchorMin().x, 0.1f);
  EXPECT_LT(needle->anchorMin().x, 0.9f) << "still sliding";
  engine::Player::Run(40);
  EXPECT_NEAR(needle->anchorMin().x, 0.9f, 0.001f);

  // The linear layout squeezed the anchors to one x position. Going back to circular must spread
  // them over the whole dial again, or the needle would turn about the wrong place.
  record->dialType(PropertyDialOverlayElementData::kCircular);
  EXPECT_EQ(needle->anchorMin(), engine::Vector2(0.0f, 0.0f));
  EXPECT_EQ(needle->anchorMax(), engine::Vector2(1.0f, 1.0f));
  // The value is 100 on 0..100, so the fraction is 1 and the angle is -180 + 360 * 0.9 = 144.
  EXPECT_NEAR(view->needleAngle(), 180.0f - 36.0f, 0.01f) << "the value shown again at once";
  // Any other type neither lays out nor moves the needle.
  record->dialType(2);
  // On a circular dial the value 0 would turn the needle to -144. The angle of 0 therefore shows
  // that the change was ignored.
  Pd()->SetValue(0.0f);
  EXPECT_NEAR(view->needleAngle(), 0.0f, 0.01f) << "the rotation reset by the switch stays";
}

TEST_F(PropertyOverlayViewTest, TheMenusAddTheBindingEntriesInOrder) {
  // Returns the texts of the last n options, or all of them if there are fewer. Comparing only the
  // tail keeps the test independent of the general entries that come before.
  const auto tail = [](const UI::OptionDataList& list, size_t n) {
    std::vector<std::string> texts;
    for (size_t i = list.options.size() - std::min(n, list.options.size()); i < list.options.size();
         ++i)
      texts.push_back(list.options[i]->text);
    return texts;
  };
  auto dial = Overlay<PropertyDialOverlayElementData>("", "pd");
  Draw(dial);
  auto* dialView = dynamic_cast<PropertyDialOverlayElementView*>(dial->resourceElement.get());
  ASSERT_NE(dialView, nullptr);
  EXPECT_EQ(tail(dialView->EditorOptions(), 6),
            (std::vector<std::string>{"Set locale", "Set property", "Set dial type", "Set margin",
                                      "Set property range", "Set color"}));
  // Without a resolved node there is no property to set.
  auto value = Overlay<PropertyOverlayElementData>("{0}", "pd", {9});
  Draw(value);
  auto* valueView = dynamic_cast<PropertyOverlayElementView*>(value->resourceElement.get());
  ASSERT_NE(valueView, nullptr);
  // Delete is the entry just before the binding entries. Finding it directly ahead of Set locale
  // shows that Set property was left out, since path {9} leads to no locale in a model of two.
  EXPECT_EQ(tail(valueView->EditorOptions(), 2),
            (std::vector<std::string>{"Delete", "Set locale"}));
}

// The menu's "Set dial type" row asks for the type and lays the needle out for the choice.
TEST_F(PropertyOverlayViewTest, TheDialTypeRowSwitchesTheNeedlesLayout) {
  auto record = Overlay<PropertyDialOverlayElementData>("", "pd");
  // Puts the value 24 exactly halfway, which is upright on a circular dial and 0.5 on a linear one
  // whatever the margin.
  record->scale({0.0f, 48.0f});
  Draw(record);
  auto* view = dynamic_cast<PropertyDialOverlayElementView*>(record->resourceElement.get());
  ASSERT_NE(view, nullptr);
  ASSERT_NEAR(view->needleAngle(), 0.0f, 0.01f) << "24 of 0..48 points up";
  std::shared_ptr<UI::OptionData> row;
  for (const auto& option : view->EditorOptions().options) {
    if (option && option->text == "Set dial type") row = option;
  }
  ASSERT_TRUE(row);
  // Opens the dialog through the menu row, picks an entry and confirms it. The list is expected to
  // start on entry 0 both times, even when the record is already linear. A failed ASSERT leaves
  // only this lambda, not the test.
  const auto choose = [&](int32_t index) {
    row->onOptionSelected();
    auto lists = engine::FindObjectsOfType<UI::DialogRadioList>(true);
    ASSERT_EQ(lists.size(), 1u);
    UI::DialogRadioList* list = lists.front();
    ASSERT_EQ(list->selectionItems.size(), 2u) << "Circular, Linear";
    EXPECT_EQ(list->selectedIndex, 0);
    list->OnItemClick(index);
    list->AffirmativeButtonClicked();
    // Lets the confirmed dialog close. The next call expects exactly one radio list in the scene
    // and would otherwise find the old one as well.
    engine::Player::Run(2);
  };
  choose(PropertyDialOverlayElementData::kLinear);
  EXPECT_EQ(record->dialType(), PropertyDialOverlayElementData::kLinear);
  engine::Player::Run(40);  // past the slide
  engine::RectTransform* needle = view->icon->rectTransform();
  EXPECT_NEAR(needle->anchorMin().x, 0.5f, 0.001f) << "the value shown on the new scale";
  EXPECT_NEAR(needle->anchorMax().x, 0.5f, 0.001f);
  choose(PropertyDialOverlayElementData::kCircular);
  EXPECT_EQ(record->dialType(), PropertyDialOverlayElementData::kCircular);
  EXPECT_EQ(needle->anchorMin(), engine::Vector2(0.0f, 0.0f));
  EXPECT_EQ(needle->anchorMax(), engine::Vector2(1.0f, 1.0f));
}

TEST_F(PropertyOverlayViewTest, TheAddRowsPutADrawnEmptyOverlayUnderTheImage) {
  // Both options are built from the image's view and its content parent, so these have to exist
  // first.
  DrawnImage(image);
  auto* parent = image->imageView();
  auto value =
      PropertyOverlayElementView::AddAsChildElementOption(parent, parent->contentParent.get());
  auto dial =
      PropertyDialOverlayElementView::AddAsChildElementOption(parent, parent->contentParent.get());
  EXPECT_EQ(value->text, "Property Overlay Element");
  EXPECT_EQ(dial->text, "Property Dial Overlay Element");
  value->onOptionSelected();
  // The new record is found as the last child ID of the image. This lookup therefore has to come
  // before the dial is added, which puts its own ID at the end.
  auto addedValue = std::dynamic_pointer_cast<PropertyOverlayElementData>(
      loader->GetSceneData(image->childrenIDs.back()));
  ASSERT_TRUE(addedValue);
  // A view of the matching type shows that the row also drew the record, as the test never calls
  // Draw.
  EXPECT_NE(dynamic_cast<PropertyOverlayElementView*>(addedValue->resourceElement.get()), nullptr);
  dial->onOptionSelected();
  auto addedDial = std::dynamic_pointer_cast<PropertyDialOverlayElementData>(
      loader->GetSceneData(image->childrenIDs.back()));
  ASSERT_TRUE(addedDial);
  EXPECT_NE(dynamic_cast<PropertyDialOverlayElementView*>(addedDial->resourceElement.get()),
            nullptr);
}

}  // namespace
}  // namespace Quorvanta::Tests
