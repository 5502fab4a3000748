/*
 * Records the labels that hooked drawers emit during a pass, separately for each world. RunPass
 * fills one list while labels() keeps serving the previous one, and the two are swapped at the
 * end.
 */
#include "engine/ui/immediate/ImmediateGui.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/PerWorld.h"
#include "engine/runtime/Player.h"

namespace engine {

namespace {
struct Pass {
  Signal<> drawers;
  std::vector<ImmediateLabel> drawing;
  std::vector<ImmediateLabel> last;
  bool running = false;
};
PerWorld<Pass> pass;

// One frame-loop hook for the whole process; it runs the pass of the current world.
void HookIntoFrames() {
  // The static local makes the registration happen once, on the first AddDrawer call.
  static Connection hook =
      Player::AddService(PlayerStage::Render, Delegate<>([] { ImmediateGui::RunPass(); }));
}
}  // namespace

Connection ImmediateGui::AddDrawer(Delegate<> drawer) {
  HookIntoFrames();
  return pass->drawers.Connect(std::move(drawer));
}

void ImmediateGui::Label(const Rect& rect, const std::string& text) {
  Label(rect, text, Color(1, 1, 1, 1));
}

void ImmediateGui::Label(const Rect& rect, const std::string& text, const Color& color) {
  if (!pass->running) return;
  pass->drawing.push_back({rect, text, color});
}

void ImmediateGui::RunPass() {
  Pass& current = pass.Get();
  // A drawer that calls RunPass itself gets no nested pass, which would clear the labels recorded
  // so far.
  if (current.running) return;
  current.running = true;
  current.drawing.clear();
  try {
    current.drawers.Invoke();
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
  current.running = false;
  current.last.swap(current.drawing);
}

const std::vector<ImmediateLabel>& ImmediateGui::labels() {
  return pass->last;
}

bool ImmediateGui::inPass() {
  return pass->running;
}

}  // namespace engine
