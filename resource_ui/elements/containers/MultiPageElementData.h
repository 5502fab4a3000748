#pragma once

#include <string>

#include "resource_ui/IUIDataGroup.h"
#include "resource_ui/UIData.h"
#include "resource_ui/elements/inputs/IMultiPageContainer.h"

namespace Quorvanta::UI::ResourceUI {

class MultiPageElementView;

// Repeats its child questions over numbered pages: inputs inside answer under their id,
// "_" and the page shown. The page count lives in the view; a drawing starts with one page.
class MultiPageElementData : public UIData, public IUIDataGroup, public IMultiPageContainer {
 public:
  using UIData::Draw;
  MultiPageElementData() = default;
  explicit MultiPageElementData(const std::string& text) : UIData(text) {}
  explicit MultiPageElementData(const UIData& data) : UIData(data) {}

  MultiPageElementView* pageView() const;

  // The text put before the page number on every tab; "" when absent.
  std::string pagePrefix() const;
  // Stores the prefix and relabels the drawn tabs.
  void pagePrefix(const std::string& prefix);

  // "_<page>" while a page is shown, else empty.
  std::string AnswerPageSuffix() const override;
  // Every element below takes the answer; the container itself does not react.
  void OnAnswerDependentElementUpdated(const std::string& id, const std::string& answer) override;

  void Draw() override;
};

}  // namespace Quorvanta::UI::ResourceUI
