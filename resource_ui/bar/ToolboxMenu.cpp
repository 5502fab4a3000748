/*
 * Builds and runs the toolbox, a toggle button with a pop-up grid that holds one tile per
 * registered tool. Awake binds the parts by route and connects the toggle and the close button;
 * Start makes the tiles, closes the window and hides the whole button if there are no tiles.
 * Toggle recomputes the layout and then animates the window to the resulting height. The
 * horizontal pass has to run before the vertical one, which reads the window width it sets.
 */
#include "resource_ui/bar/ToolboxMenu.h"

#include <algorithm>
#include <cmath>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "instruments/ToolManager.h"
#include "resource_ui/bar/BarFace.h"
#include "resource_ui/bar/ResourceBarPopup.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/bar/TileGridPanel.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ToolboxMenu) {
  engine::RegisterClass<ToolboxMenu>("Quorvanta.UI.ResourceUI.ToolboxMenu", kSystemModule,
                                     registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;
using Edge = RectTransform::Edge;
using Grid = TileGridPanel;
}  // namespace

engine::SceneObject* ToolboxMenu::Build(engine::Transform* parent) {
  using namespace engine::UIFactory;
  engine::SceneObject* panel = CreateUIObject(kObjectName, parent);
  engine::Image* face = BarFace::AddFrame(*panel);
  panel->AddComponent<engine::Toggle>()->targetGraphic(face);
  BarFace::AddGlyph(panel->transform(), UI::FontAwesomeSolidEnum::TOOLS);
  BarFace::PlaceCaption(*CreateText(panel->transform(), textRoute, "Tools"), BarFace::kIconColumn);
  engine::SceneObject* window = CreateUIObject(windowRoute, panel->transform());
  window->AddComponent<engine::Canvas>();
  window->AddComponent<engine::CanvasGroup>();
  engine::ScrollRect* scroll = CreateScrollView(window->transform(), "ScrollView");
  // The template sits in the scroll content because AddToolOption puts each copy under the
  // template's own parent.
  engine::SceneObject* tile = CreateUIObject(templateName, scroll->content());
  ToolboxMenuOption::BuildTemplate(*tile);
  engine::SceneObject* header = CreateUIObject("Header", window->transform());
  CreateText(header->transform(), "Text", "Tools");
  CreateButton(header->transform(), "Close", "X");
  // Added last, when the parts that BindParts looks up by route are all in place.
  panel->AddComponent<ToolboxMenu>();
  return panel;
}

void ToolboxMenu::Awake() {
  SingletonComponent<ToolboxMenu>::Awake();
  BindParts();
}

void ToolboxMenu::BindParts() {
  const engine::SceneObject& root = *sceneObject();
  toggle = root.GetComponent<engine::Toggle>();
  text = Grid::Part<engine::Text>(root, textRoute);
  toolboxMenuWindow = Grid::RectPart(root, windowRoute);
  if (toolboxMenuWindow) {
    engine::SceneObject* window = toolboxMenuWindow->sceneObject();
    windowGroup = window->GetComponent<engine::CanvasGroup>();
    if (!windowGroup) windowGroup = window->AddComponent<engine::CanvasGroup>();
  }
  scrollRect = Grid::Part<engine::ScrollRect>(root, scrollRoute);
  header = Grid::RectPart(root, headerRoute);
  closeButton = Grid::Part<engine::Button>(root, closeRoute);
  if (scrollRect && scrollRect->content()) {
    if (engine::Transform* tile = scrollRect->content()->Find(templateName)) {
      toolboxMenuOptionTemplate = tile->sceneObject()->GetComponent<ToolboxMenuOption>();
      // The template is only a source for copies, so it is switched off here and AddToolOption
      // switches each copy on.
      tile->sceneObject()->SetActive(false);
    }
  }
  if (closeButton) closeButton->onClick.AddListener(this, [this] { Hide(); });
  if (toggle) toggle->onValueChanged.AddListener(this, [this](bool isOn) { Toggle(isOn); });
}

