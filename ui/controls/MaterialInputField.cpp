/*
 * Drives a labelled text input: it binds its child parts, keeps a remaining-character counter and
 * a validation message current, fades a line in on focus, and lays the parts out. Awake binds the
 * parts and subscribes to the input field, whose change and end-edit events lead to Refresh, while
 * select and deselect drive the line and the focus report. The layout methods read the active
 * flags that UpdateCounter and ValidateText set, so what is shown decides the height and the room
 * left for the message. Most parts may be absent and are tested before use.
 */
#include "ui/controls/MaterialInputField.h"

#include <utf8.h>

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "ui/controls/ControlFocus.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(MaterialInputField) {
  engine::RegisterClass<MaterialInputField>("Quorvanta.UI.MaterialInputField", kSystemModule,
                                            registry)
      .Field("activeLineTween", &MaterialInputField::activeLineTween)
      .Method("ClearText", &MaterialInputField::ClearText)
      .Method("UpdateCounter", &MaterialInputField::UpdateCounter)
      .Method("ValidateText", &MaterialInputField::ValidateText);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

// Gives null when no child lies at the path, so a part missing from the hierarchy simply stays
// unbound.
template <class T>
T* Part(const engine::Transform* root, const char* path) {
  const engine::Transform* child = root->Find(path);
  return child ? child->sceneObject()->GetComponent<T>() : nullptr;
}

RectTransform* RectOf(const engine::Component* component) {
  return component ? dynamic_cast<RectTransform*>(component->transform()) : nullptr;
}

// Reads the object's own active flag, so an inactive parent does not count as hidden here.
bool Shown(const engine::Component* component) {
  return component != nullptr && component->sceneObject()->activeSelf();
}

engine::Text* AddText(engine::Transform* parent, const char* name, float size) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject(name, parent);
  auto* text = object->AddComponent<engine::Text>();
  text->fontSize(size);
  text->text("");
  return text;
}
}  // namespace

// The copied refs still name the source's parts until RemapRefs redirects them. A ref added to
// this list needs a line there too, or a clone would go on driving the source's part.
MaterialInputField::MaterialInputField(const MaterialInputField& other)
    : engine::Behaviour(other),
      contentParent(other.contentParent),
      inputField(other.inputField),
      labelText(other.labelText),
      placeholderText(other.placeholderText),
      validationText(other.validationText),
      counterText(other.counterText),
      activeLine(other.activeLine) {
  // A validator checks one field: the copy starts without one, and without a tween.
}

void MaterialInputField::RemapRefs(const engine::RefRemap& remap) {
  engine::Behaviour::RemapRefs(remap);
  remap(contentParent);
  remap(inputField);
  remap(labelText);
  remap(placeholderText);
  remap(validationText);
  remap(counterText);
  remap(activeLine);
}

MaterialInputField* MaterialInputField::Create(engine::Transform* parent, std::string name) {
  engine::SceneObject* root = engine::UIFactory::CreateUIObject(std::move(name), parent);
  dynamic_cast<RectTransform*>(root->transform())->sizeDelta({500, 30});
  AddText(root->transform(), labelRoute, 16);
  engine::SceneObject* box = engine::UIFactory::CreateUIObject(contentRoute, root->transform());
  engine::Text* input = AddText(box->transform(), "Text", 14);
  input->enableWordWrapping = false;
  engine::Text* placeholder = AddText(box->transform(), "Placeholder", 14);
  // BindParts finds this object through activeLineRoute, so the name and its place under the
  // content box must agree with that route.
  engine::SceneObject* line = engine::UIFactory::CreateUIObject("ActiveLine", box->transform());
  line->AddComponent<engine::CanvasGroup>()->alpha(0.0f);
  AddText(root->transform(), counterRoute, 12);
  // Starts hidden: without a validator ValidateText returns early and would never switch it off.
  AddText(root->transform(), validationRoute, 12)->sceneObject()->SetActive(false);
  auto* field = root->AddComponent<engine::InputField>();
  field->textComponent(input);
  field->placeholder(placeholder);
  // Added last, so that the children, the input field and its placeholder already exist when
  // BindParts looks for them.
  return root->AddComponent<MaterialInputField>();
}

