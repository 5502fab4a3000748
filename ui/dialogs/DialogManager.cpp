/*
 * Creates and shows the dialogs of the application and keeps the area they live in. The short Show
 * overloads fill in defaults and forward to the longest one of their kind, which makes the object,
 * initialises it with its content and shows it non-modally; they return null when no dialog could
 * be made. Dialogs are parented to the manager instance, so its placement decides theirs:
 * stretched over a canvas on a flat screen, or trailing the camera in VR. Toasts and the modal and
 * welcome listeners are shared state reached through static methods, so they need no instance.
 */
#include "ui/dialogs/DialogManager.h"

#include <algorithm>
#include <utility>

#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Time.h"
#include "engine/ui/canvas/Canvas.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/DialogLoading.h"
#include "ui/shell/MainUIManager.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(DialogManager) {
  engine::RegisterClass<DialogManager>("Quorvanta.UI.DialogManager", kSystemModule, registry)
      .Field("offset", &DialogManager::offset);
}

namespace {
// ShowToast appends to this list and toasts() hands out a reference to it; nothing here takes
// entries out again.
struct Recorded {
  std::vector<std::string> toasts;
};
engine::PerWorld<Recorded> recorded;

// Null when the dialog could not be made; otherwise shows it non-modal.
template <class T>
T* ShowNonModal(T* dialog) {
  if (dialog != nullptr) dialog->Show();
  return dialog;
}
}  // namespace

// ---- templates ----

void DialogManager::RegisterDefaultTemplates() {
  DialogTemplates::RegisterDefaults();
}

void DialogManager::BuildDialogParts(engine::SceneObject& root,
                                     std::initializer_list<const char*> bodyParts) {
  DialogTemplates::BuildDialogParts(root, bodyParts);
}

// A missing manager is no failure: after the warning the dialog is made without a parent. Null
// comes back only when the template itself yields no object.
engine::SceneObject* DialogManager::MakeDialogObject(std::string_view path) {
  DialogManager* manager = Instance();
  if (manager == nullptr)
    engine::Log::Warning("No dialog manager in the loaded scenes; the dialog is made at the root");
  return DialogTemplates::Make(path, manager ? manager->sceneObject() : nullptr);
}

template <class T>
T* DialogManager::CreateKind(std::string_view path) {
  engine::SceneObject* copy = MakeDialogObject(path);
  if (copy == nullptr) return nullptr;
  T* dialog = copy->GetComponent<T>();
  // A template may already carry the component; adding one only when it is absent avoids two
  // dialogs of one kind on the same object.
  if (dialog == nullptr) dialog = copy->AddComponent<T>();
  // This is only the basic setup shared by the kinds. The content comes from a second,
  // kind-specific Initialize, which the longest Show overloads call.
  dialog->Initialize(0.5f);
  return dialog;
}

// ---- alerts ----

DialogAlert* DialogManager::CreateAlert() {
  // The dialog comes back without content and without Show having been called; a caller that uses
  // this directly has to do both, as the longest ShowAlert does.
  return CreateKind<DialogAlert>();
}

DialogAlert* DialogManager::ShowAlert(const std::string& bodyText, const std::string& titleText,
                                      Icon icon) {
  // The empty delegates and the empty dismissive text mean that "OK" is the one labelled button
  // and that no callback is attached to it.
  return ShowAlert(bodyText, {}, "OK", titleText, std::move(icon), {}, "");
}

DialogAlert* DialogManager::ShowAlert(const std::string& bodyText,
                                      engine::Delegate<> onAffirmativeButtonClicked,
                                      const std::string& affirmativeButtonText,
                                      const std::string& titleText, Icon icon) {
  return ShowAlert(bodyText, std::move(onAffirmativeButtonClicked), affirmativeButtonText,
                   titleText, std::move(icon), {}, "");
}

// The other ShowAlert overloads end here. Delegates and the icon are taken by value and moved
// along the chain, so an overload must not use them after forwarding.
DialogAlert* DialogManager::ShowAlert(const std::string& bodyText,
                                      engine::Delegate<> onAffirmativeButtonClicked,
                                      const std::string& affirmativeButtonText,
                                      const std::string& titleText, Icon icon,
                                      engine::Delegate<> onDismissiveButtonClicked,
                                      const std::string& dismissiveButtonText) {
  DialogAlert* alert = CreateAlert();
  if (alert == nullptr) return nullptr;
  // The content is set before Show, so the dialog does not appear empty first.
  alert->Initialize(bodyText, std::move(onAffirmativeButtonClicked), affirmativeButtonText,
                    titleText, std::move(icon), std::move(onDismissiveButtonClicked),
                    dismissiveButtonText);
  return ShowNonModal(alert);
}

