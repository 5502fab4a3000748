#pragma once

#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"
#include "ui/dialogs/MaterialDialog.h"
#include "ui/style/ImageData.h"
#include "ui/style/StyleColor.h"

namespace Quorvanta::UI {

// An alert-like dialog with a scrolling body and a title whose colour can be set: the
// result report of an assessment. Its height is its preferred height plus the title's.
class DialogFeedbackReport : public MaterialDialog {
 public:
  using MaterialDialog::Initialize;

  static constexpr const char* kBodyTemplate = "Dialogs/DialogAlertText";

  engine::Ref<engine::Text> m_BodyText;

  // A prepared report from the generic dialog template under the dialog manager, hidden;
  // callers initialise it and show it modal. None when the template cannot be made.
  static DialogFeedbackReport* Create();

  void Initialize(const std::string& bodyText, engine::Delegate<> onAffirmativeButtonClicked,
                  const std::string& affirmativeButtonText, const std::string& titleValue,
                  std::shared_ptr<ImageData> iconValue,
                  engine::Delegate<> onDismissiveButtonClicked,
                  const std::string& dismissiveButtonText);
  // The title takes the theme colour now.
  void UpdateTitleColor(const StyleColor& color);

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;
};

}  // namespace Quorvanta::UI
