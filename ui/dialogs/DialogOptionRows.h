#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/text/Text.h"
#include "ui/style/FontIcon.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI {

// A list row that knows its index and runs its click action with it on a pointer click
// or a submit.
class DialogClickableOption : public engine::UIBehaviour,
                              public engine::IPointerClickHandler,
                              public engine::ISubmitHandler {
 public:
  int32_t index = 0;
  engine::Delegate<int32_t> onClickAction;

  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnSubmit(engine::BaseEventData& eventData) override;
  void Click() { onClickAction.InvokeIfNotNull(index); }
};

// A row of the simple list: a text and an optional icon-font glyph; the row's button
// reports the click.
class DialogSimpleOption : public engine::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "Dialogs/DialogSimpleOption";

  engine::Ref<engine::Button> button;
  engine::Ref<engine::Text> itemText;
  engine::Ref<FontIcon> fontIcon;

  // Binds the child parts once (also before the row is first active).
  void Bind();
  void Awake() override { Bind(); }
  // Shows the option's text; its glyph only when the option has an icon-font glyph, then
  // in the theme colour "Grey".
  void Initialize(const OptionData& data);
  std::string text() const { return itemText ? itemText->text() : std::string(); }
  void text(const std::string& value);
  bool glyphShown() const;
  float minWidth() const;
  static constexpr float minHeight() { return 50.0f; }
  void SetLayoutHorizontal();
  void SetLayoutVertical() {}

 private:
  bool bound_ = false;
};

// A row with a checkbox: the checkbox list's rows and the prompt's checkbox fields.
class DialogCheckboxOption : public engine::UIBehaviour {
 public:
  static constexpr const char* kTemplate = "Dialogs/DialogCheckboxOption";

  engine::Ref<engine::Text> labelText;
  engine::Ref<engine::Toggle> toggle;

  // Binds the child parts once (also before the row is first active).
  void Bind();
  void Awake() override { Bind(); }
  void Initialize(const std::string& option);
  float minWidth() const;
  float minHeight() const;
  void SetLayoutHorizontal();
  void SetLayoutVertical() {}

 private:
  bool bound_ = false;
};

// A row with a radio toggle; its index and click action come from the clickable option.
class DialogRadioOption : public DialogClickableOption {
 public:
  static constexpr const char* kTemplate = "Dialogs/DialogRadioOption";

  engine::Ref<engine::Text> labelText;
  engine::Ref<engine::Toggle> toggle;

  // Binds the child parts once (also before the row is first active).
  void Bind();
  void Awake() override { Bind(); }
  void Initialize(const std::string& option);
  float minWidth() const;
  float minHeight() const;
  void SetLayoutHorizontal();
  void SetLayoutVertical() {}

 private:
  bool bound_ = false;
};

// The preferred width of a row's label (0 without one).
float LabelWidth(const engine::Ref<engine::Text>& label);

}  // namespace Quorvanta::UI
