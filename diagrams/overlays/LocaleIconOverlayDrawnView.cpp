/*
 * Puts a locale icon's state on screen and connects its edit menu to the authoring operations.
 * Glyph, colour and fault flag flow from the state object behind the element's record into engine
 * components: Draw loads them once and Update reloads them when they differ from what is shown.
 * Placement flows the other way, from the overlay into the state and on to the probe icons
 * attached to its terminals. The state is looked up through the record at each use and may be
 * null, in which case the icon-specific work is skipped.
 */
#include "diagrams/overlays/LocaleIconOverlayDrawnView.h"

#include <algorithm>

#include "core/SystemModule.h"
#include "diagrams/WiringDiagramIconHelper.h"
#include "diagrams/editing/ShellAuthoringDialogs.h"
#include "diagrams/overlays/LocaleIconOverlayAuthoring.h"
#include "diagrams/overlays/LocaleIconOverlayElementData.h"
#include "diagrams/overlays/LocaleIconOverlayElementView.h"
#include "diagrams/overlays/ProbeIconOverlayElementData.h"
#include "diagrams/overlays/ProbeIconOverlayElementView.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/FontAsset.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/UIViewEditOptions.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(LocaleIconOverlayDrawnView) {
  engine::RegisterClass<LocaleIconOverlayDrawnView>(
      "Quorvanta.UI.ResourceUI.LocaleIconOverlayDrawnView", kSystemModule, registry);
}

namespace {
// The edit handle's menu offers the rotate entry and the icon's authoring rows.
const bool kindOptionsRegistered = [] {
  // Runs during static initialisation, once for the program. The cast in the callback needs the
  // view to be of the type registered here.
  UIViewEditOptions::RegisterKindOptions(
      typeid(LocaleIconOverlayDrawnView), [](UIView& view, OptionDataList& list) {
        auto& icon = static_cast<LocaleIconOverlayDrawnView&>(view);
        // The loop after this drops the first entry and the last two: of 7 options it copies
        // numbers 1 to 4, and of 3 or fewer none. Writing i + 2 on the left avoids an unsigned
        // subtraction that would wrap on a short list.
        const OptionDataList own = icon.EditorOptions();
        // Past the header: the kind's own rows, before duplicate and delete.
        for (size_t i = 1; i + 2 < own.options.size(); ++i)
          list.options.push_back(own.options[i]);
      });
  return true;
}();
}  // namespace

LocaleIconOverlayAuthoring* LocaleIconOverlayDrawnView::Authoring() {
  LocaleIconOverlayElementView* state = iconState();
  if (!state) return nullptr;
  // The authoring object holds a plain reference to the state, so it is rebuilt as soon as the
  // record yields a different state object. The dialogs are made once and reused.
  if (!authoring_ || authoringIcon_ != state) {
    if (!dialogs_) dialogs_ = std::make_shared<ShellAuthoringDialogs>();
    // Probe icons the authoring generates go under the icon's diagram element.
    LocaleIconOverlayAuthoring::AddChildElement addChild;
    // The adder stays empty if the record has no parent or the parent has no drawn element;
    // generating probe icons then does nothing.
    if (data) {
      if (auto diagram = data->parent(); diagram && diagram->resourceElement) {
        UIView* view = diagram->resourceElement.get();
        addChild = ProbeIconOverlayElementData::AddChildElementTo(view, view->contentParent.get());
      }
    }
    authoring_ =
        std::make_shared<LocaleIconOverlayAuthoring>(*state, *dialogs_, std::move(addChild));
    authoringIcon_ = state;
  }
  return authoring_.get();
}

OptionDataList LocaleIconOverlayDrawnView::EditorOptions() {
  OptionDataList list = IconOverlayElementView::EditorOptions();
  LocaleIconOverlayAuthoring* authoring = Authoring();
  if (!authoring) return list;
  // After the header and "Rotate image".
  auto at =
      list.options.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(2, list.options.size()));
  // The option keeps a reference to the view and the row's text, not the authoring object. A click
  // thus checks that the view still exists and uses the authoring object that fits the state at
  // that time.
  engine::Ref<LocaleIconOverlayDrawnView> self(this);
  for (const auto& row : authoring->EditorOptions()) {
    const std::string text = row.text;
    auto option = std::make_shared<OptionData>(
        text, row.glyph.empty() ? nullptr : FontAwesomeSolidHelper::GetIcon(row.glyph),
        engine::Delegate<>([self, text] {
          if (!self) return;
          if (LocaleIconOverlayAuthoring* a = self->Authoring()) a->Choose(text);
        }));
    // Inserting invalidates the old iterator, so the returned one is used; stepping past it keeps
    // the authoring rows in their own order.
    at = list.options.insert(at, std::move(option)) + 1;
  }
  return list;
}

// Null while there is no record, when the record is of another kind, or when it has no icon state.
LocaleIconOverlayElementView* LocaleIconOverlayDrawnView::iconState() const {
  auto* record = dynamic_cast<LocaleIconOverlayElementData*>(data.get());
  return record ? record->iconView() : nullptr;
}

