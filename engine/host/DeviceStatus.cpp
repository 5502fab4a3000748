/*
 * Getters and setters work on one Status record reached through PerWorld, so a value set in one
 * world leaves the others at their own. Values are stored as given, without range checks.
 */
#include "engine/host/DeviceStatus.h"

#include "engine/runtime/PerWorld.h"

namespace engine {

namespace {

struct Status {
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // Negative means unreadable, so the level counts as unknown until one is set.
  float battery = -1.0f;
  std::string package = DeviceStatus::kDefaultPackageIdentifier;
};

PerWorld<Status> status;

}  // namespace

NetworkReachability DeviceStatus::internetReachability() {
  return status->reachability;
}

float DeviceStatus::batteryLevel() {
  return status->battery;
}

std::string DeviceStatus::packageIdentifier() {
  return status->package;
}

void DeviceStatus::SetInternetReachability(NetworkReachability value) {
  status->reachability = value;
}

void DeviceStatus::SetBatteryLevel(float value) {
  status->battery = value;
}

void DeviceStatus::SetPackageIdentifier(std::string value) {
  status->package = std::move(value);
}

}  // namespace engine
