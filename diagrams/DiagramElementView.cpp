/*
 * Draws a wiring diagram over an image element and connects it to wire editing. Drawing waits for
 * the electrical system, then makes the layers, the editor and the child overlays; wires follow
 * when the locale icons are drawn. Update advances the diagram, keeps the pointer targets in step
 * with the editor and scrolls the flow patterns, while LateUpdate uploads a new raster when one
 * was made. The diagram, the dialogs and the editor share one lifetime, and the editor must be
 * released first.
 */
#include "diagrams/DiagramElementView.h"

#include <algorithm>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "diagrams/DiagramElementData.h"
#include "diagrams/DiagramTerminal.h"
#include "diagrams/editing/DiagramCornerTarget.h"
#include "diagrams/editing/DiagramTerminalTarget.h"
#include "diagrams/editing/ShellAuthoringDialogs.h"
#include "diagrams/editing/WireEditor.h"
#include "diagrams/overlays/LocaleIconOverlayAuthoring.h"
#include "diagrams/overlays/LocaleIconOverlayElementData.h"
#include "diagrams/overlays/ProbeIconOverlayAuthoring.h"
#include "diagrams/overlays/PropertyOverlayElementView.h"
#include "electrical/SystemController.h"
#include "electrical/model/DiagramTheme.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Time.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/elements/image/OverlayContainer.h"
#include "resource_ui/elements/image/WireAnimationGrid.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/controls/MaterialDropdown.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(DiagramElementView) {
  engine::RegisterClass<DiagramElementView>("Quorvanta.UI.ResourceUI.DiagramElementView",
                                            kSystemModule, registry);
}

namespace {
// The edit handle's menu offers the mode toggle, the add-child list and the image entries.
const bool kindOptionsRegistered = [] {
  UIViewEditOptions::RegisterKindOptions(
      typeid(DiagramElementView), [](UIView& view, OptionDataList& list) {
        const auto own = static_cast<DiagramElementView&>(view).EditorOptions().options;
        for (size_t i = 0; i < own.size(); ++i) {
          const std::string& text = own[i]->text;
          // The first two rows are taken by position, so EditorOptions must keep the mode toggle
          // and the add-child entry at the front. The image rows are matched by their exact text.
          if (i < 2 || text == "Set Image URL" || text == "Set Overlay Grid Size")
            list.options.push_back(own[i]);
        }
      });
  return true;
}();

// The model's diagram colours take the theme's second highlight, read when first used.
const bool themeInstalled = [] {
  Electrical::DiagramTheme::SetHighlight2Provider(
      [] { return StyleManager::highlight2().GetColor(); });
  return true;
}();

// An image stretched over `parent`, ignoring pointer input.
engine::RawImage* StretchedImage(const char* name, engine::Transform* parent) {
  engine::SceneObject* made = engine::UIFactory::CreateUIObject(name, parent);
  auto* image = made->AddComponent<engine::RawImage>();
  // The image must not take clicks, which are meant for the diagram underneath.
  image->raycastTarget = false;
  if (auto* rect = image->rectTransform()) {
    rect->anchorMin({0, 0});
    rect->anchorMax({1, 1});
    rect->pivot({0.5f, 0.5f});
    rect->offsetMin({0, 0});
    rect->offsetMax({0, 0});
  }
  return image;
}

// The pixels on a point-filtered texture of the raster's size (made anew when it differs).
void Upload(engine::Ref<engine::Texture2D>& texture, const WireDiagram::WireTexture& pixels) {
  // Pixels are replaced in place while the size stays the same. On a size change the old texture
  // is destroyed and the reference gets a new one, so callers must assign the texture to their
  // images again afterwards.
  if (!texture || texture->width() != pixels.width || texture->height() != pixels.height) {
    if (texture) engine::Object::Destroy(texture.get());
    texture = engine::Texture2D::Create(pixels.width, pixels.height, false);
    texture->filterMode = engine::FilterMode::Point;
  }
  texture->SetPixels32(pixels.pixels);
  texture->Apply(false);
}

// A masking image with the grid pattern and, under it, the image of one flow layer.
void MakeFlowLayer(const char* name, engine::Transform* layer, engine::Ref<engine::RawImage>& mask,
                   engine::Ref<engine::RawImage>& wires) {
  // The grid pattern acts as a stencil: its own graphic is hidden, and the wires image, being its
  // child, shows through the pattern. Moving the mask's uvRect therefore makes the flow move while
  // the wires stay in place.
  mask = StretchedImage(name, layer);
  mask->texture(WireAnimationGrid::Get());
  mask->color(engine::Color(1, 1, 1, 0.5f));
  mask->sceneObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
  wires = StretchedImage(name, mask->transform());
}
}  // namespace

