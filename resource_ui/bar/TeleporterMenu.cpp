/*
 * Runs the teleport menu of the resource bar: it makes one option per inspection target (in VR,
 * one per standing place), keeps them sorted and coloured, and moves the learner on request. Awake
 * finds the parts by route and wires the listeners, then Start fills the list, sorts it and closes
 * the pop-up. A move goes through TeleportTo and Go to the inspection camera, or to the VR rig
 * when there is no camera, after which the options, caption and walk button are brought in line.
 * Visibility has to be settled before layout, since layout counts only active options. Changes
 * outside a toggle set isDirty, and LateUpdate then lays the pop-up out.
 */
#include "resource_ui/bar/TeleporterMenu.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

#include "core/EventController.h"
#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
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
#include "interaction/TeleportRequest.h"
#include "navigation/inspection/InspectionController.h"
#include "navigation/inspection/InspectorController.h"
#include "navigation/vr/VrInspectorLocation.h"
#include "navigation/vr/VrRigSetup.h"
#include "resource_ui/bar/BarFace.h"
#include "resource_ui/bar/ResourceBarPopup.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/bar/TileGridPanel.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/shell/ScrollRectToTarget.h"
#include "ui/style/MaterialImage.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(TeleporterMenu) {
  // Requests raised elsewhere reach the static TeleportTo through this handler, so they are
  // answered whether or not a menu exists in the scene.
  InteractionSystem::TeleportRequest::handler() = &TeleporterMenu::TeleportTo;
  engine::RegisterClass<TeleporterMenu>("Quorvanta.UI.ResourceUI.TeleporterMenu", kSystemModule,
                                        registry);
  engine::RegisterClass<VrTeleporterMenu>("Quorvanta.UI.ResourceUI.VrTeleporterMenu", kSystemModule,
                                          registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;
using Edge = RectTransform::Edge;
using ViewHandling::InspectionController;
using ViewHandling::InspectionTarget;

using Grid = TileGridPanel;

std::string Translate(const std::string& text) {
  return Globalization::GlobalizationController::Instance()->GetTranslation(text);
}

// Location names in the root collation's order; equal names keep their order.
void SortByName(std::vector<engine::Ref<TeleporterMenuOption>>& options) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(icu::Locale::getRoot(), status));
  auto name = [](const engine::Ref<TeleporterMenuOption>& option) {
    return option && option->inspectionTarget ? option->inspectionTarget->LocationName
                                              : std::string();
  };
  std::stable_sort(options.begin(), options.end(), [&](const auto& a, const auto& b) {
    // Without a working collator the names compare byte by byte, which is still a strict order as
    // stable_sort requires.
    if (!collator || U_FAILURE(status)) return name(a) < name(b);
    UErrorCode compared = U_ZERO_ERROR;
    return collator->compare(icu::UnicodeString::fromUTF8(name(a)),
                             icu::UnicodeString::fromUTF8(name(b)), compared) == UCOL_LESS;
  });
}
// An option's VR standing place, or none.
VR::VrInspectorLocation* PlaceOf(const engine::Ref<TeleporterMenuOption>& option) {
  return option && option->inspectionTarget ? option->inspectionTarget->VrLocation.get() : nullptr;
}
}  // namespace