void ToolboxMenu::Start() {
  engine::Transform* up = transform()->parent();
  // The nearest bar above is taken. Without one `resourceBar` stays unset, and rowMax falls back
  // to a single column.
  for (; up != nullptr; up = up->parent()) {
    if (auto* bar = up->sceneObject()->GetComponent<ResourceBarView>()) {
      resourceBar = bar;
      break;
    }
  }
  // A copy: taking a tool up may register more.
  const std::vector<engine::Ref<Instruments::Tool>> tools = Instruments::ToolManager::tools();
  for (const auto& tool : tools)
    AddToolOption(tool.get());
  // Until this is set isShown is false, whatever tiles exist. The bar is marked dirty last, when
  // the tiles and the active state are settled.
  started_ = true;
  Toggle(false);
  sceneObject()->SetActive(!toolboxMenuOptions.empty());
  if (resourceBar) resourceBar->SetDirty();
}

void ToolboxMenu::AddToolOption(Instruments::Tool* tool) {
  if (tool == nullptr || !toolboxMenuOptionTemplate) return;
  engine::SceneObject* source = toolboxMenuOptionTemplate->sceneObject();
  engine::SceneObject* made = engine::Instantiate(source, source->transform()->parent());
  if (made == nullptr) return;
  made->name(tool->toolName);
  made->SetActive(true);
  auto* option = made->GetComponent<ToolboxMenuOption>();
  if (option == nullptr) option = made->AddComponent<ToolboxMenuOption>();
  option->Init(tool);
  // The order of this list is the order in the grid: both layout passes work out a tile's row and
  // column from its index.
  toolboxMenuOptions.emplace_back(option);
}

bool ToolboxMenu::isOpen() const {
  return toggle && toggle->isOn();
}

bool ToolboxMenu::isShown() const {
  return started_ && !toolboxMenuOptions.empty() && sceneObject()->activeInHierarchy();
}

void ToolboxMenu::CalculateLayoutInputHorizontal() {
  minWidth = (text ? text->preferredWidth() : 0.0f) + kIconWidth;
}

int ToolboxMenu::rowMax() const {
  const ResourceBarView* bar = resourceBar.get();
  const RectTransform* rect = bar != nullptr ? bar->rectTransform() : nullptr;
  const float width = rect != nullptr ? rect->rect().width : 0.0f;
  // The result is the number of tiles in a row. Were tiles 100 wide with a padding of 10, a bar
  // 350 wide would give 350 / 110 = 3.18, so 3 before the cap. The negated test below also catches
  // a NaN, and the cap is applied before the cast so that a huge value is never converted to int.
  const float perRow = width / (optionSize.x + optionPadding.x);
  // A bar of no width (or none at all) still shows one column.
  if (!(perRow >= 1.0f)) return 1;
  if (perRow >= static_cast<float>(kMaxColumns)) return kMaxColumns;
  return static_cast<int>(perRow);
}

void ToolboxMenu::SetLayoutHorizontal() {
  const int rows = rowMax();
  const int count = static_cast<int>(toolboxMenuOptions.size());
  // Fewer tiles than fit in a row narrow the window to their number; with no tiles it keeps the
  // width of one column.
  const int columns = std::max(1, std::min(rows, count));
  const float width =
      optionPadding.x + (optionSize.x + optionPadding.x) * static_cast<float>(columns);
  // Anchored to the panel's top right corner with the pivot at its own bottom right, the window
  // sits `optionPadding.y` above the panel and grows upwards and to the left.
  if (RectTransform* window = toolboxMenuWindow.get()) {
    window->anchorMin(Vector2(1.0f, 1.0f));
    window->anchorMax(Vector2(1.0f, 1.0f));
    window->pivot(Vector2(1.0f, 0.0f));
    window->anchoredPosition(Vector2(0.0f, optionPadding.y));
    window->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width);
  }
  Grid::FrameScroll(scrollRect.get(), header.get(), optionPadding.x);
  std::vector<engine::Component*> tiles;
  for (const auto& tile : toolboxMenuOptions)
    tiles.push_back(tile.get());
  // A row ends after `rows` tiles, also when fewer columns are shown.
  Grid::LayOutColumns(tiles, columns, rows, optionPadding.x);
}

