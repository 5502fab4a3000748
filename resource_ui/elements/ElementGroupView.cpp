/*
 * Lays out the two group views: one splits its width into equal columns, the other stacks its
 * children from the top. Draw prepares the container for the children, and edit mode adds a "+"
 * button that opens the list of elements to add. Layout sets widths first, then derives the
 * group's height from the children's minHeight, then places the children vertically with those
 * same heights, so the children's heights must be known before the group's.
 */
#include "resource_ui/elements/ElementGroupView.h"

#include <algorithm>
#include <vector>

#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "resource_ui/UIData.h"
#include "resource_ui/UIRootLoader.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/WindowKinds.h"
#include "resource_ui/elements/AnswerDependentPropertyData.h"
#include "resource_ui/elements/ElementGroupData.h"
#include "resource_ui/elements/PlacementEdit.h"
#include "resource_ui/elements/WindowElementData.h"
#include "resource_ui/elements/inputs/AddOnEditors.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(HorizontalGroupView) {
  engine::RegisterClass<HorizontalGroupView>("Quorvanta.UI.ResourceUI.HorizontalGroupView",
                                             kSystemModule, registry);
  engine::RegisterClass<ResourceElementGroupView>(
      "Quorvanta.UI.ResourceUI.ResourceElementGroupView", kSystemModule, registry);
}

namespace {
using engine::RectTransform;
using engine::Vector2;

std::shared_ptr<OptionData> Option(const std::string& text, engine::Delegate<> action = {}) {
  auto option = std::make_shared<OptionData>();
  option->text = text;
  option->onOptionSelected = std::move(action);
  return option;
}

// The placement of the view's edit-mode add button, when it has one.
RectTransform* AddButtonRectOf(const UIView& view) {
  return view.addChildElementButton
             ? dynamic_cast<RectTransform*>(view.addChildElementButton->transform())
             : nullptr;
}

// Spans the parent's width along its top edge.
void SpanTop(RectTransform* target) {
  PlacementEdit rect(target);
  rect.anchorMin(Vector2(0.0f, 1.0f));
  rect.anchorMax(Vector2(1.0f, 1.0f));
  rect.pivot(Vector2(0.5f, 1.0f));
  // Only the x offsets become zero. The y offsets are written back as they were read, because the
  // vertical placement belongs to SetLayoutVertical.
  rect.offsetMin(Vector2(0.0f, rect.offsetMin().y));
  rect.offsetMax(Vector2(0.0f, rect.offsetMax().y));
}
// The option may be chosen long after it was made, so the parent is held in a Ref and tested at
// that time. Each choice makes a new Record, so choosing twice never adds the same record twice.
template <class Record>
std::shared_ptr<OptionData> AddOption(const std::string& text, UIView* parent,
                                      engine::Transform* contentParent) {
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  return Option(text, engine::Delegate<>([into, where] {
                  if (into)
                    ResourceElementBaseExtensions::AddAsChildElement(
                        into.get(), std::make_shared<Record>(), where.get());
                }));
}
}  // namespace

// ---- horizontal group

std::shared_ptr<OptionData> HorizontalGroupView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  return AddOption<HorizontalGroupData>("Horizontal Group", parent, contentParent);
}

std::shared_ptr<OptionData> ResourceElementGroupView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  return AddOption<ResourceElementGroupData>("Resource Element Group", parent, contentParent);
}

void HorizontalGroupView::Draw(std::shared_ptr<UIData> record) {
  WindowElementView::Draw(std::move(record));
  contentParent = contentLayoutGroup.get();
  // Made once and kept, so drawing again does not replace the columns that already hold the
  // children.
  if (!horizontalContent) {
    engine::SceneObject* columns =
        engine::UIFactory::CreateUIObject(kHorizontalContent, contentLayoutGroup.get());
    columns->transform()->localScale(engine::Vector3(1.0f, 1.0f, 1.0f));
    horizontalContent = dynamic_cast<RectTransform*>(columns->transform());
  }
}

void HorizontalGroupView::OnAdminEditMode(bool on) {
  // The button is made on the first switch to edit mode and kept afterwards. Its action reads
  // horizontalContent when pressed, not when the button is made.
  if (on && !addChildElementButton) {
    engine::Ref<HorizontalGroupView> self(this);
    SetUpAddChildElementButton(engine::Delegate<>([self] {
                                 if (self)
                                   WindowKinds::ShowAddChildList(
                                       *self, self->horizontalContent.get(),
                                       WindowKinds::ClipboardChildren(), false);
                               }),
                               "+");
  }
  WindowElementView::OnAdminEditMode(on);
}

OptionDataList HorizontalGroupView::EditorOptions() {
  OptionDataList list = WindowElementView::EditorOptions();
  // The option becomes the fourth entry, but the index is capped so the iterator cannot pass the
  // end: with five options it goes in at 3, with two it is appended at 2.
  const size_t at = std::min<size_t>(3, list.options.size());
  engine::Ref<HorizontalGroupView> self(this);
  list.options.insert(list.options.begin() + static_cast<std::ptrdiff_t>(at),
                      UIViewEditOptions::AddChildElementEditorOptionData(engine::Delegate<>([self] {
                        if (self)
                          WindowKinds::ShowAddChildList(*self, self->horizontalContent.get(),
                                                        WindowKinds::ClipboardChildren(), false);
                      })));
  return list;
}

