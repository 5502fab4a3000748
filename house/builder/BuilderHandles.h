#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace Quorvanta::House {

class ModHsEditProxy;

// The authoring host's handles and inspector controls, which the editing states ask for
// through their base (HighLightPoint, DragPointCallback, changeValue). Handles are asked
// for anew each time the pointer moves (the state's scene controls run then); a press on
// one takes the pointer until it is let go, and each move drags it to where the pointer's
// ray meets the horizontal plane through it (in a side view: to the ray's point nearest to
// it).
class BuilderHandles {
 public:
  using Drag = std::function<void(const engine::Vector3&)>;
  struct Handle {
    Drag onDrag;
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  struct Field {
    std::string label;
    float* value = nullptr;
    float minimum = 0.0f;
    float maximum = 0.0f;
  };

  struct Action {
    std::string label;
    std::function<void()> run;
  };

  explicit BuilderHandles(ModHsEditProxy& proxy) : proxy_(proxy) {}

  // The state's controls for this pointer position: handles and inspector fields.
  void Gather();
  // True when the ray passes close enough to the point; the point is then drawn
  // highlighted.
  bool HighLightPoint(const engine::Vector3& target, const engine::Ray& ray);
  void DragPointCallback(Drag onDrag, const engine::Vector3& at,
                         const engine::Quaternion& rotation);
  void changeValue(float& value, const std::string& label, float minimum, float maximum);

  // Pointer input; true when a handle took it (the state does not see it then).
  bool Press(int button, const engine::Ray& ray);
  bool Move(const engine::Ray& ray);
  bool Release(int button);
  bool dragging() const { return active_ >= 0; }

  // An inspector edit: the field of that label takes the value, kept within its bounds.
  // False with the reason when the current state shows no such field.
  bool SetValue(const std::string& label, float value, std::string* error);
  // An inspector button; false with the reason when the current state shows none such.
  bool Press(const std::string& label, std::string* error);
  // Draws the handles (the host's guide step).
  void Draw();

  const std::vector<Handle>& handles() const { return handles_; }
  const std::vector<Field>& fields() const { return fields_; }
  const std::vector<Action>& actions() const { return actions_; }

 private:
  // The host's own controls of the current state (sizes, merging, moving corners).
  void hostControls();
  std::string shown() const;

  ModHsEditProxy& proxy_;
  std::vector<Action> actions_;
  // Where two merged wall edges meet, from the first (0) to the second (1).
  float mergePoint_ = 0.5f;
  std::vector<Handle> handles_;
  std::vector<Field> fields_;
  int active_ = -1;
  Handle held_;
  // Below this vertical share of the ray's direction a drag is a side view's.
  static constexpr float kLevelRay = 0.2f;
};

}  // namespace Quorvanta::House