DiagramElementView::DiagramElementView() : diagram_(std::make_unique<WireDiagram>()) {}

// A copy gets its own empty diagram. The members not named here start at their defaults, so the
// copy is undrawn and shares no textures, targets or editor with the source.
DiagramElementView::DiagramElementView(const DiagramElementView& other)
    : ImageElementView(other), diagram_(std::make_unique<WireDiagram>()) {}

DiagramElementView::~DiagramElementView() {
  // The editor refers to the diagram, so it goes first.
  wireEditor_.reset();
}

void DiagramElementView::DrawWhenSystemReady(const std::shared_ptr<UIData>& record) {
  // Held weakly, so a view that is still waiting does not keep its record alive. If the record is
  // gone by the time the system is ready, nothing is drawn.
  pendingRecord_ = record;
  auto* controller = Electrical::SystemController::Instance();
  if (controller && controller->systemReady) {
    WaitForSystemAndDraw();
    return;
  }
  if (!controller) return;
  // Scoped: a destroyed view is not drawn by a later readiness signal.
  systemReady_ = controller->onSystemReady.Connect(engine::Delegate<>([this] {
    // The signal may fire again, and a view that has already been drawn ignores it.
    if (!systemDrawn_) WaitForSystemAndDraw();
  }));
}

void DiagramElementView::WaitForSystemAndDraw() {
  if (auto record = pendingRecord_.lock()) Draw(record);
}

void DiagramElementView::Draw(std::shared_ptr<UIData> record) {
  ImageElementView::Draw(record);
  // Must be set before BuildWiresWhenReady runs below, since that method refuses to build until it
  // is true.
  systemDrawn_ = true;
  diagram_->highlightColor = StyleManager::highlight1().GetColor();
  diagram_->SetOverlayGridSize(overlayGridSize());
  // An element without an image URL is tinted mid grey, which gives the wires a plain background.
  if (url().empty() && image) image->color(engine::Color(0.5f, 0.5f, 0.5f, 1));
  if (OverlayContainer* container = overlayContainer()) {
    // The array position is the layer's order, so "Wires" is 1 and "Tools" is 4. The
    // GetOverlayLayer calls below repeat these pairs and must change together with kLayers.
    for (int order = 0; order < 5; ++order)
      container->AddLayer(kLayers[order], order);
  }
  // Made once and kept across later draws. The editor is given the diagram, the record's property
  // list and the dialogs, so dialogs_ has to exist before it.
  if (!wireEditor_ && data) {
    dialogs_ = std::make_unique<ShellAuthoringDialogs>();
    wireEditor_ = std::make_unique<WireEditor>(*diagram_, data->propertyData, *dialogs_);
  }
  // Raised before the children are drawn and lowered just before the wires are built.
  diagram_->waitingForIcons = true;
  for (const auto& child : record ? record->children() : std::vector<UIDataPtr>{}) {
    if (child) child->Draw(contentParent.get(), false);
  }
  OnAdminEditMode(AdminEditMode());
  // A diagram without icons builds its wires at once; otherwise the last icon drawn does.
  BuildWiresWhenReady();
}

OptionDataList DiagramElementView::EditorOptions() {
  OptionDataList base = ImageElementView::EditorOptions();
  OptionDataList list;
  list.imageType = base.imageType;
  list.options.push_back(EditWireIconsToggleEditorOption());
  // The option can be chosen long after this call, so its delegate holds a Ref and tests it before
  // touching the view.
  engine::Ref<DiagramElementView> self(this);
  list.options.push_back(UIViewEditOptions::AddChildElementEditorOptionData([self] {
    if (self)
      DialogManager::ShowSimpleList(self->AddChildOptions(), {}, "Add Child Element",
                                    FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::PLUS));
  }));
  list.options.insert(list.options.end(), base.options.begin(), base.options.end());
  return list;
}

