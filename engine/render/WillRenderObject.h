#pragma once

namespace engine {

class Camera;

// Implemented by a behaviour that must bring its object up to date just before a camera
// draws it (a dimension line that follows end points moved late in the frame). The call
// comes once per camera render, before anything is drawn, for each implementer that is
// active and enabled on an object with an active and enabled renderer on a layer that the
// camera draws. Several cameras render an object several times; an object no camera draws
// gets no call.
class IWillRenderObject {
 public:
  virtual void OnWillRenderObject() = 0;

 protected:
  IWillRenderObject();
  IWillRenderObject(const IWillRenderObject& other);
  IWillRenderObject& operator=(const IWillRenderObject&) { return *this; }
  virtual ~IWillRenderObject();
};

class WillRenderObject {
 public:
  WillRenderObject() = delete;

  // Calls the implementers that `camera` is about to draw, in the order they were made;
  // one destroyed by an earlier call is skipped, and what one throws is logged. Every
  // camera render runs this once, with or without OpenGL. True when an implementer was
  // called (it may have changed what is drawn).
  static bool Notify(Camera& camera);
};

}  // namespace engine
