#include "platform/DownloadedDataDebug.h"

#include <chrono>
#include <ctime>

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(DownloadedDataDebug) {
  engine::RegisterClass<DownloadedDataDebug>("Quorvanta.WebPlatform.DownloadedDataDebug",
                                             kSystemModule, registry)
      .SceneSaverIgnore()
      .Field("fromActivityController", &DownloadedDataDebug::fromActivityController);
}

void DownloadedDataDebug::Awake() {
  DownloadedDataDebug* current = instance.get();
  if (current != nullptr && current != this && current->alive()) {
    engine::Object::Destroy(this);
    return;
  }
  instance = this;
}

void DownloadedDataDebug::BeginRecording() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof(text), "%m/%d/%Y %H:%M:%S", &local);
  results.dateTime = text;
}

}  // namespace Quorvanta::WebPlatform
