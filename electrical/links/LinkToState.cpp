/*
 * Points every selector in states at the node that the inherited link resolves. Start and each
 * onSystemReady lead to Relink, which resolves the node and, in play, has RegisterListeners hand
 * it to the selectors; OnDestroy takes it away again.
 */
#include "electrical/links/LinkToState.h"

#include "electrical/SystemController.h"
#include "electrical/model/Locale.h"
#include "engine/core/RefRemap.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::Electrical {

// registeredListeners is not copied, so a copy starts with it false and registers its own
// selectors.
LinkToState::LinkToState(const LinkToState& other)
    : LinkToLocale(other),
      stateName(other.stateName),
      onEnterState(other.onEnterState),
      onExitState(other.onExitState),
      states(other.states) {}

void LinkToState::RemapRefs(const engine::RefRemap& remap) {
  LinkToLocale::RemapRefs(remap);
  remap(onEnterState);
  remap(onExitState);
  for (LocaleStateSelector& selector : states) {
    remap(selector.onEnterState);
    remap(selector.onExitState);
  }
}

StateName LinkToState::currentState() {
  LinkLocale();
  std::shared_ptr<Locale> node = locale();
  return node != nullptr ? node->currentState : StateName::normal;
}

void LinkToState::Relink() {
  // RegisterListeners returns early while this flag is set, so without the reset the selectors
  // would keep the previous node.
  registeredListeners = false;
  LinkLocale();
  if (engine::Application::isPlaying()) RegisterListeners();
}

void LinkToState::Start() {
  SystemController* model = SystemController::Instance();
  if (model == nullptr) return;
  // The model may be ready before this object starts, so waiting for the event alone could leave
  // it unlinked.
  if (model->systemReady) Relink();
  model->onSystemReady.Add(this, [this] { Relink(); });
}

void LinkToState::OnDestroy() {
  for (LocaleStateSelector& selector : states)
    selector.SetLocale(nullptr);
  LinkToLocale::OnDestroy();
}

void LinkToState::RegisterListeners() {
  if (registeredListeners) return;
  std::shared_ptr<Locale> node = locale();
  // Without a node the selectors let go of the old one.
  for (LocaleStateSelector& selector : states)
    selector.SetLocale(node);
  registeredListeners = true;
}

void LinkToState::UpdateLocale() {
  if (engine::Application::isPlaying()) {
    // In play, a link that holds no node yet is left as it is.
    if (locale() == nullptr) return;
    LinkLocale();
    std::shared_ptr<Locale> node = locale();
    for (LocaleStateSelector& selector : states)
      selector.SetLocale(node);
    return;
  }
  linked = false;
  LinkLocale();
}

}  // namespace Quorvanta::Electrical