// Fills only the refs that are still unset, so parts assigned beforehand are kept. The input field
// is the one part created when missing; the placeholder lookup at the end dereferences it and must
// stay after that step.
void MaterialInputField::BindParts() {
  engine::Transform* own = transform();
  if (!contentParent) contentParent = Part<RectTransform>(own, contentRoute);
  if (!inputField) {
    inputField = GetComponent<engine::InputField>();
    if (!inputField) inputField = sceneObject()->AddComponent<engine::InputField>();
  }
  if (!labelText) labelText = Part<engine::Text>(own, labelRoute);
  if (!validationText) validationText = Part<engine::Text>(own, validationRoute);
  if (!counterText) counterText = Part<engine::Text>(own, counterRoute);
  if (!activeLine) activeLine = Part<engine::CanvasGroup>(own, activeLineRoute);
  if (!placeholderText) placeholderText = dynamic_cast<engine::Text*>(inputField->placeholder());
}

void MaterialInputField::Awake() {
  BindParts();
  engine::InputField* input = inputField.get();
  // The listeners ignore the string they are handed, because Refresh reads the text again from the
  // input field.
  input->onValueChanged.AddListener(this, [this](std::string) { Refresh(); });
  input->onEndEdit.AddListener(this, [this](std::string) { Refresh(); });
  input->onSelect.AddListener(this, [this](std::string) { OnSelect(); });
  input->onDeselect.AddListener(this, [this](std::string) { OnDeselect(); });
}

void MaterialInputField::OnEnable() {
  Refresh();
}
void MaterialInputField::Start() {
  Refresh();
}

void MaterialInputField::Refresh() {
  UpdateCounter();
  ValidateText();
}

RectTransform* MaterialInputField::rectTransform() const {
  return dynamic_cast<RectTransform*>(transform());
}

std::string MaterialInputField::text() const {
  return inputField ? inputField->text() : std::string();
}

void MaterialInputField::text(const std::string& value) {
  if (inputField) inputField->text(value);
}

std::string MaterialInputField::label() const {
  return labelText ? labelText->text() : std::string();
}

void MaterialInputField::label(const std::string& value) {
  if (labelText) labelText->text(value);
}

bool MaterialInputField::interactable() const {
  return inputField && inputField->interactable();
}

void MaterialInputField::interactable(bool value) {
  if (inputField) inputField->interactable(value);
}

// Init receives this field as a plain pointer. Null removes the validator. Setting one does not
// itself run the check; the next Refresh or OnSelect does.
void MaterialInputField::customTextValidator(std::shared_ptr<ITextValidator> validator) {
  m_CustomTextValidator = std::move(validator);
  if (m_CustomTextValidator) m_CustomTextValidator->Init(this);
}

void MaterialInputField::ClearText() {
  // This setter raises no change event, so the listener set in Awake will not run and Refresh has
  // to be called directly.
  if (inputField) inputField->SetTextWithoutNotify("");
  Refresh();
}

void MaterialInputField::UpdateCounter() {
  engine::Text* counter = counterText.get();
  if (counter == nullptr || !inputField) return;
  const int32_t limit = inputField->characterLimit();
  // A limit of zero or less means no limit, and the counter is hidden.
  counter->sceneObject()->SetActive(limit > 0);
  const std::string current = text();
  // Counts code points, not bytes: with a limit of 10, "né" is three bytes but leaves 8. The text
  // must be valid UTF-8, as utf8::distance throws on a malformed sequence.
  const auto length = static_cast<int32_t>(utf8::distance(current.begin(), current.end()));
  counter->text(std::to_string(limit - length));
}

void MaterialInputField::ValidateText() {
  if (!m_CustomTextValidator || !validationText) return;
  const bool valid = m_CustomTextValidator->IsTextValid();
  validationText->sceneObject()->SetActive(!valid);
}

// Validates on focus as well, so a message can appear before anything is typed.
void MaterialInputField::OnSelect() {
  AnimateActiveLineSelect(true);
  ValidateText();
  HasFocus(true);
}

void MaterialInputField::OnDeselect() {
  AnimateActiveLineSelect(false);
  HasFocus(false);
}

void MaterialInputField::HasFocus(bool focused) {
  ControlFocus::Report(sceneObject(), focused);
}

void MaterialInputField::AnimateActiveLineSelect(bool on) {
  engine::CanvasGroup* line = activeLine.get();
  if (line == nullptr) return;
  auto& tweens = engine::TweenManager::Instance();
  // Ends the previous fade first; otherwise a quick select and deselect would leave two tweens
  // writing the same alpha.
  tweens.End(activeLineTween, false);
  engine::Ref<engine::CanvasGroup> target(line);
  engine::TweenSpec<float> spec;
  // Starts from the present alpha instead of a fixed 0 or 1, so losing focus at 0.6 fades from 0.6
  // without a jump. The lambdas hold a Ref and test it, since the line may be destroyed while the
  // tween runs.
  spec.fromCurrent = [target] { return target ? target->alpha() : 0.0f; };
  spec.to = on ? 1.0f : 0.0f;
  spec.duration = kActiveLineSeconds;
  spec.ease = engine::Ease::OutQuint;
  spec.owner = this;
  spec.onUpdate = [target](float value) {
    if (target) target->alpha(value);
  };
  activeLineTween = tweens.Start(std::move(spec));
}

