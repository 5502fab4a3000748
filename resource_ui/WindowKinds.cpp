/*
 * Fills a map from kind names to option makers at static initialisation and turns fixed tables of
 * entries into the lists offered while editing. The path runs from a view's edit option through
 * ShowAddChildList to AddChildOptions, which looks up each entry in the map; the chosen option
 * then adds a record to the parent view. Window kinds take a further step through AddWindowRecord,
 * which first adds a bar button and then puts the window under it. DrawWindow serves the other
 * end, building a window's view from the shared template.
 */
#include "resource_ui/WindowKinds.h"

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "resource_ui/CalculatorWindowData.h"
#include "resource_ui/ClipboardWindowData.h"
#include "resource_ui/ClipboardWindowView.h"
#include "resource_ui/ResourcesWindowData.h"
#include "resource_ui/UIDataCopier.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/UIViewCopier.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/bar/ResourceBarData.h"
#include "resource_ui/elements/ElementGroupView.h"
#include "resource_ui/elements/LabelElementView.h"
#include "resource_ui/elements/containers/CategoryDropdownView.h"
#include "resource_ui/elements/containers/MultiPageElementView.h"
#include "resource_ui/elements/inputs/InputElementCalculatorData.h"
#include "resource_ui/elements/inputs/InputElementDropdownData.h"
#include "resource_ui/elements/inputs/InputElementFieldData.h"
#include "resource_ui/elements/inputs/InputElementToggleData.h"
#include "resource_ui/elements/inputs/InputElementToggleGroupData.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/shell/WindowManager.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

