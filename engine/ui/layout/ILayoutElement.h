#pragma once

#include <cstdint>

namespace engine {

// A component that reports layout sizes for its rectangle. A value of -1 means "not set".
// CalculateLayoutInputHorizontal runs before the widths are read, and
// CalculateLayoutInputVertical before the heights, children before parents.
class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  // Among elements on one rectangle, the highest priority that sets a value wins.
  virtual int32_t layoutPriority() const = 0;
};

// A component that sets rectangles: horizontally first (parents before children), then
// vertically.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller of its children's rectangles.
class ILayoutGroup : public ILayoutController {};

// A controller of its own rectangle; runs before the groups on the same object.
class ILayoutSelfController : public ILayoutController {};

// A rectangle that layout groups leave alone when `ignoreLayout` is set.
class ILayoutIgnorer {
 public:
  virtual ~ILayoutIgnorer() = default;
  virtual bool ignoreLayout() const = 0;
};

}  // namespace engine
