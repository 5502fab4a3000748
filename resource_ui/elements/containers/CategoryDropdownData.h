#pragma once

#include <string>

#include "resource_ui/elements/ElementGroupData.h"
#include "resource_ui/elements/WindowElementData.h"

namespace Quorvanta::UI::ResourceUI {

class CategoryDropdownView;
class CategoryPageView;

// The base of elements that split their content into pages shown one at a time.
class CategoryData : public WindowElementData {
 public:
  using UIData::Draw;
  using WindowElementData::WindowElementData;
};

// A category dropdown: its children are the category pages, in page order. Which page is
// shown is not stored: a drawing starts on the first page that is not hidden.
class CategoryDropdownData : public CategoryData {
 public:
  using CategoryData::CategoryData;
  using UIData::Draw;

  CategoryDropdownView* dropdownView() const;
  void Draw() override;
};

// One page of a category dropdown: a resource element group whose label is the page name.
class CategoryPageData : public ResourceElementGroupData {
 public:
  using ResourceElementGroupData::ResourceElementGroupData;
  using UIData::Draw;

  CategoryPageView* pageView() const;
  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