namespace {

// A function-local static is built on first use, so a static initialiser in another source file
// can register a kind before this file's own statics are set up.
std::map<std::string, WindowKinds::ChildOptionMaker>& ChildKinds() {
  static std::map<std::string, WindowKinds::ChildOptionMaker> kinds;
  return kinds;
}

// An option that adds a fresh record of kind T, drawn by the record's own view kind.
template <class T>
WindowKinds::ChildOptionMaker AddRecordOption(std::string text) {
  // The record is made inside the action, so choosing the option twice adds two separate records.
  // `into` is tested at that moment too, not when the list is built.
  return [text](UIView* parent, engine::Transform* contentNode) {
    engine::Ref<UIView> into(parent);
    engine::Ref<engine::Transform> where(contentNode);
    return std::make_shared<OptionData>(text, nullptr, [into, where] {
      if (into)
        ResourceElementBaseExtensions::AddAsChildElement(into.get(), std::make_shared<T>(),
                                                         where.get());
    });
  };
}

// Null both when the window has no child named "ScrollView" and when that child's transform is not
// a RectTransform; the two setters below then do nothing.
engine::RectTransform* ScrollRect(UIView& window) {
  engine::Transform* scroll = window.transform()->Find("ScrollView");
  return scroll != nullptr ? dynamic_cast<engine::RectTransform*>(scroll) : nullptr;
}

// The window kinds' records are read and written under their class names, and each view
// kind lists "Add Child Element" before the common options.
struct Registration {
  Registration() {
    UIDataFormat::RegisterRecordKind<ClipboardWindowData>("ClipboardWindowData");
    UIDataFormat::RegisterRecordKind<CalculatorWindowData>("CalculatorWindowData");
    UIDataFormat::RegisterRecordKind<ResourcesWindowData>("ResourcesWindowData");
    // The last argument is withPaste: of these three windows only the clipboard offers "Paste From
    // Clipboard" in its list.
    Kind<ClipboardWindowView>(WindowKinds::ClipboardChildren(), true);
    Kind<CalculatorWindowView>(WindowKinds::CalculatorChildren(), false);
    Kind<ResourcesWindowView>(WindowKinds::ResourcesChildren(), false);
    // The element kinds of this library; kinds built elsewhere register themselves.
    using WindowKinds::RegisterChildKind;
    // Wrapped in a lambda because the label's option takes a third argument, the text format,
    // which the ChildOptionMaker signature has no room for. Labels added from a list start as
    // heading2.
    RegisterChildKind("LabelElementView", [](UIView* parent, engine::Transform* node) {
      return LabelElementView::AddAsChildElementOption(parent, node, Label::Format::heading2);
    });
    RegisterChildKind("SeparatorElementView", &SeparatorElementView::AddAsChildElementOption);
    RegisterChildKind("NoteElementView", &NoteElementView::AddAsChildElementOption);
    RegisterChildKind("HorizontalGroupView", &HorizontalGroupView::AddAsChildElementOption);
    RegisterChildKind("ResourceElementGroupView",
                      &ResourceElementGroupView::AddAsChildElementOption);
    // The text given here is what the option carries by itself; AddChildOptions replaces it with
    // the text of the list entry, so a change of wording in the lists belongs in the entry tables.
    RegisterChildKind("InputElementDropdownView",
                      AddRecordOption<InputElementDropdownData>("Input Element/Dropdown"));
    RegisterChildKind("InputElementFieldView",
                      AddRecordOption<InputElementFieldData>("Input Element/Field"));
    RegisterChildKind("InputElementToggleView",
                      AddRecordOption<InputElementToggleData>("Input Element/Toggle"));
    RegisterChildKind("InputElementToggleGroupView",
                      AddRecordOption<InputElementToggleGroupData>("Input Element/Toggle Group"));
    RegisterChildKind("InputElementCalculatorView",
                      AddRecordOption<InputElementCalculatorData>("Input Element/Calculator"));
    RegisterChildKind("CategoryDropdownView", &CategoryDropdownView::AddAsChildElementOption);
    RegisterChildKind("MultiPageElementView", &MultiPageElementView::AddAsChildElementOption);
    // The entries of the resource bar's "Add New Window" list made by this library.
    using WindowKinds::Kind;
    // Registered under the record's name, not a view's, because BarChildren looks its entries up
    // that way. A name that differs from the one in that table would leave the entry with its "not
    // built yet" warning.
    RegisterChildKind("ClipboardWindowData", [](UIView* parent, engine::Transform* node) {
      return WindowKinds::AddAsChildElementOption(Kind::Clipboard, parent, node);
    });
    RegisterChildKind("CalculatorWindowData", [](UIView* parent, engine::Transform* node) {
      return WindowKinds::AddAsChildElementOption(Kind::Calculator, parent, node);
    });
    RegisterChildKind("ResourcesWindowData", [](UIView* parent, engine::Transform* node) {
      return WindowKinds::AddAsChildElementOption(Kind::Resources, parent, node);
    });
  }
  template <class V>
  static void Kind(const std::vector<WindowKinds::ChildEntry>& entries, bool withPaste) {
    // `entries` is captured by reference and used long after this call returns. That works because
    // the tables passed in are function-local statics; a temporary vector here would leave the
    // action with a dangling reference.
    UIViewEditOptions::RegisterKindOptions(typeid(V), [&entries, withPaste](UIView& view,
                                                                            OptionDataList& list) {
      engine::Ref<UIView> held(&view);
      list.options.push_back(
          UIViewEditOptions::AddChildElementEditorOptionData([held, &entries, withPaste] {
            // The view's contentParent is read when the option is chosen, so the list targets the
            // content node the view has then.
            if (held)
              WindowKinds::ShowAddChildList(*held, held->contentParent.get(), entries, withPaste);
          }));
    });
  }
};
// Exists for its constructor, which does all the registering above before main's work begins.
// Nothing reads the object itself.
const Registration registration;

}  // namespace

