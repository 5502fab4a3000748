/*
 * Builds the dialogs' object trees in code and hands out copies of them by path. RegisterDefaults
 * ties a builder to each path; Make calls it before resolving a path, so its callers need not
 * register anything first. The builders fix the child names that other code binds, and the order
 * of creation, which decides what is drawn on top. Failed paths are kept in a set, so a path that
 * keeps failing does not fill the log.
 */
#include "ui/dialogs/DialogTemplates.h"

#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/PerWorld.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/controls/MaterialInputField.h"
#include "ui/dialogs/DialogAnimator.h"
#include "ui/dialogs/DialogPickers.h"
#include "ui/style/FontIcon.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI::DialogTemplates {

namespace {
using engine::SceneObject;
using engine::UIFactory::CreateUIObject;

// Dialog texts are dark on the dialog's light face.
engine::Text* AddText(SceneObject* object, const std::string& text) {
  // The label is returned so that a caller can override the size of 14 set here, as the title does
  // with 18.
  auto* label = object->AddComponent<engine::Text>();
  label->fontSize(14.0f);
  label->color(StyleColor("Dark Text").GetColor());
  label->text(text);
  return label;
}

SceneObject* TextChild(SceneObject& root, const char* name, bool active = true) {
  SceneObject* child = CreateUIObject(name, root.transform());
  AddText(child, "");
  child->SetActive(active);
  return child;
}

// The toggle gets an empty caption next to the separate Label child, and is switched off without
// notifying listeners.
void BuildToggleRow(SceneObject& root) {
  TextChild(root, "Label");
  engine::Toggle* toggle = engine::UIFactory::CreateToggle(root.transform(), "Toggle", "");
  toggle->SetIsOnWithoutNotify(false);
}

// The first builder for a path wins: one registered elsewhere beforehand is kept, and the repeated
// calls from Make change nothing.
void Register(const char* path, std::function<void(SceneObject&)> builder) {
  if (!engine::Resources::HasTemplate(path)) engine::RegisterUITemplate(path, std::move(builder));
}

struct Failures {
  std::set<std::string> paths;
};
engine::PerWorld<Failures> failures;
}  // namespace

void BuildDialogParts(SceneObject& root, std::initializer_list<const char*> bodyParts) {
  engine::Transform* parent = root.transform();
  // The dialog's own face, in the theme's background colour: its texts read on it, and a
  // press on the dialog stays on the dialog instead of reaching the dimmed background.
  root.AddComponent<MaterialImage>()->UpdateStyleColor(StyleColor("Background"), true);
  SceneObject* iconObject = CreateUIObject("Icon", parent);
  iconObject->AddComponent<FontIcon>();
  engine::Text* title = AddText(CreateUIObject("Title", parent), "");
  title->fontSize(18.0f);
  // These parts are bare named objects without a graphic; the builders in RegisterDefaults ask for
  // none.
  for (const char* name : bodyParts)
    CreateUIObject(name, parent);
  // The body scrolls up and down only, over the dialog's face: no face of its own and no
  // horizontal bar.
  engine::ScrollRect* scroll = engine::UIFactory::CreateScrollView(parent, "ScrollView");
  if (auto* image = scroll->GetComponent<engine::Image>()) image->color(engine::Color(1, 1, 1, 0));
  scroll->horizontal = false;
  if (engine::Scrollbar* bar = scroll->horizontalScrollbar()) {
    // The reference is dropped before the bar is destroyed, so the scroll view is not left
    // pointing at a destroyed object.
    scroll->horizontalScrollbar(nullptr);
    engine::Object::DestroyImmediate(bar->sceneObject());
  }
  SceneObject* buttons = CreateUIObject("Buttons", parent);
  for (const char* name : {"Affirmative", "Dismissive", "Neutral"})
    engine::UIFactory::CreateButton(buttons->transform(), name, "");
  // The close button sits in the top right corner, beside the title, and comes last so that
  // it is drawn over the body and a press on it reaches it, not the scroll view.
  engine::Button* close = engine::UIFactory::CreateButton(parent, "Close", "x");
  if (auto* rect = dynamic_cast<engine::RectTransform*>(close->transform())) {
    // With anchors and pivot all at the top right, the position is the offset of that corner: in a
    // 400 x 300 dialog the button covers x 355 to 395 and y 255 to 295, measured from the bottom
    // left.
    rect->anchorMin({1, 1});
    rect->anchorMax({1, 1});
    rect->pivot({1, 1});
    rect->anchoredPosition({-5, -5});
    rect->sizeDelta({40, 40});
  }
}

