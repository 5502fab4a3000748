/*
 * Keeps the popup callback in one static, empty until assigned through the returned reference.
 */
#include "interaction/OptionsPopup.h"

namespace Quorvanta::InteractionSystem {

OptionsPopup::Show& OptionsPopup::show() {
  static Show popup;
  return popup;
}

}  // namespace Quorvanta::InteractionSystem
