/*
 * Draws the state of the editor's options panel as widgets and sends the author's input back to
 * it. Create builds the widgets once and leaves them hidden; Sync then copies the panel data into
 * them and shows those that fit the selected object. Input takes the other way: the field goes
 * through FieldEdited, while buttons and dropdowns call the sub-panels' operations directly. The
 * widgets hold no model state, only the selection and generation last drawn, by which Sync decides
 * whether to refill the field.
 */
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

// With these values the title starts 10 below the panel's top, the facts at 40, the field at 100
// and the controls at 140.
constexpr float kMargin = 10.0f;
constexpr float kRow = 30.0f;
constexpr float kFactsHeight = 60.0f;
// The buttons and the dropdowns start below the field; never both are shown.
constexpr float kControlsTop = kMargin + 2 * kRow + kFactsHeight + kMargin;
constexpr float kLabelWidth = 60.0f;

// A row across the panel, `height` high, its top edge `top` below the panel's.
void Row(engine::Component* part, float top, float height) {
  // A null part, or one without a RectTransform, is skipped without an error.
  auto* rect = part ? dynamic_cast<RectTransform*>(part->transform()) : nullptr;
  if (rect == nullptr) return;
  rect->anchorMin({0.0f, 1.0f});
  rect->anchorMax({1.0f, 1.0f});
  rect->pivot({0.5f, 1.0f});
  // Both anchors lie on the top edge and y grows upward, so the offsets are negative: top 10 with
  // height 30 spans -40 to -10.
  rect->offsetMin({kMargin, -top - height});
  rect->offsetMax({-kMargin, -top});
}

// The whole text as a finite number; none otherwise.
std::optional<float> Number(const std::string& text) {
  float value = 0.0f;
  const char* end = text.data() + text.size();
  // from_chars takes no leading space or plus sign and ignores the locale. "1.5" gives 1.5, "1.5x"
  // stops before the end and gives none, and "inf" parses but fails the finite test.
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Compares the object's own flag, not its visibility in the hierarchy, so a part below a hidden
// panel still gets its own state.
void Show(engine::Component* part, bool shown) {
  if (part && part->sceneObject()->activeSelf() != shown) part->sceneObject()->SetActive(shown);
}

}  // namespace