// ---- loading ----

DialogLoading* DialogManager::ShowLoading(const std::string& scenario,
                                          const std::string& levelMode) {
  return DialogLoading::ShowLoading(scenario, levelMode);
}

DialogLoading* DialogManager::LoadingDialog() {
  // DialogLoading keeps a weak handle: it reads none once the dialog is destroyed.
  return DialogLoading::current();
}

// ---- lists ----

DialogSimpleList* DialogManager::CreateSimpleList() {
  return CreateKind<DialogSimpleList>();
}

DialogSimpleList* DialogManager::ShowSimpleList(const Texts& options,
                                                engine::Delegate<int32_t> onItemClick) {
  return ShowSimpleList(options, std::move(onItemClick), "", nullptr);
}

DialogSimpleList* DialogManager::ShowSimpleList(const Texts& options,
                                                engine::Delegate<int32_t> onItemClick,
                                                const std::string& titleText, Icon icon) {
  // Plain texts are wrapped as options without an icon or a callback of their own, so clicks are
  // reported through onItemClick. Their order is kept, which makes a position in the list the same
  // as the position in options.
  auto list = std::make_shared<OptionDataList>();
  for (const std::string& text : options)
    list->options.push_back(std::make_shared<OptionData>(text, nullptr, engine::Delegate<>()));
  return ShowSimpleList(std::move(list), std::move(onItemClick), titleText, std::move(icon));
}

DialogSimpleList* DialogManager::ShowSimpleList(std::shared_ptr<OptionDataList> optionDataList,
                                                engine::Delegate<int32_t> onItemClick) {
  return ShowSimpleList(std::move(optionDataList), std::move(onItemClick), "", nullptr);
}

DialogSimpleList* DialogManager::ShowSimpleList(std::shared_ptr<OptionDataList> optionDataList,
                                                engine::Delegate<int32_t> onItemClick,
                                                const std::string& titleText, Icon icon) {
  DialogSimpleList* list = CreateSimpleList();
  if (list == nullptr) return nullptr;
  // The list is shared and not copied at this point: a caller that kept its own pointer still
  // refers to the same options that were passed in.
  list->Initialize(std::move(optionDataList), std::move(onItemClick), titleText, std::move(icon));
  return ShowNonModal(list);
}

DialogCheckboxList* DialogManager::CreateCheckboxList() {
  return CreateKind<DialogCheckboxList>();
}

DialogCheckboxList* DialogManager::ShowCheckboxList(
    const Texts& options, engine::Delegate<Flags> onAffirmativeButtonClicked,
    const std::string& affirmativeButtonText) {
  // The last argument is the presets; null means the caller gives no initial ticks.
  return ShowCheckboxList(options, std::move(onAffirmativeButtonClicked), affirmativeButtonText, "",
                          nullptr, {}, "", nullptr);
}

DialogCheckboxList* DialogManager::ShowCheckboxList(
    const Texts& options, engine::Delegate<Flags> onAffirmativeButtonClicked,
    const std::string& affirmativeButtonText, const std::string& titleText, Icon icon) {
  return ShowCheckboxList(options, std::move(onAffirmativeButtonClicked), affirmativeButtonText,
                          titleText, std::move(icon), {}, "", nullptr);
}

// The other ShowCheckboxList overloads end here. Options are passed by reference while the flags,
// delegates and icon are handed over by moving.
DialogCheckboxList* DialogManager::ShowCheckboxList(
    const Texts& options, engine::Delegate<Flags> onAffirmativeButtonClicked,
    const std::string& affirmativeButtonText, const std::string& titleText, Icon icon,
    engine::Delegate<> onDismissiveButtonClicked, const std::string& dismissiveButtonText,
    Flags presets) {
  DialogCheckboxList* list = CreateCheckboxList();
  if (list == nullptr) return nullptr;
  list->Initialize(options, std::move(onAffirmativeButtonClicked), affirmativeButtonText, titleText,
                   std::move(icon), std::move(onDismissiveButtonClicked), dismissiveButtonText,
                   std::move(presets));
  return ShowNonModal(list);
}

DialogRadioList* DialogManager::CreateRadioList() {
  return CreateKind<DialogRadioList>();
}

