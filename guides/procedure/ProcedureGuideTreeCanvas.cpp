/*
 * Draws the guide's cards as boxes, connecting lines and buttons under the window's canvas group,
 * while authoring is on and the window is visible. LateUpdate drives it all: it lets the window
 * draw and lay out its card views, rebuilds the scene objects when the list of shown cards
 * changes, then copies positions and visibility from the views in each frame. The views own the
 * layout, and this class keeps only a card's id, label and scene objects. Buttons therefore carry
 * an id and look the view up when clicked, so a click never relies on a view pointer from an
 * earlier draw.
 */
#include "guides/procedure/ProcedureGuideTreeCanvas.h"

#include "core/SystemModule.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "guides/procedure/ProcedureGuideCardEditing.h"
#include "guides/procedure/ProcedureGuideCardElementView.h"
#include "guides/procedure/ProcedureGuideModel.h"
#include "guides/procedure/ProcedureGuideTreeLine.h"
#include "guides/procedure/ProcedureGuideWindowView.h"
#include "platform/AdminController.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ProcedureGuideTreeCanvas) {
  engine::RegisterClass<ProcedureGuideTreeCanvas>(
      "Quorvanta.UI.ResourceUI.ProcedureGuideTreeCanvas", kSystemModule, registry);
}

namespace {

using engine::RectTransform;
using engine::Vector2;

// Side of a square "+" button, and also the unit of the offsets around a card: the edit button is
// 1.5 times as wide, so 30 by 20.
constexpr float kButtonSize = 20.0f;

// A rectangle hung from the parent's top centre: `pivot` on the point `at`.
void Hang(engine::Component* part, Vector2 pivot, Vector2 at, Vector2 size) {
  auto* rect = part ? dynamic_cast<RectTransform*>(part->transform()) : nullptr;
  if (rect == nullptr) return;
  // With both anchors on one point, the size delta is the rectangle's full size. The position
  // counts from the parent's top centre with y growing upward, so anything lower down has a
  // negative y.
  rect->anchorMin({0.5f, 1.0f});
  rect->anchorMax({0.5f, 1.0f});
  rect->pivot(pivot);
  rect->sizeDelta(size);
  rect->anchoredPosition(at);
}

// Touches the scene object only on a change, since Place calls this for its parts in each frame.
// It compares the object's own flag, so a hidden parent does not count as a difference.
void Show(engine::Component* part, bool shown) {
  if (part && part->sceneObject()->activeSelf() != shown) part->sceneObject()->SetActive(shown);
}

// Ids of the shown cards in the order of the window's views. The order matters, because LateUpdate
// compares this list with the drawn cards position by position.
std::vector<std::string> ShownIds(const ProcedureGuideWindowView& window) {
  std::vector<std::string> ids;
  for (const auto* view : window.views()) {
    if (view && view->shown && view->data) ids.push_back(view->data->id);
  }
  return ids;
}

}  // namespace

// Can be called repeatedly: an existing canvas on the content object is returned before a new one
// is added. Gives null while the formatter has no canvas group.
ProcedureGuideTreeCanvas* ProcedureGuideTreeCanvas::Ensure() {
  engine::CanvasGroup* group = ProcedureGuideWindowView::Get().formatter().canvasGroup();
  if (group == nullptr) return nullptr;
  engine::SceneObject* content = group->sceneObject();
  if (auto* found = content->GetComponent<ProcedureGuideTreeCanvas>()) return found;
  return content->AddComponent<ProcedureGuideTreeCanvas>();
}

// Unlike Ensure, this adds nothing. It gives null until a LateUpdate has finished setting the tree
// up, and again once the tree is hidden.
ProcedureGuideTreeCanvas* ProcedureGuideTreeCanvas::Shown() {
  engine::CanvasGroup* group = ProcedureGuideWindowView::Get().formatter().canvasGroup();
  auto* canvas = group ? group->sceneObject()->GetComponent<ProcedureGuideTreeCanvas>() : nullptr;
  return canvas && canvas->showing_ ? canvas : nullptr;
}

engine::Button* ProcedureGuideTreeCanvas::AddChildButton(const std::string& label) const {
  for (const DrawnCard& card : cards_) {
    // A card whose button is hidden is passed over and the search goes on, so where two cards
    // share a label, the first one with a visible button answers.
    if (card.label == label && card.addChild && card.addChild->sceneObject()->activeInHierarchy())
      return card.addChild.get();
  }
  return nullptr;
}