std::shared_ptr<OptionDataList> DiagramElementView::AddChildOptions() {
  auto list = std::make_shared<OptionDataList>();
  engine::Ref<DiagramElementView> self(this);
  list->options.push_back(
      ProbeIconOverlayAuthoring::AddAsChildElementOption(this, contentParent.get()));
  list->options.push_back(std::make_shared<OptionData>(
      LocaleIconOverlayAuthoring::AddAsChildElementOption().text, nullptr,
      engine::Delegate<>([self] {
        if (self)
          ResourceElementBaseExtensions::AddAsChildElement(
              self.get(), std::make_shared<LocaleIconOverlayElementData>(),
              self->contentParent.get());
      })));
  list->options.push_back(
      PropertyOverlayElementView::AddAsChildElementOption(this, contentParent.get()));
  list->options.push_back(
      PropertyDialOverlayElementView::AddAsChildElementOption(this, contentParent.get()));
  return list;
}

std::shared_ptr<OptionData> DiagramElementView::EditWireIconsToggleEditorOption() {
  // The mode is captured when the option is made, so the label and the action agree. Made in
  // symbol mode, it reads "Edit Wires" and turns wire mode on even if the mode has changed in
  // between.
  const bool editing = diagram_->editWires;
  engine::Ref<DiagramElementView> self(this);
  return std::make_shared<OptionData>(
      editing ? "Edit Symbols" : "Edit Wires",
      FontAwesomeSolidHelper::GetIcon(editing ? FontAwesomeSolidEnum::MICROCHIP
                                              : FontAwesomeSolidEnum::DRAW_POLYGON),
      engine::Delegate<>([self, editing] {
        if (self) self->SetEditMode(!editing);
      }));
}

void DiagramElementView::SetEditMode(bool editWires) {
  diagram_->SetEditMode(editWires);
  // Runs after the mode switch because it reads the new mode. On leaving wire mode this call turns
  // the terminal targets off, as Update syncs them in wire mode only.
  SyncTerminalTargets();
}

void DiagramElementView::OnPointerClick(engine::PointerEventData& eventData) {
  ImageElementView::OnPointerClick(eventData);
  if (!wireEditor_) return;
  // The editor gets the click in screen coordinates, so it needs the image's current screen
  // rectangle first.
  UpdateImageRect();
  wireEditor_->Click(eventData.position, AdminEditMode());
  // The editor decides whether the click opens a menu; the dropdown just follows its state, and a
  // click that leaves no menu open hides it.
  if (wireEditor_->menuShown())
    ShowWireMenu(wireEditor_->menuPosition());
  else if (wireMenu && wireMenu->isExpanded())
    wireMenu->Hide();
}

void DiagramElementView::ShowWireMenu(engine::Vector2 position) {
  if (!image) return;
  // Built once and reused for later openings. Its base rectangle is a point of zero size, so the
  // menu unfolds from the position set below.
  if (!wireMenu) {
    engine::SceneObject* made =
        engine::UIFactory::CreateUIObject("WireEditorDropdown", image->transform());
    auto* rect = dynamic_cast<engine::RectTransform*>(made->transform());
    if (rect) {
      rect->anchorMin({0.5f, 0.5f});
      rect->anchorMax({0.5f, 0.5f});
      rect->pivot({0.5f, 0.5f});
      rect->sizeDelta({0, 0});
      rect->anchoredPosition({0, 0});
    }
    wireMenu = made->AddComponent<MaterialDropdown>();
    wireMenu->m_BaseTransform = rect;
  }
  // The menu opens where the author clicked (the main canvas draws in screen pixels).
  wireMenu->transform()->position(engine::Vector3(position.x, position.y, 0));
  // The rows are rebuilt at each opening, since the editor's options can differ from one click to
  // the next.
  wireMenu->ClearData();
  const std::vector<WireEditor::MenuOption> options = wireEditor_->MenuOptions();
  for (size_t i = 0; i < options.size(); ++i) {
    engine::Ref<DiagramElementView> self(this);
    const auto index = static_cast<int32_t>(i);
    wireMenu->AddData(std::make_shared<OptionData>(
        options[i].text, FontAwesomeSolidHelper::GetIcon(options[i].glyph),
        engine::Delegate<>([self, index] {
          // The row index is the option's position in MenuOptions, so rows must be added in that
          // order with none left out.
          if (self && self->wireEditor_) self->wireEditor_->ChooseMenuOption(index);
        })));
  }
  wireMenu->Show();
}

void DiagramElementView::UpdateImageRect() {
  if (!wireEditor_ || !image) return;
  auto* rect = image->rectTransform();
  if (!rect) return;
  const auto corners = rect->GetWorldCorners();
  // Corner 0 is the origin and corner 2 the one diagonally opposite. Corners (100, 50) and (500,
  // 350) give x 100, y 50, width 400 and height 300.
  wireEditor_->SetImageRect(
      {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y});
}

