/*
 * Fills the type registry with the node classes of the electrical catalogue, pairing a text name
 * and module with the C++ class and its base. One function does it in a single pass and keeps no
 * state of its own; what it learns goes into the registry it is handed. Classes whose base is also
 * registered here come after that base, as PCO does after NormallyClosedSwitch. The more general
 * bases Locale, ElectricalComponent, Switch, Source and Terminal are only named here, not
 * registered.
 */
#include "electrical/components/CatalogueTypes.h"

#include <string>

#include "core/SystemModule.h"
#include "electrical/components/GasComponents.h"
#include "electrical/components/Loads.h"
#include "electrical/components/Modulators.h"
#include "electrical/components/Motors.h"
#include "electrical/components/OtherComponents.h"
#include "electrical/components/PowerConversion.h"
#include "electrical/components/Relays.h"
#include "electrical/components/Switches.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::Electrical {

void RegisterCatalogueTypes(engine::Registry& r) {
  // The prefix is joined to the literal on each line, so "Relay" becomes
  // "Quorvanta.Electrical.Relay". The literal is separate from the template argument: renaming a
  // C++ class leaves its registered name alone, and changing the literal changes the name
  // definitions have to use.
  const std::string ns = "Quorvanta.Electrical.";
  const std::string m = kSystemModule;
  // Switches and relays
  engine::RegisterClass<NormallyOpenSwitch>(ns + "NormallyOpenSwitch", m, r).Base<Switch>();
  engine::RegisterClass<NormallyClosedSwitch>(ns + "NormallyClosedSwitch", m, r).Base<Switch>();
  engine::RegisterClass<PressureSwitch>(ns + "PressureSwitch", m, r).Base<Switch>();
  // The direct base is given, not the root one: Switch is reached through NormallyClosedSwitch,
  // registered two lines up.
  engine::RegisterClass<PCO>(ns + "PCO", m, r).Base<NormallyClosedSwitch>();
  engine::RegisterClass<ChangeoverSwitch>(ns + "ChangeoverSwitch", m, r).Base<Switch>();
  engine::RegisterClass<Photocell>(ns + "Photocell", m, r).Base<ElectricalComponent>();
  engine::RegisterClass<Relay>(ns + "Relay", m, r).Base<Locale>();
  engine::RegisterClass<TwoPoleRelay>(ns + "TwoPoleRelay", m, r).Base<Locale>();
  engine::RegisterClass<ThreePoleRelay>(ns + "ThreePoleRelay", m, r).Base<Locale>();
  engine::RegisterClass<TwoPoleNormallyClosedSwitch>(ns + "TwoPoleNormallyClosedSwitch", m, r)
      .Base<Locale>();
  // Registered as a kind of the two-pole switch, not directly of Locale as the three-pole relay
  // is.
  engine::RegisterClass<ThreePoleNormallyClosedSwitch>(ns + "ThreePoleNormallyClosedSwitch", m, r)
      .Base<TwoPoleNormallyClosedSwitch>();
  // Motors and compressors
  engine::RegisterClass<Motor>(ns + "Motor", m, r).Base<ElectricalComponent>();
  engine::RegisterClass<TwoPhaseMotor>(ns + "TwoPhaseMotor", m, r).Base<Locale>();
  engine::RegisterClass<ThreePhaseWyeMotor>(ns + "ThreePhaseWyeMotor", m, r).Base<Locale>();
  engine::RegisterClass<DigitalCompressor>(ns + "DigitalCompressor", m, r).Base<Locale>();
  // Power conversion
  engine::RegisterClass<Transformer>(ns + "Transformer", m, r).Base<Locale>();
  engine::RegisterClass<Inverter>(ns + "Inverter", m, r).Base<Locale>();
  engine::RegisterClass<DCOptimizer>(ns + "DCOptimizer", m, r).Base<Source>();
  engine::RegisterClass<Diode>(ns + "Diode", m, r).Base<ElectricalComponent>();
  // Loads and sensors
  engine::RegisterClass<ResistiveLoad>(ns + "ResistiveLoad", m, r).Base<ElectricalComponent>();
  engine::RegisterClass<ResistiveHeater>(ns + "ResistiveHeater", m, r).Base<ElectricalComponent>();
  engine::RegisterClass<Thermostat>(ns + "Thermostat", m, r).Base<NormallyOpenSwitch>();
  // Continues a chain made above: Thermistor, Thermostat, NormallyOpenSwitch, Switch.
  engine::RegisterClass<Thermistor>(ns + "Thermistor", m, r).Base<Thermostat>();
  engine::RegisterClass<TCO>(ns + "TCO", m, r).Base<NormallyClosedSwitch>();
  // Other nodes
  engine::RegisterClass<Capacitor>(ns + "Capacitor", m, r).Base<ElectricalComponent>();
  engine::RegisterClass<ElectricLight>(ns + "ElectricLight", m, r).Base<ElectricalComponent>();
  engine::RegisterClass<Door>(ns + "Door", m, r).Base<Locale>();
  engine::RegisterClass<Room>(ns + "Room", m, r).Base<Locale>();
  engine::RegisterClass<GroundingBar>(ns + "GroundingBar", m, r).Base<Terminal>();
  engine::RegisterClass<FaultableLocale>(ns + "FaultableLocale", m, r).Base<Locale>();
  engine::RegisterClass<ActiveFaultableLocale>(ns + "ActiveFaultableLocale", m, r)
      .Base<FaultableLocale>();
  engine::RegisterClass<Memory>(ns + "Memory", m, r).Base<Locale>();
  engine::RegisterClass<Region>(ns + "Region", m, r).Base<Locale>();
  engine::RegisterClass<PressurizedRegion>(ns + "PressurizedRegion", m, r).Base<Locale>();
  // Gas, pressure and heat
  engine::RegisterClass<GasValve>(ns + "GasValve", m, r).Base<ElectricalComponent>();
  // The gas supply line and the burner sit directly on Locale and so have no electrical terminals
  // of their own, while the gas valve is a full electrical component with a coil.
  engine::RegisterClass<GasSupplyLine>(ns + "GasSupplyLine", m, r).Base<Locale>();
  engine::RegisterClass<Burner>(ns + "Burner", m, r).Base<Locale>();
  engine::RegisterClass<PressureVessel>(ns + "PressureVessel", m, r).Base<Locale>();
  engine::RegisterClass<ChangeoverValve>(ns + "ChangeoverValve", m, r).Base<ElectricalComponent>();
  // Only the Locale base is named; the class also implements ITickable, which this entry does not
  // mention.
  engine::RegisterClass<HeatExchanger>(ns + "HeatExchanger", m, r).Base<Locale>();
  // Modulators, clock and randomizer
  engine::RegisterClass<ScalingModulator>(ns + "ScalingModulator", m, r).Base<Locale>();
  engine::RegisterClass<RateModulator>(ns + "RateModulator", m, r).Base<Locale>();
  engine::RegisterClass<Clock>(ns + "Clock", m, r).Base<Locale>();
  engine::RegisterClass<Randomizer>(ns + "Randomizer", m, r).Base<Locale>();
  // Must name Randomizer, as the C++ class does, because its pressure is built on the randomizer's
  // constant.
  engine::RegisterClass<PressureContributor>(ns + "PressureContributor", m, r).Base<Randomizer>();
}

}  // namespace Quorvanta::Electrical