DialogRadioList* DialogManager::ShowRadioList(const Texts& options,
                                              engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                              const std::string& affirmativeButtonText) {
  // The closing 0 preselects the first option; overloads without a selectedIndexStart parameter
  // all pass it.
  return ShowRadioList(options, std::move(onAffirmativeButtonClicked), affirmativeButtonText, "",
                       nullptr, {}, "", 0);
}

DialogRadioList* DialogManager::ShowRadioList(const Texts& options,
                                              engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                              const std::string& affirmativeButtonText,
                                              int32_t selectedIndexStart) {
  return ShowRadioList(options, std::move(onAffirmativeButtonClicked), affirmativeButtonText, "",
                       nullptr, {}, "", selectedIndexStart);
}

DialogRadioList* DialogManager::ShowRadioList(const Texts& options,
                                              engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                              const std::string& affirmativeButtonText,
                                              const std::string& titleText, Icon icon) {
  return ShowRadioList(options, std::move(onAffirmativeButtonClicked), affirmativeButtonText,
                       titleText, std::move(icon), {}, "", 0);
}

DialogRadioList* DialogManager::ShowRadioList(const Texts& options,
                                              engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                              const std::string& affirmativeButtonText,
                                              const std::string& titleText, Icon icon,
                                              int32_t selectedIndexStart) {
  return ShowRadioList(options, std::move(onAffirmativeButtonClicked), affirmativeButtonText,
                       titleText, std::move(icon), {}, "", selectedIndexStart);
}

// The other ShowRadioList overloads end here, so the check for an empty list covers each of them.
// It runs before the dialog is created, and a refused call therefore leaves no object behind.
DialogRadioList* DialogManager::ShowRadioList(const Texts& options,
                                              engine::Delegate<int32_t> onAffirmativeButtonClicked,
                                              const std::string& affirmativeButtonText,
                                              const std::string& titleText, Icon icon,
                                              engine::Delegate<> onDismissiveButtonClicked,
                                              const std::string& dismissiveButtonText,
                                              int32_t selectedIndexStart) {
  // With no option there is nothing to select: reporting -1 would hand the caller an
  // index into an empty list.
  if (options.empty()) {
    // With the title "Mode" the warning ends in: is not shown: "Mode". Without a title nothing is
    // appended.
    engine::Log::Warning("A radio list without options is not shown" +
                         (titleText.empty() ? std::string() : ": \"" + titleText + "\""));
    return nullptr;
  }
  DialogRadioList* list = CreateRadioList();
  if (list == nullptr) return nullptr;
  list->Initialize(options, std::move(onAffirmativeButtonClicked), affirmativeButtonText, titleText,
                   std::move(icon), std::move(onDismissiveButtonClicked), dismissiveButtonText,
                   selectedIndexStart);
  return ShowNonModal(list);
}

// ---- pickers ----

engine::Color DialogManager::kitAccentColor() {
  // The channels run from 0 to 1, so the byte values 0, 150 and 136 become 0, about 0.588 and
  // about 0.533, fully opaque.
  return engine::Color(0.0f, 150.0f / 255.0f, 136.0f / 255.0f, 1.0f);
}

DialogTimePicker* DialogManager::ShowTimePicker(
    PickerDateTime time, engine::Delegate<PickerDateTime> onAffirmativeClicked) {
  return ShowTimePicker(time, std::move(onAffirmativeClicked), kitAccentColor());
}

DialogTimePicker* DialogManager::ShowTimePicker(
    PickerDateTime time, engine::Delegate<PickerDateTime> onAffirmativeClicked,
    engine::Color accentColor) {
  // Pickers come from their own template path, unlike the alert, list and prompt kinds, which use
  // the default path of CreateKind.
  auto* picker = CreateCustomDialog<DialogTimePicker>(DialogTemplates::kTimePicker);
  if (picker == nullptr) return nullptr;
  picker->Initialize(time, std::move(onAffirmativeClicked), accentColor);
  return ShowNonModal(picker);
}

DialogDatePicker* DialogManager::CreateDatePicker() {
  // Returned before its date and callbacks are set; ShowDatePicker supplies them and then shows
  // it.
  return CreateCustomDialog<DialogDatePicker>(DialogTemplates::kDatePicker);
}

