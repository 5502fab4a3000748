/*
 * Runs one row of a nested list: its switch, its folding and the tweens for its look. The list
 * calls Init first and then, for a node with child rows, SetChildren, which makes the row a group.
 * Clicks end in Toggle for a leaf, which raises itemEvent, or in Expand for a group, which shows
 * or hides the child rows through their own ShowRoutine. Size changes travel up the parent refs so
 * that the backgrounds of enclosing groups follow. Tween ids are kept per animated property, so a
 * new animation replaces the one before it.
 */
#include "ui/controls/NestedListItemView.h"

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "ui/controls/NestedListElement.h"
#include "ui/shell/RectTransformExtension.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(NestedListItemView) {
  engine::RegisterClass<NestedListItemView>("Quorvanta.UI.NestedListItemView", kSystemModule,
                                            registry)
      .Base<engine::Behaviour>()
      .Field("toggle", &NestedListItemView::toggle)
      .Field("text", &NestedListItemView::text)
      .Field("backgroundRect", &NestedListItemView::backgroundRect)
      .Field("highlight", &NestedListItemView::highlight)
      .Field("hoverHighlight", &NestedListItemView::hoverHighlight)
      .Field("height", &NestedListItemView::height)
      .Field("deselectItemWhenHidden", &NestedListItemView::deselectItemWhenHidden)
      .Field("toggleWidth", &NestedListItemView::toggleWidth);
}

namespace {

// Ends the tween in the caller's slot and returns the id of its successor, which the caller stores
// in the same slot. Callers pass the current value as the start, so a reversal goes on from where
// it was: a fade stopped at 0.4 runs from 0.4 back to 0.
template <class T>
int32_t Tween(int32_t previous, const engine::Object* owner, T from, T to, float seconds,
              float delay, engine::Ease ease, engine::Delegate<T> apply) {
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(previous, false);
  engine::TweenSpec<T> spec;
  spec.from = from;
  spec.to = to;
  spec.duration = seconds;
  spec.delay = delay;
  spec.ease = ease;
  spec.owner = owner;
  spec.onUpdate = std::move(apply);
  return tweens.Start(std::move(spec));
}

}  // namespace

void NestedListItemView::Awake() {
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  // Refs assigned beforehand are kept; the lookup fills only the empty ones.
  if (!toggle) toggle = GetComponent<engine::Toggle>();
  if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void NestedListItemView::Init(std::shared_ptr<ListNode> node, int32_t /*depth*/,
                              const std::string& itemName, NestedListElement* owner,
                              bool initedValue) {
  list = owner;
  sceneObject()->name(itemName);
  if (engine::Text* label = text.get()) label->text(itemName);
  hierarchyInfo = std::move(node);
  // Measured while the row has its full size. ShowRoutine later shrinks the rect to 0 but leaves
  // this field alone, so it stays the height to grow back to.
  height = RectTransformExtension::GetProperSize(rectTransform.get()).y;
  // Switched on for each row here; SetChildren switches it off again for groups.
  if (HighlightAnimation* bar = highlight.get()) bar->sceneObject()->SetActive(true);
  // The type is qualified because the ToggleWidth method hides its name inside the class.
  if (UI::ToggleWidth* width = toggleWidth.get())
    width->onStateChange.AddListener(this, [this](bool on) { ToggleWidth(on); });
  // A false argument leaves the flag as it is; it does not reset it.
  if (initedValue) inited = true;
}

// Turns the row into a group. Subgroups among the rows must have had their own SetChildren call
// already, since isGroup decides below which rows join the toggle group.
void NestedListItemView::SetChildren(const std::vector<NestedListItemView*>& rows) {
  children.clear();
  auto* group = GetComponent<engine::ToggleGroup>();
  if (group == nullptr) group = sceneObject()->AddComponent<engine::ToggleGroup>();
  // Folding deselects the leaves, so the group has to accept having none switched on.
  group->allowSwitchOff = true;
  for (NestedListItemView* row : rows) {
    children.emplace_back(row);
    row->parent = this;
    // Only leaves share the group: a group's switch means "expanded", and in the group its
    // expanding would switch the selected leaf off unseen (no event, its look kept), and
    // selecting a leaf would fold the sibling group.
    engine::Toggle* t = row->toggle.get();
    if (t != nullptr && !row->isGroup()) t->group(group);
  }
  // A change of the switch from elsewhere folds or unfolds the group too.
  if (engine::Toggle* own = toggle.get())
    own->onValueChanged.AddListener(this, [this](bool isOn) { Expand(isOn); });
  if (engine::Text* label = text.get()) label->color(offColor.GetColor());
  onColor = offColor;  // a group's label never changes colour on selection
  if (HighlightAnimation* bar = highlight.get()) bar->sceneObject()->SetActive(false);
  if (ToggleRotation* icon = expandIcon.get()) icon->sceneObject()->SetActive(true);
  setChildren = true;
}

void NestedListItemView::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  // Clicks are ignored until Init is done and while ShowRoutine is animating the row.
  if (!inited || !interactable) return;
  if (!isGroup()) {
    // A click only ever selects: pressing the selected leaf again changes nothing.
    Toggle(true);
  } else if (const engine::Toggle* own = toggle.get()) {
    Expand(!own->isOn());
  }
}

