/*
 * Keeps one replaceable colour callback in a function-local static, built on first use, so it
 * works whatever the static initialisation order; the callback runs at each read.
 */
#include "electrical/model/DiagramTheme.h"

#include <utility>

namespace Quorvanta::Electrical {

namespace {
std::function<engine::Color()>& Highlight2Provider() {
  static std::function<engine::Color()> provider;
  return provider;
}
}  // namespace

engine::Color DiagramTheme::Highlight2() {
  const auto& provider = Highlight2Provider();
  return provider ? provider() : engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
}

void DiagramTheme::SetHighlight2Provider(std::function<engine::Color()> provider) {
  Highlight2Provider() = std::move(provider);
}

}  // namespace Quorvanta::Electrical
