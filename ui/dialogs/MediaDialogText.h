#pragma once

#include <string>
#include <vector>

namespace Quorvanta::UI {

class MaterialDialog;

// What a text presenter prints as the body of an image or video dialog: the picture's
// size (and zoom), or the video's source, time reached and state. Other kinds: nothing.
namespace MediaDialogText {

std::vector<std::string> Describe(const MaterialDialog& dialog);

}  // namespace MediaDialogText

}  // namespace Quorvanta::UI
