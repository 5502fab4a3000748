/*
 * Keeps the process-wide page lookup in a function-local static, ready on first use, and calls it
 * for every Find.
 */
#include "platform/HostPage.h"

namespace Quorvanta::WebPlatform {

HostPage::Finder& HostPage::finder() {
  static Finder installed = nullptr;
  return installed;
}

HostPage* HostPage::Find() {
  const Finder find = finder();
  return find != nullptr ? find() : nullptr;
}

}  // namespace Quorvanta::WebPlatform
