#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace Quorvanta::InteractionSystem {

// What the loaded scene offers the learner: its interactable objects with their current
// states, and its links to the electrical model with the nodes they found.
class InteractionReport {
 public:
  using Json = nlohmann::ordered_json;

  // [{path, id, state}] for every interactable object, in scene order.
  static Json Interactables();
  // [{path, kind, node, linked}] for every model link: kind is the link's type name, node
  // the linked node's model path (names joined by "/") or null.
  static Json Links();
  // [{path, id, kind, state, finished}] for every scenario step: kind is its type name,
  // state the name of its current state.
  static Json Steps();
  // {score, percent_complete, answers} of the attempt last built (the answers are the JSON
  // text sent), or null before the first.
  static Json Assessment();
  // Both lists as text for people.
  static void WriteText(const Json& interactables, const Json& links, std::ostream& out);
};

}  // namespace Quorvanta::InteractionSystem
