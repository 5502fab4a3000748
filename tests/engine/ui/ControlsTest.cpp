/*
 * Exercises the UI controls through simulated pointer, keyboard and text input as well as through
 * their setters. The tests make controls with UIFactory, place them at known screen points with
 * At, and send input through the helpers of the event fixture. Player frames then let the event
 * system, fades and scroll views act, after which values, visuals and recorded events are
 * compared. The expected numbers assume a 1920 x 1080 screen and 60 frames a second.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/runtime/Time.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/text/Text.h"
#include "tests/engine/ui/EventTestSupport.h"

namespace engine::testing {
namespace {

class ControlsTest : public EventTest {
 protected:
  // A control's object placed with its centre at a screen point.
  template <class T>
  T* At(T* control, Vector2 centre) {
    RectTransform* rt = control->rectTransform();
    // Turns a screen point into an offset from the canvas centre, (960, 540): (300, 300) becomes
    // (-660, -240). This holds for a control anchored and pivoted at its centre, directly under an
    // unscaled canvas that fills the screen.
    rt->anchoredPosition({centre.x - 960, centre.y - 540});
    return control;
  }
  void Click(Vector2 p) {
    Press(p);
    Release(p);
  }
  // Event records live in the fixture: objects' callbacks may still run at teardown.
  std::vector<std::string> ends;
  std::vector<std::string> values;
};

TEST_F(ControlsTest, ButtonClicksAndSelectsOnPress) {
  Button* button = At(UIFactory::CreateButton(canvas->transform()), {300, 300});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Click({300, 300});  // on its label: the click reaches the button
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events->currentSelectedGameObject(), button->sceneObject());
  Click({1500, 900});  // pressing nothing deselects
  EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
  // The same click as before now has no effect, so the count stays at 1.
  button->interactable(false);
  Click({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ColourTintFadesOnUnscaledTime) {
  Button* button = At(UIFactory::CreateButton(canvas->transform()), {300, 300});
  Graphic* g = button->targetGraphic();
  ColorBlock colors = button->colors();
  colors.highlightedColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
  // 0.1 s is 6 frames at 60 a second, which the step counts below rely on.
  colors.fadeDuration = 0.1f;
  // The block edited above is a local copy, so it takes effect only when it is handed back.
  button->colors(colors);
  EXPECT_EQ(g->canvasRenderer().GetColor(), Color::white);
  // Stopping scaled time shows that the fade does not depend on it.
  Time::timeScale(0.0f);
  Pointer({300, 300}, false);  // enter: the fade starts and takes its first step
  for (int i = 0; i < 2; ++i)
    Player::Frame();
  EXPECT_NEAR(g->canvasRenderer().GetColor().r, 1.0f - 0.5f * 0.5f, 1e-4f);  // 3 of 6 steps
  Player::Run(3);
  EXPECT_EQ(g->canvasRenderer().GetColor(), colors.highlightedColor);
  EXPECT_EQ(g->color(), Color::white);  // the graphic's own colour is left alone
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
}

TEST_F(ControlsTest, ACanvasGroupAboveMakesControlsNonInteractable) {
  Button* button = At(UIFactory::CreateButton(canvas->transform()), {300, 300});
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  auto* group = canvas->sceneObject()->AddComponent<CanvasGroup>();
  group->interactable(false);
  EXPECT_FALSE(button->IsInteractable());
  // interactable() is the button's own flag, which the group leaves alone. IsInteractable() also
  // takes the groups above into account.
  EXPECT_TRUE(button->interactable());
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  // Gives the tint time to finish fading to the disabled colour.
  Player::Run(6);
  EXPECT_EQ(button->targetGraphic()->canvasRenderer().GetColor(), button->colors().disabledColor);
  Click({300, 300});
  EXPECT_EQ(clicks, 0);
  // The button itself was never changed, so lifting the group's block is enough to make it respond
  // again.
  group->interactable(true);
  Click({300, 300});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, ArrowsFollowExplicitNavigationAndReturnSubmits) {
  Button* a = At(UIFactory::CreateButton(canvas->transform(), "A"), {300, 600});
  Button* b = At(UIFactory::CreateButton(canvas->transform(), "B"), {300, 500});
  Button* c = At(UIFactory::CreateButton(canvas->transform(), "C"), {300, 400});
  Navigation nav;
  nav.mode = Navigation::Mode::Explicit;
  nav.selectOnDown = c;  // skips B
  // Only A gets explicit navigation. C keeps the automatic kind, so going up from it finds B, 100
  // pixels away, before A at 200.
  a->navigation(nav);
  int cClicks = 0;
  c->onClick.AddListener([&] { ++cClicks; });
  a->Select();
  Key(KeyCode::DownArrow);
  EXPECT_EQ(events->currentSelectedGameObject(), c->sceneObject());
  Key(KeyCode::Return);
  EXPECT_EQ(cClicks, 1);
  Key(KeyCode::UpArrow);  // automatic navigation: the nearest one above
  EXPECT_EQ(events->currentSelectedGameObject(), b->sceneObject());
}

TEST_F(ControlsTest, ToggleRaisesItsEventOnlyOnChange) {
  Toggle* toggle = UIFactory::CreateToggle(canvas->transform());
  std::vector<bool> seen;
  toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
  EXPECT_TRUE(toggle->isOn());
  toggle->isOn(true);
  toggle->isOn(false);
  toggle->SetIsOnWithoutNotify(true);
  // Of the three changes one is reported: setting true again changes nothing, and the last call is
  // silent by request.
  EXPECT_EQ(seen, (std::vector<bool>{false}));
  EXPECT_TRUE(toggle->isOn());
  Player::Run(6);  // the checkmark fades back in
  EXPECT_FLOAT_EQ(toggle->graphic()->canvasRenderer().GetAlpha(), 1.0f);
}

TEST_F(ControlsTest, AToggleGroupKeepsOneOn) {
  SceneObject* holder = UIFactory::CreateUIObject("Group", canvas->transform());
  auto* group = holder->AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (const char* name : {"T0", "T1", "T2"}) {
    Toggle* t = UIFactory::CreateToggle(canvas->transform(), name);
    // Switched off silently before joining the group and before the listener is added, so the
    // group starts with none on and no changes recorded.
    t->SetIsOnWithoutNotify(false);
    t->group(group);
    // name is captured by value. It points to a string literal, so it stays valid after the loop.
    t->onValueChanged.AddListener(
        [&changes, name](bool on) { changes.push_back(std::string(name) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  group->EnsureValidState();
  EXPECT_TRUE(toggles[0]->isOn());  // none on and no switching off: the first

  // Drops what EnsureValidState caused, so that the next check sees the switch to T2 alone.
  changes.clear();
  toggles[2]->isOn(true);
  // The toggle that was on is switched off, and reports it, before the new one reports that it is
  // on.
  EXPECT_EQ(changes, (std::vector<std::string>{"T0-", "T2+"}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[2]}));

  changes.clear();
  // While the group does not allow switching off, the request is refused without an event.
  toggles[2]->isOn(false);  // the only one on stays on
  EXPECT_TRUE(toggles[2]->isOn());
  EXPECT_TRUE(changes.empty());

  group->allowSwitchOff = true;
  toggles[2]->isOn(false);
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(changes, (std::vector<std::string>{"T2-"}));
}

TEST_F(ControlsTest, SliderClampsRoundsAndFollowsTheValue) {
  Slider* slider = At(UIFactory::CreateSlider(canvas->transform()), {500, 500});
  std::vector<float> values;
  slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  // Raising the minimum lifts the value to 10, which is the first event recorded below. The new
  // maximum leaves 10 in range and adds none.
  slider->minValue(10);
  slider->maxValue(20);
  slider->value(12.5f);
  // (12.5 - 10) / (20 - 10) = 0.25. The fill's right edge and the handle sit at that fraction.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
  EXPECT_FLOAT_EQ(slider->fillRect()->anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(slider->handleRect()->anchorMin().x, 0.25f);
  slider->value(99);
  EXPECT_FLOAT_EQ(slider->value(), 20);
  // The value is 20 at this point, already whole, so this raises no event.
  slider->wholeNumbers(true);
  slider->value(12.5f);  // halves round to even
  EXPECT_FLOAT_EQ(slider->value(), 12);
  EXPECT_EQ(values, (std::vector<float>{10, 12.5f, 20, 12}));

  // Pressing at the middle of the handle area (140 wide, centred at 500) sets the middle.
  slider->wholeNumbers(false);
  Press({500, 500});
  EXPECT_FLOAT_EQ(slider->value(), 15);
  // 35 of the 140 pixels are 0.25, so the value goes from 0.5 to 0.75 of the range: 10 + 0.75 * 10
  // = 17.5.
  Pointer({535, 500}, true);  // a quarter further right
  EXPECT_FLOAT_EQ(slider->value(), 17.5f);
  Release({535, 500});
}

TEST_F(ControlsTest, ScrollbarValuesSnapToSteps) {
  Scrollbar* bar = UIFactory::CreateScrollbar(canvas->transform());
  // Five steps lie at 0, 0.25, 0.5, 0.75 and 1, so 0.3 snaps to 0.25.
  bar->numberOfSteps(5);
  bar->value(0.3f);
  EXPECT_FLOAT_EQ(bar->value(), 0.25f);
  bar->size(0.5f);
  bar->value(1.0f);
  // The handle's lower edge is value * (1 - size) = 1 * 0.5 and its upper edge lies size above
  // that, so at value 1 it touches the end of the bar.
  EXPECT_FLOAT_EQ(bar->handleRect()->anchorMin().y, 0.5f);
  EXPECT_FLOAT_EQ(bar->handleRect()->anchorMax().y, 1.0f);
}

TEST_F(ControlsTest, ScrollViewMovesItsContentWithinBounds) {
  ScrollRect* scroll = At(UIFactory::CreateScrollView(canvas->transform()), {500, 500});
  RectTransform* content = scroll->content();  // 300 high in a 200 high view, at its top
  std::vector<Vector2> positions;
  scroll->onValueChanged.AddListener([&](Vector2 p) { positions.push_back(p); });
  Player::Frame();
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  // The content can travel 300 - 200 = 100. Position 1 is the top, with y at 0, and position 0 the
  // bottom, with y at 100, so 0.5 gives 50.
  scroll->verticalNormalizedPosition(0.0f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100.0f);
  scroll->verticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 50.0f);
  Player::Frame();
  ASSERT_FALSE(positions.empty());
  EXPECT_FLOAT_EQ(positions.back().y, 0.5f);
  EXPECT_FLOAT_EQ(scroll->verticalScrollbar()->value(), 0.5f);
  // The scrollbar's handle shows the visible share of the content.
  EXPECT_NEAR(scroll->verticalScrollbar()->size(), 200.0f / 300.0f, 1e-5f);

  scroll->movementType = ScrollRect::MovementType::Clamped;
  Input::state().AddScroll({0, 500});  // far past the top: clamped
  Pointer({500, 500}, false);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);

  Press({500, 500});  // drag down by 30: the content follows
  Pointer({500, 470}, true);
  Pointer({500, 440}, true);
  Release({500, 440});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);  // already at the top: clamped
  Press({500, 440});  // the drag counts from where it began, 10 pixels on
  Pointer({500, 450}, true);
  // The drag began at 450, so the content moves by 500 - 450 = 50 and not by the 60 since the
  // press. Moving the pointer up raises y, away from the top.
  Pointer({500, 500}, true);
  Release({500, 500});
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 50.0f);
}

// A scroll view keeps the content's bounds it last measured while nothing they are made
// from changed: after each change its answers equal those of a scroll view that never
// measured before, to the bit.
TEST_F(ControlsTest, ScrollViewMeasuresTheContentAgainAfterAnyChange) {
  ScrollRect* scroll = At(UIFactory::CreateScrollView(canvas->transform()), {500, 500});
  RectTransform* content = scroll->content();
  RectTransform* view = scroll->viewport();
  ASSERT_NE(content, nullptr);
  ASSERT_NE(view, nullptr);
  // Makes the content 200 wider, so that x is put to the test as well as y.
  content->sizeDelta({content->sizeDelta().x + 200, content->sizeDelta().y});
  // Computes the answer with a new scroll view on the same content and viewport, which has no
  // earlier measurement to fall back on. It is destroyed at once, so that no second scroll view
  // goes on holding the shared content.
  auto fresh = [&] {
    auto* other = MakeRect("fresh", canvas->transform())->sceneObject()->AddComponent<ScrollRect>();
    other->content(content);
    other->viewport(view);
    const Vector2 answer = other->normalizedPosition();
    Object::DestroyImmediate(other->sceneObject());
    return answer;
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  // The changes add up: each case works on what the earlier ones left behind. They cover the
  // content's place, size, pivot and rotation, the view's size, and the transforms above both.
  const Case cases[] = {
      {"nothing", [] {}},
      {"content scrolled",
       [&] { content->anchoredPosition(content->anchoredPosition() + Vector2(-40, 30)); }},
      {"content taller", [&] { content->sizeDelta(content->sizeDelta() + Vector2(0, 120)); }},
      {"content pivot",
       [&] {
         content->pivot({0.2f, 0.7f});
       }},
      {"content turned", [&] { content->localRotation(Quaternion::Euler(0, 0, 10)); }},
      {"view narrower", [&] { view->sizeDelta(view->sizeDelta() - Vector2(30, 0)); }},
      {"scroll view moved",
       [&] {
         scroll->rectTransform()->anchoredPosition({-300, 120});
       }},
      {"canvas scaled",
       [&] {
         canvas->transform()->localScale({1.5f, 1.5f, 1.0f});
       }},
  };
  // The position is read before each change so that there is a measurement to go stale. No frame
  // runs between the change and the next reading, so the getter itself has to notice it.
  for (const Case& c : cases) {
    (void)scroll->normalizedPosition();
    c.apply();
    // Taken before fresh() runs, so the second scroll view cannot influence this answer.
    const Vector2 kept = scroll->normalizedPosition();
    const Vector2 expected = fresh();
    // Compared exactly and not within a tolerance, because measuring the same things again must
    // give the same bits.
    EXPECT_EQ(kept.x, expected.x) << c.change;
    EXPECT_EQ(kept.y, expected.y) << c.change;
  }
}

// Frames in which nothing changed skip the scroll view's late update; each change below,
// made after such frames, is still seen by the next frame: content out of range is brought
// back (200 high view, 300 high content, so 100 is its lowest place) and the value is told.
TEST_F(ControlsTest, ScrollViewSeesChangesAfterStillFrames) {
  struct Case {
    const char* change;
    std::function<void(ScrollRect&)> before;  // made before the still frames
    std::function<void(ScrollRect&)> apply;
    // Where the content must be after one frame: its height less the view's. A content of 250
    // gives 250 - 200 = 50, and a view of 240 gives 300 - 240 = 60.
    float expectedY;
  };
  auto moveTo = [](float y) {
    // y is captured by value because the returned function is called after moveTo has returned.
    return [y](ScrollRect& s) { s.content()->anchoredPosition({0, y}); };
  };
  const Case cases[] = {
      {"content pushed past its end", nullptr, moveTo(500), 100},
      {"content shorter", moveTo(100),
       [](ScrollRect& s) { s.content()->sizeDelta(s.content()->sizeDelta() - Vector2(0, 50)); },
       50},
      {"view taller", moveTo(100),
       [](ScrollRect& s) {
         s.rectTransform()->sizeDelta(s.rectTransform()->sizeDelta() + Vector2(0, 40));
       },
       60},
      {"movement restricted again",
       [](ScrollRect& s) {
         s.movementType = ScrollRect::MovementType::Unrestricted;
         s.content()->anchoredPosition({0, 500});
       },
       [](ScrollRect& s) { s.movementType = ScrollRect::MovementType::Clamped; }, 100},
  };
  for (const Case& c : cases) {
    ScrollRect* scroll = At(UIFactory::CreateScrollView(canvas->transform()), {500, 500});
    // The first case has nothing to prepare, and calling an empty std::function would throw.
    if (c.before) c.before(*scroll);
    int told = 0;
    scroll->onValueChanged.AddListener([&told](Vector2) { ++told; });
    // Three frames let the view settle after being created and prepared, which may itself raise
    // events. The counts are therefore taken afterwards, and the fourth frame is the one checked
    // for stillness.
    Player::Frame();
    Player::Frame();
    Player::Frame();
    const int stillTold = told;
    const float stillY = scroll->content()->anchoredPosition().y;
    Player::Frame();
    EXPECT_EQ(told, stillTold) << c.change;  // a still frame tells nothing
    EXPECT_EQ(scroll->content()->anchoredPosition().y, stillY) << c.change;
    c.apply(*scroll);
    // A single frame has to be enough, both to move the content and to tell the listener.
    Player::Frame();
    EXPECT_FLOAT_EQ(scroll->content()->anchoredPosition().y, c.expectedY) << c.change;
    EXPECT_GT(told, stillTold) << c.change;
    // Destroyed before told goes out of scope, because the listener refers to it, and so that the
    // next case has the place to itself.
    Object::DestroyImmediate(scroll->sceneObject());
  }
}

struct InputCase {
  const char* label;
  InputField::ContentType type;
  // The largest number of characters, with 0 for no limit.
  int32_t limit;
  std::string typed;
  std::string text;
  // What the text component displays, which differs from the text for hidden types.
  std::string shown;
};

TEST_F(ControlsTest, InputFieldsValidateTypedCharacters) {
  // Refused characters are dropped and typing goes on: in "-5-3" the second minus is lost, leaving
  // "-53". The email case loses its second @ and the second of two dots in a row. The name case
  // loses the doubled space and has its letter case corrected. Hidden text shows one star per code
  // point, so "pä!" gives three although ä takes two bytes in UTF-8.
  const std::vector<InputCase> cases = {
      {"integer refuses letters", InputField::ContentType::IntegerNumber, 0, "1a2", "12", "12"},
      {"integer sign only first", InputField::ContentType::IntegerNumber, 0, "-5-3", "-53", "-53"},
      {"decimal point once", InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23", "1.23"},
      {"alphanumeric", InputField::ContentType::Alphanumeric, 0, "a b!9", "ab9", "ab9"},
      {"names are capitalised", InputField::ContentType::Name, 0, "jOHN  smith", "John Smith",
       "John Smith"},
      {"email", InputField::ContentType::EmailAddress, 0, "a@b@c..d", "a@bc.d", "a@bc.d"},
      {"pin digits shown hidden", InputField::ContentType::Pin, 0, "12ab3", "123", "***"},
      {"password shown hidden", InputField::ContentType::Password, 0, "pä!", "pä!", "***"},
      {"character limit in code points", InputField::ContentType::Standard, 3, "äbcdef", "äbc",
       "äbc"},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.label);
    InputField* field = UIFactory::CreateInputField(canvas->transform());
    field->contentType(c.type);
    field->characterLimit(c.limit);
    field->Select();
    EXPECT_TRUE(field->isFocused());
    // The text is only queued here. The frame that follows hands it to the focused field.
    Input::state().TypeText(c.typed);
    Player::Frame();
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->textComponent()->text(), c.shown);
    // Takes the focus away, so that the text of the next case does not reach this field too.
    events->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(field->isFocused());
  }
}

TEST_F(ControlsTest, InputFieldEditingKeysAndEndOfEdit) {
  InputField* field = UIFactory::CreateInputField(canvas->transform());
  field->onEndEdit.AddListener([&](std::string s) { ends.push_back(s); });
  field->onValueChanged.AddListener([&](std::string s) { values.push_back(s); });
  field->text("old");
  // The placeholder is shown only while the text is empty.
  EXPECT_FALSE(field->placeholder()->enabled());
  field->ActivateInputField();
  Input::state().TypeText("ab");  // focusing selected everything: typing replaces it
  Player::Frame();
  EXPECT_EQ(field->text(), "ab");
  Key(KeyCode::Backspace);
  // Moves the caret to the front, so the x goes before the a.
  Key(KeyCode::Home);
  Input::state().TypeText("x");
  Player::Frame();
  EXPECT_EQ(field->text(), "xa");
  Key(KeyCode::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"xa"}));

  field->ActivateInputField();
  // ProcessEvent hands the key straight to the field, without a frame or the input state.
  // Activating the field selected its whole text, so one Delete empties it.
  field->ProcessEvent({KeyCode::Delete, 0, false});  // deletes the selection
  EXPECT_TRUE(field->text().empty());
  EXPECT_TRUE(field->placeholder()->enabled());
  field->ProcessEvent({KeyCode::Escape, 0, false});  // restores the text from before
  EXPECT_EQ(field->text(), "xa");
  // Typed characters are reported one by one, so "ab" appears as "a" and then "ab". Setting the
  // text from code and restoring it with Escape are reported as well.
  EXPECT_EQ(values, (std::vector<std::string>{"old", "a", "ab", "a", "xa", "", "xa"}));

  field->readOnly = true;
  field->ActivateInputField();
  field->ProcessEvent({KeyCode::None, U'q', false});
  EXPECT_EQ(field->text(), "xa");
}

TEST_F(ControlsTest, CustomValidatorDecides) {
  InputField* field = UIFactory::CreateInputField(canvas->transform());
  field->contentType(InputField::ContentType::Custom);
  // The validator returns the character to insert, or 0 to refuse it. Here a becomes A, 1 is
  // dropped and b becomes B.
  field->onValidateInput = [](const std::string&, int32_t, char32_t c) -> char32_t {
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : 0;
  };
  field->ActivateInputField();
  for (char32_t c : std::u32string(U"a1b"))
    field->ProcessEvent({KeyCode::None, c, false});
  EXPECT_EQ(field->text(), "AB");
}

TEST_F(ControlsTest, UiTemplatesCopyWithTheirBindings) {
  RegisterUITemplate("Tests/Confirm", [](SceneObject& root) {
    // The cast relies on the template's root having a RectTransform.
    static_cast<RectTransform*>(root.transform())->sizeDelta({300, 120});
    Button* ok = UIFactory::CreateButton(root.transform(), "OK");
    ok->rectTransform()->anchoredPosition({0, -30});
    UIFactory::CreateText(root.transform(), "Message", "Sure?");
  });
  SceneObject* templ = Resources::LoadTemplate("Tests/Confirm");
  ASSERT_NE(templ, nullptr);
  EXPECT_EQ(templ->layer(), UIFactory::kUILayer);
  SceneObject* copy = Instantiate(templ, canvas->transform());
  auto* ok = copy->transform()->Find("OK")->sceneObject()->GetComponent<Button>();
  ASSERT_NE(ok, nullptr);
  // The reference to the graphic must lead into the copy; if it still led to the template, tinting
  // the copy's button would colour the template.
  EXPECT_EQ(ok->targetGraphic(), ok->sceneObject()->GetComponent<Graphic>());  // the copy's own
  EXPECT_NE(copy->transform()->Find("OK/Text"), nullptr);
  EXPECT_EQ(copy->transform()->Find("Message")->sceneObject()->GetComponent<Text>()->text(),
            "Sure?");
  int clicks = 0;
  ok->onClick.AddListener([&] { ++clicks; });
  // The copy sits at the canvas centre, (960, 540), and the button 30 below it, as the template
  // placed it.
  Click({960, 540 - 30});
  EXPECT_EQ(clicks, 1);
  // Removes the name again, so that the registration does not outlast the test.
  Resources::UnregisterTemplate("Tests/Confirm");
}

}  // namespace
}  // namespace engine::testing