engine::Button* ProcedureGuideTreeCanvas::AddParentButton(const std::string& label) const {
  for (const DrawnCard& card : cards_) {
    if (card.label == label && card.addParent && card.addParent->sceneObject()->activeInHierarchy())
      return card.addParent.get();
  }
  return nullptr;
}

// The button is stored with a child's record although it is drawn under the parent. The search
// therefore goes from each drawn card through its view to the parent's label.
engine::Button* ProcedureGuideTreeCanvas::InsertLevelButton(const std::string& parent) const {
  const ProcedureGuideWindowView& window = ProcedureGuideWindowView::Get();
  for (const DrawnCard& card : cards_) {
    const ProcedureGuideCardElementView* view = window.ViewOfId(card.id);
    const ProcedureGuideCardElementView* up = view ? view->parentView() : nullptr;
    if (up && up->data && up->data->label() == parent && card.insertLevel &&
        card.insertLevel->sceneObject()->activeInHierarchy())
      return card.insertLevel.get();
  }
  return nullptr;
}

// Labels of the direct children in drawing order. A drawn card without a view, or whose parent is
// no guide card view, is left out.
std::vector<std::string> ProcedureGuideTreeCanvas::ChildLabels(const std::string& label) const {
  const ProcedureGuideWindowView& window = ProcedureGuideWindowView::Get();
  std::vector<std::string> labels;
  for (const DrawnCard& card : cards_) {
    const ProcedureGuideCardElementView* view = window.ViewOfId(card.id);
    const ProcedureGuideCardElementView* up = view ? view->parentView() : nullptr;
    if (up && up->data && up->data->label() == label) labels.push_back(card.label);
  }
  return labels;
}

engine::Button* ProcedureGuideTreeCanvas::EditButton(const std::string& label) const {
  for (const DrawnCard& card : cards_) {
    if (card.label == label && card.edit && card.edit->sceneObject()->activeInHierarchy())
      return card.edit.get();
  }
  return nullptr;
}

void ProcedureGuideTreeCanvas::LateUpdate() {
  ProcedureGuideWindowView& window = ProcedureGuideWindowView::Get();
  const AdminController* admin = AdminController::Instance();
  const bool show = admin && admin->adminEditMode() && window.isVisible();
  if (!show) {
    // The scene objects are destroyed once, when the tree goes out of sight; later hidden frames
    // skip this.
    if (showing_) Clear();
    showing_ = false;
    frame_.Show(false);
    return;
  }
  if (!showing_) {
    frame_.Ensure(dynamic_cast<engine::RectTransform*>(transform()), this);
    frame_.Show(true);
    // The window reads the viewport's size for the layout and the zoom.
    frame_.Follow(window);
    // The author's tree: every card of the guide laid out, as the window shows it.
    window.DrawGuide(ProcedureGuideModel::Get());
    if (!window.editMode()) window.OnAdminEditMode(true);
    window.SetUpWindowDefaultsForTreeView(true);
    window.LayoutPass();
    // Set only after the layout pass, so Shown() still gives null to a caller that asks during the
    // set-up.
    showing_ = true;
  }
  // An edit marks the layout dirty; the window lays the tree out again after its delay.
  window.Update();
  // A different count or order both lead to a rebuild: drawn a, b against shown a, b, c differs in
  // size, and against b, a it differs at index 0. A card that only moved or was relabelled keeps
  // its objects and is updated by Place.
  const std::vector<std::string> ids = ShownIds(window);
  bool same = ids.size() == cards_.size();
  for (size_t i = 0; same && i < ids.size(); ++i)
    same = ids[i] == cards_[i].id;
  if (!same) Build(ids);
  Place();
  frame_.Follow(window);
  FollowScroll();
}

void ProcedureGuideTreeCanvas::FollowScroll() {
  const ProcedureGuideWindowView& window = ProcedureGuideWindowView::Get();
  const ProcedureGuideCardElementView* target = window.scrolledTo;
  // A target is followed once, when it changes, so this method leaves the scroll position alone
  // afterwards. It runs after Place, when the target's box already has its new position.
  if (target == scrolledTo_) return;
  scrolledTo_ = target;
  if (target == nullptr || target->data == nullptr) return;
  for (const DrawnCard& card : cards_) {
    if (card.id == target->data->id && card.box) frame_.ScrollTo(card.box->rectTransform());
  }
}

