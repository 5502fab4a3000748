#pragma once

#include <string>

namespace engine {

// How the device reaches the internet.
enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

// What the host reports of the device: network reachability, battery level and the
// application's package identifier. A headless host reports the values set here, so a
// test or a play decides them; each world starts from the defaults.
class DeviceStatus {
 public:
  static constexpr const char* kDefaultPackageIdentifier = "com.quorvanta.simulator";

  static NetworkReachability internetReachability();
  // 0 to 1; negative when the level cannot be read.
  static float batteryLevel();
  static std::string packageIdentifier();

  static void SetInternetReachability(NetworkReachability value);
  static void SetBatteryLevel(float value);
  static void SetPackageIdentifier(std::string value);
};

}  // namespace engine