void ToolboxMenu::SetLayoutVertical() {
  // With 3 to a row, 7 tiles reserve 7 / 3 + 1 = 3 rows, and 6 tiles reserve 3 as well.
  const int rows = rowMax();
  const int count = static_cast<int>(toolboxMenuOptions.size());
  // All tiles get the height of the tallest, and never less than `optionSize.y`, so the rows stay
  // even.
  float tileHeight = optionSize.y;
  for (const auto& tile : toolboxMenuOptions) {
    if (tile) tileHeight = std::max(tileHeight, tile->minHeight());
  }
  // Whole-number division: a full last row still leaves one empty row below it.
  const float height =
      optionPadding.y + (optionPadding.y + tileHeight) * static_cast<float>(count / rows + 1);
  float y = optionPadding.y;
  for (int i = 0; i < count; ++i) {
    ToolboxMenuOption* tile = toolboxMenuOptions[static_cast<size_t>(i)].get();
    if (tile == nullptr) continue;
    if (auto* rect = dynamic_cast<RectTransform*>(tile->transform()))
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, y, tileHeight);
    // With 3 to a row, index 2 closes the first row, so index 3 lands one tile height and one
    // padding lower.
    if ((i + 1) % rows == 0) y += optionPadding.y + tileHeight;
  }
  const float content = ResourceBarPopup::LayOutFrame(scrollRect.get(), header.get(), height);
  // This is the width SetLayoutHorizontal has just given the window. Toggle takes the height to
  // open to from the value stored here.
  const float width = toolboxMenuWindow ? toolboxMenuWindow->rect().width : 0.0f;
  popupContentSize = Vector2(width, content);
}

void ToolboxMenu::SetTilesInteractable(bool interactable) {
  for (const auto& tile : toolboxMenuOptions) {
    if (tile) tile->interactable(interactable);
  }
}

void ToolboxMenu::Toggle(bool isOn) {
  if (!ResourceBarPopup::BeginToggle(toggle.get(), isOn, activeTweens)) return;
  // Laid out anew on each toggle, so the grid follows the bar's present width and the tiles that
  // exist now.
  SetLayoutHorizontal();
  SetLayoutVertical();
  const float height = ResourceBarPopup::ClampOpenHeight(popupContentSize.y);
  // Tiles stop taking clicks as the motion begins. On opening to a height of 400 they are switched
  // on once the value passes 120; on closing `isOn` is false, so the steps keep them off.
  SetTilesInteractable(false);
  ResourceBarPopup::Motion motion = ResourceBarPopup::ToggleMotion(
      toolboxMenuWindow.get(), windowGroup.get(), this, isOn, height, true);
  // The step callback holds this reference and tests it on each call, so a step that comes after
  // the panel is gone does nothing.
  engine::Ref<ToolboxMenu> self(this);
  // Tiles take clicks once the grid is 30 % open.
  motion.onStep = [self, isOn, height](float value) {
    if (ToolboxMenu* panel = self.get(); panel != nullptr && value > 0.3f * height)
      panel->SetTilesInteractable(isOn);
  };
  motion.onComplete = ResourceBarPopup::ToggleEnd(this, &ToolboxMenu::toolboxMenuWindow, isOn);
  ResourceBarPopup::Animate(motion, activeTweens);
  for (const auto& tile : toolboxMenuOptions) {
    if (tile) tile->IsCurrentTool();
  }
}

void ToolboxMenu::OnDisable() {
  // The motion is stopped so that it does not run on for a disabled panel. The bar is marked dirty
  // because isShown depends on the panel being active.
  ResourceBarPopup::StopTweens(activeTweens);
  if (resourceBar) resourceBar->SetDirty();
}

void ToolboxMenu::RemapRefs(const engine::RefRemap& remap) {
  SingletonComponent<ToolboxMenu>::RemapRefs(remap);
  remap(resourceBar);
  remap(toggle);
  remap(text);
  remap(toolboxMenuWindow);
  remap(windowGroup);
  remap(scrollRect);
  remap(toolboxMenuOptionTemplate);
  // The tiles are remapped one by one, since the list holds a separate reference to each.
  for (auto& tile : toolboxMenuOptions)
    remap(tile);
  remap(header);
  remap(closeButton);
}

}  // namespace Quorvanta::UI::ResourceUI
