#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it. `object` is cleared the moment the
// object is destroyed, before its memory goes, so handles read null from then on.
struct ObjectLife {
  Object* object = nullptr;
};
}  // namespace detail

// Flags that keep an object out of views and saved documents.
enum class HideFlags : uint32_t {
  None = 0,
  HideInHierarchy = 1,  // not shown in hierarchy views
  DontSave = 2,         // never written into a saved scene or document
  HideAndDontSave = 3,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
  return static_cast<HideFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr bool HasFlag(HideFlags flags, HideFlags flag) {
  return (flags & flag) == flag;
}

// Base of every engine object. Every object is owned by the object table from creation
// until it is destroyed; hierarchy and scene membership are links, not ownership.
// Copying an object (for Instantiate) gives a new identity with the same name and flags.
class Object {
 public:
  virtual ~Object();
  Object& operator=(const Object&) = delete;

  // A component's name is its scene object's name.
  virtual const std::string& name() const { return name_; }
  virtual void name(std::string value) { name_ = std::move(value); }
  // Unique per object in one world, in creation order, never 0.
  int32_t GetInstanceID() const { return id_; }
  HideFlags hideFlags() const { return hideFlags_; }
  void hideFlags(HideFlags value) { hideFlags_ = value; }

  // False once the object is destroyed (and while it is being destroyed).
  bool alive() const { return state_ == State::Alive; }
  // True from the start of its destruction on; its handles read null once it ends.
  bool destroying() const { return state_ != State::Alive; }

  // Destroys the object at the end of the frame, or `delay` seconds of scaled time later.
  // Destroying a scene object destroys its components and children.
  static void Destroy(Object* object, float delay = 0.0f);
  // Destroys the object at once. Its memory stays valid until the end of the frame, so a
  // caller inside one of its own methods may finish.
  static void DestroyImmediate(Object* object);
  // Keeps the object's root (a scene object, or a component's object) alive across
  // single scene loads. Same as SceneManager::DontDestroyOnLoad.
  static void DontDestroyOnLoad(Object* object);

 protected:
  Object();
  explicit Object(std::string name);
  Object(const Object& other);

  // False for objects that cannot be destroyed on their own (a transform); the refusal
  // is logged.
  virtual bool AllowDestroy() const { return true; }
  // Runs the destruction of this object's kind: callbacks, unlinking, and the
  // destruction of owned objects. Called once, with the object already marked
  // destroying. The base clears the handles and hands the memory to the table.
  virtual void DestroyNow();
  // Marks this object as being destroyed; false when it already was.
  bool MarkDestroying();
  // Clears every handle and moves ownership to the table's graveyard.
  void FinishDestroy();

 private:
  friend class ObjectTable;
  friend std::shared_ptr<detail::ObjectLife> LifeOf(const Object* object);

  enum class State : uint8_t { Alive, Destroying, Destroyed };

  std::string name_;
  int32_t id_ = 0;
  HideFlags hideFlags_ = HideFlags::None;
  State state_ = State::Alive;
  std::shared_ptr<detail::ObjectLife> life_;
};

// The liveness record of an object (null for a null object); handles keep it.
std::shared_ptr<detail::ObjectLife> LifeOf(const Object* object);

}  // namespace engine