bool MaterialInputField::counterShown() const {
  return Shown(counterText.get());
}
bool MaterialInputField::validationShown() const {
  return Shown(validationText.get());
}

// Text height plus 13, capped at 30: a 14-high text gives 27, while anything from 17 up gives 30.
// A missing text component gives 13.
float MaterialInputField::inputFieldHeight() const {
  const engine::Text* input = inputField ? inputField->textComponent() : nullptr;
  const float textHeight = input ? input->preferredHeight() : 0.0f;
  return std::min(textHeight + 13.0f, 30.0f);
}

// Adds the same inset that SetLayoutHorizontal keeps free on the label's right, so at this width
// the label still gets its preferred width.
float MaterialInputField::minWidth() const {
  return (labelText ? labelText->preferredWidth() : 0.0f) + kLabelInset;
}

// The taller of label and box, plus one line below with a gap of 2. The message takes precedence
// over the counter, and their heights are not added: label 20, box 27 and a 12-high message give
// 27 + 14 = 41.
float MaterialInputField::minHeight() const {
  const float labelHeight = labelText ? labelText->preferredHeight() : 0.0f;
  float below = 0.0f;
  if (validationShown()) {
    below = validationText->preferredHeight() + 2.0f;
  } else if (counterShown()) {
    below = counterText->preferredHeight() + 2.0f;
  }
  return std::max(labelHeight, inputFieldHeight()) + below;
}

void MaterialInputField::SetLayoutHorizontal() {
  const float boxHeight = inputFieldHeight();
  if (RectTransform* rect = RectOf(labelText.get())) {
    rect->anchorMin({0, 1});
    rect->anchorMax({1, 1});
    rect->pivot({0.5f, 1});
    rect->offsetMin({0, 0});
    rect->offsetMax({-kLabelInset, 0});
  }
  if (RectTransform* box = contentParent.get()) {
    box->anchorMin({1, 0.5f});
    box->anchorMax({1, 0.5f});
    box->pivot({1, 0.5f});
    box->anchoredPosition({0, 0});
    box->sizeDelta({kInputBoxWidth, boxHeight});
  }
  float counterWidth = 0.0f;
  if (RectTransform* rect = RectOf(counterText.get())) {
    rect->anchorMin({1, 1});
    rect->anchorMax({1, 1});
    rect->pivot({1, 1});
    // Measured from the root's top edge: a box 27 high puts the counter's top at -29, 2 below the
    // box height.
    rect->anchoredPosition({0, -2.0f - boxHeight});
    rect->sizeDelta({counterText->preferredWidth(), counterText->preferredHeight()});
    counterWidth = counterText->preferredWidth();
  }
  if (RectTransform* rect = RectOf(validationText.get())) {
    rect->anchorMin({0, 0});
    rect->anchorMax({1, 0});
    rect->pivot({0.5f, 1});
    rect->offsetMin({0, 0});
    // Stops the message 2 short of a visible counter: a counter 18 wide moves the right edge to
    // -20. This needs counterWidth from the block above. The height is settled later, in
    // SetLayoutVertical.
    rect->offsetMax({counterShown() ? -2.0f - counterWidth : 0.0f, -2});
  }
}

// Relies on the anchors and pivots set by SetLayoutHorizontal, so it has to run after it. The
// label's pivot is at its top, so its height extends downwards.
void MaterialInputField::SetLayoutVertical() {
  const float boxHeight = inputFieldHeight();
  const float labelHeight = labelText ? labelText->preferredHeight() : 0.0f;
  if (RectTransform* rect = RectOf(labelText.get()))
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                    std::max(labelHeight, boxHeight));
  if (RectTransform* box = contentParent.get()) {
    // A label taller than the box centres the box against it.
    const float inset = labelHeight > boxHeight ? (labelHeight - boxHeight) / 2.0f : 0.0f;
    box->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, inset, boxHeight);
  }
  if (RectTransform* rect = RectOf(validationText.get())) {
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                    validationText->preferredHeight());
    // Keeps the x that the horizontal pass produced and puts the top edge 2 below the root's
    // bottom.
    rect->anchoredPosition({rect->anchoredPosition().x, -2.0f});
  }
}

}  // namespace Quorvanta::UI