void DiagramElementView::SyncTerminalTargets() {
  if (!wireEditor_) return;
  const auto& markers = diagram_->terminals;
  // Drops entries whose marker has left the diagram or whose target is gone. The marker keys are
  // only compared here, not dereferenced, because a removed marker may no longer exist.
  std::erase_if(terminalTargets_, [&markers](const auto& entry) {
    if (std::find(markers.begin(), markers.end(), entry.first) != markers.end() && entry.second)
      return false;
    if (entry.second) engine::Object::Destroy(entry.second->sceneObject());
    return true;
  });
  OverlayContainer* container = overlayContainer();
  engine::Transform* layer = container ? container->GetOverlayLayer("Tools", 4) : nullptr;
  if (!layer) return;
  for (DiagramTerminal* marker : markers) {
    if (!marker) continue;
    // Indexing adds an empty reference for a new marker, so the target is created on the first
    // pass and reused afterwards.
    auto& target = terminalTargets_[marker];
    if (!target) target = DiagramTerminalTarget::Create(*marker, *wireEditor_, *diagram_, layer);
    const bool on = diagram_->editWires && marker->visible();
    target->sceneObject()->SetActive(on);
    // Hidden targets are not moved; they get their place in the pass that turns them on.
    if (on) target->Place(overlayGridSize());
  }
}

void DiagramElementView::SyncCornerTargets() {
  const size_t count = wireEditor_ ? wireEditor_->handles().size() : 0;
  // Target i belongs to handle i, so surplus ones are removed from the end: with 5 targets and 3
  // handles, the last two go and the first three stay paired.
  while (cornerTargets_.size() > count) {
    if (cornerTargets_.back()) engine::Object::Destroy(cornerTargets_.back()->sceneObject());
    cornerTargets_.pop_back();
  }
  if (count == 0) return;
  OverlayContainer* container = overlayContainer();
  engine::Transform* layer = container ? container->GetOverlayLayer("Tools", 4) : nullptr;
  if (!layer) return;
  for (size_t i = 0; i < count; ++i) {
    if (i >= cornerTargets_.size())
      cornerTargets_.emplace_back(DiagramCornerTarget::Create(*wireEditor_, i, layer));
    // Existing targets are synced on each pass too, so they follow handles that have moved.
    if (cornerTargets_[i]) cornerTargets_[i]->Sync();
  }
}

void DiagramElementView::ReadCornerKeys() {
  // Keys are read only while the editor has an element being dragged, so arrows and Delete do
  // nothing to the wires otherwise.
  if (!wireEditor_ || !wireEditor_->draggingElement()) return;
  using engine::Input;
  using engine::KeyCode;
  WireEditor::Keys keys;
  // Arrows count on the frame they go down, so holding one gives a single step; Return, Delete and
  // Backspace count on release.
  keys.left = Input::GetKeyDown(KeyCode::LeftArrow);
  keys.right = Input::GetKeyDown(KeyCode::RightArrow);
  keys.up = Input::GetKeyDown(KeyCode::UpArrow);
  keys.down = Input::GetKeyDown(KeyCode::DownArrow);
  keys.returnUp = Input::GetKeyUp(KeyCode::Return);
  keys.deleteUp = Input::GetKeyUp(KeyCode::Delete);
  keys.backspaceUp = Input::GetKeyUp(KeyCode::Backspace);
  wireEditor_->HandleKeys(keys, AdminEditMode());
}