// The object names and their nesting must match the route constants of the class, because Awake
// looks every part up by them. The pop-up, for example, has to hang under the toggle to be found
// as TeleportMenu/TeleportMenuWindow.
engine::SceneObject* TeleporterMenu::Build(engine::Transform* parent) {
  using namespace engine::UIFactory;
  engine::SceneObject* menu = CreateUIObject(kObjectName, parent);
  // Both parts framed as the bar's buttons, each with its glyph left of its caption.
  engine::SceneObject* walk = CreateUIObject(walkRoute, menu->transform());
  walk->AddComponent<engine::Button>()->targetGraphic(BarFace::AddFrame(*walk));
  BarFace::AddGlyph(walk->transform(), UI::FontAwesomeSolidEnum::WALKING);
  BarFace::PlaceCaption(*CreateText(walk->transform(), "Text", "Walk"), BarFace::kIconColumn);
  engine::SceneObject* toggle = CreateUIObject(toggleRoute, menu->transform());
  toggle->AddComponent<engine::Toggle>()->targetGraphic(BarFace::AddFrame(*toggle));
  BarFace::AddGlyph(toggle->transform(), UI::FontAwesomeSolidEnum::MAP_MARKER_ALT);
  BarFace::PlaceCaption(*CreateText(toggle->transform(), "Text", kGoTo), BarFace::kIconColumn);
  engine::SceneObject* popup = CreateUIObject("TeleportMenuWindow", toggle->transform());
  popup->AddComponent<engine::Canvas>();
  popup->AddComponent<engine::CanvasGroup>();
  engine::ScrollRect* scroll = CreateScrollView(popup->transform(), "ScrollView");
  // The template lives inside the scroll content, where Awake searches for it by name and where
  // AddOption puts the copies beside it.
  engine::SceneObject* option = CreateUIObject(templateName, scroll->content());
  TeleporterMenuOption::BuildTemplate(*option);
  engine::SceneObject* head = CreateUIObject("Header", popup->transform());
  CreateText(head->transform(), "Text", kGoTo);
  CreateButton(head->transform(), "Close", "X");
  // The component goes on last, so that all parts exist whenever its Awake runs.
  menu->AddComponent<TeleporterMenu>();
  return menu;
}

void TeleporterMenu::Awake() {
  SingletonComponent<TeleporterMenu>::Awake();
  const engine::SceneObject& root = *sceneObject();
  walkButton = Grid::Part<engine::Button>(root, walkRoute);
  walkText = Grid::Part<engine::Text>(root, walkTextRoute);
  toggle = Grid::Part<engine::Toggle>(root, toggleRoute);
  caption = Grid::Part<engine::Text>(root, captionRoute);
  window = Grid::RectPart(root, windowRoute);
  if (window) {
    engine::SceneObject* popup = window->sceneObject();
    windowGroup = popup->GetComponent<engine::CanvasGroup>();
    // The toggle motion is handed this group, so a pop-up that comes without one gets it here.
    if (!windowGroup) windowGroup = popup->AddComponent<engine::CanvasGroup>();
  }
  scrollView = Grid::Part<engine::ScrollRect>(root, scrollRoute);
  // ScrollToCurrentTarget does nothing unless the scroll view carries this component.
  if (scrollView && scrollView->GetComponent<ScrollRectToTarget>() == nullptr)
    scrollView->sceneObject()->AddComponent<ScrollRectToTarget>();
  header = Grid::RectPart(root, headerRoute);
  closeButton = Grid::Part<engine::Button>(root, closeRoute);
  if (walkButton) {
    walkButton->onClick.RemoveAllListeners();
    walkButton->onClick.AddListener(this, [this] { Walk(); });
    // There is no current target yet, so there is nothing to walk away from; Go shows the button
    // once the camera has one.
    walkButton->sceneObject()->SetActive(false);
  }
  if (closeButton) closeButton->onClick.AddListener(this, [this] { Hide(); });
  if (toggle) toggle->onValueChanged.AddListener(this, [this](bool isOn) { Toggle(isOn); });
  if (scrollView && scrollView->content()) {
    if (engine::Transform* found = scrollView->content()->Find(templateName)) {
      optionTemplate = found->sceneObject()->GetComponent<TeleporterMenuOption>();
      // The template stays inactive and never enters the option list; only its copies are switched
      // on.
      found->sceneObject()->SetActive(false);
    }
  }
  // Checked once, here: the inspection controller must already exist for the menu to follow its
  // events.
  if (!engine::Application::isVR() && InspectionController::Instance() != nullptr) {
    auto* events = Utilities::EventController::Instance();
    onExited_ = engine::Delegate<>(this, [this] { Reset(); });
    // An empty name makes Go refresh without setting a target, so this event can never start
    // another move.
    onStarted_ = engine::Delegate<>(this, [this] { Go(""); });
    events->Subscribe("InspectionExited", onExited_);
    events->Subscribe("InspectionStarted", onStarted_);
  }
}

