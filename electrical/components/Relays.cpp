/*
 * Assembles switching devices out of a coil with contact switches, or out of several poles, and
 * couples their states. In a relay, the device's faulted and normal go to the coil, and the coil's
 * entering or leaving active moves the contacts. In the normally-closed switches there is no coil,
 * and the device's state goes straight to the poles.
 */
#include "electrical/components/Relays.h"

#include "electrical/components/Loads.h"
#include "electrical/components/StateActions.h"
#include "electrical/components/Switches.h"
#include "electrical/model/DependentPhysicalProperty.h"
#include "electrical/model/ElectricalProperties.h"

namespace Quorvanta::Electrical {

// --- RelayBase

void RelayBase::SetupRelay(const std::vector<std::string>& contactNames) {
  coil = AddIsolatedChild<ResistiveLoad>("Coil");
  for (const std::string& contactName : contactNames)
    contacts.push_back(AddIsolatedChild<NormallyOpenSwitch>(contactName));
  const std::shared_ptr<Locale> me = shared_from_this();
  properties.insert_or_assign(Measurable::resistance, PhysicalProperty::New<Resistance>(me, 0.0f));
  coil->properties.insert_or_assign(Measurable::resistance,
                                    PhysicalProperty::New<DependentPhysicalProperty>(coil));
  AddState(StateName::active);
  AddState(StateName::faulted);

  OnEnter(*this, StateName::faulted,
          [](RelayBase& r) { r.coil->TransitionToState(StateName::faulted); });
  OnEnter(*this, StateName::normal,
          [](RelayBase& r) { r.coil->TransitionToState(StateName::normal); });
  // The loop runs over a copy of the list, which keeps the switches alive and the iteration valid
  // should a transition change `contacts`.
  OnEnterOf(*this, *coil, StateName::active, [](RelayBase& r) {
    for (const auto& pair : std::vector<std::shared_ptr<NormallyOpenSwitch>>(r.contacts))
      pair->TransitionToState(StateName::active);
  });
  OnExitOf(*this, *coil, StateName::active, [](RelayBase& r) {
    for (const auto& pair : std::vector<std::shared_ptr<NormallyOpenSwitch>>(r.contacts))
      pair->TransitionToState(StateName::normal);
  });
}

void Relay::Setup() {
  // RelayBase has no Setup of its own, so this runs the one inherited from Locale, ahead of the
  // children that SetupRelay adds.
  RelayBase::Setup();
  SetupRelay({"Contacts"});
}

void TwoPoleRelay::Setup() {
  RelayBase::Setup();
  SetupRelay({"Pole 1", "Pole 2"});
}

void ThreePoleRelay::Setup() {
  RelayBase::Setup();
  SetupRelay({"Pole 1", "Pole 2", "Pole 3"});
}

// --- Multi-pole normally-closed switches

void TwoPoleNormallyClosedSwitch::Setup() {
  Locale::Setup();
  AddState(StateName::faulted);
  AddState(StateName::active);
  AddPole("Pole 1");
  AddPole("Pole 2");
  for (const auto& pole : std::vector<std::shared_ptr<NormallyClosedSwitch>>(poles))
    FollowDevice(pole);
}

void TwoPoleNormallyClosedSwitch::AddPole(const std::string& poleName) {
  poles.push_back(AddIsolatedChild<NormallyClosedSwitch>(poleName));
}

void TwoPoleNormallyClosedSwitch::FollowDevice(const std::shared_ptr<NormallyClosedSwitch>& pole) {
  for (StateName state : {StateName::active, StateName::normal, StateName::faulted}) {
    // The weak pointer keeps the stored action from owning the pole; once the pole is gone the
    // action does nothing.
    OnEnter(*this, state,
            [weakPole = std::weak_ptr<NormallyClosedSwitch>(pole),
             state](TwoPoleNormallyClosedSwitch&) {
              if (const auto p = weakPole.lock()) p->TransitionToState(state);
            });
  }
}

void ThreePoleNormallyClosedSwitch::Setup() {
  TwoPoleNormallyClosedSwitch::Setup();
  AddPole("Pole 3");
  // The base Setup has already coupled the first two poles. Just the new one is coupled here, as
  // another pass over the whole list would give the others duplicate actions.
  FollowDevice(poles.back());
}

}  // namespace Quorvanta::Electrical