void DiagramElementView::Update() {
  ImageElementView::Update();
  if (!systemDrawn_) return;
  diagram_->SetOverlayGridSize(overlayGridSize());
  // Icons may be drawn some time after the view, so the build is tried again every frame. Until it
  // succeeds, Update returns here and no editing or animation step runs.
  if (!wiresBuilt_) {
    auto* record = dynamic_cast<DiagramElementData*>(data.get());
    if (!record || !record->localesDrawn()) return;
    diagram_->waitingForIcons = false;
    // The element's own list only: wire records of a scenario override are not built.
    diagram_->BuildWires(record->propertyData);
    wiresBuilt_ = true;
  }
  diagram_->Update();
  if (diagram_->editWires) {
    SyncTerminalTargets();
    UpdateImageRect();
    ReadCornerKeys();
  }
  // Outside the wire mode test on purpose: once the editor has no handles, this removes the
  // leftover corner targets in either mode.
  SyncCornerTargets();
  if (!ScenarioStages::finishedLoading()) return;
  // Without an image the size passed on is 0 by 0.
  float w = 0;
  float h = 0;
  if (image) {
    if (auto* rect = image->rectTransform()) {
      w = rect->rect().width;
      h = rect->rect().height;
    }
  }
  diagram_->AnimateWires(engine::Time::timeAsDouble(), w, h, AdminEditMode());
  // The flow images are made by ShowRaster, so they are absent until the first raster has been
  // shown.
  if (!horizontalAnimation || !verticalAnimation) return;
  horizontalAnimation->sceneObject()->SetActive(diagram_->masksShown);
  verticalAnimation->sceneObject()->SetActive(diagram_->masksShown);
  const auto& hu = diagram_->horizontalAnimationUv;
  const auto& vu = diagram_->verticalAnimationUv;
  horizontalAnimation->uvRect = {hu.x, hu.y, hu.width, hu.height};
  verticalAnimation->uvRect = {vu.x, vu.y, vu.width, vu.height};
}

void DiagramElementView::ShowRaster() {
  const auto& raster = *diagram_;
  // An empty raster leaves the current images and textures as they are.
  if (raster.diagramTexture.width <= 0 || raster.diagramTexture.height <= 0) return;
  OverlayContainer* container = overlayContainer();
  engine::Transform* layer = container ? container->GetOverlayLayer("Wires", 1) : nullptr;
  if (!layer) return;
  // Made first so that the flow layers, added to the same parent later, draw over the plain wires.
  if (!wiresImage) wiresImage = StretchedImage("Wires", layer);
  if (!horizontalAnimation)
    MakeFlowLayer("HorizontalAnimation", layer, horizontalAnimation, horizontalWires);
  if (!verticalAnimation)
    MakeFlowLayer("VerticalAnimation", layer, verticalAnimation, verticalWires);
  Upload(diagramTexture, raster.diagramTexture);
  Upload(horizontalMaskTexture, raster.horizontalMaskTexture);
  Upload(verticalMaskTexture, raster.verticalMaskTexture);
  // Assigned on every pass because Upload may have replaced a texture after a size change.
  wiresImage->texture(diagramTexture.get());
  horizontalWires->texture(horizontalMaskTexture.get());
  verticalWires->texture(verticalMaskTexture.get());
}

bool DiagramElementView::BuildWiresWhenReady() {
  if (wiresBuilt_) return true;
  auto* record = dynamic_cast<DiagramElementData*>(data.get());
  // The order of the tests matters: the record is checked for null before its icons are asked for.
  // A false result changes nothing, so calling again is harmless.
  if (!systemDrawn_ || !record || !record->localesDrawn()) return false;
  diagram_->waitingForIcons = false;
  // The element's own list only: wire records of a scenario override are not built.
  diagram_->BuildWires(record->propertyData);
  wiresBuilt_ = true;
  return true;
}

void DiagramElementView::LateUpdate() {
  ImageElementView::LateUpdate();
  // Redrawing is not even attempted before the scenario has loaded. The upload to the textures
  // happens only when the diagram reports that it has redrawn.
  if (ScenarioStages::finishedLoading() && diagram_->RedrawDiagramWires()) ShowRaster();
}

void DiagramElementView::OnDestroy() {
  // Disconnected first, so a readiness signal cannot start a draw during teardown.
  systemReady_.Disconnect();
  for (auto* texture : {&diagramTexture, &horizontalMaskTexture, &verticalMaskTexture}) {
    if (*texture) engine::Object::Destroy(texture->get());
  }
  // The targets point at the editor and the diagram, so they go with them.
  for (auto& [marker, target] : terminalTargets_)
    if (target) engine::Object::Destroy(target->sceneObject());
  terminalTargets_.clear();
  for (auto& target : cornerTargets_)
    if (target) engine::Object::Destroy(target->sceneObject());
  cornerTargets_.clear();
  wireEditor_.reset();
  dialogs_.reset();
  // Replaced rather than reset, because wireDiagram() dereferences the pointer and must stay valid
  // after this call. The editor is released above, before the diagram it refers to.
  diagram_ = std::make_unique<WireDiagram>();
  ImageElementView::OnDestroy();
}

}  // namespace Quorvanta::UI::ResourceUI
