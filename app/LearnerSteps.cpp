#include "app/LearnerSteps.h"

#include <cmath>
#include <map>

#include "engine/runtime/Time.h"

namespace Quorvanta::App {

namespace {
// Built on first use: kinds register from static initialisers of other files.
std::map<std::string, LearnerSteps::Kind>& Kinds() {
  static std::map<std::string, LearnerSteps::Kind> kinds;
  return kinds;
}
}  // namespace

void LearnerContext::Frames(int count) {
  for (int i = 0; i < count && !stopped(); ++i)
    frame();
}

void LearnerContext::Seconds(double seconds) {
  if (!(seconds > 0.0)) return;
  const double end = engine::Time::timeAsDouble() + seconds;
  // A paused clock must not hold the play: at most one frame per millisecond waited.
  const double limit = std::ceil(seconds * 1000.0) + 2.0;
  for (double i = 0; i < limit && engine::Time::timeAsDouble() < end && !stopped(); ++i)
    frame();
}

void LearnerSteps::Add(const std::string& name, Kind kind) {
  Kinds()[name] = std::move(kind);
}

const LearnerSteps::Kind* LearnerSteps::Find(const std::string& name) {
  const auto found = Kinds().find(name);
  return found == Kinds().end() ? nullptr : &found->second;
}

}  // namespace Quorvanta::App