void NestedListItemView::Toggle(bool isOn) {
  if (isGroup()) return;
  engine::Toggle* own = toggle.get();
  // An unchanged state raises no event, so listeners are not told twice of the same selection.
  if (own == nullptr || own->isOn() == isOn) return;
  own->isOn(isOn);
  if (inited) itemEvent.Invoke(this, isOn ? ItemEventType::selected : ItemEventType::deselected);
}

// Folding recurses, opening does not. Take G with a selected leaf a and a subgroup H: folding G
// deselects a, folds H with its rows, then hides a and H. Opening G shows a and H and selects a,
// while H stays folded.
void NestedListItemView::Expand(bool isOn) {
  if (isGroup()) {
    // SetChildren ties the switch's event to this method, so a notifying write would call back
    // into it.
    if (engine::Toggle* own = toggle.get()) own->SetIsOnWithoutNotify(isOn);
    // The switch changed without its event, so the marker is turned here.
    if (ToggleRotation* icon = expandIcon.get()) icon->Toggle(isOn);
    // A snapshot: collapsing and showing may change what the rows hold.
    const auto rows = children;
    for (const auto& child : rows) {
      NestedListItemView* row = child.get();
      if (row == nullptr) continue;
      if (!isOn) row->Expand(false);
      row->Show(isOn);
    }
    // Needs the loop to be finished: Show(true) activates the rows at once, and only active ones
    // can be chosen.
    if (isOn) SelectFirstChild(rows);
  } else if (!isOn) {
    // Reports the deselection through itemEvent if the leaf was selected.
    Toggle(false);
  }
  Style(0.2f, 0.0f);
}

void NestedListItemView::SelectFirstChild(
    const std::vector<engine::Ref<NestedListItemView>>& rows) {
  for (const auto& child : rows) {
    NestedListItemView* row = child.get();
    if (row != nullptr && !row->isGroup() && row->sceneObject()->activeSelf()) {
      row->Toggle(true);
      return;
    }
  }
}

void NestedListItemView::Show(bool isOn) {
  // The row must be active before the check below, which otherwise ends the call. Hiding a row
  // that is already inactive stops there, as nothing is left to animate.
  if (isOn) sceneObject()->SetActive(true);
  if (!sceneObject()->activeInHierarchy()) return;
  // An older hide must not finish after a new show: its last step would switch the row off again
  // 0.3 s after it began.
  StopAllRoutines();
  StartRoutine(ShowRoutine(isOn));
}

engine::Routine NestedListItemView::ShowRoutine(bool isOn) {
  interactable = false;
  co_await engine::Wait::EndOfFrame();
  if (engine::CanvasGroup* group = canvasGroup.get()) {
    engine::Ref<engine::CanvasGroup> target(group);
    fadeTween_ =
        Tween<float>(fadeTween_, this, group->alpha(), isOn ? 1.0f : 0.0f, kAnimSeconds,
                     isOn ? kShowDelay : 0.0f, engine::Ease::InOutCubic, [target](float value) {
                       if (target) target->alpha(value);
                     });
  }
  if (engine::RectTransform* rect = rectTransform.get()) {
    engine::Ref<engine::RectTransform> target(rect);
    heightTween_ = Tween<float>(
        heightTween_, this, RectTransformExtension::GetProperSize(rect).y, isOn ? height : 0.0f,
        kAnimSeconds, 0.0f, engine::Ease::InOutCubic, [target](float value) {
          if (!target) return;
          target->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, value);
          // The rows below move with it: the list lays them out again.
          engine::LayoutRebuilder::MarkLayoutForRebuild(target.get());
        });
  }
  UpdateBackgroundSize();
  co_await engine::Wait::Seconds(kAnimSeconds);
  if (!isOn) {
    sceneObject()->SetActive(false);
    // A hidden row leaves the list's layout: the rows below close the gap.
    engine::LayoutRebuilder::MarkLayoutForRebuild(
        dynamic_cast<engine::RectTransform*>(transform()->parent()));
  }
  // A hidden row stays closed to clicks until the next Show(true) has run through.
  interactable = isOn;
}

// Sums the full heights, not the animated ones, so it gives the size the group will end up with.
// An open group of 35 with two visible leaves of 35 gives 35 + 2 * (35 + 5) = 115; folded it gives
// 35. The 5 equals NestedListElement::kSpacing and has to change with it.
float NestedListItemView::GetHeight() const {
  float total = height;
  const engine::Toggle* own = toggle.get();
  if (own != nullptr && own->isOn()) {
    for (const auto& child : children) {
      const NestedListItemView* row = child.get();
      if (row != nullptr && row->isActiveAndEnabled()) total += row->GetHeight() + 5.0f;
    }
  }
  return total;
}