void TeleporterMenu::Start() {
  // Takes the nearest bar above the menu. Without one, resourceBar stays empty and MarkBarDirty
  // does nothing.
  for (engine::Transform* up = transform()->parent(); up != nullptr; up = up->parent()) {
    if (auto* bar = up->sceneObject()->GetComponent<ResourceBarView>()) {
      resourceBar = bar;
      break;
    }
  }
  if (auto* inspector = ViewHandling::InspectorController::Instance()) {
    // A copy: setting an option up may rewrite parents, never the list.
    const auto targets = inspector->InspectorObjectList;
    if (engine::Application::isVR()) {
      // In VR the options are the standing places: one per place, for its first target.
      std::vector<const VR::VrInspectorLocation*> places;
      for (const auto& target : targets) {
        if (!target) continue;
        // In VR the parent and child order comes from the standing places, not from the targets.
        // The link is cleared before the place check, so targets that get no option lose it too.
        target->targetParent = nullptr;
        const VR::VrInspectorLocation* place = target->VrLocation.get();
        // Three targets sharing one place give a single option, made for the first of them in the
        // list; targets without a place give none.
        if (place == nullptr || std::find(places.begin(), places.end(), place) != places.end())
          continue;
        places.push_back(place);
        AddOption(target.get());
      }
    } else {
      for (const auto& target : targets)
        AddOption(target.get());
    }
  }
  SortOptions();
  // From here on isShown may report the menu, so the list has to be filled and sorted before this.
  started_ = true;
  Toggle(false);
  if (window) {
    window->anchorMin(Vector2(1.0f, 1.0f));
    window->anchorMax(Vector2(1.0f, 1.0f));
    // With the anchors at the parent's top right corner and the pivot at the window's own bottom
    // right, the window sits 5 units above the toggle and a change of height extends it upward.
    window->pivot(Vector2(1.0f, 0.0f));
    window->anchoredPosition(Vector2(0.0f, 5.0f));
    window->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, popupContentSize.x);
  }
  sceneObject()->SetActive(!teleporterMenuOptions.empty());
  if (engine::Application::isVR()) {
    // With no current place only the places without a parent are shown. This changes which options
    // are active after the toggle above, hence the new layout request.
    RefreshVr(nullptr);
    isDirty = true;
  }
  MarkBarDirty();
}

// Makes an option only once per target, and none at all while the template is missing, so Awake
// must have found it first.
void TeleporterMenu::AddOption(InspectionTarget* target) {
  if (target == nullptr || !optionTemplate) return;
  for (const auto& option : teleporterMenuOptions) {
    if (option && option->inspectionTarget.get() == target) return;
  }
  engine::SceneObject* source = optionTemplate->sceneObject();
  engine::SceneObject* made = engine::Instantiate(source, source->transform()->parent());
  if (made == nullptr) return;
  made->name(target->LocationName);
  // The copy is made from an inactive template and has to be switched on itself.
  made->SetActive(true);
  auto* option = made->GetComponent<TeleporterMenuOption>();
  if (option == nullptr) option = made->AddComponent<TeleporterMenuOption>();
  option->SetUp(target);
  teleporterMenuOptions.emplace_back(option);
  // The queued step keeps a Ref and checks it when it runs, so an option that is gone by then is
  // skipped. The picture is only requested there; Toggle renders it on opening.
  engine::Ref<TeleporterMenuOption> held(option);
  ScenarioStages::AddLoadingObject(
      Json::LoadingBucket::Bucket::TeleportImg,
      engine::Delegate<>(option,
                         [held] {
                           if (TeleporterMenuOption* alive = held.get()) alive->RequestPicture();
                         }),
      {}, 1.0f);
}

// Splits the options into top-level ones and children, sorts both by name and weaves them
// together. Tops Lab and Atrium with Bench and Sink under Lab become Atrium, Lab, Bench, Sink.
// Empty entries and options without a target drop out of the list.
void TeleporterMenu::SortOptions() {
  if (engine::Application::isVR()) {
    SortVrOptions();
    return;
  }
  std::vector<engine::Ref<TeleporterMenuOption>> tops;
  std::vector<engine::Ref<TeleporterMenuOption>> children;
  for (const auto& option : teleporterMenuOptions) {
    if (!option || !option->inspectionTarget) continue;
    (option->isChild() ? children : tops).push_back(option);
  }
  SortByName(tops);
  SortByName(children);
  std::vector<engine::Ref<TeleporterMenuOption>> sorted;
  for (const auto& top : tops) {
    sorted.push_back(top);
    // Cleared first, so that sorting again after a change does not keep an old mark.
    top->hasChildren = false;
    for (const auto& child : children) {
      if (child->inspectionTarget->targetParent.get() == top->inspectionTarget.get()) {
        sorted.push_back(child);
        top->hasChildren = true;
      }
    }
  }
  teleporterMenuOptions = std::move(sorted);
}

