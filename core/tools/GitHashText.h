#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace Quorvanta::Tools {

// Shows the build's commit on its text label: the first 4 characters of the commit hash
// text, or nothing when the text is missing or shorter.
class GitHashText : public engine::Behaviour {
 public:
  QV_CLONEABLE(GitHashText)

  // The text of the commit hash resource (empty when missing).
  std::string commitHashTxt;

  void Start() override;
  // The label text for a commit hash text.
  static std::string ShortHash(const std::string& hash);
};

}  // namespace Quorvanta::Tools
