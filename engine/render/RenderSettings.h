#pragma once

#include "engine/math/Color.h"

namespace engine {

class Light;
class Material;

enum class AmbientMode { Skybox = 0, Trilight = 1, Flat = 3, Custom = 4 };
enum class DefaultReflectionMode { Skybox = 0, Custom = 1 };

// The lighting settings of the world: ambient light, the sun, reflections, the skybox.
// They start from their defaults in every new world (Engine::Reset).
class RenderSettings {
 public:
  RenderSettings() = delete;

  static AmbientMode ambientMode();
  static void ambientMode(AmbientMode value);
  // The flat ambient colour (the sky colour of the trilight).
  static Color ambientLight();
  static void ambientLight(const Color& value);
  static Color ambientSkyColor() { return ambientLight(); }
  static void ambientSkyColor(const Color& value) { ambientLight(value); }
  static Color ambientEquatorColor();
  static void ambientEquatorColor(const Color& value);
  static Color ambientGroundColor();
  static void ambientGroundColor(const Color& value);
  static float ambientIntensity();
  static void ambientIntensity(float value);
  // The directional light of the sky; null when none is set or it was destroyed.
  static Light* sun();
  static void sun(Light* value);
  static float reflectionIntensity();
  static void reflectionIntensity(float value);
  static DefaultReflectionMode defaultReflectionMode();
  static void defaultReflectionMode(DefaultReflectionMode value);
  // Null when none is set or it was destroyed.
  static Material* skybox();
  static void skybox(Material* value);
  static bool fog();
  static void fog(bool value);
  static Color fogColor();
  static void fogColor(const Color& value);
  static float fogDensity();
  static void fogDensity(float value);
};

}  // namespace engine