void RegisterDefaults() {
  Register(kDialog, [](SceneObject& root) { BuildDialogParts(root); });
  Register(kAlertText, [](SceneObject& root) {
    // The body spans its parent's width: the dialogs set only its top and bottom insets.
    auto* rect = static_cast<engine::RectTransform*>(root.transform());
    rect->anchorMin({0, 0});
    rect->anchorMax({1, 1});
    rect->pivot({0.5f, 0.5f});
    // Zero offsets against anchors at 0 and 1 make the text exactly as large as its parent.
    rect->offsetMin({0, 0});
    rect->offsetMax({0, 0});
    AddText(&root, "");
  });
  Register(kInputField, [](SceneObject& root) {
    // The text field's parts on the template's root, the field itself last.
    static_cast<engine::RectTransform*>(root.transform())->sizeDelta({500, 30});
    AddText(CreateUIObject(MaterialInputField::labelRoute, root.transform()), "")->fontSize(16.0f);
    SceneObject* box = CreateUIObject(MaterialInputField::contentRoute, root.transform());
    engine::Text* input = AddText(CreateUIObject("Text", box->transform()), "");
    // A long entry runs on in its line instead of wrapping.
    input->enableWordWrapping = false;
    engine::Text* placeholder = AddText(CreateUIObject("Placeholder", box->transform()), "");
    // ActiveLine is hidden by alpha 0 but stays active, unlike the validation line below, which is
    // switched off as an object.
    CreateUIObject("ActiveLine", box->transform())
        ->AddComponent<engine::CanvasGroup>()
        ->alpha(0.0f);
    AddText(CreateUIObject(MaterialInputField::counterRoute, root.transform()), "")
        ->fontSize(12.0f);
    engine::Text* line =
        AddText(CreateUIObject(MaterialInputField::validationRoute, root.transform()), "");
    line->fontSize(12.0f);
    line->sceneObject()->SetActive(false);
    // The InputField is handed the text and placeholder made above, so it can only be set up once
    // they exist.
    auto* field = root.AddComponent<engine::InputField>();
    field->textComponent(input);
    field->placeholder(placeholder);
    root.AddComponent<MaterialInputField>();
  });
  Register(kSimpleOption, [](SceneObject& root) {
    root.AddComponent<engine::Image>();
    root.AddComponent<engine::Button>();
    SceneObject* glyph = CreateUIObject("FontIcon", root.transform());
    glyph->AddComponent<FontIcon>();
    // The glyph starts inactive, so a row without one shows just its text.
    glyph->SetActive(false);
    TextChild(root, "Text");
  });
  Register(kCheckboxOption, BuildToggleRow);
  Register(kRadioOption, BuildToggleRow);
  Register(kTimePicker, [](SceneObject& root) {
    // The picker component goes on after the dialog parts, so they already exist when it is added.
    BuildDialogParts(root);
    root.AddComponent<DialogTimePicker>();
  });
  Register(kDatePicker, [](SceneObject& root) {
    BuildDialogParts(root);
    root.AddComponent<DialogDatePicker>();
  });
  DialogAnimator::RegisterDefaultTemplate();
}

// Null means that the path has no template, or that loading or copying it failed; callers have to
// test for it, as MakeRow does.
SceneObject* Make(std::string_view path, SceneObject* parent) {
  RegisterDefaults();
  const std::string key(path);
  std::string error;
  SceneObject* original = engine::Resources::HasTemplate(path)
                              ? engine::Resources::LoadTemplate(path, &error)
                              : nullptr;
  SceneObject* copy =
      original ? engine::Instantiate(original, parent ? parent->transform() : nullptr, false)
               : nullptr;
  if (copy == nullptr) {
    // The insertion succeeds only for a path not yet in the set, so repeated failures give one
    // warning.
    if (failures->paths.insert(key).second)
      engine::Log::Warning("The dialog template '" + key + "' cannot be made");
    return nullptr;
  }
  // "Dialogs/Pickers/DialogTimePicker" becomes "DialogTimePicker"; a path without a slash is used
  // whole.
  const size_t slash = key.find_last_of('/');
  copy->name(slash == std::string::npos ? key : key.substr(slash + 1));
  return copy;
}

}  // namespace Quorvanta::UI::DialogTemplates