void HorizontalGroupView::SetLayoutHorizontal() {
  WindowElementView::SetLayoutHorizontal();
  if (horizontalContent) {
    PlacementEdit columns(horizontalContent.get());
    columns.anchorMin(Vector2(0.0f, 0.0f));
    columns.anchorMax(Vector2(1.0f, 1.0f));
    columns.pivot(Vector2(0.5f, 0.5f));
    columns.offsetMin(Vector2(0.0f, 0.0f));
    // Keeps the right side free for the add-on strip and, in edit mode, the add button. With a
    // strip of 40 and an inset of 30 the columns end 70 short of the right edge.
    const float right = StripWidth() + (AdminEditMode() ? kEditInset : 0.0f);
    // The columns fill the content's height too: a top offset kept from the part's default
    // size hung the columns, and the row's children, above the row.
    columns.offsetMax(Vector2(-right, 0.0f));
  }
  // Only active children take a share, so hiding one of four widens the others from a quarter to a
  // third. With none active the loop does not run and nothing is divided by zero.
  const auto active = activeChildren();
  const size_t n = active.size();
  float from = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const float to = from + 1.0f / static_cast<float>(n);
    if (RectTransform* target = active[i]->rectTransform()) {
      PlacementEdit rect(target);
      rect.anchorMin(Vector2(from, 1.0f));
      rect.anchorMax(Vector2(to, 1.0f));
      // Each inner side gives up half the spacing and the outer sides stay flush. With a spacing
      // of 10 and three columns the x offsets are 0 and -5, 5 and -5, 5 and 0, which leaves a gap
      // of 10 between neighbours.
      rect.offsetMin(Vector2(i == 0 ? 0.0f : horizontalSpacing / 2.0f, rect.offsetMin().y));
      rect.offsetMax(Vector2(i + 1 == n ? 0.0f : -horizontalSpacing / 2.0f, rect.offsetMax().y));
    }
    // The next column starts at the very value this one ended on, so rounding cannot open a gap
    // between their anchors.
    from = to;
  }
  // The add button: a 30-wide column on the right edge, inside the add-on strip.
  if (RectTransform* button = AddButtonRectOf(*this)) {
    PlacementEdit rect(button);
    rect.anchorMin(Vector2(1.0f, 0.0f));
    rect.anchorMax(Vector2(1.0f, 1.0f));
    rect.pivot(Vector2(1.0f, 0.5f));
    rect.offsetMin(Vector2(0.0f, 0.0f));
    rect.offsetMax(Vector2(0.0f, 0.0f));
    // The pivot is on the right, so the button extends leftwards from its position. With a strip
    // of 40 and an inset of 30 it covers the band from 70 to 40 before the right edge, exactly
    // what the columns left free. The zero height keeps it stretched over the full row.
    rect.sizeDelta(Vector2(kEditInset, 0.0f));
    rect.anchoredPosition(Vector2(-StripWidth(), 0.0f));
  }
}

// The row is as high as its tallest active child and never lower than kMinHeight, which is also
// the height of an empty row.
void HorizontalGroupView::CalculateLayoutInputVertical() {
  float height = kMinHeight;
  for (UIView* child : activeChildren())
    height = std::max(height, child->minHeight());
  minHeight(height);
  topContentHeight(height);
}

void HorizontalGroupView::SetLayoutVertical() {
  // The children are placed inside first; one marked for this pass places itself later in
  // it, with the same result. Groups nested deeper than kMaxNesting (or met again inside
  // themselves) leave their children to the pass instead of recursing further.
  static thread_local std::vector<const HorizontalGroupView*> placing;
  // `placing` lists the groups whose children are being placed on this thread, outermost first.
  // The size test bounds the depth and the search stops a group that is reached again through its
  // own children.
  const bool nested = placing.size() < kMaxNesting &&
                      std::find(placing.begin(), placing.end(), this) == placing.end();
  if (nested) {
    placing.push_back(this);
    // Takes this group off the list when the block ends, even through an exception; an entry left
    // behind would make the group look nested in itself on every later pass.
    struct Done {
      ~Done() { placing.pop_back(); }
    } done;
    const auto& marked = UIRootLoader::toRebuild();
    // Walks all children, inactive ones included, whereas the loop at the end places only the
    // active ones. Those marked for rebuilding are left out, since the pass will call them itself.
    for (UIView* child : children()) {
      if (std::find(marked.begin(), marked.end(), child) == marked.end())
        child->SetLayoutVertical();
    }
  }
  WindowElementView::SetLayoutVertical();
  // Runs after the children have laid out their insides. Each child starts at the top of the row
  // with its own height and is not stretched: one of 40 in a row of 80 leaves 40 free below it.
  for (UIView* child : activeChildren())
    PlacementEdit(child->rectTransform()).InsetAndSizeFromTop(0.0f, child->minHeight());
}