InspectionTarget* TeleporterMenu::TeleportRig(const std::string& targetName) {
  auto* list = ViewHandling::InspectorController::Instance();
  if (list == nullptr || targetName.empty()) return nullptr;
  for (size_t i = 0; i < list->InspectorObjectList.size(); ++i) {
    InspectionTarget* target = list->InspectorObjectList[i].get();
    if (target == nullptr || target->LocationName != targetName) continue;
    // The rig is given the target's index in InspectorObjectList, so empty entries are skipped but
    // still counted. The target is returned even when there is no rig to move.
    if (VrRigSetup* rig = VrRigSetup::Instance()) rig->AttemptTeleport(static_cast<int>(i));
    return target;
  }
  return nullptr;
}

// Tries three ways in order: the scene's menu, the VR rig when there is no inspection camera, and
// last the camera itself. Only the first touches options and caption.
bool TeleporterMenu::TeleportTo(const std::string& targetName) {
  if (TeleporterMenu* menu = Instance()) return menu->Go(targetName);
  if (InspectionController::Instance() == nullptr && engine::Application::isVR()) {
    if (targetName.empty()) return true;
    if (TeleportRig(targetName) != nullptr) return true;
    engine::Log::Warning("No inspection target is named " + targetName);
    return false;
  }
  InspectionController* camera = InspectionController::Instance();
  // Without a menu an empty name has nothing to refresh, so the answer just tells whether there is
  // a camera.
  if (camera == nullptr || targetName.empty()) return camera != nullptr;
  if (camera->FindInspectionTarget(targetName) == nullptr) {
    engine::Log::Warning("No inspection target is named " + targetName);
    return false;
  }
  camera->SetInspectionTarget(targetName);
  return true;
}

// Moves first and refreshes afterwards, because the refresh reads the current target back from the
// camera. An empty name counts as found and skips the move.
bool TeleporterMenu::Go(const std::string& targetName) {
  bool found = targetName.empty();
  if (InspectionController* camera = InspectionController::Instance()) {
    const InspectionTarget* current = camera->InspectorObject();
    if (!targetName.empty()) {
      found = camera->FindInspectionTarget(targetName) != nullptr;
      // The current target again is not re-framed.
      if (current == nullptr || current->LocationName != targetName)
        camera->SetInspectionTarget(targetName);
    }
    RefreshFromCamera();
    // With no current target the caption and walk button are left as they are; putting them back
    // is the work of Reset.
    if (InspectionTarget* at = camera->InspectorObject()) {
      SetCaption(at->includeInTeleporter ? TeleporterMenuOption::LocationText(*at)
                                         : Translate(kGoTo));
      if (!engine::Application::isVR() && walkButton)
        walkButton->sceneObject()->SetActive(!at->newWalkLocation);
    }
  } else if (engine::Application::isVR()) {
    // TeleportRig returns none for an empty name, so in that case the options and caption stay
    // unchanged.
    if (InspectionTarget* target = TeleportRig(targetName)) {
      found = true;
      VR::VrInspectorLocation* place = target->VrLocation.get();
      RefreshVr(place);
      SetCaption(place != nullptr && !place->LocationName.empty() ? place->LocationName
                                                                  : targetName);
    }
  }
  if (!found) engine::Log::Warning("No inspection target is named " + targetName);
  // The caption and the walk button both count towards the menu's width, so the bar needs a new
  // layout as well as the pop-up.
  MarkBarDirty();
  isDirty = true;
  return found;
}

void TeleporterMenu::Refresh(InspectionTarget* current, InspectionTarget* parent) {
  for (const auto& entry : teleporterMenuOptions) {
    TeleporterMenuOption* option = entry.get();
    if (option == nullptr || !option->inspectionTarget) continue;
    InspectionTarget* target = option->inspectionTarget.get();
    const bool child = option->isChild();
    if (option->background) {
      // Being the current target wins over being a child, so a child the learner is at is
      // highlighted, not grey.
      const StyleColor color = target == current ? StyleManager::highlight1()
                               : child           ? StyleManager::grey()
                                                 : StyleManager::primary1();
      option->background->UpdateStyleColor(color, false);
    }
    // With Lab as parent its children Bench and Sink are shown and the children of other targets
    // are hidden. Leaving Lab out of the teleporter hides its children too.
    bool shown = !child || (parent != nullptr && target->targetParent.get() == parent &&
                            parent->includeInTeleporter);
    if (!target->includeInTeleporter) shown = false;
    option->sceneObject()->SetActive(shown);
  }
}