// The panel keeps `editor` as a plain pointer, so the editor must stay alive as long as the
// callbacks or Sync can run.
EMSPanelCanvas* EMSPanelCanvas::Create(engine::Transform* parent, EMSWebEditor& editor) {
  engine::Image* back = engine::UIFactory::CreateImage(parent, "OptionsPanel");
  back->color(engine::Color(0.95f, 0.95f, 0.95f, 1.0f));
  if (RectTransform* rect = back->rectTransform()) {
    rect->anchorMin({1.0f, 0.0f});
    rect->anchorMax({1.0f, 1.0f});
    rect->pivot({1.0f, 0.5f});
    // Anchors and pivot sit on the parent's right edge, so the panel keeps its width of 300 and
    // follows the parent's height.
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
  // The callback tests this reference before it touches the panel, as do those in AddButton and
  // AddList.
  engine::Ref<EMSPanelCanvas> self(panel);
  panel->field->onEndEdit.AddListener(panel,
                                      engine::Delegate<std::string>([self](std::string text) {
                                        if (self) self->FieldEdited(text);
                                      }));
  // The order of these calls is the order of the buttons from top to bottom. The lambdas capture
  // nothing, since AddButton takes a plain function pointer.
  panel->AddButton("Add Property",
                   [](EMSWebEditor& e) { e.optionsPanel().localePanel.AddProperty(); });
  panel->AddButton("Rotate Left", [](EMSWebEditor& e) { e.optionsPanel().localePanel.Rotate(0); });
  panel->AddButton("Rotate Right", [](EMSWebEditor& e) { e.optionsPanel().localePanel.Rotate(1); });
  panel->AddButton("Grow", [](EMSWebEditor& e) { e.optionsPanel().localePanel.ChangeSize(0); });
  panel->AddButton("Shrink", [](EMSWebEditor& e) { e.optionsPanel().localePanel.ChangeSize(1); });
  panel->AddButton("Delete", [](EMSWebEditor& e) { e.optionsPanel().localePanel.Delete(); });
  // The lists use the same area as the buttons. They don't collide because buttons need the locale
  // panel shown and lists the property panel, which Sync treats only when no locale is shown.
  panel->keyList = panel->AddList("Name", 0, [](EMSWebEditor& e, int32_t index) {
    e.optionsPanel().propertyPanel.ChooseKey(index);
  });
  panel->typeList = panel->AddList("Type", 1, [](EMSWebEditor& e, int32_t index) {
    e.optionsPanel().propertyPanel.ChangePropertyType(index);
  });
  back->sceneObject()->SetActive(false);
  return panel;
}

// `text` becomes both the label and the object's name, and ShownButton searches by that name.
void EMSPanelCanvas::AddButton(const std::string& text, void (*action)(EMSWebEditor&)) {
  engine::Button* button = engine::UIFactory::CreateButton(transform(), text, text);
  // The count of buttons so far gives the slot, so the new button may be appended only afterwards.
  // The first lies at 140, the second at 175, the sixth at 315.
  const float top = kControlsTop + static_cast<float>(rootButtons.size()) * (kRow + 5.0f);
  Row(button, top, kRow);
  engine::Ref<EMSPanelCanvas> self(this);
  button->onClick.AddListener(this, engine::Delegate<>([self, action] {
                                if (self && self->editor) action(*self->editor);
                              }));
  rootButtons.emplace_back(button);
}

// A row "<name>:" with the dropdown's base button on its right; the button opens the list and
// a choice runs `action` with the option's index.
UI::MaterialDropdown* EMSPanelCanvas::AddList(const std::string& name, int32_t row,
                                              void (*action)(EMSWebEditor&, int32_t)) {
  // The holder groups label and button so that both are hidden together. Its " Row" suffix keeps
  // its name apart from the button's.
  engine::SceneObject* holder = engine::UIFactory::CreateUIObject(name + " Row", transform());
  const float top = kControlsTop + static_cast<float>(row) * (kRow + 5.0f);
  if (auto* rect = dynamic_cast<RectTransform*>(holder->transform())) {
    rect->anchorMin({0.0f, 1.0f});
    rect->anchorMax({1.0f, 1.0f});
    rect->pivot({0.5f, 1.0f});
    rect->offsetMin({kMargin, -top - kRow});
    rect->offsetMax({-kMargin, -top});
  }
  engine::Text* label = engine::UIFactory::CreateText(holder->transform(), "Label", name + ":");
  if (RectTransform* rect = label->rectTransform()) {
    rect->anchorMin({0.0f, 0.0f});
    rect->anchorMax({0.0f, 1.0f});
    rect->pivot({0.0f, 0.5f});
    rect->offsetMin({0.0f, 0.0f});
    rect->offsetMax({kLabelWidth, 0.0f});
  }
  // The button carries the bare `name`, which ShownList compares, and fills the row to the right
  // of the 60 wide label.
  engine::Button* base = engine::UIFactory::CreateButton(holder->transform(), name, "");
  if (auto* rect = dynamic_cast<RectTransform*>(base->transform())) {
    rect->anchorMin({0.0f, 0.0f});
    rect->anchorMax({1.0f, 1.0f});
    rect->pivot({0.5f, 0.5f});
    rect->offsetMin({kLabelWidth, 0.0f});
    rect->offsetMax({0.0f, 0.0f});
  }
  auto* list = base->sceneObject()->AddComponent<UI::MaterialDropdown>();
  list->m_BaseTransform = dynamic_cast<RectTransform*>(base->transform());
  list->m_BaseSelectable = base;
  list->m_ButtonTextContent = base->GetComponentInChildren<engine::Text>(true);
  list->m_CapitalizeButtonText = false;
  const engine::Ref<UI::MaterialDropdown> opened(list);
  base->onClick.AddListener(this, engine::Delegate<>([opened] {
                              if (opened) opened->Show();
                            }));
  engine::Ref<EMSPanelCanvas> self(this);
  // A negative index means no option here and never reaches the action.
  list->onItemSelected().AddListener(this, engine::Delegate<int32_t>([self, action](int32_t index) {
                                       if (self && self->editor && index >= 0)
                                         action(*self->editor, index);
                                     }));
  // The holder is switched off, not the list itself; Sync switches the same object through the
  // list's parent.
  holder->SetActive(false);
  return list;
}

// Old options are cleared first so that the new ones replace them, and the selection comes last
// because its index refers to the new options. Call it only on a closed list, as Sync does.
void EMSPanelCanvas::FillList(UI::MaterialDropdown* list, const PanelDropdown& data) {
  if (list == nullptr) return;
  list->ClearData();
  list->AddData(data.options);
  // Closed, a selection only writes the header.
  list->Select(data.selected);
}

// Tests activeInHierarchy because hiding happens on the row or the whole panel, which leaves the
// list's own flag set.
UI::MaterialDropdown* EMSPanelCanvas::ShownList(const std::string& name) const {
  for (const auto* list : {keyList.get(), typeList.get()}) {
    if (list && list->sceneObject()->name() == name && list->sceneObject()->activeInHierarchy())
      return const_cast<UI::MaterialDropdown*>(list);
  }
  return nullptr;
}

engine::Button* EMSPanelCanvas::ShownButton(const std::string& text) const {
  for (const auto& button : rootButtons) {
    if (button && button->sceneObject()->name() == text &&
        button->sceneObject()->activeInHierarchy())
      return button.get();
  }
  return nullptr;
}

// One field serves three sub-panels, so the target is chosen by the same order of `shown` flags as
// in Sync. Change both together, or an edit lands in another object than the one displayed.
void EMSPanelCanvas::FieldEdited(const std::string& text) {
  if (editor == nullptr) return;
  EMSOptionsPanel& options = editor->optionsPanel();
  if (options.localePanel.shown && options.localePanel.name.interactable) {
    options.localePanel.ChangeName(text);
  } else if (options.propertyPanel.shown && options.propertyPanel.val.interactable) {
    // Text that isn't a whole finite number leaves the property as it was.
    if (auto value = Number(text)) options.propertyPanel.ChangePropertyValue(*value);
  } else if (options.propertyConnectionPanel.shown) {
    // The raw text is passed on; unlike the property value, it isn't parsed here.
    options.propertyConnectionPanel.UpdateScaleFactor(text);
  }
}

void EMSPanelCanvas::Sync() {
  if (editor == nullptr) return;
  EMSOptionsPanel& options = editor->optionsPanel();
  Show(this, editor->optionsPanelShown);
  if (!editor->optionsPanelShown) {
    // Forgetting the selection makes the next opening count as a change, even for the same object,
    // so the field is filled again.
    shownFor_ = nullptr;
    return;
  }
  const LocalePanelView& locale = options.localePanel;
  const PropertyPanelView& property = options.propertyPanel;
  const PropertyConnectionPanelView& link = options.propertyConnectionPanel;
  // Stays null when the selected object has no text to edit, which hides the field below.
  const PanelTextField* shownField = nullptr;
  if (locale.shown) {
    title->text("Locale");
    facts->text(locale.type);
    shownField = &locale.name;
  } else if (property.shown) {
    title->text("Property");
    // A sub-locale's property names its kind and type as facts; a top-level one has its
    // dropdowns for them.
    facts->text(property.keySelection.shown ? std::string()
                                            : property.keyLabel + "\n" + property.typeLabel);
    shownField = &property.val;
  } else if (link.shown) {
    title->text("Property Connection");
    facts->text(link.rateOfChangeRowShown ? "Rate of change: " + link.rateOfChange.text : "");
    shownField = &link.scaleFactor;
  } else {
    title->text("Locale Connection");
    facts->text("");
  }
  // Must be computed before the two members are updated below. The same selection with a
  // generation gone from 4 to 5 also counts as changed.
  const bool changed =
      shownFor_ != editor->currentSelection || shownGeneration_ != editor->generation();
  Show(field.get(), shownField != nullptr);
  if (field && shownField) {
    field->interactable(shownField->interactable);
    // Text is written only on a change and not while the author is typing. Writing without
    // notification keeps a refill from looking like an edit.
    if (changed && !field->isFocused()) field->SetTextWithoutNotify(shownField->text);
  }
  shownFor_ = editor->currentSelection;
  shownGeneration_ = editor->generation();
  for (const auto& button : rootButtons)
    Show(button.get(), locale.shown && locale.rootControlsShown);
  // Refills a closed list when the selection changed, or when its index or number of options
  // differs from the data. Option texts aren't compared, so new texts in equal number are picked
  // up only through `changed`.
  const auto showList = [&](UI::MaterialDropdown* list, const PanelDropdown& data) {
    if (list == nullptr) return;
    const bool shown = property.shown && data.shown;
    Show(list->transform()->parent(), shown);
    // An open list keeps its rows until the author chooses.
    if (shown && !list->isExpanded() &&
        (changed || list->currentlySelected() != data.selected ||
         list->optionDataList().options.size() != data.options.size()))
      FillList(list, data);
  };
  showList(keyList.get(), property.keySelection);
  showList(typeList.get(), property.typeSelection);
}

}  // namespace Quorvanta::Electrical
