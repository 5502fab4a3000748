#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineEvent.h"
#include "engine/core/Ref.h"

namespace Quorvanta {

// One of several items is on at a time: activating the item that is on turns it off;
// activating another turns the previous one off first.
class MultiBoolSwitch : public engine::Behaviour {
 public:
  QV_CLONEABLE(MultiBoolSwitch)

  engine::Ref<engine::Component> SourceA;
  engine::EngineEvent<> turnOnA;
  engine::EngineEvent<> turnOffA;

  void activateNewItem(engine::Component* item);
  void RemapRefs(const engine::RefRemap& remap) override;
};

// Marks a switch object for scene wiring; it has no behaviour.
class LinkSwitchState : public engine::Behaviour {
 public:
  QV_CLONEABLE(LinkSwitchState)
};

// A node reference by id and index path.
struct LinkID {
  std::string id;
  std::vector<int32_t> indices;

  LinkID() = default;
  LinkID(std::string idText, std::vector<int32_t> path)
      : id(std::move(idText)), indices(std::move(path)) {}
};

}  // namespace Quorvanta
