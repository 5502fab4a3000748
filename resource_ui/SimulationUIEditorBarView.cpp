/*
 * Builds the edit bar's controls, fades the bar and lays out the buttons added to it. Build must
 * run before the other calls, since they rely on the controls it creates. Adding, removing or
 * showing only marks the bar dirty, and LateUpdate then does one layout however many changes came
 * before it. `buttons` and `buttonTexts` run in parallel, index for index. The dropdown lists are
 * put together at click time from the loader's records and the tour service.
 */
#include "resource_ui/SimulationUIEditorBarView.h"

#include <algorithm>
#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/SimulationUIEditorBar.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/notifications/ResourceNotificationWindowData.h"
#include "resource_ui/notifications/ResourceNotificationWindowView.h"
#include "ui/TourService.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(SimulationUIEditorBarView) {
  engine::RegisterClass<SimulationUIEditorBarView>("Quorvanta.UI.SimulationUIEditorBarView",
                                                   kSystemModule, registry);
}

namespace {

engine::Button* MakeButton(engine::Transform* parent, const std::string& name) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject(name, parent);
  return object->AddComponent<engine::Button>();
}

ResourceUI::UIRootLoader* Loader() {
  return ResourceUI::UIRootLoader::Instance();
}

}  // namespace

void SimulationUIEditorBarView::Build() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = sceneObject()->AddComponent<engine::CanvasGroup>();
  // Starts transparent, so the first Show(true) has something to fade in from.
  canvasGroup->alpha(0.0f);
  // The click handlers hold this reference and test it, so a click that arrives after the view is
  // gone does nothing.
  engine::Ref<SimulationUIEditorBarView> self(this);
  saveButton = MakeButton(transform(), "Save");
  saveButton->onClick.AddListener(this, [self] {
    if (self) self->Save();
  });
  sceneSaveButton = MakeButton(transform(), "Scene Save");
  // This button is visible while edits go to the scene, and clicking it moves them to the
  // overrides, hence the argument true. The override button below does the reverse.
  sceneSaveButton->onClick.AddListener(this, [self] {
    if (self) self->SaveDataToOverride(true);
  });
  overrideSaveButton = MakeButton(transform(), "Override Save");
  overrideSaveButton->onClick.AddListener(this, [self] {
    if (self) self->SaveDataToOverride(false);
  });
  notificationPanelsButton = MakeButton(transform(), "Notification Panels Dropdown");
  notificationPanelsButton->onClick.AddListener(this, [] {
    auto list = std::make_shared<OptionDataList>();
    list->options = NotificationOptions();
    DialogManager::ShowSimpleList(list, {});
  });
  interactionHelpersButton = MakeButton(transform(), "Interaction Helpers Dropdown");
  interactionHelpersButton->onClick.AddListener(this, [] {
    auto list = std::make_shared<OptionDataList>();
    list->options = InteractionHelperOptions();
    DialogManager::ShowSimpleList(list, {});
  });
  // Picks the starting button from the loader's current target; with no loader the scene button
  // shows.
  const auto* loader = Loader();
  const bool toOverride = loader != nullptr && loader->saveDataToOverride;
  sceneSaveButton->sceneObject()->SetActive(!toOverride);
  overrideSaveButton->sceneObject()->SetActive(toOverride);
}

void SimulationUIEditorBarView::Show(bool isVisible) {
  if (canvasGroup) {
    canvasGroup->interactable(isVisible);
    canvasGroup->blocksRaycasts(isVisible);
  }
  // Must precede StartRoutine: a fade still running sees that the number changed and stops, while
  // the new one takes the new number as its own.
  ++fadeRun_;
  StartRoutine(Fade(isVisible ? 1.0f : 0.0f), "Fade");
  isDirty = true;
}

engine::Routine SimulationUIEditorBarView::Fade(float to) {
  const int run = fadeRun_;
  // Starting at the current alpha lets a fade reversed halfway continue without a jump. With no
  // canvas group the value is unused, as the loop exits on its first pass.
  const float from = canvasGroup ? canvasGroup->alpha() : to;
  const float start = engine::Time::time();
  for (;;) {
    // Checked again after every frame's wait, since a newer Show or the loss of the canvas group
    // can happen in between.
    if (run != fadeRun_ || !canvasGroup) co_return;
    // Clamped so that a late frame cannot overshoot. At 0.15 s, t is 0.5 and eased is 1 - 0.5^5 =
    // 0.96875, so most of the change happens early in the fade.
    const float t = std::clamp((engine::Time::time() - start) / kFadeSeconds, 0.0f, 1.0f);
    // Ease-out quint.
    const float eased = 1.0f - std::pow(1.0f - t, 5.0f);
    canvasGroup->alpha(from + (to - from) * eased);
    if (t >= 1.0f) co_return;
    co_await engine::Wait::NextFrame();
  }
}

std::vector<std::shared_ptr<OptionData>> SimulationUIEditorBarView::InteractionHelperOptions() {
  std::vector<std::shared_ptr<OptionData>> options;
  options.push_back(std::make_shared<OptionData>("Add New Interaction Helper", nullptr, [] {
    if (TourService* service = TourService::Get()) service->AskAdd();
  }));
  std::vector<SimulationUIEditorBar::Tour> tours;
  for (const auto& tour : TourService::List())
    tours.push_back({tour.id, tour.name});
  // The grouped options follow the add option already in the list, which therefore stays first.
  for (auto& option : SimulationUIEditorBar::TourOptions(
           tours, [](std::string id) { TourService::StartTour(id); }))
    options.push_back(std::move(option));
  return options;
}

