#include "ui/shell/SimulationMenuBarCreator.h"

#include <string_view>
#include <utility>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Strings.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/controls/Scrollbar.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "ui/controls/SmallControls.h"
#include "ui/controls/ToggleTransitions.h"
#include "ui/shell/MainUIManager.h"
#include "ui/shell/RectTransformExtension.h"
#include "ui/shell/ScrollToTop.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(SimulationMenuBarCreator) {
  engine::RegisterClass<SimulationMenuBarCreator>("Quorvanta.UI.SimulationMenuBarCreator",
                                                  kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("entries", &SimulationMenuBarCreator::entries);
}

namespace {

constexpr float kRowHeight = 35.0f;

engine::RectTransform* Rect(engine::SceneObject* object) {
  return static_cast<engine::RectTransform*>(object->transform());
}

engine::Image* Painted(const char* name, engine::Transform* parent, engine::Color color) {
  engine::Image* image = engine::UIFactory::CreateImage(parent, name);
  RectTransformExtension::FillParent(Rect(image->sceneObject()));
  image->color(color);
  image->raycastTarget = false;
  return image;
}

// A row of the list: a toggle over a background, a hover glow, a selection bar along the
// left edge and the label. `indent` moves the label right for deeper levels.
engine::SceneObject* Row(const char* name, engine::Transform* parent, float indent,
                         SimulationMenuBar* bar, const char* offColor, const char* onColor) {
  engine::SceneObject* row = engine::UIFactory::CreateUIObject(name, parent);
  Rect(row)->sizeDelta({0.0f, kRowHeight});
  auto* toggle = row->AddComponent<engine::Toggle>();
  // The row answers a press itself (a leaf selects, a group folds); a switch taking the
  // click too would flip the state straight back.
  toggle->interactable(false);
  row->AddComponent<engine::CanvasGroup>();
  // The row's own face takes the pointer; the painted parts below do not.
  engine::Image* face = row->AddComponent<engine::Image>();
  face->color(engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
  toggle->targetGraphic(face);
  auto* view = row->AddComponent<NestedListItemView>();
  engine::SceneObject* background =
      engine::UIFactory::CreateUIObject("Background", row->transform());
  engine::RectTransform* backgroundRect = Rect(background);
  backgroundRect->anchorMin({0.0f, 1.0f});
  backgroundRect->anchorMax({1.0f, 1.0f});
  backgroundRect->pivot({0.5f, 1.0f});
  backgroundRect->sizeDelta({0.0f, kRowHeight});
  Painted("Fill", background->transform(), engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  view->backgroundRect = backgroundRect;
  view->backgroundColor = StyleColor("Background");
  engine::Image* glow =
      Painted("Hover", row->transform(), engine::Color(0.79f, 0.87f, 0.96f, 1.0f));
  auto* glowGroup = glow->sceneObject()->AddComponent<engine::CanvasGroup>();
  glowGroup->alpha(0.0f);
  glowGroup->blocksRaycasts(false);
  view->hoverHighlight = glowGroup;
  engine::Image* mark = engine::UIFactory::CreateImage(row->transform(), "Highlight");
  engine::RectTransform* markRect = Rect(mark->sceneObject());
  RectTransformExtension::SetAnchorX(markRect, 0.0f, 0.0f);
  RectTransformExtension::SetAnchorY(markRect, 0.0f, 1.0f);
  markRect->pivot({0.0f, 0.5f});
  markRect->sizeDelta({4.0f, 0.0f});
  mark->color(engine::Color(0.04f, 0.36f, 0.68f, 1.0f));
  mark->raycastTarget = false;
  auto* grow = mark->sceneObject()->AddComponent<HighlightAnimation>();
  view->highlight = grow;
  // The selection bar grows out when the row's switch goes on and goes when it goes off,
  // by a call the copies of the row keep.
  engine::StoredCall follow;
  follow.target = grow;
  follow.methodName = "Toggle";
  toggle->onValueChanged.AddStoredCall(std::move(follow));
  engine::Text* label = engine::UIFactory::CreateText(row->transform(), "Label", name);
  engine::RectTransform* labelRect = Rect(label->sceneObject());
  RectTransformExtension::FillParent(labelRect);
  RectTransformExtension::SetOffsetMinX(labelRect, 12.0f + indent);
  RectTransformExtension::SetOffsetMaxX(labelRect, -8.0f);
  label->fontSize(16.0f);
  label->raycastTarget = false;
  view->text = label;
  // A group's marker at the right end: it points right while the group is closed and
  // turns down as it opens. The row shows it only once it holds rows of its own.
  engine::Text* chevron = engine::UIFactory::CreateText(row->transform(), "Chevron", ">");
  engine::RectTransform* chevronRect = Rect(chevron->sceneObject());
  RectTransformExtension::SetAnchorX(chevronRect, 1.0f, 1.0f);
  RectTransformExtension::SetAnchorY(chevronRect, 0.5f, 0.5f);
  chevronRect->pivot({0.5f, 0.5f});
  chevronRect->anchoredPosition({-40.0f, 0.0f});
  chevronRect->sizeDelta({16.0f, 16.0f});
  chevron->fontSize(16.0f);
  chevron->raycastTarget = false;
  auto* turn = chevron->sceneObject()->AddComponent<ToggleRotation>();
  turn->toggle = toggle;
  turn->toggleImage = chevronRect;
  turn->offRotation = engine::Vector3(0.0f, 0.0f, -90.0f);
  turn->onRotation = engine::Vector3(0.0f, 0.0f, 0.0f);
  view->expandIcon = turn;
  chevron->sceneObject()->SetActive(false);
  view->offColor = StyleColor(offColor);
  view->onColor = StyleColor(onColor);
  view->toggleWidth = bar;
  return row;
}

void Build(engine::SceneObject& root) {
  using engine::UIFactory::CreateUIObject;
  // The holder lays the bar out, so that the bar's width follows its layout element.
  engine::RectTransform* holder = Rect(&root);
  // The middle of the left edge, as high as a fifth of the canvas above and below leave,
  // on the screen and on the VR wrist display alike.
  holder->anchorMin({0.0f, 0.2f});
  holder->anchorMax({0.0f, 0.8f});
  holder->pivot({0.0f, 0.5f});
  holder->anchoredPosition({0.0f, 0.0f});
  holder->sizeDelta({280.0f, 0.0f});
  auto* row = root.AddComponent<engine::HorizontalLayoutGroup>();
  row->childControlWidth = true;
  row->childForceExpandWidth = false;
  row->childControlHeight = true;
  row->childForceExpandHeight = true;

  // A veil behind the bar while a press has opened it: a press anywhere outside the bar
  // lands on it and folds the bar. It stands first, so that the bar draws over it.
  engine::SceneObject* veil = CreateUIObject("Blocker", root.transform());
  veil->AddComponent<engine::LayoutElement>()->ignoreLayout(true);
  auto* veilGroup = veil->AddComponent<engine::CanvasGroup>();
  veilGroup->alpha(0.0f);
  veilGroup->interactable(false);
  veilGroup->blocksRaycasts(false);
  veil->AddComponent<engine::Image>()->color(engine::Color(0.0f, 0.0f, 0.0f, 0.15f));
  veil->AddComponent<Blocker>();

  engine::SceneObject* barObject = CreateUIObject("Menu Bar", root.transform());
  engine::Image* face = barObject->AddComponent<engine::Image>();
  face->color(engine::Color(0.95f, 0.96f, 0.97f, 0.9f));
  auto* element = barObject->AddComponent<engine::LayoutElement>();
  // Its width is the minimum width the bar tweens; its column reports none of its own.
  element->minWidth(260.0f);
  element->preferredWidth(0.0f);
  element->flexibleWidth(0.0f);
  auto* bar = barObject->AddComponent<SimulationMenuBar>();
  // In VR a box over the whole bar takes the controllers' rays; it is centred half the
  // bar's height above the pivot, so the pivot sits on the bar's lower edge.
  Rect(barObject)->pivot({0.5f, 0.0f});
  barObject->AddComponent<VRUIInteractableBackground>();
  bar->layoutElement = element;
  bar->minWidth = 60.0f;
  bar->maxWidth = 260.0f;

  engine::Image* backdrop =
      Painted("Backdrop", barObject->transform(), engine::Color(0.79f, 0.87f, 0.96f, 0.6f));
  backdrop->sceneObject()->AddComponent<engine::LayoutElement>()->ignoreLayout(true);
  bar->background = backdrop->sceneObject()->AddComponent<engine::CanvasGroup>();
  engine::Image* shade =
      Painted("Shadows", barObject->transform(), engine::Color(0.0f, 0.0f, 0.0f, 0.25f));
  engine::RectTransform* shadeRect = Rect(shade->sceneObject());
  RectTransformExtension::SetAnchorX(shadeRect, 1.0f, 1.0f);
  shadeRect->pivot({0.0f, 0.5f});
  shadeRect->sizeDelta({6.0f, 0.0f});
  shade->sceneObject()->AddComponent<engine::LayoutElement>()->ignoreLayout(true);
  bar->shadows = shade->sceneObject()->AddComponent<engine::CanvasGroup>();

  // The entries stand in the bar's own column, so that they follow its width.
  engine::Transform* entries = barObject->transform();
  auto* entryLayout = barObject->AddComponent<engine::VerticalLayoutGroup>();
  entryLayout->childControlWidth = true;
  entryLayout->childControlHeight = true;
  entryLayout->childForceExpandHeight = false;
  bar->layoutGroup = entryLayout;
  bar->toggleGroup = barObject->AddComponent<engine::ToggleGroup>();

  // The caption: a press on it (or on the bar's free space) folds or unfolds the bar.
  engine::Text* title = engine::UIFactory::CreateText(entries, "Title", "Parts");
  title->fontSize(18.0f);
  auto* titleSize = title->sceneObject()->AddComponent<engine::LayoutElement>();
  titleSize->minHeight(30.0f);
  titleSize->preferredHeight(30.0f);

  engine::SceneObject* listObject = CreateUIObject("Parts list", entries);
  listObject->AddComponent<engine::LayoutElement>()->flexibleHeight(1.0f);
  listObject->AddComponent<engine::CanvasGroup>();
  auto* listLayout = listObject->AddComponent<engine::VerticalLayoutGroup>();
  listLayout->childControlWidth = true;
  listLayout->childControlHeight = true;
  engine::ScrollRect* scroll = engine::UIFactory::CreateScrollView(listObject->transform());
  scroll->horizontal = false;
  scroll->sceneObject()->GetComponent<engine::Image>()->color(engine::Color(1, 1, 1, 0));
  if (engine::Scrollbar* across = scroll->horizontalScrollbar()) {
    scroll->horizontalScrollbar(nullptr);
    engine::Object::DestroyImmediate(across->sceneObject());
  }
  if (engine::Scrollbar* down = scroll->verticalScrollbar())
    down->sceneObject()->AddComponent<MaterialScrollBar>();
  engine::RectTransform* content = scroll->content();
  content->sceneObject()->name("Item Container");
  auto* items = content->sceneObject()->AddComponent<engine::VerticalLayoutGroup>();
  items->childControlWidth = true;
  items->childForceExpandWidth = true;
  items->childControlHeight = false;
  items->childForceExpandHeight = false;
  items->spacing = 5.0f;
  content->sceneObject()->AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;

  // Back to the top of a long list.
  engine::Button* top = engine::UIFactory::CreateButton(scroll->transform(), "Top", "Top");
  engine::RectTransform* topRect = Rect(top->sceneObject());
  topRect->anchorMin({1.0f, 0.0f});
  topRect->anchorMax({1.0f, 0.0f});
  topRect->pivot({1.0f, 0.0f});
  topRect->sizeDelta({60.0f, 30.0f});
  top->sceneObject()->AddComponent<engine::CanvasGroup>();
  top->sceneObject()->AddComponent<ScrollToTop>()->scrollRect = scroll;

  auto* list = listObject->AddComponent<NestedListElement>();
  list->itemContainer = content;
  list->protoItems.emplace_back(
      Row("Group row", listObject->transform(), 0.0f, bar, "Dark Text", "Dark Text"));
  list->protoItems.emplace_back(
      Row("Part row", listObject->transform(), 16.0f, bar, "Dark Text", "Primary 1"));
  for (const auto& proto : list->protoItems)
    proto->SetActive(false);
}

}  // namespace

void SimulationMenuBarCreator::RegisterTemplate() {
  if (engine::Resources::HasTemplate(kTemplate)) return;
  engine::RegisterUITemplate(kTemplate, [](engine::SceneObject& root) { Build(root); });
}

std::shared_ptr<GenericHierarchy<HierarchyLevelInfo>> SimulationMenuBarCreator::Hierarchy(
    const std::vector<std::string>& paths) {
  using Node = GenericHierarchy<HierarchyLevelInfo>;
  auto root = std::make_shared<Node>();
  for (const auto& path : paths) {
    Node* at = root.get();
    for (size_t from = 0; from <= path.size();) {
      size_t cut = path.find('/', from);
      if (cut == std::string::npos) cut = path.size();
      const std::string name =
          engine::Strings::Trim(std::string_view(path).substr(from, cut - from));
      from = cut + 1;
      if (name.empty()) continue;
      std::shared_ptr<Node> next;
      for (const auto& child : at->children) {
        if (child->info.name == name) next = child;
      }
      if (!next) {
        next = std::make_shared<Node>(HierarchyLevelInfo(name));
        at->children.push_back(next);
      }
      at = next.get();
    }
  }
  return root;
}

void SimulationMenuBarCreator::Start() {
  RegisterTemplate();
  MainUIManager* main = MainUIManager::Instance();
  engine::Transform* parent = main != nullptr ? main->transform() : nullptr;
  if (parent == nullptr) {
    engine::Log::Warning("The simulation menu has no main canvas to stand on");
    return;
  }
  engine::SceneObject* made =
      engine::Instantiate(engine::Resources::LoadTemplate(kTemplate), parent);
  if (made == nullptr) return;
  made->name(kObjectName);
  menu = made;
  // Above the windows, below the dialogs.
  made->transform()->SetSiblingIndex(1);
  engine::LayoutRebuilder::MarkLayoutForRebuild(Rect(made));
  bar = made->GetComponentInChildren<SimulationMenuBar>(true);
  list = made->GetComponentInChildren<NestedListElement>(true);
  blocker = made->GetComponentInChildren<Blocker>(true);
  if (SimulationMenuBar* menuBar = bar.get(); menuBar != nullptr && blocker) {
    // The bar starts open without a veil, so that the scene takes a press until the bar
    // reports itself open (a press on it, or the pointer resting on it while open); the
    // veil goes when the bar folds.
    engine::Ref<Blocker> veil = blocker;
    engine::Ref<SimulationMenuBar> folded = bar;
    menuBar->onStateChange.AddListener(this, [veil](bool isOn) {
      if (!veil) return;
      if (isOn) {
        veil->Show(0.0f);
      } else {
        veil->Hide(false);
      }
    });
    veil->onClickHandler.AddListener(this, [folded] {
      if (folded) folded->Toggle(false);
    });
  }
  NestedListElement* parts = list.get();
  if (parts == nullptr) return;
  engine::Ref<SimulationMenuBarCreator> self(this);
  parts->itemEvent.AddListener(this, [self](NestedListItemView* row, ItemEventType type) {
    if (self) self->Selected(row, type);
  });
  StartRoutine(Fill());
}

engine::Routine SimulationMenuBarCreator::Fill() {
  // The list clears itself when it starts, which is after this start: fill it a frame on.
  co_await engine::Wait::NextFrame();
  NestedListElement* parts = list.get();
  if (parts == nullptr) co_return;
  parts->Init(Hierarchy(entries));
  parts->Show();
}

void SimulationMenuBarCreator::Selected(NestedListItemView* row, ItemEventType type) {
  if (row == nullptr || type != ItemEventType::selected) return;
  selected = row->sceneObject()->name();
  selections.push_back(selected);
  engine::Log::Info("Simulation menu: " + selected + " selected");
}

void SimulationMenuBarCreator::OnDestroy() {
  // The menu belongs to this scene's scenario: it leaves the main canvas with it.
  if (engine::SceneObject* made = menu.get()) engine::Object::Destroy(made);
}

void SimulationMenuBarCreator::RemapRefs(const engine::RefRemap& remap) {
  remap(menu);
  remap(bar);
  remap(list);
  remap(blocker);
}

}  // namespace Quorvanta::UI
