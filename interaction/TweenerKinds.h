#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "interaction/Tweener.h"

namespace Quorvanta {

// Fades the object's canvas group to `fadeTo`, then to |fadeTo - 1|, from its current
// alpha; it records nothing.
class TweenerAlpha : public Tweener {
 public:
  QV_CLONEABLE(TweenerAlpha)
  TweenerAlpha() = default;
  TweenerAlpha(const TweenerAlpha& other) = default;

  float fadeTo = 0.0f;

  void Animate() override;
};

// Tints the object's image or text to `colorTo`, then back to the recorded colour.
class TweenerColor : public Tweener {
 public:
  QV_CLONEABLE(TweenerColor)
  enum class ComponentType : int32_t { Image = 0, Text = 1 };

  TweenerColor() = default;
  TweenerColor(const TweenerColor& other) = default;

  ComponentType type = ComponentType::Text;
  engine::Color colorTo{0.0f, 0.0f, 0.0f, 1.0f};

  void SetDefaults() override;
  void Animate() override;

 private:
  engine::Color current() const;
  engine::Color recorded_{0.0f, 0.0f, 0.0f, 1.0f};
};

// Moves the anchored position (UI space, z read as 0), the local position (UseLocal) or
// the world position to `MoveTo`, then back.
class TweenerPosition : public Tweener {
 public:
  QV_CLONEABLE(TweenerPosition)
  TweenerPosition() = default;
  TweenerPosition(const TweenerPosition& other) = default;

  engine::Vector3 MoveTo{1.0f, 1.0f, 1.0f};
  // Stored with scenes; not read.
  std::string tweenType;

  void SetDefaults() override;
  void Animate() override;

 private:
  engine::Vector3 current() const;
  void Write(const engine::Vector3& value);
  engine::Vector3 recorded_{0.0f, 0.0f, 0.0f};
};

// Turns the object to `RotateTo` (local angles when UseLocal), then back to the local
// angles it had.
class TweenerRotation : public Tweener {
 public:
  QV_CLONEABLE(TweenerRotation)
  TweenerRotation() = default;
  TweenerRotation(const TweenerRotation& other) = default;

  engine::Vector3 RotateTo{0.0f, 0.0f, 0.0f};

  void SetDefaults() override;
  void Animate() override;

 private:
  engine::Vector3 recorded_{0.0f, 0.0f, 0.0f};
};

// Sizes the UI rect (UI space) or the local scale's x and y to `ScaleTo`, then back.
// Outside UI space the local scale is written as (x, y, 0).
class TweenerScale : public Tweener {
 public:
  QV_CLONEABLE(TweenerScale)
  TweenerScale() = default;
  TweenerScale(const TweenerScale& other) = default;

  engine::Vector2 ScaleTo{75.0f, 75.0f};

  void SetDefaults() override;
  void Animate() override;

 private:
  engine::Vector2 current() const;
  void Write(const engine::Vector2& value);
  engine::Vector2 recorded_{0.0f, 0.0f};
};

}  // namespace Quorvanta