engine::Button* ProcedureGuideTreeCanvas::MakeButton(const std::string& name, const std::string& id,
                                                     void (*press)(const std::string&)) {
  engine::Button* button = engine::UIFactory::CreateButton(transform(), name, "+");
  button->onClick.AddListener(this, engine::Delegate<>([id, press] { press(id); }));
  return button;
}

void ProcedureGuideTreeCanvas::Clear() {
  for (DrawnCard& card : cards_) {
    // The answer text is a child of the line, and the label and edit button are children of the
    // box, so they go with their parents and need no entry here.
    for (engine::Component* part : {static_cast<engine::Component*>(card.box.get()),
                                    static_cast<engine::Component*>(card.line.get()),
                                    static_cast<engine::Component*>(card.addChild.get()),
                                    static_cast<engine::Component*>(card.addParent.get()),
                                    static_cast<engine::Component*>(card.insertLevel.get())}) {
      if (part) engine::Object::Destroy(part->sceneObject());
    }
  }
  cards_.clear();
  // Forgetting the target makes the next FollowScroll scroll again, this time to the newly built
  // box.
  scrolledTo_ = nullptr;
}

void ProcedureGuideTreeCanvas::Build(const std::vector<std::string>& ids) {
  Clear();
  const ProcedureGuideWindowView& window = ProcedureGuideWindowView::Get();
  // Lines below the cards, so that a card's box stays readable where they meet.
  for (const std::string& id : ids) {
    const ProcedureGuideCardElementView* view = window.ViewOfId(id);
    DrawnCard card;
    card.id = id;
    card.label = view && view->data ? view->data->label() : std::string();
    card.line = engine::UIFactory::CreateImage(transform(), "Line " + card.label);
    // Without raycasts the image takes no pointer events, which leaves them to the buttons.
    card.line->raycastTarget = false;
    card.line->color(engine::Color(0.55f, 0.55f, 0.55f, 0.6f));
    card.answer = engine::UIFactory::CreateText(card.line->transform(), "Answer", "");
    card.answer->raycastTarget = false;
    card.answer->alignment = engine::TextAnchor::MiddleCenter;
    cards_.push_back(std::move(card));
  }
  for (DrawnCard& card : cards_) {
    card.box = engine::UIFactory::CreateImage(transform(), "Card " + card.label);
    card.box->raycastTarget = false;
    engine::Text* text = engine::UIFactory::CreateText(card.box->transform(), "Label", card.label);
    card.text = text;
    text->raycastTarget = false;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // The label stretches with its box at an inset of 5 on each side: a box of 350 by 100 leaves
    // 340 by 90 for the text.
    if (auto* rect = text->rectTransform()) {
      rect->anchorMin({0.0f, 0.0f});
      rect->anchorMax({1.0f, 1.0f});
      rect->offsetMin({5.0f, 5.0f});
      rect->offsetMax({-5.0f, -5.0f});
    }
    // The click handlers keep their own copy of the id, so they do not depend on the card record,
    // which Clear removes.
    const std::string id = card.id;
    card.addChild = MakeButton("Add Child " + card.label, id, &AddChild);
    card.addParent = MakeButton("Add Parent " + card.label, id, &AddParent);
    card.insertLevel = MakeButton("Insert Level " + card.label, id, &InsertLevel);
    card.edit = engine::UIFactory::CreateButton(card.box->transform(), "Edit", "...");
    Hang(card.edit.get(), {1.0f, 1.0f}, {0.0f, 0.0f}, {kButtonSize * 1.5f, kButtonSize});
    // Must follow Hang, which anchors to the top centre. Moved to the top right, with the pivot at
    // the same corner, the zero position puts the button inside the box's corner.
    if (auto* rect = card.edit->rectTransform()) {
      rect->anchorMin({1.0f, 1.0f});
      rect->anchorMax({1.0f, 1.0f});
    }
    card.edit->onClick.AddListener(this, engine::Delegate<>([id] { ShowMenu(id); }));
  }
}

