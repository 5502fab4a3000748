/*
 * Creates the strip of add-on buttons, gives each its click action and arranges the shown ones in
 * columns. Bind must have found the buttons before the setters run, because a null button is
 * skipped silently. A button's own active flag is the single record of whether its add-on is
 * present: the setters write it, and the layout and the name lookups read it through StripOrder.
 * The horizontal pass must run before the vertical one, since it computes the row count that the
 * vertical pass uses.
 */
#include "resource_ui/elements/AddOnButtonsContainer.h"

#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/canvas/CanvasGroupFade.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/FontAsset.h"
#include "engine/ui/text/Text.h"
#include "platform/OpenURLHelper.h"
#include "resource_ui/elements/InspectionTargetPropertyData.h"
#include "resource_ui/elements/InteractionHelperPropertyData.h"
#include "resource_ui/elements/PlacementEdit.h"
#include "resource_ui/elements/ProcedureGuidePropertyData.h"
#include "resource_ui/elements/ResourceWindowTogglePropertyData.h"
#include "resource_ui/elements/ToolPropertyData.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(AddOnButtonsContainer) {
  engine::RegisterClass<AddOnButtonsContainer>("Quorvanta.UI.ResourceUI.AddOnButtonsContainer",
                                               kSystemModule, registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

// The glyph each button shows, by child name.
struct ButtonSpec {
  const char* name;
  const char* glyph;
};
// The names serve twice: Build gives them to the children and Bind searches for them. The order
// here only sets the order of creation; positions follow StripOrder.
constexpr ButtonSpec kButtons[] = {
    {AddOnButtonsContainer::kInspectionTarget, "\xEF\x8F\x85"},      // map marker
    {AddOnButtonsContainer::kTool, "\xEF\x9F\x99"},                  // tools
    {AddOnButtonsContainer::kMoreInfo, "\xEF\x81\x9A"},              // info circle
    {AddOnButtonsContainer::kExternalLink, "\xEF\x8D\x9D"},          // external link
    {AddOnButtonsContainer::kInteractionHelper, "\xEF\x81\x99"},     // question circle
    {AddOnButtonsContainer::kResourceWindowToggle, "\xEF\x8B\x90"},  // window
    {AddOnButtonsContainer::kProcedureGuide, "\xEF\x83\xAE"},        // list
};

// Null when the child is missing or carries no Button.
engine::Button* ChildButton(const engine::Transform* root, const char* name) {
  engine::Transform* child = root->Find(name);
  return child ? child->sceneObject()->GetComponent<engine::Button>() : nullptr;
}

// Adds the group on first use, so callers always have an alpha to fade.
engine::CanvasGroup* FaderOf(engine::Component* on) {
  auto* group = on->GetComponent<engine::CanvasGroup>();
  return group ? group : on->sceneObject()->AddComponent<engine::CanvasGroup>();
}

// Tweens a fader's alpha from where it is; a fade already running on it ends first, so
// two tweens never fight over one alpha.
void Fade(engine::CanvasGroup* group, bool show, float time) {
  engine::TweenManager::Instance().EndAll(group);
  engine::FadeCanvasGroup(group, show ? 1.0f : 0.0f, time);
}
}  // namespace

AddOnButtonsContainer* AddOnButtonsContainer::Build(engine::Transform* parent) {
  engine::SceneObject* strip = engine::UIFactory::CreateUIObject("AddOns", parent);
  // The glyphs are code points of the solid icon font: without that font they draw as boxes.
  std::string iconFont;
  // The info circle serves only to reach the font's path; if any link to it is missing, the
  // buttons keep the font they were created with.
  if (auto icon = FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::INFO_CIRCLE)) {
    if (icon->fontIconImageData && icon->fontIconImageData->font)
      iconFont = icon->fontIconImageData->font->path;
  }
  for (const ButtonSpec& spec : kButtons) {
    engine::Button* button =
        engine::UIFactory::CreateButton(strip->transform(), spec.name, spec.glyph);
    if (auto* glyph = button->GetComponentInChildren<engine::Text>(true);
        glyph != nullptr && !iconFont.empty())
      glyph->font = iconFont;
    // Buttons start hidden, so a new strip shows nothing until a setter finds an add-on.
    button->sceneObject()->SetActive(false);
  }
  auto* container = strip->AddComponent<AddOnButtonsContainer>();
  // Runs after the loop because it looks up the children made there.
  container->Bind();
  return container;
}

