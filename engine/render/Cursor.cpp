/*
 * Keeps one cursor record per world and counts real changes to it, so setting the same texture and
 * hot spot again has no effect.
 */
#include "engine/render/Cursor.h"

#include "engine/runtime/PerWorld.h"

namespace engine {
namespace {

struct CursorState {
  Ref<Texture2D> texture;
  Vector2 hotspot;
  int32_t changes = 0;
};

CursorState& State() {
  static PerWorld<CursorState> state;
  return state.Get();
}

}  // namespace

void Cursor::SetCursor(Texture2D* texture, Vector2 hotspot) {
  CursorState& state = State();
  // Zeroed before the comparison: SetCursor(null, (3, 4)) on a default cursor then compares equal
  // and is not counted.
  if (texture == nullptr) hotspot = Vector2(0.0f, 0.0f);
  if (state.texture.get() == texture && state.hotspot == hotspot) return;
  state.texture = texture;
  state.hotspot = hotspot;
  ++state.changes;
}

Texture2D* Cursor::current() {
  return State().texture.get();
}
Vector2 Cursor::hotspot() {
  return State().hotspot;
}
int32_t Cursor::changes() {
  return State().changes;
}
void Cursor::Reset() {
  State() = CursorState{};
}

}  // namespace engine
