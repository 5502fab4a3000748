#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "electrical/ElectricalEnums.h"
#include "electrical/editing/ILocaleLink.h"
#include "electrical/model/LocaleSelector.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Signal.h"

namespace Quorvanta::Electrical {

class Locale;

// A state text as links take it: a member name in exact case, or a member's number.
std::optional<StateName> ParseLinkState(const std::string& text);

// Binds a scene object to a model node found by a stored reference (GUID first, then the
// index path). The node is held weakly: after a rebuild the link finds the new node on
// the model's ready event, and nothing of the old model reaches the link.
class LinkToLocale : public engine::Behaviour, public ILocaleLink {
 public:
  QV_CLONEABLE(LinkToLocale)

  LinkToLocale() = default;
  LinkToLocale(const LinkToLocale& other);

  LocaleSelector localeIndex;
  // Raised when the linked node's state changes, from the moment the link links while
  // the scenario plays (the subscription moves with every re-link).
  engine::EngineEvent<> onStateChange;
  bool linked = false;
  // Set by code that binds the link to a node of its own: LinkLocale leaves it alone.
  bool supressRelinking = false;

  // The linked node, or null (not linked, or its model was dropped).
  std::shared_ptr<Locale> locale() const { return locale_.lock(); }
  // Binds the link to `node` by code (the caller also sets supressRelinking).
  void SetLocale(const std::shared_ptr<Locale>& node);

  // Resolves the reference when the model is ready; an unresolved one logs
  // "Error linking L2L on <object>: <reason>" and leaves `linked` as it was.
  void LinkLocale();
  void UpdateLocale() override;
  std::vector<int32_t>& localeIndices() override { return localeIndex.indices; }
  // Sends the node to the named state (exact member name, or its number). Before the link
  // links, the last request waits for it (one pending request per link).
  void ChangeState(std::string newState);
  // Every terminal of the node (or of its direct children that are components) isolated
  // or back to normal.
  void Isolate();
  void Reconnect();
  virtual void RegisterListeners();

  void RemapRefs(const engine::RefRemap& remap) override;

 protected:
  void OnEnable() override;
  void OnDestroy() override;

  // Logs a message only the first time for this link.
  void LogOnce(const std::string& message);

  std::weak_ptr<Locale> locale_;

 private:
  engine::Routine ApplyPendingState();
  void SubscribeToStateChanges(const std::shared_ptr<Locale>& node);

  std::optional<std::string> pendingState_;
  bool waitingForState_ = false;
  bool readyListening_ = false;
  bool logged_ = false;
  engine::Connection stateConnection_;
};

}  // namespace Quorvanta::Electrical
