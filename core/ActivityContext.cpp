/*
 * Keeps one Context record per engine world and exposes it through static accessors. Work that
 * needs to know a learning resource goes through the function pointers in hooks(), and each of
 * them is tested for null before it is called. Language, region and measurement system are stored
 * as raw strings and turned into enumerations only when read, so a write through their references
 * takes effect at the next read.
 */
#include "core/ActivityContext.h"

#include "engine/runtime/PerWorld.h"

namespace Quorvanta {

namespace {
// Gives null while no hook is installed, so code that reads the current resource must allow for
// null, as levelMode() does.
std::shared_ptr<WebPlatform::LearningResource> EmptyResource() {
  auto make = ActivityContext::hooks().emptyResource;
  return make != nullptr ? make() : nullptr;
}

struct Context {
  // Runs when a Context is constructed. A hook installed after that does not alter the resource
  // already stored; Reset() has to be called to get one from it.
  std::shared_ptr<WebPlatform::LearningResource> currentLearningResource = EmptyResource();
  std::string currentAppName;
  std::string currentAppId;
  std::string currentSceneId;
  std::string currentLearningResourceId;
  bool scormMode = false;
  ActivityContext::BothandsMode botHands = ActivityContext::BothandsMode::None;
  std::string language_str = "en_us";
  std::string measurementSystem_str = "Imperial";
  std::string region_str = "us";
};
engine::PerWorld<Context> context;
}  // namespace

ActivityContext::Hooks& ActivityContext::hooks() {
  // One table for the whole process, unlike the context, so installed hooks stay in place across
  // worlds. A local static is built on first use, which makes it usable from other static
  // initialisers.
  static Hooks installed;
  return installed;
}

std::shared_ptr<WebPlatform::LearningResource>& ActivityContext::currentLearningResource() {
  return context->currentLearningResource;
}
const std::string& ActivityContext::currentAppName() {
  return context->currentAppName;
}
void ActivityContext::currentAppName(const std::string& value) {
  context->currentAppName = value;
  // Called after the store so that the hook reads the new name through currentAppName(). It also
  // runs when the name is unchanged.
  if (hooks().appNameChanged != nullptr) hooks().appNameChanged();
}
const std::string& ActivityContext::currentAppId() {
  return context->currentAppId;
}
void ActivityContext::currentAppId(const std::string& value) {
  context->currentAppId = value;
}
const std::string& ActivityContext::currentSceneId() {
  return context->currentSceneId;
}
void ActivityContext::currentSceneId(const std::string& value) {
  context->currentSceneId = value;
}
const std::string& ActivityContext::currentLearningResourceId() {
  return context->currentLearningResourceId;
}
void ActivityContext::currentLearningResourceId(const std::string& value) {
  context->currentLearningResourceId = value;
}
bool& ActivityContext::scormMode() {
  return context->scormMode;
}
ActivityContext::BothandsMode& ActivityContext::botHands() {
  return context->botHands;
}
std::string& ActivityContext::language_str() {
  return context->language_str;
}
std::string& ActivityContext::measurementSystem_str() {
  return context->measurementSystem_str;
}
std::string& ActivityContext::region_str() {
  return context->region_str;
}

ActivityContext::LevelMode ActivityContext::levelMode() {
  const auto& resource = context->currentLearningResource;
  // The hook takes a reference, so the null test on the resource must come before the dereference
  // below.
  if (resource == nullptr || hooks().levelMode == nullptr) return LevelMode::None;
  return hooks().levelMode(*resource);
}

Globalization::Language ActivityContext::GetLanguage() {
  if (context->language_str == "es_mx") return Globalization::Language::ES_MX;
  if (context->language_str == "en_za") return Globalization::Language::EN_ZA;
  return Globalization::Language::EN_US;
}
Globalization::Region ActivityContext::GetRegion() {
  return context->region_str == "za" ? Globalization::Region::ZA : Globalization::Region::US;
}
Globalization::MeasurementSystem ActivityContext::GetMeasurementSystem() {
  return context->measurementSystem_str == "Metric" ? Globalization::MeasurementSystem::Metric
                                                    : Globalization::MeasurementSystem::Imperial;
}

// Replaces only the resource; the app name, ids, language, region and flags keep their values.
void ActivityContext::Reset() {
  context->currentLearningResource = EmptyResource();
}

}  // namespace Quorvanta
