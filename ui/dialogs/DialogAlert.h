#pragma once

#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/ui/text/Text.h"
#include "ui/dialogs/MaterialDialog.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI {

// A message with a title, an optional icon and up to three buttons.
class DialogAlert : public MaterialDialog {
 public:
  using MaterialDialog::Initialize;

  static constexpr const char* kBodyTemplate = "Dialogs/DialogAlertText";

  // The body, shown unchanged (callers translate it).
  std::string bodyText;
  // The text part made from kBodyTemplate inside the scroll content.
  engine::Ref<engine::Text> bodyTextPart;

  // Title, icon, the affirmative and dismissive buttons and the body; then the base
  // Initialize, which leaves the alert hidden. Every argument may be empty.
  void Initialize(const std::string& body, engine::Delegate<> onAffirmativeClicked,
                  const std::string& affirmativeText, const std::string& titleValue,
                  std::shared_ptr<ImageData> iconValue, engine::Delegate<> onDismissiveClicked,
                  const std::string& dismissiveText);
  // The same with a neutral button, which runs its callback and leaves the alert open.
  void Initialize(const std::string& body, engine::Delegate<> onAffirmativeClicked,
                  const std::string& affirmativeText, const std::string& titleValue,
                  std::shared_ptr<ImageData> iconValue, engine::Delegate<> onDismissiveClicked,
                  const std::string& dismissiveText, engine::Delegate<> onNeutralClicked,
                  const std::string& neutralText);

  void CalculateLayoutInputHorizontal() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutVertical() override;
};

}  // namespace Quorvanta::UI
