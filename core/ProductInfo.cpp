/*
 * Supplies the fixed product name and the version text from QV_VERSION.
 */
#include "core/ProductInfo.h"

namespace Quorvanta {

std::string_view ProductInfo::name() {
  return "Quorvanta trades simulator";
}

std::string_view ProductInfo::version() {
  return QV_VERSION;
}

}  // namespace Quorvanta