DialogDatePicker* DialogManager::ShowDatePicker(
    int32_t year, int32_t month, int32_t day,
    engine::Delegate<PickerDateTime> onAffirmativeClicked) {
  // The empty delegate stands for the dismiss callback: closing the picker that way notifies
  // nobody through this overload.
  return ShowDatePicker(year, month, day, std::move(onAffirmativeClicked), {}, kitAccentColor());
}

DialogDatePicker* DialogManager::ShowDatePicker(
    int32_t year, int32_t month, int32_t day, engine::Delegate<PickerDateTime> onAffirmativeClicked,
    engine::Color accentColor) {
  return ShowDatePicker(year, month, day, std::move(onAffirmativeClicked), {}, accentColor);
}

// The other ShowDatePicker overloads end here. Year, month and day are passed on as given, without
// a range check at this level.
DialogDatePicker* DialogManager::ShowDatePicker(
    int32_t year, int32_t month, int32_t day, engine::Delegate<PickerDateTime> onAffirmativeClicked,
    engine::Delegate<> onDismissiveClicked, engine::Color accentColor) {
  DialogDatePicker* picker = CreateDatePicker();
  if (picker == nullptr) return nullptr;
  picker->Initialize(year, month, day, std::move(onAffirmativeClicked),
                     std::move(onDismissiveClicked), accentColor);
  return ShowNonModal(picker);
}

DialogLocalePicker* DialogManager::ShowLocalePicker(
    engine::Delegate<std::vector<int32_t>> onAffirmativeClicked,
    std::vector<int32_t> initSelections, engine::Delegate<> onDismissiveClicked) {
  engine::SceneObject* copy = MakeDialogObject(kDialogTemplate);
  if (copy == nullptr) return nullptr;
  // A registered factory can put its own kind of picker on the dialog object; without one the
  // standard component is added. The result is used at once, so a factory has to return a picker.
  const DialogLocalePicker::Factory make = DialogLocalePicker::factory();
  DialogLocalePicker* picker = make ? make(*copy) : copy->AddComponent<DialogLocalePicker>();
  picker->Initialize(std::move(onAffirmativeClicked), std::move(initSelections),
                     std::move(onDismissiveClicked));
  return ShowNonModal(picker);
}

// ---- prompts ----

DialogPrompt* DialogManager::CreatePrompt() {
  return CreateKind<DialogPrompt>();
}

DialogPrompt* DialogManager::ShowPrompt(const std::string& firstFieldName,
                                        engine::Delegate<std::string> onAffirmativeButtonClicked,
                                        const std::string& affirmativeButtonText,
                                        const std::string& titleText, Icon icon,
                                        engine::Delegate<> onDismissiveButtonClicked,
                                        const std::string& dismissiveButtonText) {
  // The empty string is the default text of the field. It sits before the button text in the
  // longer overload, so the order of these string arguments matters.
  return ShowPrompt(firstFieldName, std::move(onAffirmativeButtonClicked), "",
                    affirmativeButtonText, titleText, std::move(icon),
                    std::move(onDismissiveButtonClicked), dismissiveButtonText);
}

DialogPrompt* DialogManager::ShowPrompt(const std::string& firstFieldName,
                                        engine::Delegate<std::string> onAffirmativeButtonClicked,
                                        const std::string& defaultText,
                                        const std::string& affirmativeButtonText,
                                        const std::string& titleText, Icon icon,
                                        engine::Delegate<> onDismissiveButtonClicked,
                                        const std::string& dismissiveButtonText) {
  // The caller's callback goes to the single field and not to the dialog; the dialog-wide delegate
  // for all answers is passed empty below. A prompt with one field thus reports one string and not
  // a collection.
  DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>(
      firstFieldName, std::move(onAffirmativeButtonClicked), defaultText)};
  return ShowPrompt(std::move(fields), engine::Delegate<DialogPrompt::Answers>(),
                    affirmativeButtonText, titleText, std::move(icon),
                    std::move(onDismissiveButtonClicked), dismissiveButtonText);
}

DialogPrompt* DialogManager::ShowPrompt(DialogPrompt::Fields fields,
                                        const std::string& affirmativeButtonText,
                                        const std::string& titleText, Icon icon,
                                        engine::Delegate<> onDismissiveButtonClicked,
                                        const std::string& dismissiveButtonText) {
  // For fields that carry their own callbacks: the delegate for the collected answers is left
  // empty.
  return ShowPrompt(std::move(fields), engine::Delegate<DialogPrompt::Answers>(),
                    affirmativeButtonText, titleText, std::move(icon),
                    std::move(onDismissiveButtonClicked), dismissiveButtonText);
}

