/*
 * Builds the resource bar's template, connects its fixed parts when a record is drawn, and lays
 * out its buttons and panels. The horizontal calculation gathers the widths that
 * SetLayoutHorizontal then places by, and that placement counts the rows from which minHeight gets
 * the flat height, so the passes depend on their order. In VR the bar is centred, sized to its
 * contents and filled in columns of two; flat, it fills its parent and wraps its buttons into
 * rows.
 */
#include "resource_ui/bar/ResourceBarView.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "platform/PlatformSettings.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/bar/BarFace.h"
#include "resource_ui/bar/ResourceBarAuthoring.h"
#include "resource_ui/bar/ResourceBarPanels.h"
#include "resource_ui/bar/VRLockButton.h"
#include "resource_ui/narration/TTSMute.h"
#include "ui/TourService.h"
#include "ui/dialogs/EndSimulationDialog.h"
#include "ui/shell/MainUIManager.h"
#include "ui/shell/WindowManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/FontIcon.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ResourceBarView) {
  engine::RegisterClass<ResourceBarView>("Quorvanta.UI.ResourceUI.ResourceBarView", kSystemModule,
                                         registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;
using Edge = RectTransform::Edge;

void Place(RectTransform* rect, float left, float top, float width, float height) {
  if (rect == nullptr) return;
  rect->SetInsetAndSizeFromParentEdge(Edge::Left, left, width);
  rect->SetInsetAndSizeFromParentEdge(Edge::Top, top, height);
}

// Stretched over the whole of its parent.
void Fill(engine::Transform* node) {
  auto* rect = dynamic_cast<RectTransform*>(node);
  // A null node ends here too, since a dynamic_cast of null gives null, so the result of a failed
  // Find can be passed straight in.
  if (rect == nullptr) return;
  rect->anchorMin(Vector2(0.0f, 0.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->offsetMin(Vector2(0.0f, 0.0f));
  rect->offsetMax(Vector2(0.0f, 0.0f));
}

// Full height, kSideWidth wide, `right` in from the bar's right edge.
void PlaceRight(RectTransform* rect, float right) {
  if (rect == nullptr) return;
  rect->anchorMin(Vector2(1.0f, 0.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->SetInsetAndSizeFromParentEdge(Edge::Right, right, ResourceBarView::kSideWidth);
  // Only the y offsets are cleared, which gives the full height; the x offsets hold the inset and
  // width set just before.
  rect->offsetMin(Vector2(rect->offsetMin().x, 0.0f));
  rect->offsetMax(Vector2(rect->offsetMax().x, 0.0f));
}
}  // namespace

namespace {
// The narration mute switch: a toggle with the "on" and mute glyphs and three speaking
// glyphs, every glyph hidden until the switch's first frame.
void BuildMuteSwitch(engine::SceneObject& root) {
  using namespace engine::UIFactory;
  engine::SceneObject* mute = CreateUIObject(ResourceBarView::kMutePath, root.transform());
  mute->AddComponent<engine::Toggle>();
  const auto glyph = [mute](const char* name, UI::FontAwesomeSolidEnum icon) {
    auto* made = CreateUIObject(name, mute->transform())->AddComponent<UI::FontIcon>();
    // Without icon data the glyph component is still made, so the switch's icon fields are filled
    // either way.
    if (auto data = UI::FontAwesomeSolidHelper::GetIcon(icon))
      made->SetIcon(data->fontIconImageData);
    made->enabled(false);
    return made;
  };
  auto* muteSwitch = mute->AddComponent<TTSMute>();
  muteSwitch->onIcon = glyph("On", UI::FontAwesomeSolidEnum::VOLUME_UP);
  muteSwitch->muteIcon = glyph("Muted", UI::FontAwesomeSolidEnum::VOLUME_MUTE);
  muteSwitch->animationIcons = {glyph("Speaking 1", UI::FontAwesomeSolidEnum::VOLUME_OFF),
                                glyph("Speaking 2", UI::FontAwesomeSolidEnum::VOLUME_DOWN),
                                glyph("Speaking 3", UI::FontAwesomeSolidEnum::VOLUME_UP)};
}
}  // namespace

void ResourceBarView::RegisterTemplate() {
  // The first registration stands; later calls change nothing.
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) {
    using namespace engine::UIFactory;
    // A starting size only: the layout passes set the bar's real extent.
    static_cast<RectTransform*>(root.transform())->sizeDelta({800, 60});
    // Home is framed like the bar's buttons, with the house glyph left of its caption.
    engine::SceneObject* home = CreateUIObject(kHomePath, root.transform());
    engine::Image* face = BarFace::AddFrame(*home);
    BarFace::AddGlyph(home->transform(), UI::FontAwesomeSolidEnum::HOME);
    BarFace::PlaceCaption(*CreateText(home->transform(), "Text", "Home"), BarFace::kIconColumn);
    // The frame doubles as the button's target graphic, so the button's state shows on the whole
    // face.
    home->AddComponent<engine::Button>()->targetGraphic(face);
    engine::SceneObject* lock = CreateUIObject(kVRLockPath, root.transform());
    CreateUIObject(VRLockButton::kIconPath, lock->transform())->AddComponent<UI::FontIcon>();
    lock->AddComponent<engine::Toggle>();
    lock->AddComponent<VRLockButton>();
    BuildMuteSwitch(root);
    ResourceBarPanels::Build(root);
  });
}

void ResourceBarView::Draw(std::shared_ptr<UIData> record) {
  UIView::Draw(std::move(record));
  // The bar has no separate content node: added elements go under its own transform, beside Home,
  // the lock and the panels.
  contentParent = transform();
  // The fixed parts are found by the paths the template gave them. One that is missing is skipped
  // here, and the layout steps check each reference before using it.
  if (engine::Transform* home = transform()->Find(kHomePath))
    homeButton = home->sceneObject()->GetComponent<engine::Button>();
  if (homeButton) {
    homeButton->onClick.AddListener(this, [] { EndSimulationDialog::ShowReturnToMainUIAlert(); });
  }
  if (engine::Transform* lock = transform()->Find(kVRLockPath))
    vrLockButton = lock->sceneObject()->GetComponent<VRLockButton>();
  if (vrLockButton) {
    // The listener checks this reference before it acts, so a toggle that arrives after the bar is
    // gone does nothing.
    engine::Ref<ResourceBarView> self(this);
    vrLockButton->onToggleEvent.AddListener(this, [self](bool locked) {
      if (self) self->VRWindowLock(locked);
    });
  }
  ttsMuteButton = transform()->Find(kMutePath);
  // Narration is heard only in VR: the flat bar neither shows the switch nor makes room.
  if (ttsMuteButton) ttsMuteButton->sceneObject()->SetActive(engine::Application::isVR());
  if (WindowManager* windows = WindowManager::Instance()) {
    // Paired with the deregistration in OnDestroy, so the manager is not left holding a destroyed
    // bar.
    windows->RegisterWindow(this);
    windows->WindowTransition(this, true);
  }
  TriggerInteractionHelper();
  SetDirty();
}

void ResourceBarView::VRWindowLock(bool locked) {
  // The lock concerns the position of the main interface in VR; elsewhere a toggle has no effect.
  if (!engine::Application::isVR()) return;
  if (MainUIManager* mainUI = MainUIManager::Instance()) mainUI->LockPosition(locked);
}

bool ResourceBarView::MuteShown() const {
  // This reads the object's own active flag, not that of its parents, so the switch keeps its room
  // in the width even while the bar itself is inactive.
  return ttsMuteButton && ttsMuteButton->sceneObject()->activeSelf();
}

void ResourceBarView::TriggerInteractionHelper(std::optional<std::vector<std::string>> ids) {
  // The given tours start first, in their order, and the bar's own tour comes last. Without ids,
  // as in Draw, the bar's tour is the only one.
  std::vector<std::string> tours = ids.value_or(std::vector<std::string>{});
  tours.push_back(WebPlatform::PlatformSettings::current().resource_bar_tour_id);
  for (const auto& id : tours)
    TourService::StartTour(id);
}

void ResourceBarView::OnAdminEditMode(bool adminEditMode) {
  // The button is made on first entry into edit mode and reused afterwards. It is created before
  // the base call, which therefore runs with the button already in place.
  if (adminEditMode && !addChildElementButton) {
    engine::Ref<ResourceBarView> self(this);
    SetUpAddChildElementButton(engine::Delegate<>([self] {
                                 if (self)
                                   ResourceBarAuthoring::AddChildElement(self.get(),
                                                                         self->contentParent.get());
                               }),
                               "Add Window", transform());
  }
  UIView::OnAdminEditMode(adminEditMode);
}

OptionDataList ResourceBarView::EditorOptions() {
  OptionDataList list;
  list.options.push_back(UIViewEditOptions::EditorDropdownHeaderOptionData(*this));
  // The option list can outlive the bar, so its action checks the reference first. It does the
  // same as the "Add Window" button.
  engine::Ref<ResourceBarView> self(this);
  list.options.push_back(UIViewEditOptions::AddChildElementEditorOptionData([self] {
    if (self) ResourceBarAuthoring::AddChildElement(self.get(), self->contentParent.get());
  }));
  return list;
}

float ResourceBarView::minHeight() const {
  // `rows` comes from the last SetLayoutHorizontal, so a flat height read before that pass
  // reflects the earlier wrapping. Three rows give three times kRowHeight; VR ignores the count.
  return engine::Application::isVR() ? kVRHeight : static_cast<float>(rows) * kRowHeight;
}

void ResourceBarView::CalculateLayoutInputHorizontal() {
  float width = kHomeWidth;
  const std::vector<UIView*> buttons = activeChildren();
  // Each button has to work out its width before minWidth is read below.
  for (UIView* button : buttons)
    button->CalculateLayoutInputHorizontal();
  if (engine::Application::isVR()) {
    // Columns of two buttons, each as wide as its wider button.
    for (size_t i = 0; i < buttons.size(); i += 2) {
      // Buttons of 100, 140 and 90 make columns of 140 and 90, adding 230 to the Home width; the
      // odd last button has a column to itself.
      float column = buttons[i]->minWidth();
      if (i + 1 < buttons.size()) column = std::max(column, buttons[i + 1]->minWidth());
      width += column;
    }
  } else {
    for (UIView* button : buttons)
      width += button->minWidth();
  }
  if (engine::Application::isVR() && vrLockButton) width += kSideWidth;
  if (MuteShown()) width += kSideWidth;
  // This call also refreshes the panels' own widths, which placement reads later.
  width += ResourceBarPanels::MinWidth(*this);
  minWidth(width);
}

void ResourceBarView::SetLayoutHorizontal() {
  RectTransform* bar = rectTransform();
  if (bar == nullptr) return;
  const bool vr = engine::Application::isVR();
  float available = 0.0f;
  if (vr) {
    bar->anchorMin(Vector2(0.5f, 0.5f));
    bar->anchorMax(Vector2(0.5f, 0.5f));
    bar->pivot(Vector2(0.5f, 0.5f));
    bar->anchoredPosition(Vector2(0.0f, 0.0f));
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, minWidth());
  } else {
    bar->anchorMin(Vector2(0.0f, 0.0f));
    bar->anchorMax(Vector2(1.0f, 1.0f));
    bar->offsetMin(Vector2(0.0f, 0.0f));
    bar->offsetMax(Vector2(0.0f, 0.0f));
    // Read after the anchors and offsets are set, so the width is that of the stretched bar.
    // Taking off kHomeWidth here, although the buttons also start at kHomeWidth, ends each row
    // that much short of the panels, which is the width the add button needs after the last
    // button.
    available = bar->rect().width - kHomeWidth;
    if (MuteShown()) available -= kSideWidth;
  }
  // The panels stand left of the lock and the mute switch.
  const float sideInset =
      ((vr && vrLockButton) ? kSideWidth : 0.0f) + (MuteShown() ? kSideWidth : 0.0f);
  // The call is needed in VR as well, because it positions the panels; only the flat wrapping uses
  // the reduced width.
  available -= ResourceBarPanels::Place(*this, sideInset);
  if (homeButton) {
    auto* home = static_cast<RectTransform*>(homeButton->transform());
    home->anchorMin(Vector2(0.0f, 0.0f));
    home->anchorMax(Vector2(0.0f, 1.0f));
    home->SetInsetAndSizeFromParentEdge(Edge::Left, 0.0f, kHomeWidth);
    home->offsetMin(Vector2(home->offsetMin().x, 0.0f));
    home->offsetMax(Vector2(home->offsetMax().x, 0.0f));
  }
  // Counted afresh in each pass; otherwise the bar would grow taller with every layout.
  rows = 1;
  float left = kHomeWidth;
  float top = 0.0f;
  const std::vector<UIView*> buttons = activeChildren();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (vr) {
      const bool paired = i + 1 < buttons.size();
      float w = buttons[i]->minWidth();
      if (paired) w = std::max(w, buttons[i + 1]->minWidth());
      Place(buttons[i]->rectTransform(), left, 0.0f, w, kVRButtonHeight);
      // The increment consumes the partner, so the loop goes on with the next pair. Both buttons
      // get the wider one's width, which keeps the column's edges straight.
      if (paired) Place(buttons[++i]->rectTransform(), left, kVRButtonHeight, w, kVRButtonHeight);
      left += w;
      continue;
    }
    // For example, with kHomeWidth at 100 and 400 available, buttons of 150 span 100 to 250 and
    // 250 to 400; a third would reach 550, so it starts the second row at 100. Reaching the limit
    // exactly still fits.
    const float w = buttons[i]->minWidth();
    // Also made for the first button: one too wide for any row leaves the first row empty.
    if (left + w > available) {
      ++rows;
      top += kRowHeight;
      left = kHomeWidth;
    }
    Place(buttons[i]->rectTransform(), left, top, w, kRowHeight);
    left += w;
  }
  // The add button of admin edit mode follows the last button.
  if (addChildElementButton && addChildElementButton->sceneObject()->activeSelf()) {
    // `left` and `top` still hold the position after the last button. In VR that is the upper half
    // of a new column, because `top` stays 0 there.
    auto* add = static_cast<RectTransform*>(addChildElementButton->transform());
    add->anchorMin(Vector2(0.0f, 1.0f));
    add->anchorMax(Vector2(0.0f, 1.0f));
    Place(add, left, top, kHomeWidth, vr ? kVRButtonHeight : kRowHeight);
    // Its face and caption fill the button like a bar button's.
    for (const char* part : {QuorvantaButton::backgroundRoute, QuorvantaButton::textRoute})
      Fill(add->Find(part));
  }
  // The right-hand parts: the lock (VR only) at the right edge, the mute switch left of it.
  float right = 0.0f;
  // The order has to match `sideInset` above, which reserved one kSideWidth for each of these
  // parts; a part that is absent leaves no gap.
  if (vr && vrLockButton) {
    PlaceRight(static_cast<RectTransform*>(vrLockButton->transform()), right);
    right += kSideWidth;
  }
  // MuteShown is true only for a reference that is set, so no further null check is needed.
  if (MuteShown()) PlaceRight(static_cast<RectTransform*>(ttsMuteButton.get()), right);
}

void ResourceBarView::SetLayoutVertical() {
  RectTransform* bar = rectTransform();
  if (bar == nullptr) return;
  if (engine::Application::isVR()) {
    // The VR bar takes its fixed height here. The flat branch does not apply minHeight itself and
    // leaves the bar filling its parent.
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, minHeight());
  } else {
    bar->offsetMin(Vector2(0.0f, 0.0f));
    bar->offsetMax(Vector2(0.0f, 0.0f));
  }
}

RectTransform* ResourceBarView::rectTransform() const {
  return UIBehaviour::rectTransform();
}

void ResourceBarView::RemapRefs(const engine::RefRemap& remap) {
  // The base remaps its own references first, then come the three that this class looks up in
  // Draw.
  UIView::RemapRefs(remap);
  remap(homeButton);
  remap(vrLockButton);
  remap(ttsMuteButton);
}

void ResourceBarView::OnDestroy() {
  UIView::OnDestroy();
  // The manager may already be gone when the bar is destroyed, hence the null check.
  if (WindowManager* windows = WindowManager::Instance()) windows->DeregsiterWindow(this);
}

}  // namespace Quorvanta::UI::ResourceUI
