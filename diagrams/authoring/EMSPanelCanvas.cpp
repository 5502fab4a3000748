#include "diagrams/authoring/EMSPanelCanvas.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "core/SystemModule.h"
#include "diagrams/authoring/EMSOptionsPanel.h"
#include "diagrams/authoring/EMSWebEditor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"

namespace Quorvanta::Electrical {

QV_REGISTER_TYPES(EMSPanelCanvas) {
  engine::RegisterClass<EMSPanelCanvas>("Quorvanta.Electrical.EMSPanelCanvas", kSystemModule,
                                        registry);
}

namespace {

using engine::RectTransform;

constexpr float kMargin = 10.0f;
constexpr float kRow = 30.0f;
constexpr float kFactsHeight = 60.0f;

// A row across the panel, `height` high, its top edge `top` below the panel's.
void Row(engine::Component* part, float top, float height) {
  auto* rect = part ? dynamic_cast<RectTransform*>(part->transform()) : nullptr;
  if (rect == nullptr) return;
  rect->anchorMin({0.0f, 1.0f});
  rect->anchorMax({1.0f, 1.0f});
  rect->pivot({0.5f, 1.0f});
  rect->offsetMin({kMargin, -top - height});
  rect->offsetMax({-kMargin, -top});
}

// The whole text as a finite number; none otherwise.
std::optional<float> Number(const std::string& text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

void Show(engine::Component* part, bool shown) {
  if (part && part->sceneObject()->activeSelf() != shown) part->sceneObject()->SetActive(shown);
}

}  // namespace

EMSPanelCanvas* EMSPanelCanvas::Create(engine::Transform* parent, EMSWebEditor& editor) {
  engine::Image* back = engine::UIFactory::CreateImage(parent, "OptionsPanel");
  back->color(engine::Color(0.95f, 0.95f, 0.95f, 1.0f));
  if (RectTransform* rect = back->rectTransform()) {
    rect->anchorMin({1.0f, 0.0f});
    rect->anchorMax({1.0f, 1.0f});
    rect->pivot({1.0f, 0.5f});
    rect->offsetMin({-kWidth, 0.0f});
    rect->offsetMax({0.0f, 0.0f});
  }
  auto* panel = back->sceneObject()->AddComponent<EMSPanelCanvas>();
  panel->editor = &editor;
  panel->title = engine::UIFactory::CreateText(back->transform(), "Title", "");
  Row(panel->title.get(), kMargin, kRow);
  panel->facts = engine::UIFactory::CreateText(back->transform(), "Facts", "");
  Row(panel->facts.get(), kMargin + kRow, kFactsHeight);
  panel->field = engine::UIFactory::CreateInputField(back->transform(), "Field");
  Row(panel->field.get(), kMargin + kRow + kFactsHeight, kRow);
  engine::Ref<EMSPanelCanvas> self(panel);
  panel->field->onEndEdit.AddListener(panel,
                                      engine::Delegate<std::string>([self](std::string text) {
                                        if (self) self->FieldEdited(text);
                                      }));
  panel->AddButton("Add Property",
                   [](EMSWebEditor& e) { e.optionsPanel().localePanel.AddProperty(); });
  panel->AddButton("Rotate Left", [](EMSWebEditor& e) { e.optionsPanel().localePanel.Rotate(0); });
  panel->AddButton("Rotate Right", [](EMSWebEditor& e) { e.optionsPanel().localePanel.Rotate(1); });
  panel->AddButton("Grow", [](EMSWebEditor& e) { e.optionsPanel().localePanel.ChangeSize(0); });
  panel->AddButton("Shrink", [](EMSWebEditor& e) { e.optionsPanel().localePanel.ChangeSize(1); });
  panel->AddButton("Delete", [](EMSWebEditor& e) { e.optionsPanel().localePanel.Delete(); });
  back->sceneObject()->SetActive(false);
  return panel;
}

void EMSPanelCanvas::AddButton(const std::string& text, void (*action)(EMSWebEditor&)) {
  engine::Button* button = engine::UIFactory::CreateButton(transform(), text, text);
  const float top = kMargin + 2 * kRow + kFactsHeight + kMargin +
                    static_cast<float>(rootButtons.size()) * (kRow + 5.0f);
  Row(button, top, kRow);
  engine::Ref<EMSPanelCanvas> self(this);
  button->onClick.AddListener(this, engine::Delegate<>([self, action] {
                                if (self && self->editor) action(*self->editor);
                              }));
  rootButtons.emplace_back(button);
}

engine::Button* EMSPanelCanvas::ShownButton(const std::string& text) const {
  for (const auto& button : rootButtons) {
    if (button && button->sceneObject()->name() == text &&
        button->sceneObject()->activeInHierarchy())
      return button.get();
  }
  return nullptr;
}

void EMSPanelCanvas::FieldEdited(const std::string& text) {
  if (editor == nullptr) return;
  EMSOptionsPanel& options = editor->optionsPanel();
  if (options.localePanel.shown && options.localePanel.name.interactable) {
    options.localePanel.ChangeName(text);
  } else if (options.propertyPanel.shown && options.propertyPanel.val.interactable) {
    if (auto value = Number(text)) options.propertyPanel.ChangePropertyValue(*value);
  } else if (options.propertyConnectionPanel.shown) {
    options.propertyConnectionPanel.UpdateScaleFactor(text);
  }
}

void EMSPanelCanvas::Sync() {
  if (editor == nullptr) return;
  EMSOptionsPanel& options = editor->optionsPanel();
  Show(this, editor->optionsPanelShown);
  if (!editor->optionsPanelShown) {
    shownFor_ = nullptr;
    return;
  }
  const LocalePanelView& locale = options.localePanel;
  const PropertyPanelView& property = options.propertyPanel;
  const PropertyConnectionPanelView& link = options.propertyConnectionPanel;
  const PanelTextField* shownField = nullptr;
  if (locale.shown) {
    title->text("Locale");
    facts->text(locale.type);
    shownField = &locale.name;
  } else if (property.shown) {
    title->text("Property");
    // Without the dropdowns on the canvas, the panel names their chosen options.
    const auto chosen = [](const PanelDropdown& list) {
      const auto at = static_cast<size_t>(list.selected);
      return list.shown && list.selected >= 0 && at < list.options.size() ? " " + list.options[at]
                                                                          : std::string();
    };
    facts->text(property.keyLabel + chosen(property.keySelection) + "\n" + property.typeLabel +
                chosen(property.typeSelection));
    shownField = &property.val;
  } else if (link.shown) {
    title->text("Property Connection");
    facts->text(link.rateOfChangeRowShown ? "Rate of change: " + link.rateOfChange.text : "");
    shownField = &link.scaleFactor;
  } else {
    title->text("Locale Connection");
    facts->text("");
  }
  Show(field.get(), shownField != nullptr);
  if (field && shownField) {
    field->interactable(shownField->interactable);
    const bool changed =
        shownFor_ != editor->currentSelection || shownGeneration_ != editor->generation();
    if (changed && !field->isFocused()) field->SetTextWithoutNotify(shownField->text);
  }
  shownFor_ = editor->currentSelection;
  shownGeneration_ = editor->generation();
  for (const auto& button : rootButtons)
    Show(button.get(), locale.shown && locale.rootControlsShown);
}

}  // namespace Quorvanta::Electrical