DialogPrompt* DialogManager::ShowPrompt(
    DialogPrompt::Fields fields, engine::Delegate<DialogPrompt::Answers> onAffirmativeButtonClicked,
    const std::string& affirmativeButtonText, const std::string& titleText, Icon icon,
    engine::Delegate<> onDismissiveButtonClicked, const std::string& dismissiveButtonText) {
  // The other ShowPrompt overloads end here, including the one-field forms, which arrive as a
  // collection of one.
  DialogPrompt* prompt = CreatePrompt();
  if (prompt == nullptr) return nullptr;
  prompt->Initialize(std::move(fields), std::move(onAffirmativeButtonClicked),
                     affirmativeButtonText, titleText, std::move(icon),
                     std::move(onDismissiveButtonClicked), dismissiveButtonText);
  return ShowNonModal(prompt);
}

// ---- toasts ----

void DialogManager::ShowToast(const std::string& text) {
  // No dialog is made for a toast: the text is logged and recorded, and a reader picks it up
  // through toasts(). Repeated texts are recorded each time.
  engine::Log::Info("Toast: " + text);
  recorded->toasts.push_back(text);
}

const std::vector<std::string>& DialogManager::toasts() {
  return recorded->toasts;
}

// ---- area and VR ----

engine::RectTransform* DialogManager::rectTransform() {
  DialogManager* manager = Instance();
  if (manager == nullptr) return nullptr;
  // The cast is done on the first call and again whenever the cached handle reads null. If the
  // transform is not a RectTransform, the cast gives null and so does this method.
  if (!manager->cachedRect_)
    manager->cachedRect_ = dynamic_cast<engine::RectTransform*>(manager->transform());
  return manager->cachedRect_.get();
}

std::optional<engine::Vector2> DialogManager::areaSize() {
  const engine::RectTransform* rect = rectTransform();
  // No value means that there is no area at all, which callers can tell apart from an area of size
  // 0 x 0.
  if (rect == nullptr) return std::nullopt;
  const engine::Rect area = rect->rect();
  return engine::Vector2(area.width, area.height);
}

namespace {

// The listeners live for the process: the resource UI adds them once, and they look up
// the current loader when called.
std::vector<DialogManager::ModalListener>& ModalListeners() {
  static std::vector<DialogManager::ModalListener> listeners;
  return listeners;
}

std::vector<std::function<void()>>& WelcomeListeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}

}  // namespace

// There is no way to remove a listener, so whatever it captures must stay usable for the whole
// process.
void DialogManager::AddModalListener(ModalListener listener) {
  ModalListeners().push_back(std::move(listener));
}

// Listeners run in the order they were added, and empty ones are skipped. A listener must not add
// another one during the call, because growing the vector would invalidate the loop's iterators.
void DialogManager::RaiseModal(bool shown) {
  for (const auto& listener : ModalListeners())
    if (listener) listener(shown);
}

void DialogManager::AddWelcomeListener(std::function<void()> listener) {
  WelcomeListeners().push_back(std::move(listener));
}

// The same rules apply as for RaiseModal. DialogLoading::Hide raises this event first and then the
// modal one with false, so welcome listeners run before modal ones.
void DialogManager::RaiseWelcomeCompleted() {
  for (const auto& listener : WelcomeListeners())
    if (listener) listener();
}

// Sets only the target; LateUpdate moves the manager towards it. With the eye at (0, 1.6, 0),
// looking along (0, 0, 1), and an offset of 2, the target is (0, 1.6, 2).
void DialogManager::UpdateVRPosition() {
  if (!engine::Application::isVR()) return;
  DialogManager* manager = Instance();
  MainUIManager* main = MainUIManager::Instance();
  engine::Camera* camera = main ? main->uiCamera() : nullptr;
  if (manager == nullptr || camera == nullptr) return;
  const engine::Transform* eye = camera->transform();
  manager->newPosition = eye->position() + eye->forward() * manager->offset;
}

void DialogManager::Start() {
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (rect == nullptr) return;
  if (engine::Application::isVR()) {
    // In VR the area has a fixed size of 600 x 600 around the parent's centre: with both anchors
    // on one point, sizeDelta is the size itself. On a flat screen the area follows its parent
    // instead.
    DialogLayout::Anchor(*rect, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f});
    rect->anchoredPosition(engine::Vector2(0, 0));
    rect->sizeDelta(engine::Vector2(600, 600));
  } else {
    DialogLayout::Stretch(*rect, 0, 0, 0, 0);
  }
}