void AddOnButtonsContainer::Bind() {
  if (!canvasGroup) canvasGroup = FaderOf(this);
  const engine::Transform* root = transform();
  const auto bind = [root](engine::Ref<engine::Button>& field, const char* name) {
    // Searches only while the field is empty, so repeated calls leave earlier bindings alone.
    if (!field) field = ChildButton(root, name);
  };
  bind(inspectionTargetButton, kInspectionTarget);
  bind(toolButton, kTool);
  bind(moreInfoButton, kMoreInfo);
  bind(externalLinkButton, kExternalLink);
  bind(interactionHelperButton, kInteractionHelper);
  bind(resourceWindowToggleButton, kResourceWindowToggle);
  bind(procedureGuideButton, kProcedureGuide);
}

float AddOnButtonsContainer::minHeight() const {
  // Looks at the strip's own flag only; a hidden parent does not make it give up its width.
  if (!sceneObject()->activeSelf()) return 0.0f;
  const RectTransform* rect = rectTransform();
  if (rect == nullptr) return 0.0f;
  // Anchored at one point (as element views place it) the width is the size delta.
  if (rect->anchorMin().x == rect->anchorMax().x) return rect->sizeDelta().x;
  // With stretched anchors the size delta is just the difference from the anchored span, so the
  // resulting rect is read instead.
  return rect->rect().width;
}

void AddOnButtonsContainer::Show(engine::Button* button, bool shown) {
  if (button != nullptr) button->sceneObject()->SetActive(shown);
}

// Clears the old listeners first, so a setter can be called again for new data without one click
// running both actions. This also drops listeners added from elsewhere.
void AddOnButtonsContainer::Rebind(engine::Button* button, std::function<void()> action) {
  if (button == nullptr) return;
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(button, engine::Delegate<>(std::move(action)));
  Show(button, true);
}

void AddOnButtonsContainer::SetInspectionTarget(
    const std::shared_ptr<InspectionTargetPropertyData>& property) {
  // Existence is checked now and not at the click, so a target that appears later needs another
  // call. The lambda's shared pointer keeps the property alive as long as the listener.
  if (property && property->Exists()) {
    Rebind(inspectionTargetButton.get(), [property] { property->TeleportTo(); });
  } else {
    // Hiding leaves the previous listener attached, and with it the captured property, until the
    // next Rebind.
    Show(inspectionTargetButton.get(), false);
  }
}

void AddOnButtonsContainer::SetTool(const std::shared_ptr<ToolPropertyData>& property) {
  if (property) {
    Rebind(toolButton.get(), [property] { property->OpenTool(); });
  } else {
    Show(toolButton.get(), false);
  }
}

// The text only decides whether the button shows; presenting it is left to the action.
void AddOnButtonsContainer::SetMoreInfo(const std::string& text, std::function<void()> action) {
  if (!text.empty()) {
    Rebind(moreInfoButton.get(), std::move(action));
  } else {
    Show(moreInfoButton.get(), false);
  }
}

void AddOnButtonsContainer::SetExternalLink(const std::string& link) {
  if (!link.empty()) {
    Rebind(externalLinkButton.get(), [link] { WebPlatform::OpenURLHelper::OpenURL(link); });
  } else {
    Show(externalLinkButton.get(), false);
  }
}

void AddOnButtonsContainer::SetInteractionHelper(
    const std::shared_ptr<InteractionHelperPropertyData>& property) {
  if (property) {
    Rebind(interactionHelperButton.get(), [property] { property->ShowInteractionHelper(); });
  } else {
    Show(interactionHelperButton.get(), false);
  }
}

