/*
 * Static accessors over the application state of the current Engine world. Quit only records the
 * request; the frame loop polls it and raises the quitting signal.
 */
#include "engine/runtime/Application.h"

#include "engine/runtime/Engine.h"

namespace engine {

namespace {
// Looked up on every call because Engine::Reset replaces the state object, which would leave a
// kept reference dangling.
detail::ApplicationState& S() {
  return Engine::Get().application();
}
}  // namespace

void Application::Quit(int32_t exitCode) {
  // After Quit(3), a later Quit(0) returns here and exitCode() stays 3.
  if (S().quitRequested) return;
  S().quitRequested = true;
  S().exitCode = exitCode;
}
bool Application::quitRequested() {
  return S().quitRequested;
}
int32_t Application::exitCode() {
  return S().exitCode;
}
bool Application::isPlaying() {
  return S().isPlaying;
}
void Application::isPlaying(bool value) {
  S().isPlaying = value;
}
PlatformKind Application::platform() {
  return S().platform;
}
void Application::platform(PlatformKind value) {
  S().platform = value;
}
bool Application::isMobilePlatform() {
  return S().platform == PlatformKind::Android || S().platform == PlatformKind::IOS;
}
bool Application::isVR() {
  return S().isVR;
}
void Application::isVR(bool value) {
  S().isVR = value;
}
bool Application::isFocused() {
  return S().isFocused;
}
void Application::isFocused(bool value) {
  S().isFocused = value;
}
bool Application::isDevelopmentEnvironment() {
  return S().isDevelopmentEnvironment;
}
void Application::isDevelopmentEnvironment(bool value) {
  S().isDevelopmentEnvironment = value;
}
// The signal belongs to the world's state, so a reset starts with a new one.
Signal<>& Application::quitting() {
  return S().quitting;
}

}  // namespace engine