// Top-level places are shown in any case. Standing at a parent adds its children, and standing at
// a child adds that child and its siblings. An option without a place counts as top-level.
void TeleporterMenu::RefreshVr(const VR::VrInspectorLocation* current) {
  const VR::VrInspectorLocation* currentParent =
      current != nullptr ? current->targetParent.get() : nullptr;
  for (const auto& entry : teleporterMenuOptions) {
    TeleporterMenuOption* option = entry.get();
    if (option == nullptr || !option->inspectionTarget) continue;
    const VR::VrInspectorLocation* place = PlaceOf(entry);
    const VR::VrInspectorLocation* parent = place != nullptr ? place->targetParent.get() : nullptr;
    if (option->background) {
      // The null check keeps an option without a place from matching when there is no current
      // place either.
      const StyleColor color = place != nullptr && place == current ? StyleManager::highlight1()
                               : parent != nullptr                  ? StyleManager::grey()
                                                                    : StyleManager::primary1();
      option->background->UpdateStyleColor(color, false);
    }
    bool shown = parent == nullptr;
    if (current != nullptr)
      shown = shown || parent == current || (currentParent != nullptr && parent == currentParent);
    option->sceneObject()->SetActive(shown);
  }
}

void TeleporterMenu::SortVrOptions() {
  std::vector<engine::Ref<TeleporterMenuOption>> tops;
  std::vector<engine::Ref<TeleporterMenuOption>> children;
  for (const auto& option : teleporterMenuOptions) {
    if (!option || !option->inspectionTarget) continue;
    const VR::VrInspectorLocation* place = PlaceOf(option);
    (place != nullptr && place->targetParent ? children : tops).push_back(option);
  }
  SortByName(tops);
  SortByName(children);
  std::vector<engine::Ref<TeleporterMenuOption>> sorted;
  for (const auto& top : tops) {
    sorted.push_back(top);
    top->hasChildren = false;
    const VR::VrInspectorLocation* place = PlaceOf(top);
    if (place == nullptr) continue;
    for (const auto& child : children) {
      // An option gets into children only with a place that has a parent, so neither pointer needs
      // a check here.
      if (PlaceOf(child)->targetParent.get() == place) {
        sorted.push_back(child);
        top->hasChildren = true;
      }
    }
  }
  // Children whose parent place has no option of its own stay listed, after the rest.
  for (const auto& child : children) {
    if (std::find(sorted.begin(), sorted.end(), child) == sorted.end()) sorted.push_back(child);
  }
  teleporterMenuOptions = std::move(sorted);
}

// Without an inspection camera this leaves the options alone, which keeps the colours and
// visibility that RefreshVr has set.
void TeleporterMenu::RefreshFromCamera() {
  InspectionController* camera = InspectionController::Instance();
  if (camera == nullptr) return;
  Refresh(camera->InspectorObject(), currentParentTarget());
}

// At Bench under Lab the result is Lab, and at Lab it is Lab again, so Refresh shows the same
// children in both cases.
InspectionTarget* TeleporterMenu::currentParentTarget() const {
  InspectionController* camera = InspectionController::Instance();
  InspectionTarget* at = camera != nullptr ? camera->InspectorObject() : nullptr;
  if (at == nullptr) return nullptr;
  return at->targetParent ? at->targetParent.get() : at;
}

void TeleporterMenu::SetCaption(const std::string& text) {
  locationText = text;
  if (caption) caption->text(text);
}

void TeleporterMenu::MarkBarDirty() {
  if (resourceBar) resourceBar->SetDirty();
}

void TeleporterMenu::Reset() {
  SetCaption(Translate(kGoTo));
  // No current target and no parent: nothing is highlighted and every child is hidden.
  Refresh(nullptr, nullptr);
  if (walkButton) walkButton->sceneObject()->SetActive(false);
  MarkBarDirty();
  isDirty = true;
}

// Only clears the camera's target. The menu itself changes when the InspectionExited event calls
// Reset.
void TeleporterMenu::Walk() {
  if (engine::Application::isVR()) return;
  if (InspectionController* camera = InspectionController::Instance())
    camera->InspectorObject(nullptr);
}