namespace WindowKinds {

// `addView` must put a view on the new object and return it, since the result is used without a
// null check. The record must already be owned by a shared_ptr, because shared_from_this throws
// otherwise.
void DrawWindow(ResourceWindowData& record,
                const std::function<ResourceWindowView*(engine::SceneObject&)>& addView) {
  if (record.isDrawn()) return;
  // Has to come before LoadTemplate below, which asks for the template by the name this registers.
  ResourceWindowView::RegisterTemplate();
  engine::Transform* under = record.contentParent.get();
  // The record's content parent is only the fallback; with a window manager present every window
  // drawn here hangs under it, wherever its record sits in the tree.
  if (WindowManager* windows = WindowManager::Instance()) under = windows->transform();
  engine::SceneObject* made =
      engine::Instantiate(engine::Resources::LoadTemplate(ResourceWindowView::kTemplate), under);
  if (made == nullptr) return;
  made->name(record.label());
  ResourceWindowView* view = addView(*made);
  // The record points at its view before Draw runs, so code reached from Draw can already get from
  // the record to the view.
  record.resourceElement = view;
  view->Draw(record.shared_from_this());
  // A window may be drawn while edit mode is already on, so the new view is told the current mode
  // here instead of waiting for the next change.
  if (AdminController* admin = AdminController::Instance())
    view->OnAdminEditMode(admin->adminEditMode());
}

// Reads the offset, changes x alone and writes it back: with an offset of (10, 30), a left of 50
// gives (50, 30), and the bottom edge stays where it was.
void SetScrollLeft(UIView& window, float left) {
  if (engine::RectTransform* rect = ScrollRect(window)) {
    auto offset = rect->offsetMin();
    offset.x = left;
    rect->offsetMin(offset);
  }
}

// Replaces both parts of offsetMin, so the previous bottom is lost; offsetMax, which holds the
// right and top edges, is untouched.
void SetScrollLowerLeft(UIView& window, float left, float bottom) {
  if (engine::RectTransform* rect = ScrollRect(window)) rect->offsetMin({left, bottom});
}

// A second registration under the same name replaces the first. The name must match an entry's
// viewKind exactly, or the entry will not find it.
void RegisterChildKind(const std::string& viewKind, ChildOptionMaker make) {
  ChildKinds()[viewKind] = std::move(make);
}

// A name registered with an empty maker counts as not built, so a true result means the stored
// function can be called.
bool IsChildKindBuilt(const std::string& viewKind) {
  const auto kind = ChildKinds().find(viewKind);
  return kind != ChildKinds().end() && kind->second;
}

// The order here is the order shown. "InputElementProcedureGuideView" and "ImageElementView" are
// not registered in this file, so their entries depend on a registration made elsewhere; until
// then choosing one only logs a warning.
const std::vector<ChildEntry>& ClipboardChildren() {
  static const std::vector<ChildEntry> entries = {
      {"CategoryDropdownView", "Category/Dropdown"},
      {"InputElementDropdownView", "Input Element/Dropdown"},
      {"InputElementFieldView", "Input Element/Field"},
      {"InputElementToggleView", "Input Element/Toggle"},
      {"InputElementToggleGroupView", "Input Element/Toggle Group"},
      {"InputElementCalculatorView", "Input Element/Calculator"},
      {"InputElementProcedureGuideView", "Input Element/Procedure Guide"},
      {"LabelElementView", "Label Element"},
      {"SeparatorElementView", "Separator"},
      {"ImageElementView", "Image Element"},
      {"NoteElementView", "Note Element"},
      {"HorizontalGroupView", "Horizontal Group"},
      {"ResourceElementGroupView", "Resource Element Group"},
      {"MultiPageElementView", "Multi Page Container"},
  };
  return entries;
}

const std::vector<ChildEntry>& CalculatorChildren() {
  static const std::vector<ChildEntry> entries = {
      {"InputElementFieldView", "Input Element/Field"},
      {"InputElementCalculatorView", "Input Element/Calculator"},
  };
  return entries;
}

const std::vector<ChildEntry>& ResourcesChildren() {
  static const std::vector<ChildEntry> entries = {
      {"CategoryDropdownView", "Category/Dropdown"}, {"SeparatorElementView", "Separator"},
      {"ImageElementView", "Image Element"},         {"NoteElementView", "Note Element"},
      {"HorizontalGroupView", "Horizontal Group"},
  };
  return entries;
}

// Whether the paste entry appears is decided when the list is built, so a list kept for later
// would not follow the clipboard. The options come out in table order, after the paste entry if
// there is one.
std::shared_ptr<OptionDataList> AddChildOptions(UIView& window, engine::Transform* contentNode,
                                                const std::vector<ChildEntry>& entries,
                                                bool withPaste) {
  auto list = std::make_shared<OptionDataList>();
  engine::Ref<UIView> held(&window);
  engine::Ref<engine::Transform> node(contentNode);
  if (withPaste && UIDataCopier::CanPaste()) {
    list->options.push_back(std::make_shared<OptionData>(
        "Paste From Clipboard", FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::CLIPBOARD),
        [held, node] {
          if (held) UIViewCopier::PasteAsNew(held.get(), node.get(), true);
        }));
  }
  for (const auto& entry : entries) {
    const std::string kind = entry.viewKind;
    std::shared_ptr<OptionData> option;
    // The check comes first because at() throws for an unknown name. A maker may also return null,
    // which is handled below like a kind that is not built.
    if (IsChildKindBuilt(kind)) option = ChildKinds().at(kind)(&window, contentNode);
    if (option) {
      option->text = entry.text;
    } else {
      // The entry stays in the list, so the list has the same length and order whatever is
      // registered. `kind` is captured by value because the loop's copy is gone by the time the
      // action runs.
      option = std::make_shared<OptionData>(entry.text, nullptr, [kind] {
        engine::Log::Warning("Add child: the element kind " + kind + " is not built yet");
      });
    }
    list->options.push_back(std::move(option));
  }
  return list;
}

