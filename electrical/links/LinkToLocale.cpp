/*
 * Ties a scene object to a model node through a stored reference and passes state changes both
 * ways. Enabling links at once when the model is ready, or else waits for its ready event;
 * LinkLocale then resolves the reference and keeps a weak pointer. In play the node's state signal
 * is forwarded to `onStateChange`. Requests in the other direction go straight to the node, or
 * wait in a routine until there is one. `linked` and the weak pointer are tested together, since
 * the node can vanish while the flag stays set.
 */
#include "electrical/links/LinkToLocale.h"

#include <charconv>
#include <exception>

#include "core/format/SerializeDeserialize.h"
#include "electrical/SystemController.h"
#include "electrical/components/ElectricalComponent.h"
#include "electrical/model/Locale.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/runtime/Application.h"

namespace Quorvanta::Electrical {

// Names are tried first, then the whole text must be one integer: "2x" fails because parsing stops
// before the end. A number that belongs to no member is refused too, so a caller never gets a
// StateName without a name.
std::optional<StateName> ParseLinkState(const std::string& text) {
  if (auto named = ParseStateName(text)) return named;
  int32_t number = 0;
  const char* end = text.data() + text.size();
  const auto [last, ec] = std::from_chars(text.data(), end, number);
  if (text.empty() || ec != std::errc() || last != end) return std::nullopt;
  const auto value = static_cast<StateName>(number);
  if (StateNameName(value).empty()) return std::nullopt;
  return value;
}

// Copies the reference and the settings but not the node, `linked`, a pending request or the
// subscription, so a copy starts unlinked and resolves the reference for itself.
LinkToLocale::LinkToLocale(const LinkToLocale& other)
    : engine::Behaviour(other),
      ILocaleLink(other),
      localeIndex(other.localeIndex),
      onStateChange(other.onStateChange),
      supressRelinking(other.supressRelinking) {}

void LinkToLocale::RemapRefs(const engine::RefRemap& remap) {
  remap(onStateChange);
}

void LinkToLocale::LogOnce(const std::string& message) {
  if (logged_) return;
  logged_ = true;
  engine::Log::Warning(message, this);
}

void LinkToLocale::OnEnable() {
  SystemController* model = SystemController::Instance();
  if (model == nullptr) return;
  // Outside play, and not during a load, the link also registers itself with the model. The
  // listener asks for the controller again when it fires instead of keeping the pointer from now.
  if (!engine::Application::isPlaying() && !SerializeDeserialize::IsLoading()) {
    if (model->systemReady) {
      model->RegisterL2L(this);
    } else {
      model->onSystemReady.Add(this, [this] {
        if (auto* controller = SystemController::Instance()) controller->RegisterL2L(this);
      });
    }
  }
  if (linked) return;
  if (model->systemReady) {
    LinkLocale();
  } else if (!readyListening_) {
    // Once per link: every later rebuild finds the new node.
    readyListening_ = true;
    model->onSystemReady.Add(this, [this] { LinkLocale(); });
  }
}

void LinkToLocale::OnDestroy() {
  stateConnection_.Disconnect();
}

void LinkToLocale::SetLocale(const std::shared_ptr<Locale>& node) {
  locale_ = node;
  linked = node != nullptr;
}

void LinkToLocale::LinkLocale() {
  SystemController* model = SystemController::Instance();
  // `supressRelinking` is tested here because the ready event calls this after each build; without
  // the test a node bound through SetLocale would be replaced by the one the reference finds.
  if (model == nullptr || !model->systemReady || supressRelinking) return;
  const std::string objectName = sceneObject() != nullptr ? name() : std::string();
  const Locale::ErrorSink sink([objectName](const std::string& error) {
    engine::Log::Error("Error linking L2L on " + objectName + ": " + error);
  });
  // GUIDs are unique in a model: a node at the stored path that carries the GUID is the
  // one the GUID search would find, without walking the whole model.
  const engine::Guid wanted = localeIndex.guid();
  std::shared_ptr<Locale> found;
  if (wanted != engine::Guid::Empty) {
    std::shared_ptr<Locale> atPath = model->GetLocale(localeIndex.indices);
    if (atPath != nullptr && atPath->guid == wanted) found = std::move(atPath);
  }
  if (!found) found = model->GetLocale(&localeIndex.indices, wanted, sink);
  if (!found) return;
  if (!engine::Application::isPlaying()) {
    // Authoring: the reference follows the node after the model was reordered.
    localeIndex.guid(found->guid);
    // The stored path is replaced only when the model returns one for the GUID; otherwise the old
    // path stays.
    if (auto indices = model->GetLocaleIndices(found->guid)) localeIndex.indices = *indices;
  }
  locale_ = found;
  linked = true;
  if (engine::Application::isPlaying()) SubscribeToStateChanges(found);
}

void LinkToLocale::SubscribeToStateChanges(const std::shared_ptr<Locale>& node) {
  stateConnection_ =
      node->OnStateChange.Connect(engine::Delegate<>([this] { onStateChange.Invoke(); }));
}

void LinkToLocale::UpdateLocale() {
  // A failed LinkLocale returns without touching `linked`, so clearing it first makes the flag
  // tell the outcome of this attempt.
  linked = false;
  LinkLocale();
}

void LinkToLocale::RegisterListeners() {
  LinkLocale();
}

void LinkToLocale::ChangeState(std::string newState) {
  if (!linked || locale() == nullptr) {
    // The last request wins; one routine waits for the link.
    pendingState_ = std::move(newState);
    // The flag keeps it to one routine: two requests before the link is made overwrite one text,
    // and the second is the one applied.
    if (!waitingForState_ && isActiveAndEnabled()) {
      waitingForState_ = true;
      StartRoutine(ApplyPendingState());
    }
    return;
  }
  const std::optional<StateName> state = ParseLinkState(newState);
  if (!state) return;
  try {
    locale()->TransitionToState(*state);
  } catch (const std::exception&) {
    // A failing state change started from the scene is dropped.
  }
}

engine::Routine LinkToLocale::ApplyPendingState() {
  LinkToLocale* self = this;
  auto ready = engine::Wait::Until([self] { return self->linked && self->locale() != nullptr; });
  co_await ready;
  // The flag is cleared before ChangeState runs, so a request that finds the link gone again can
  // start a new routine. For the same reason the text is moved out and the pending slot emptied
  // first.
  waitingForState_ = false;
  if (!pendingState_) co_return;
  std::string state = std::move(*pendingState_);
  pendingState_.reset();
  ChangeState(std::move(state));
}

void LinkToLocale::Isolate() {
  std::shared_ptr<Locale> node = locale();
  if (!linked || node == nullptr) return;
  if (auto* component = dynamic_cast<ElectricalComponent*>(node.get())) {
    component->Isolate();
    return;
  }
  // A node that is no component itself passes the call one level down, not deeper. The cast gives
  // null for an empty child slot as well as for another type, so both are skipped.
  for (const auto& child : node->children) {
    if (auto* component = dynamic_cast<ElectricalComponent*>(child.get())) component->Isolate();
  }
}

void LinkToLocale::Reconnect() {
  std::shared_ptr<Locale> node = locale();
  if (!linked || node == nullptr) return;
  if (auto* component = dynamic_cast<ElectricalComponent*>(node.get())) {
    component->Reconnect();
    return;
  }
  for (const auto& child : node->children) {
    if (auto* component = dynamic_cast<ElectricalComponent*>(child.get())) component->Reconnect();
  }
}

}  // namespace Quorvanta::Electrical