// Looks for the camera's current target, so nothing scrolls without a camera or when that target
// has no option.
void TeleporterMenu::ScrollToCurrentTarget() {
  InspectionController* camera = InspectionController::Instance();
  const InspectionTarget* at = camera != nullptr ? camera->InspectorObject() : nullptr;
  auto* scroller = scrollView ? scrollView->GetComponent<ScrollRectToTarget>() : nullptr;
  if (at == nullptr || scroller == nullptr) return;
  for (const auto& option : teleporterMenuOptions) {
    if (option && option->inspectionTarget.get() == at) {
      scroller->ScrollTo(Grid::RectOf(option.get()), 0.0f, 0.0f);
      return;
    }
  }
}

bool TeleporterMenu::isOpen() const {
  return toggle && toggle->isOn();
}

bool TeleporterMenu::isShown() const {
  return started_ && !teleporterMenuOptions.empty() && sceneObject()->activeInHierarchy();
}

int TeleporterMenu::rowMax() const {
  return engine::Application::isVR() ? 2 : 1;
}

float TeleporterMenu::walkButtonWidth() const {
  if (!walkButton || !walkButton->sceneObject()->activeSelf()) return 0.0f;
  // A text 40 wide would need 105 and gets the minimum of 120; a text 80 wide gets 145. A hidden
  // button takes no room at all.
  return std::max(120.0f, (walkText ? walkText->preferredWidth() : 0.0f) + 65.0f);
}

void TeleporterMenu::CalculateLayoutInputHorizontal() {
  // A caption 100 wide beside a walk button of 120 gives 283, and 163 once the button is hidden.
  minWidth = (caption ? caption->preferredWidth() : 0.0f) + 63.0f + walkButtonWidth();
}

std::vector<TeleporterMenuOption*> TeleporterMenu::shownOptions() const {
  std::vector<TeleporterMenuOption*> shown;
  for (const auto& option : teleporterMenuOptions) {
    // Reads the option's own flag as the refresh set it, so the result does not depend on whether
    // the pop-up around it is active.
    if (option && option->sceneObject()->activeSelf()) shown.push_back(option.get());
  }
  return shown;
}

void TeleporterMenu::SetLayoutHorizontal() {
  const std::vector<TeleporterMenuOption*> shown = shownOptions();
  const int perLine = rowMax();
  float widest = 0.0f;
  for (TeleporterMenuOption* option : shown)
    widest = std::max(widest, option->minWidth());
  // Each column takes the widest option plus padding, with one more padding at the edge: a widest
  // of 200 with padding 5 gives 210 for one column and 415 for two.
  popupContentSize.x = (widest + optionPadding.x) * static_cast<float>(perLine) + optionPadding.x;
  const float walk = walkButtonWidth();
  if (RectTransform* rect = Grid::RectOf(walkButton.get())) {
    rect->anchorMin(Vector2(0.0f, 0.0f));
    rect->anchorMax(Vector2(0.0f, 1.0f));
    rect->SetInsetAndSizeFromParentEdge(Edge::Left, 0.0f, walk);
    rect->offsetMin(Vector2(rect->offsetMin().x, 0.0f));
    rect->offsetMax(Vector2(rect->offsetMax().x, 0.0f));
  }
  if (RectTransform* rect = Grid::RectOf(toggle.get())) {
    rect->anchorMin(Vector2(0.0f, 0.0f));
    rect->anchorMax(Vector2(1.0f, 1.0f));
    // The toggle starts where the walk button ends, and at the left edge when the button is hidden
    // and its width is 0.
    rect->offsetMin(Vector2(walk, 0.0f));
    rect->offsetMax(Vector2(0.0f, 0.0f));
  }
  if (window)
    window->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, popupContentSize.x);
  Grid::FrameScroll(scrollView.get(), header.get(), 5.0f);
  // Every option is first spanned over the full width, hidden ones included; the columns below are
  // then set for the shown ones only.
  for (const auto& option : teleporterMenuOptions)
    Grid::SpanTop(Grid::RectOf(option.get()), 0.0f, 0.0f);
  // A single shown option in VR gets one column instead of two. The lower bound of 1 covers an
  // empty list, and SetLayoutVertical must use the same count because it divides by it.
  const int columns = std::max(1, std::min(perLine, static_cast<int>(shown.size())));
  const std::vector<engine::Component*> tiles(shown.begin(), shown.end());
  Grid::LayOutColumns(tiles, columns, columns, optionPadding.x);
}