QuorvantaButton* SimulationUIEditorBarView::AddButton(const std::string& text,
                                                      std::shared_ptr<ImageData> icon,
                                                      engine::Delegate<> onClick) {
  engine::SceneObject* object = engine::UIFactory::CreateUIObject(text, transform());
  // The text child is in place, under the name the button class defines, before SetText runs.
  engine::UIFactory::CreateUIObject(QuorvantaButton::textRoute, object->transform())
      ->AddComponent<engine::Text>();
  auto* button = object->AddComponent<QuorvantaButton>();
  button->SetText(text);
  // Only an icon that carries font icon data is applied; for others the button shows its text
  // alone.
  if (icon && icon->fontIconImageData) button->SetIcon(icon->fontIconImageData);
  if (onClick) button->onClick.AddListener(std::move(onClick));
  // Both lists must grow together, because RemoveButton erases the same index from each.
  buttons.emplace_back(button);
  buttonTexts.push_back(text);
  isDirty = true;
  return button;
}

void SimulationUIEditorBarView::RemoveButton(QuorvantaButton* button) {
  for (size_t i = 0; i < buttons.size(); ++i) {
    // A button that is not in the list falls through the loop and is neither erased nor destroyed.
    if (buttons[i].get() != button) continue;
    // Both entries go before the object is destroyed, so the next layout closes the gap instead of
    // reserving a slot for it.
    buttons.erase(buttons.begin() + static_cast<std::ptrdiff_t>(i));
    buttonTexts.erase(buttonTexts.begin() + static_cast<std::ptrdiff_t>(i));
    engine::Object::Destroy(button->sceneObject());
    isDirty = true;
    return;
  }
}

void SimulationUIEditorBarView::SaveDataToOverride(bool saveDataToOverride) {
  if (auto* loader = Loader()) loader->SaveDataToOverride(saveDataToOverride);
  // Same rule as in Build: the two buttons get opposite states, so one of them shows at a time.
  if (sceneSaveButton) sceneSaveButton->sceneObject()->SetActive(!saveDataToOverride);
  if (overrideSaveButton) overrideSaveButton->sceneObject()->SetActive(saveDataToOverride);
}

void SimulationUIEditorBarView::Save() {
  if (auto* loader = Loader()) loader->Save();
}

std::vector<std::shared_ptr<OptionData>> SimulationUIEditorBarView::NotificationOptions() {
  std::vector<std::shared_ptr<OptionData>> options;
  options.push_back(ResourceUI::ResourceNotificationWindowView::AddAsChildElementOption());
  auto* loader = Loader();
  // Without a loader there are no records to list, and the add option stands alone.
  if (loader == nullptr) return options;
  for (const auto& record :
       loader->ListDataOfType(typeid(ResourceUI::ResourceNotificationWindowData))) {
    // The static cast relies on the loader having filtered the records by this very type.
    auto notification =
        std::static_pointer_cast<ResourceUI::ResourceNotificationWindowData>(record);
    // The option holds the record by shared pointer, so it can still be shown if the list of
    // records changes while the dropdown is open.
    options.push_back(std::make_shared<OptionData>(record->label(), nullptr, [notification] {
      ResourceUI::UIRootLoader::ShowNotification(notification, nullptr);
    }));
  }
  return options;
}

std::vector<float> SimulationUIEditorBarView::ButtonInsets(const std::vector<float>& minWidths) {
  std::vector<float> insets;
  // Widths {50, 30} give insets {2, 54}: the second button starts after 2 + 50 + 2.
  float x = 2.0f;
  for (float width : minWidths) {
    insets.push_back(x);
    x += width + 2.0f;
  }
  return insets;
}

void SimulationUIEditorBarView::SetLayoutHorizontal() {
  // Both anchors share y = 1, so the bar's height comes from the offsets alone and is kHeight,
  // while its width follows the parent.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
    rect->anchorMin({0, 1});
    rect->anchorMax({1, 1});
    rect->pivot({0.5f, 0.0f});
    rect->offsetMin({0, 0});
    rect->offsetMax({0, kHeight});
  }
  // A button that is gone counts as width 0 instead of being skipped, which keeps widths and
  // insets aligned with the indexes of `buttons`.
  std::vector<float> widths;
  for (auto& button : buttons)
    widths.push_back(button ? button->minWidth() : 0.0f);
  const auto insets = ButtonInsets(widths);
  for (size_t i = 0; i < buttons.size(); ++i) {
    engine::RectTransform* rect = buttons[i] ? buttons[i]->rectTransform() : nullptr;
    if (rect == nullptr) continue;
    rect->anchorMin({0, 0});
    rect->anchorMax({0, 1});
    rect->pivot({0, 0.5f});
    // With the widths 50 and 30 the second button spans 54 to 84. The vertical offsets leave 2
    // free at each edge, 36 of the bar's 40.
    rect->offsetMin({insets[i], 2.0f});
    rect->offsetMax({insets[i] + widths[i], -2.0f});
  }
}

void SimulationUIEditorBarView::LateUpdate() {
  if (!isDirty) return;
  // Cleared before the layout, so a SetDirty made during it is kept for the next frame.
  isDirty = false;
  SetLayoutHorizontal();
}

}  // namespace Quorvanta::UI
