#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI::ResourceUI {

class WindowElementData;
class WindowElementView;

// The pieces every add-on editor list is made of.
namespace AddOnEditors {

using ViewRef = engine::Ref<WindowElementView>;

// A list entry named `text` that runs `action` when chosen.
std::shared_ptr<OptionData> Option(std::string text, std::function<void()> action);
// The record of the view, or null once the view is gone.
WindowElementData* Element(const ViewRef& view);
// "None": the element's add-on of that kind goes, then `refresh` redraws the view's part.
std::shared_ptr<OptionData> NoneOption(const ViewRef& view, const std::type_info& kind,
                                       void (WindowElementView::*refresh)());

}  // namespace AddOnEditors
}  // namespace Quorvanta::UI::ResourceUI