// Makes the dialog area trail the camera in VR. Running after the regular updates lets it work
// with the camera position of the same frame.
void DialogManager::LateUpdate() {
  if (!engine::Application::isVR()) return;
  MainUIManager* main = MainUIManager::Instance();
  engine::Camera* camera = main ? main->uiCamera() : nullptr;
  if (camera == nullptr) return;
  engine::Transform* own = transform();
  const engine::Vector3 viewport = camera->WorldToViewportPoint(own->position());
  // Viewport coordinates run from 0 to 1 across the view. While the manager's centre is inside,
  // the target stays put, so small head movements do not drag the dialogs along; at x = 1.2, for
  // example, a new target is taken in front of the eye.
  if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) UpdateVRPosition();
  const float dt = engine::Time::deltaTime();
  // Covers a share of the remaining way per frame: at dt = 0.02 that is 6 percent. The clamp makes
  // a frame longer than a third of a second land on the target.
  own->position(
      engine::Vector3::Lerp(own->position(), newPosition, std::clamp(dt * 3, 0.0f, 1.0f)));
  const engine::Vector3 eye = camera->transform()->position();
  // At the eye's own position the direction would be the zero vector, which gives no rotation to
  // look along.
  if (own->position() != eye) {
    // The direction runs from the eye to the manager, so the manager's forward axis points away
    // from the viewer. Position is updated first, so the turn is based on where the manager now
    // stands.
    const engine::Quaternion facing = engine::Quaternion::LookRotation(own->position() - eye);
    own->rotation(engine::Quaternion::Slerp(own->rotation(), facing, dt * 3));
  }
}

void DialogManager::InitDialogSystem() {
  engine::Transform* own = transform();
  // The search runs only while no canvas is known. "Alert Canvas" is preferred to "Main UI"; with
  // neither in the scene, the manager stays under its present parent and the walk below starts
  // from there.
  if (!m_ParentCanvas) {
    if (engine::SceneObject* alerts = engine::SceneObject::Find("Alert Canvas")) {
      own->SetParent(alerts->transform(), true);
      const int32_t layer = engine::Layers::NameToLayer("VR_UI");
      // A negative result means the layer name is unknown, and the object then keeps its layer.
      if (layer >= 0) sceneObject()->layer(layer);
    } else if (engine::SceneObject* main = engine::SceneObject::Find("Main UI")) {
      own->SetParent(main->transform(), true);
    }
    // The outermost canvas above the manager.
    for (engine::Transform* at = own->parent(); at != nullptr; at = at->parent()) {
      if (auto* canvas = at->sceneObject()->GetComponent<engine::Canvas>()) m_ParentCanvas = canvas;
    }
  }
  // Without any canvas the placement below has nothing to refer to, so the manager is left as it
  // is and a later call searches again.
  if (!m_ParentCanvas) return;
  // Moves the manager directly under the outermost canvas, past any objects in between. Scale,
  // offsets and local position are then reset, so that the area covers the canvas whatever values
  // the manager had before.
  own->SetParent(m_ParentCanvas->transform(), false);
  own->localScale(engine::Vector3::one);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(own)) {
    DialogLayout::Stretch(*rect, 0, 0, 0, 0);
    rect->localPosition(engine::Vector3());
  }
}

// Puts the manager at the origin of the given parent with its own world-space canvas, so it no
// longer depends on a screen canvas. Start also writes a size in VR (600 x 600), so whichever of
// the two runs later decides the size.
void DialogManager::SetUpForVR(engine::Transform* parent) {
  engine::Transform* own = transform();
  own->SetParent(parent, false);
  own->localPosition(engine::Vector3());
  own->localRotation(engine::Quaternion::identity);
  engine::Canvas* canvas = GetComponent<engine::Canvas>();
  // An existing canvas is reused, so a repeated call does not add a second one.
  if (canvas == nullptr) canvas = sceneObject()->AddComponent<engine::Canvas>();
  canvas->renderMode(engine::RenderMode::WorldSpace);
  // Brings interface units down to world units: a width of 500 times 0.001 is 0.5 units in the
  // parent's space.
  own->localScale(engine::Vector3(0.001f, 0.001f, 0.001f));
  if (auto* rect = dynamic_cast<engine::RectTransform*>(own))
    rect->sizeDelta(engine::Vector2(500, 500));
}

}  // namespace Quorvanta::UI