void HorizontalGroupView::RemapRefs(const engine::RefRemap& remap) {
  WindowElementView::RemapRefs(remap);
  // Any further Ref member of this class needs its own line here, or it would keep pointing at its
  // old target.
  remap(horizontalContent);
}

// ---- resource element group

void ResourceElementGroupView::OnAdminEditMode(bool on) {
  // As in the horizontal group, the button is made once and finds its container when pressed; here
  // new children go into contentParent.
  if (on && !addChildElementButton) {
    engine::Ref<ResourceElementGroupView> self(this);
    SetUpAddChildElementButton(engine::Delegate<>([self] {
                                 if (self)
                                   WindowKinds::ShowAddChildList(*self, self->contentParent.get(),
                                                                 WindowKinds::ClipboardChildren(),
                                                                 false);
                               }),
                               "+");
  }
  WindowElementView::OnAdminEditMode(on);
  if (editorOutline) editorOutline->sceneObject()->SetActive(on);
}

// Built from scratch instead of extending the base list, so an option added to the base does not
// appear here by itself. The order of the calls is the order of the entries.
OptionDataList ResourceElementGroupView::EditorOptions() {
  OptionDataList list;
  engine::Ref<ResourceElementGroupView> self(this);
  list.options.push_back(UIViewEditOptions::EditorDropdownHeaderOptionData(*this));
  list.options.push_back(UIViewEditOptions::EditLabelEditorOptionData(*this));
  list.options.push_back(
      UIViewEditOptions::AddChildElementEditorOptionData(engine::Delegate<>([self] {
        if (self)
          WindowKinds::ShowAddChildList(*self, self->contentParent.get(),
                                        WindowKinds::ClipboardChildren(), false);
      })));
  list.options.push_back(Option("Answer Dependent Element", engine::Delegate<>([self] {
                                  if (self) AddOnEditors::AnswerDependentElementEditor(*self);
                                })));
  // The mode entry is offered only when the record is a window element that already has an
  // answer-dependent property.
  auto* element = dynamic_cast<WindowElementData*>(data.get());
  if (auto property = element ? element->answerDependentProperty() : nullptr) {
    using Mode = AnswerDependentPropertyData::Mode;
    const bool locked = property->EffectiveMode() == Mode::Locked;
    // The entry names the mode it switches to; the next draw or answer update applies it.
    list.options.push_back(Option(locked ? "Answer Dependent Hidden" : "Answer Dependent Locked",
                                  engine::Delegate<>([property, locked] {
                                    // `locked` was captured when the list was built, so the choice
                                    // sets the mode its label named, even if the mode has changed
                                    // in the meantime.
                                    property->mode = locked ? Mode::Hidden : Mode::Locked;
                                  })));
  }
  list.options.push_back(UIViewEditOptions::HideElementEditorOptionData(*this));
  list.options.push_back(UIViewEditOptions::RemoveAllOverridesEditorOptionData(*this));
  list.options.push_back(Option("Delete", engine::Delegate<>([self] {
                                  if (self) self->Delete();
                                })));
  return list;
}

// Gives each active child and the add button the full width; their height and vertical position
// follow in SetLayoutVertical.
void ResourceElementGroupView::SetLayoutHorizontal() {
  WindowElementView::SetLayoutHorizontal();
  for (UIView* child : activeChildren()) {
    if (RectTransform* rect = child->rectTransform()) SpanTop(rect);
  }
  if (auto* button = AddButtonRectOf(*this)) SpanTop(button);
}

void ResourceElementGroupView::CalculateLayoutInputVertical() {
  // The base runs first, because the minHeight set at the end of this method must be the one that
  // stays.
  WindowElementView::CalculateLayoutInputVertical();
  float height = 0.0f;
  // The spacing is added after every child, the last one too: children of 40 and 60 with a spacing
  // of 5 make 110.
  for (UIView* child : activeChildren())
    height += child->minHeight() + verticalSpacing;
  // Leaves room below the last child for the add button.
  if (AdminEditMode()) height += kEditRoom;
  minHeight(height);
}

void ResourceElementGroupView::SetLayoutVertical() {
  WindowElementView::SetLayoutVertical();
  // Must add up the same way as CalculateLayoutInputVertical. Children of 40 and 60 with a spacing
  // of 5 start at 0 and 45, and `y` ends at 110, the height computed there before the edit room.
  float y = 0.0f;
  for (UIView* child : activeChildren()) {
    PlacementEdit(child->rectTransform()).InsetAndSizeFromTop(y, child->minHeight());
    y += child->minHeight() + verticalSpacing;
  }
  // `y` now lies one spacing below the last child, or at the top when there are no active
  // children.
  if (auto* button = AddButtonRectOf(*this)) PlacementEdit(button).InsetAndSizeFromTop(y, 30.0f);
}

}  // namespace Quorvanta::UI::ResourceUI