void NestedListItemView::UpdateBackgroundSize() {
  if (engine::RectTransform* background = backgroundRect.get()) {
    engine::Ref<engine::RectTransform> target(background);
    backgroundTween_ = Tween<float>(
        backgroundTween_, this, background->rect().height, GetHeight(), kAnimSeconds, 0.0f,
        engine::Ease::InOutCubic, [target](float value) {
          if (target)
            target->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, value);
        });
  }
  // Each enclosing group counts this row's height in its own total, so all ancestors are resized
  // as well.
  if (NestedListItemView* up = parent.get()) up->UpdateBackgroundSize();
}

void NestedListItemView::Style(float tweenDuration, float delay) {
  auto& tweens = engine::TweenManager::Instance();
  tweens.End(stylableTween, true);
  stylableTween = -1;
  const engine::Color target = backgroundColor.GetColor();
  if (engine::RectTransform* background = backgroundRect.get()) {
    for (engine::Image* image :
         background->sceneObject()->GetComponentsInChildren<engine::Image>(true)) {
      // Images that already have the colour need no tween.
      if (image->color() == target) continue;
      engine::Ref<engine::Image> painted(image);
      engine::Ref<NestedListItemView> self(this);
      engine::TweenSpec<engine::Color> spec;
      spec.from = image->color();
      spec.to = target;
      spec.duration = tweenDuration;
      spec.delay = delay;
      spec.ease = engine::Ease::OutQuint;
      spec.owner = this;
      spec.onUpdate = [painted](engine::Color value) {
        if (painted) painted->color(value);
      };
      spec.onComplete = [self] {
        if (self) self->stylableTween = -1;
      };
      stylableTween = tweens.Start(std::move(spec));
    }
  }
  // The colours may have been set anew since SetChildren, so the group's pair is made equal again
  // before the label is drawn.
  if (isGroup()) onColor = offColor;
  const engine::Toggle* own = toggle.get();
  Highlight(own != nullptr && own->isOn());
}

void NestedListItemView::Highlight(bool isOn) {
  engine::Text* label = text.get();
  if (label == nullptr) return;
  engine::Ref<engine::Text> target(label);
  labelTween_ = Tween<engine::Color>(labelTween_, this, label->color(),
                                     (isOn ? onColor : offColor).GetColor(), kAnimSeconds, 0.0f,
                                     engine::Ease::OutQuint, [target](engine::Color value) {
                                       if (target) target->color(value);
                                     });
}

void NestedListItemView::Hover(float alpha) {
  engine::CanvasGroup* glow = hoverHighlight.get();
  if (glow == nullptr) return;
  engine::Ref<engine::CanvasGroup> target(glow);
  hoverTween_ = Tween<float>(hoverTween_, this, glow->alpha(), alpha, 0.2f, 0.0f,
                             engine::Ease::OutQuint, [target](float value) {
                               if (target) target->alpha(value);
                             });
}

void NestedListItemView::OnPointerEnter(engine::PointerEventData& /*eventData*/) {
  const engine::Toggle* own = toggle.get();
  // Selected leaves and open groups get no glow, as their switch is on.
  if (own != nullptr && !own->isOn()) Hover(1.0f);
}

void NestedListItemView::OnPointerExit(engine::PointerEventData& /*eventData*/) {
  Hover(0.0f);
}

void NestedListItemView::OnPointerUp(engine::PointerEventData& /*eventData*/) {
  Hover(0.0f);
}

// Fades the label by its alpha and keeps its hue. It shares labelTween_ with Highlight because
// both write the whole colour; whichever starts later ends the other.
void NestedListItemView::ToggleWidth(bool isOn) {
  engine::Text* label = text.get();
  if (label == nullptr) return;
  engine::Ref<engine::Text> target(label);
  engine::Color from = label->color();
  engine::Color to = from;
  to.a = isOn ? 1.0f : 0.0f;
  labelTween_ = Tween<engine::Color>(labelTween_, this, from, to, kAnimSeconds, isOn ? 0.2f : 0.0f,
                                     engine::Ease::OutQuint, [target](engine::Color value) {
                                       if (target) target->color(value);
                                     });
}

void NestedListItemView::OnEnable() {
  StyleManager::RegisterComponent(sceneObject());
  // Zero duration and delay: a row coming back takes the current colours without a visible change.
  // ToggleWidth follows because it replaces the label tween that Style starts.
  Style(0.0f, 0.0f);
  if (const UI::ToggleWidth* width = toggleWidth.get()) ToggleWidth(width->isOn());
}

void NestedListItemView::OnDisable() {
  if (!deselectItemWhenHidden) return;
  // Writes the switch directly, so this path does not go through Toggle and its itemEvent.
  if (engine::Toggle* own = toggle.get()) own->isOn(false);
}

void NestedListItemView::OnDestroy() {
  StyleManager::DeregisterComponent(this);
}

void NestedListItemView::RemapRefs(const engine::RefRemap& remap) {
  remap(list);
  remap(rectTransform);
  remap(canvasGroup);
  remap(children);
  remap(toggle);
  remap(text);
  remap(backgroundRect);
  remap(highlight);
  remap(hoverHighlight);
  remap(parent);
  remap(toggleWidth);
  remap(expandIcon);
}

}  // namespace Quorvanta::UI