void AddOnButtonsContainer::SetResourceWindowToggle(
    const std::shared_ptr<ResourceWindowTogglePropertyData>& property) {
  if (property) {
    Rebind(resourceWindowToggleButton.get(), [property] { property->OpenResourceWindow(); });
  } else {
    Show(resourceWindowToggleButton.get(), false);
  }
}

void AddOnButtonsContainer::SetProcedureGuide(
    const std::shared_ptr<ProcedureGuidePropertyData>& property,
    std::function<void(float, const std::string&)> onPGCompleted) {
  if (property) {
    // The completion callback is copied into the click action and handed over at each click.
    Rebind(procedureGuideButton.get(),
           [property, onPGCompleted] { property->StartProcedureGuide(onPGCompleted); });
  } else {
    Show(procedureGuideButton.get(), false);
  }
}

void AddOnButtonsContainer::ShowHideButtons(bool show, float time) {
  // Covers a call made before Bind, when no fader has been taken yet.
  if (!canvasGroup) canvasGroup = FaderOf(this);
  Fade(canvasGroup.get(), show, time);
}

// Clicks are refused or accepted before the fade has run. The active flag is untouched, so a
// button faded out keeps its place in the layout and still counts as an active add-on.
void AddOnButtonsContainer::ShowHideButton(engine::Button* button, bool show, float time) {
  if (button == nullptr) return;
  engine::CanvasGroup* group = FaderOf(button);
  group->interactable(show);
  group->blocksRaycasts(show);
  Fade(group, show, time);
}

void AddOnButtonsContainer::ShowHideInspectionTargetButton(bool show, float time) {
  ShowHideButton(inspectionTargetButton.get(), show, time);
}
void AddOnButtonsContainer::ShowHideToolButton(bool show, float time) {
  ShowHideButton(toolButton.get(), show, time);
}
void AddOnButtonsContainer::ShowHideMoreInfoButton(bool show, float time) {
  ShowHideButton(moreInfoButton.get(), show, time);
}
void AddOnButtonsContainer::ShowHideExternalLinkButton(bool show, float time) {
  ShowHideButton(externalLinkButton.get(), show, time);
}
void AddOnButtonsContainer::ShowHideInteractionHelperButton(bool show, float time) {
  ShowHideButton(interactionHelperButton.get(), show, time);
}
void AddOnButtonsContainer::ShowHideResourceWindowToggleButton(bool show, float time) {
  ShowHideButton(resourceWindowToggleButton.get(), show, time);
}
void AddOnButtonsContainer::ShowHideProcedureGuideButton(bool show, float time) {
  ShowHideButton(procedureGuideButton.get(), show, time);
}

// Clears the active flags and the width only; click listeners and the row count stay as they were.
void AddOnButtonsContainer::Reset() {
  for (const Slot& slot : StripOrder())
    Show(slot.button, false);
  if (RectTransform* rect = rectTransform())
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 0.0f);
}

std::array<AddOnButtonsContainer::Slot, 7> AddOnButtonsContainer::StripOrder() const {
  // Window stands before tour here, unlike in the fields. This order fixes both the positions and
  // the order of the reported names.
  return {{{inspectionTargetButton.get(), "teleport"},
           {toolButton.get(), "tool"},
           {moreInfoButton.get(), "more_info"},
           {externalLinkButton.get(), "link"},
           {resourceWindowToggleButton.get(), "window"},
           {interactionHelperButton.get(), "tour"},
           {procedureGuideButton.get(), "guide"}}};
}

// Packs the shown buttons' rects at the front of the array and returns their number; entries past
// that number are left untouched. Seven places are enough because StripOrder yields seven slots.
size_t AddOnButtonsContainer::ActiveRects(std::array<RectTransform*, 7>& rects) const {
  size_t n = 0;
  for (const Slot& slot : StripOrder()) {
    if (slot.button != nullptr && slot.button->sceneObject()->activeSelf())
      rects[n++] = slot.button->rectTransform();
  }
  return n;
}

std::vector<RectTransform*> AddOnButtonsContainer::ActiveAddOns() const {
  std::array<RectTransform*, 7> rects{};
  const size_t n = ActiveRects(rects);
  return std::vector<RectTransform*>(rects.begin(), rects.begin() + static_cast<std::ptrdiff_t>(n));
}