void ShowAddChildList(UIView& window, engine::Transform* contentNode,
                      const std::vector<ChildEntry>& entries, bool withPaste) {
  // The options are built afresh for each showing, so kinds registered since the last one and the
  // clipboard's present content are taken into account.
  DialogManager::ShowSimpleList(AddChildOptions(window, contentNode, entries, withPaste), {},
                                "Add Child Element",
                                FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::PLUS));
}

// Only picks the record class; the adding is AddWindowRecord's. A value outside the three kinds
// leaves `window` null, which is refused there with a null result.
std::shared_ptr<ResourceWindowData> AddWindow(Kind kind, UIView* parentView,
                                              engine::Transform* contentNode) {
  std::shared_ptr<ResourceWindowData> window;
  switch (kind) {
    case Kind::Clipboard:
      window = std::make_shared<ClipboardWindowData>();
      break;
    case Kind::Calculator:
      window = std::make_shared<CalculatorWindowData>();
      break;
    case Kind::Resources:
      window = std::make_shared<ResourcesWindowData>();
      break;
  }
  return AddWindowRecord(std::move(window), parentView, contentNode);
}

// A null window is refused under the same warning as a missing or undrawn parent. The checks come
// before the button is made, so a refusal here leaves the bar as it was.
std::shared_ptr<ResourceWindowData> AddWindowRecord(std::shared_ptr<ResourceWindowData> window,
                                                    UIView* parentView,
                                                    engine::Transform* contentNode) {
  if (parentView == nullptr || !parentView->data || !window) {
    engine::Log::Warning("Add window refused: no drawn parent view");
    return nullptr;
  }
  auto button = std::make_shared<ResourceBarButtonData>();
  // The button goes in first because its view is the parent of the window and supplies the content
  // node for it. Without that view there is nothing to hang the window on, and null is returned.
  UIView* buttonView =
      ResourceElementBaseExtensions::AddAsChildElement(parentView, button, contentNode);
  if (buttonView == nullptr) return nullptr;
  ResourceElementBaseExtensions::AddAsChildElement(buttonView, window,
                                                   buttonView->contentParent.get());
  return window;
}

// `make` runs once per choice, so each choice gets the window that call returns. With an empty
// `make` the option is still listed, but choosing it does nothing.
std::shared_ptr<OptionData> AddWindowOption(const std::string& text, WindowMaker make,
                                            UIView* parentView, engine::Transform* contentNode) {
  engine::Ref<UIView> into(parentView);
  engine::Ref<engine::Transform> where(contentNode);
  return std::make_shared<OptionData>(text, nullptr, [into, where, make] {
    if (into && make) AddWindowRecord(make(), into.get(), where.get());
  });
}

std::shared_ptr<OptionData> AddAsChildElementOption(Kind kind, UIView* parentView,
                                                    engine::Transform* contentNode) {
  // The clipboard's text and icon are the starting values and the other two kinds override them,
  // so a new Kind needs its own branch here as well as a case in AddWindow; without one it would
  // show as a clipboard window.
  const char* text = "Clipboard Window";
  std::shared_ptr<ImageData> icon = ClipboardWindowData::icon();
  if (kind == Kind::Calculator) {
    text = "Calculator Window";
    icon = CalculatorWindowData::icon();
  } else if (kind == Kind::Resources) {
    text = "Resources Window";
    icon = ResourcesWindowData::icon();
  }
  engine::Ref<UIView> parent(parentView);
  engine::Ref<engine::Transform> node(contentNode);
  return std::make_shared<OptionData>(text, icon, [kind, parent, node] {
    if (parent) AddWindow(kind, parent.get(), node.get());
  });
}

// Three of these names are registered in this file: the clipboard, resources and calculator
// windows. The others take effect once their own maker is registered under the same name; the
// paste entry is added by AddChildOptions, not listed here.
const std::vector<ChildEntry>& BarChildren() {
  static const std::vector<ChildEntry> entries = {
      {"ClipboardWindowData", "Clipboard Window"},
      {"ProcedureGuideWindowData", "Procedure Guide Window"},
      {"ResourcesWindowData", "Resources Window"},
      {"CalculatorWindowData", "Calculator Window"},
      {"DiagramWindowData", "Diagram Window"},
      {"ResourceBarActionObjectButtonData", "Action Object Button"},
      {"ResourceBarMenuData", "Menu"},
      {"ResourceBarToolboxMenuData", "Toolbox"},
  };
  return entries;
}

}  // namespace WindowKinds

}  // namespace Quorvanta::UI::ResourceUI
