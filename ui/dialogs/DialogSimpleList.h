#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "ui/dialogs/DialogOptionRows.h"
#include "ui/dialogs/MaterialDialog.h"
#include "ui/style/OptionData.h"

namespace Quorvanta::UI {

// A list of rows, each a text with an optional glyph; a click on a row reports its index,
// runs the option's own action and closes the list. No buttons.
class DialogSimpleList : public MaterialDialog {
 public:
  using MaterialDialog::Initialize;

  std::vector<engine::Ref<DialogSimpleOption>> options;
  std::shared_ptr<OptionDataList> optionDataList;
  engine::Delegate<int32_t> onItemClick;

  void Initialize(std::shared_ptr<OptionDataList> list, engine::Delegate<int32_t> onItemClicked,
                  const std::string& titleValue, std::shared_ptr<ImageData> iconValue);
  DialogSimpleOption* CreateSelectionItem(int32_t i);
  void OnItemClick(int32_t index);

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;
};

}  // namespace Quorvanta::UI