std::vector<std::string> AddOnButtonsContainer::ActiveAddOnNames() const {
  std::vector<std::string> result;
  for (const Slot& slot : StripOrder()) {
    if (slot.button != nullptr && slot.button->sceneObject()->activeSelf())
      result.emplace_back(slot.name);
  }
  return result;
}

engine::Button* AddOnButtonsContainer::ButtonNamed(const std::string& name) const {
  for (const Slot& slot : StripOrder()) {
    // A hidden button is not returned even when its name matches, so a caller cannot press an
    // add-on the element lacks.
    if (slot.button != nullptr && name == slot.name && slot.button->sceneObject()->activeSelf())
      return slot.button;
  }
  return nullptr;
}

void AddOnButtonsContainer::SetLayoutHorizontal() {
  std::array<RectTransform*, 7> buttons{};
  const int n = static_cast<int>(ActiveRects(buttons));
  // Gives 1 row for up to 2 buttons, 2 rows for 3 to 5, and 3 rows for 6 or 7. It is never 0,
  // which the remainders below and in the vertical pass rely on.
  rows = n / 3 + 1;
  float x = 0.0f;
  // Walks from the last button to the first, with x as the distance from the right edge. Five
  // buttons in 2 rows at size 26: button 4 sits at 0, buttons 3 and 2 at 26, buttons 1 and 0 at
  // 52, and the width ends at 78.
  for (int i = n - 1; i >= 0; --i) {
    PlacementEdit button(buttons[static_cast<size_t>(i)]);
    button.anchorMin(Vector2(1.0f, 0.5f));
    button.anchorMax(Vector2(1.0f, 0.5f));
    button.pivot(Vector2(1.0f, 0.5f));
    button.sizeDelta(Vector2(size, size));
    button.anchoredPosition(Vector2(-x, button.anchoredPosition().y));
    // An index divisible by the row count closes a column. Index 0 always does, so x finally
    // includes the leftmost column; with no buttons it stays 0.
    if (i % rows == 0) x += size;
  }
  PlacementEdit(rectTransform()).SizeWithAnchors(0, x);
}

void AddOnButtonsContainer::SetLayoutVertical() {
  LayOutButtonsVertically();
  PlacementEdit(rectTransform()).SizeWithAnchors(1, size * static_cast<float>(rows));
}

void AddOnButtonsContainer::LayOutButtonsVertically() {
  std::array<RectTransform*, 7> buttons{};
  const int n = static_cast<int>(ActiveRects(buttons));
  // The number of buttons left over for the rightmost column; 0 means that all columns are full,
  // and then m is always the row count, never 0.
  const int k = n % rows;
  int visited = 0;
  for (int i = n - 1; i >= 0; --i, ++visited) {
    // The rightmost column of a grid that does not fill evenly holds the k last buttons.
    const int m = visited < k ? k : rows;
    // Centres each column on the strip's middle line. With five buttons in 2 rows at size 26,
    // button 4 is alone at 0, button 3 is at 13 and button 2 at -13.
    const float y =
        size / 2.0f + size * static_cast<float>(i % m) - size * static_cast<float>(m) / 2.0f;
    PlacementEdit button(buttons[static_cast<size_t>(i)]);
    // Keeps the x that the horizontal pass has set.
    button.anchoredPosition(Vector2(button.anchoredPosition().x, y));
  }
}

void AddOnButtonsContainer::RemapRefs(const engine::RefRemap& remap) {
  // Covers the fader and the seven buttons; a new Ref field must be added here. Properties
  // captured by click listeners are not part of it.
  UIBehaviour::RemapRefs(remap);
  remap(canvasGroup);
  remap(inspectionTargetButton);
  remap(toolButton);
  remap(moreInfoButton);
  remap(externalLinkButton);
  remap(interactionHelperButton);
  remap(resourceWindowToggleButton);
  remap(procedureGuideButton);
}

}  // namespace Quorvanta::UI::ResourceUI