// Goes through the tiles row by row. Three tiles of height 50 in two columns with padding 5 get
// the tops 5, 5 and 60, and the content height grows from 5 to 60 to 115.
void TeleporterMenu::SetLayoutVertical() {
  const std::vector<TeleporterMenuOption*> shown = shownOptions();
  const int columns = std::max(1, std::min(rowMax(), static_cast<int>(shown.size())));
  float inset = optionPadding.y;
  popupContentSize.y = optionPadding.y;
  for (size_t i = 0; i < shown.size(); ++i) {
    const float height = shown[i]->minHeight();
    if (RectTransform* rect = Grid::RectOf(shown[i]))
      rect->SetInsetAndSizeFromParentEdge(Edge::Top, inset, height);
    const int column = static_cast<int>(i) % columns;
    // The content height grows at the first tile of a row, so an unfinished last row still counts,
    // while the inset moves on only after the row's last tile. Tiles of one row are taken to be
    // equally high.
    if (column == 0) popupContentSize.y += optionPadding.y + height;
    if (column == columns - 1) inset += optionPadding.y + height;
  }
  // The content height is replaced by the frame's result, which Toggle then uses as the opening
  // height.
  popupContentSize.y =
      ResourceBarPopup::LayOutFrame(scrollView.get(), header.get(), popupContentSize.y);
}

void TeleporterMenu::SetOptionsInteractable(bool interactable) {
  for (const auto& option : teleporterMenuOptions) {
    if (option) option->interactable(interactable);
  }
}

void TeleporterMenu::Toggle(bool isOn) {
  // Nothing below runs when BeginToggle declines the change.
  if (!ResourceBarPopup::BeginToggle(toggle.get(), isOn, activeTweens)) return;
  if (isOn) {
    for (const auto& option : teleporterMenuOptions) {
      if (option) option->RenderRequestedPicture();
    }
  }
  // The order matters: the refresh decides which options are active, the layout counts those, and
  // the height comes from the layout.
  RefreshFromCamera();
  SetLayoutHorizontal();
  SetLayoutVertical();
  const float height = ResourceBarPopup::ClampOpenHeight(popupContentSize.y);
  // Options do not react while the pop-up moves; ToggleEnd is given the same method for the end of
  // the motion.
  SetOptionsInteractable(false);
  // Opening grows from the current height.
  ResourceBarPopup::Motion motion =
      ResourceBarPopup::ToggleMotion(window.get(), windowGroup.get(), this, isOn, height, false);
  motion.onComplete = ResourceBarPopup::ToggleEnd(this, &TeleporterMenu::window, isOn,
                                                  &TeleporterMenu::SetOptionsInteractable);
  ResourceBarPopup::Animate(motion, activeTweens);
  // The scroll is put off because the opening motion has only just been started here.
  if (isOn) Invoke(engine::Delegate<>(this, [this] { ScrollToCurrentTarget(); }), 0.5f);
}

// Several changes within one frame lead to a single layout. The flag is cleared first, so a
// request made during the layout is kept for the next pass.
void TeleporterMenu::LateUpdate() {
  if (!isDirty) return;
  isDirty = false;
  SetLayoutHorizontal();
  SetLayoutVertical();
}

// Running tweens are stopped with the menu, and the bar lays itself out again because isShown no
// longer holds.
void TeleporterMenu::OnDisable() {
  ResourceBarPopup::StopTweens(activeTweens);
  MarkBarDirty();
}

// Covers every Ref member of the class, including each entry of the option list; a new Ref member
// has to be added here as well.
void TeleporterMenu::RemapRefs(const engine::RefRemap& remap) {
  SingletonComponent<TeleporterMenu>::RemapRefs(remap);
  remap(resourceBar);
  for (auto& option : teleporterMenuOptions)
    remap(option);
  remap(walkButton);
  remap(walkText);
  remap(toggle);
  remap(caption);
  remap(window);
  remap(windowGroup);
  remap(scrollView);
  remap(header);
  remap(closeButton);
  remap(optionTemplate);
}

}  // namespace Quorvanta::UI::ResourceUI
