#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The system pointer cursor. Headless, the cursor is recorded: the texture shown (null
// for the default arrow), its hot spot in texture pixels, and how often it was set.
class Cursor {
 public:
  Cursor() = delete;

  // Shows `texture` with its hot spot at `hotspot`; null restores the default cursor.
  static void SetCursor(Texture2D* texture, Vector2 hotspot);
  static Texture2D* current();
  static Vector2 hotspot();
  // Calls of SetCursor that changed the texture or the hot spot.
  static int32_t changes();
  // Back to the default cursor, no changes counted (a new world).
  static void Reset();
};

}  // namespace engine