void ProcedureGuideTreeCanvas::Place() {
  const ProcedureGuideWindowView& window = ProcedureGuideWindowView::Get();
  for (DrawnCard& card : cards_) {
    const ProcedureGuideCardElementView* view = window.ViewOfId(card.id);
    Show(card.box.get(), view != nullptr);
    // The line and the "+" buttons are siblings of the box, so hiding the box does not hide them.
    // The edit button is its child and needs no call.
    if (view == nullptr) {
      Show(card.line.get(), false);
      Show(card.addChild.get(), false);
      Show(card.addParent.get(), false);
      Show(card.insertLevel.get(), false);
      continue;
    }
    // An edit may relabel the card without drawing it again.
    if (view->data && view->data->label() != card.label) {
      card.label = view->data->label();
      if (card.text) card.text->text(card.label);
    }
    // The pivot is the top centre, so the view's x is the middle of the box and its y the top
    // edge.
    Hang(card.box.get(), {0.5f, 1.0f}, {view->x, view->y}, {view->minWidth, view->minHeight});
    card.box->color(engine::Color(1.0f, 1.0f, 1.0f, view->alpha));
    const ProcedureGuideTreeLine* line = view->parentChildBranch.get();
    const bool lineShown = line && line->shown && line->parent;
    Show(card.line.get(), lineShown);
    if (lineShown) {
      Hang(card.line.get(), {0.0f, 1.0f}, {line->x, line->y}, {line->width, line->height});
      if (card.answer) card.answer->text(line->labelShown ? line->label : std::string());
    }
    // The parent line's "+"s: above this card, and below the parent (first child only),
    // beside the parent's own add-child "+".
    const bool above = lineShown && line->addParentToChildShown;
    Show(card.addParent.get(), above);
    if (above) {
      // Centred 20 above the card's top edge, the button covers the strip from 10 to 30 above it.
      Hang(card.addParent.get(), {0.5f, 0.5f}, {view->x, view->y + kButtonSize},
           {kButtonSize, kButtonSize});
    }
    const bool level =
        lineShown && line->addChildToParentShown && line->addChildToParentUsable && line->parent;
    Show(card.insertLevel.get(), level);
    if (level) {
      const ProcedureGuideCardElementView* up = line->parent;
      // For a parent at x 0, y -100 with height 80 the centre lands at x 30, y -200. The parent's
      // own "+" sits at x 0 on the same height, which leaves a gap of 10 between the two.
      Hang(card.insertLevel.get(), {0.5f, 0.5f},
           {up->x + kButtonSize * 1.5f, up->y - up->minHeight - kButtonSize},
           {kButtonSize, kButtonSize});
    }
    const ProcedureGuideTreeLine* branch = view->addChildBranch.get();
    // One "+" stands for either of the branch's two actions, so it shows when at least one is
    // offered; AddChild picks between them.
    const bool plus = branch && branch->shown &&
                      (branch->addParentToChildShown ||
                       (branch->addChildToParentShown && branch->addChildToParentUsable));
    Show(card.addChild.get(), plus);
    if (plus) {
      Hang(card.addChild.get(), {0.5f, 0.5f}, {view->x, view->y - view->minHeight - kButtonSize},
           {kButtonSize, kButtonSize});
    }
  }
}

void ProcedureGuideTreeCanvas::ShowMenu(const std::string& id) {
  ProcedureGuideCardElementView* view = ProcedureGuideWindowView::Get().ViewOfId(id);
  if (view == nullptr || view->data == nullptr) return;
  // The entries are worked out at each click, so they match the card's state at that moment.
  const std::vector<GuideEditorEntry> entries = ProcedureGuideCardEditing::EditorOptions(*view);
  ShowGuideEditorList(entries, view->data->label());
}

void ProcedureGuideTreeCanvas::AddParent(const std::string& id) {
  ProcedureGuideCardElementView* view = ProcedureGuideWindowView::Get().ViewOfId(id);
  // The line to the parent belongs to the lower card, so both this and InsertLevel reach it
  // through the child's id.
  if (ProcedureGuideTreeLine* line = view ? view->parentChildBranch.get() : nullptr)
    line->PressAddParentToChild();
}

void ProcedureGuideTreeCanvas::InsertLevel(const std::string& id) {
  ProcedureGuideCardElementView* view = ProcedureGuideWindowView::Get().ViewOfId(id);
  if (ProcedureGuideTreeLine* line = view ? view->parentChildBranch.get() : nullptr)
    line->PressAddChildToParent();
}

void ProcedureGuideTreeCanvas::AddChild(const std::string& id) {
  ProcedureGuideCardElementView* view = ProcedureGuideWindowView::Get().ViewOfId(id);
  ProcedureGuideTreeLine* branch = view ? view->addChildBranch.get() : nullptr;
  if (branch == nullptr) return;
  // The second action is tried only when the first reports that it did nothing, so one click never
  // runs both to success.
  if (!branch->PressAddParentToChild()) branch->PressAddChildToParent();
}

}  // namespace Quorvanta::UI::ResourceUI
