/*
 * Keeps the lighting settings in one record per world and exposes them as static getter and setter
 * pairs. Every accessor goes through S(), so it acts on the world that is current at the time of
 * the call. Values are stored as given, without range checks, and colours are returned by value,
 * so changing a returned colour does not change the setting.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Ref.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/runtime/PerWorld.h"

namespace engine {

namespace {

// The initial values here are the defaults a world sees until a setter runs; a new setting needs
// its default here and an accessor pair below.
struct Settings {
  AmbientMode ambientMode = AmbientMode::Skybox;
  Color ambientLight = Color(0.2f, 0.2f, 0.2f, 1.0f);
  Color ambientEquator = Color(0.1f, 0.1f, 0.1f, 1.0f);
  Color ambientGround = Color(0.05f, 0.05f, 0.05f, 1.0f);
  float ambientIntensity = 1.0f;
  // Held as a Ref and not a raw pointer, so that the getter can answer null once the light has
  // been destroyed. The skybox material is held the same way.
  Ref<Light> sun;
  float reflectionIntensity = 1.0f;
  DefaultReflectionMode reflectionMode = DefaultReflectionMode::Skybox;
  Ref<Material> skybox;
  bool fog = false;
  Color fogColor = Color(0.5f, 0.5f, 0.5f, 1.0f);
  float fogDensity = 0.01f;
};

// One set per world: a new world starts from the defaults.
Settings& S() {
  static PerWorld<Settings> settings;
  return settings.Get();
}

}  // namespace

AmbientMode RenderSettings::ambientMode() {
  return S().ambientMode;
}
void RenderSettings::ambientMode(AmbientMode value) {
  S().ambientMode = value;
}
Color RenderSettings::ambientLight() {
  return S().ambientLight;
}
void RenderSettings::ambientLight(const Color& value) {
  S().ambientLight = value;
}
Color RenderSettings::ambientEquatorColor() {
  return S().ambientEquator;
}
void RenderSettings::ambientEquatorColor(const Color& value) {
  S().ambientEquator = value;
}
Color RenderSettings::ambientGroundColor() {
  return S().ambientGround;
}
void RenderSettings::ambientGroundColor(const Color& value) {
  S().ambientGround = value;
}
float RenderSettings::ambientIntensity() {
  return S().ambientIntensity;
}
void RenderSettings::ambientIntensity(float value) {
  S().ambientIntensity = value;
}
Light* RenderSettings::sun() {
  return S().sun.get();
}
void RenderSettings::sun(Light* value) {
  // Passing null clears the sun, and the getter then returns null.
  S().sun = Ref<Light>(value);
}
float RenderSettings::reflectionIntensity() {
  return S().reflectionIntensity;
}
void RenderSettings::reflectionIntensity(float value) {
  S().reflectionIntensity = value;
}
DefaultReflectionMode RenderSettings::defaultReflectionMode() {
  return S().reflectionMode;
}
void RenderSettings::defaultReflectionMode(DefaultReflectionMode value) {
  S().reflectionMode = value;
}
Material* RenderSettings::skybox() {
  return S().skybox.get();
}
void RenderSettings::skybox(Material* value) {
  S().skybox = Ref<Material>(value);
}
bool RenderSettings::fog() {
  return S().fog;
}
void RenderSettings::fog(bool value) {
  S().fog = value;
}
Color RenderSettings::fogColor() {
  return S().fogColor;
}
void RenderSettings::fogColor(const Color& value) {
  S().fogColor = value;
}
float RenderSettings::fogDensity() {
  return S().fogDensity;
}
void RenderSettings::fogDensity(float value) {
  S().fogDensity = value;
}

}  // namespace engine