void LocaleIconOverlayDrawnView::Draw(std::shared_ptr<UIData> record) {
  // The base goes first because LoadIcon works from the view's record and its text component.
  IconOverlayElementView::Draw(std::move(record));
  LoadIcon();
}

void LocaleIconOverlayDrawnView::LoadIcon() {
  LocaleIconOverlayElementView* state = iconState();
  if (!state || !icon) return;
  icon->font = WiringDiagramIconHelper::fontPath;
  icon->text(state->glyph);
  icon->color(state->color);
  // Remembers what was last shown; Update compares the state with these two values to decide on a
  // reload.
  glyph_ = state->glyph;
  color_ = state->color;
  UpdateFaultIndicator();
}

void LocaleIconOverlayDrawnView::Update() {
  IconOverlayElementView::Update();
  LocaleIconOverlayElementView* state = iconState();
  if (!state) return;
  if (state->glyph != glyph_ || !(state->color == color_)) LoadIcon();
  // Catches an indicator that has yet to be made, and one whose active flag no longer matches the
  // state.
  if (state->faultIndicatorExists != static_cast<bool>(faultIndicator) ||
      (faultIndicator &&
       faultIndicator->sceneObject()->activeSelf() != state->faultIndicatorEnabled))
    UpdateFaultIndicator();
}

// Makes the indicator on first need and afterwards only switches it on or off, so repeated calls
// add no second one.
void LocaleIconOverlayDrawnView::UpdateFaultIndicator() {
  LocaleIconOverlayElementView* state = iconState();
  if (!state || !state->faultIndicatorExists) return;
  if (!faultIndicator) {
    // A red warning glyph of 15 by 15 at the icon's lower left corner, outside the layout.
    engine::Text* made = engine::UIFactory::CreateText(transform(), kFaultIndicatorName, "");
    made->transform()->localScale(engine::Vector3::one);
    if (auto* rect = made->rectTransform()) {
      // Both anchors and the pivot at (0, 0) pin the glyph's lower left corner to that of its
      // parent, and with equal anchors sizeDelta is the actual size.
      rect->anchorMin({0, 0});
      rect->anchorMax({0, 0});
      rect->pivot({0, 0});
      rect->anchoredPosition({0, 0});
      rect->sizeDelta({kFaultIndicatorSize, kFaultIndicatorSize});
    }
    made->sceneObject()->AddComponent<engine::LayoutElement>()->ignoreLayout(true);
    made->alignment = engine::TextAnchor::MiddleCenter;
    made->fontSize(kFaultIndicatorSize);
    // If no glyph is found, the text stays empty but the object is still kept, so it is not
    // created again.
    if (auto warning = FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::EXCLAMATION_TRIANGLE);
        warning && warning->fontIconImageData) {
      if (warning->fontIconImageData->font) made->font = warning->fontIconImageData->font->path;
      made->text(warning->fontIconImageData->GetEncodedString());
    }
    made->color(engine::Color(1, 0, 0, 1));
    faultIndicator = made;
  }
  faultIndicator->sceneObject()->SetActive(state->faultIndicatorEnabled);
}

void LocaleIconOverlayDrawnView::SetOverlayPosition() {
  IconOverlayElementView::SetOverlayPosition();
  LocaleIconOverlayElementView* state = iconState();
  if (!state) return;
  // Size and rotation are copied before the position call, so the state already has them when it
  // places itself.
  state->size = overlaySize();
  state->rotation = overlayRotation();
  state->SetOverlayPosition(overlayPosition());
  UIDataPtr diagram = data ? data->parent() : nullptr;
  if (!diagram) return;
  // Plain pointers, used only within this call while the state's list owns the markers.
  std::vector<DiagramTerminal*> markers;
  for (const auto& marker : state->terminals)
    markers.push_back(marker.get());
  for (const UIDataPtr& child : diagram->children()) {
    auto* probe = dynamic_cast<ProbeIconOverlayElementData*>(child.get());
    ProbeIconOverlayElementView* shown = probe ? probe->view() : nullptr;
    // Probe icons sit at terminals that may just have moved with the icon, so the attached ones
    // are placed again. Probe records without a view are passed over.
    if (shown && shown->AttachedToTerminal(markers)) shown->SetOverlayPosition();
  }
}

std::string LocaleIconOverlayDrawnView::shownGlyph() const {
  return icon ? icon->text() : std::string();
}

engine::Color LocaleIconOverlayDrawnView::shownColor() const {
  return icon ? icon->color() : engine::Color();
}

bool LocaleIconOverlayDrawnView::faultIndicatorShown() const {
  return faultIndicator && faultIndicator->sceneObject()->activeSelf();
}

// The base handles its own references; faultIndicator is added by this class and must be passed on
// here, or it would keep referring to the object from before the remap.
void LocaleIconOverlayDrawnView::RemapRefs(const engine::RefRemap& remap) {
  IconOverlayElementView::RemapRefs(remap);
  remap(faultIndicator);
}

}  // namespace Quorvanta::UI::ResourceUI
