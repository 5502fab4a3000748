#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/style/OptionData.h"

namespace engine {
class SceneObject;
class Transform;
}

namespace Quorvanta::UI::ResourceUI {

class ResourceWindowData;
class ResourceWindowView;
class UIView;

// What the clipboard, calculator and resources windows share: drawing a window record of
// a kind, the scroll view's left room for the edit handles, and the add-child lists.
namespace WindowKinds {

// Draws the window record from the window template under the window manager (else under
// its content parent) with the view `addView` puts on it; nothing when it has a view.
void DrawWindow(ResourceWindowData& record,
                const std::function<ResourceWindowView*(engine::SceneObject&)>& addView);
// The left offset of the window's "ScrollView", keeping its other offsets.
void SetScrollLeft(UIView& window, float left);
// The lower-left offset of the window's "ScrollView".
void SetScrollLowerLeft(UIView& window, float left, float bottom);

// One entry of an add-child list: the element kind's name and text. An entry whose element
// kind is not part of this build adds nothing (logged).
struct ChildEntry {
  std::string viewKind;
  std::string text;
};
// What an element kind offers in the lists: an option whose action adds a new element of
// the kind under the parent view in the content node.
using ChildOptionMaker =
    std::function<std::shared_ptr<OptionData>(UIView* parent, engine::Transform* contentNode)>;
// Makes the kind's entries add its elements (the view kind's class name, "NoteElementView").
void RegisterChildKind(const std::string& viewKind, ChildOptionMaker make);
bool IsChildKindBuilt(const std::string& viewKind);
const std::vector<ChildEntry>& ClipboardChildren();
const std::vector<ChildEntry>& CalculatorChildren();
const std::vector<ChildEntry>& ResourcesChildren();
// The options of an add-child list; the clipboard's begins with "Paste From Clipboard"
// while the clipboard holds a record.
std::shared_ptr<OptionDataList> AddChildOptions(UIView& window, engine::Transform* contentNode,
                                                const std::vector<ChildEntry>& entries,
                                                bool withPaste);
// Shows the list "Add Child Element".
void ShowAddChildList(UIView& window, engine::Transform* contentNode,
                      const std::vector<ChildEntry>& entries, bool withPaste);

// The resource bar's "Add Window" entry of a window kind: a new bar button under the parent
// view in the content node, drawn at once, and a new window record of the kind as the
// button's only child.
enum class Kind { Clipboard, Calculator, Resources };
std::shared_ptr<OptionData> AddAsChildElementOption(Kind kind, UIView* parentView,
                                                    engine::Transform* contentNode);
// The window record the option made, or null when refused (no drawn parent view).
std::shared_ptr<ResourceWindowData> AddWindow(Kind kind, UIView* parentView,
                                              engine::Transform* contentNode);
// Adds a new bar button under the parent view and `window` as the button's only child;
// the window, or null when refused. Window kinds of upper libraries add theirs this way.
std::shared_ptr<ResourceWindowData> AddWindowRecord(std::shared_ptr<ResourceWindowData> window,
                                                    UIView* parentView,
                                                    engine::Transform* contentNode);
// An option "`text`" that adds a bar button with a fresh window from `make`.
using WindowMaker = std::function<std::shared_ptr<ResourceWindowData>()>;
std::shared_ptr<OptionData> AddWindowOption(const std::string& text, WindowMaker make,
                                            UIView* parentView, engine::Transform* contentNode);
// The entries of the bar's "Add New Window" list after the paste entry, in list order;
// each kind registers its entry with RegisterChildKind under the record kind's name.
const std::vector<ChildEntry>& BarChildren();

}  // namespace WindowKinds

}  // namespace Quorvanta::UI::ResourceUI
