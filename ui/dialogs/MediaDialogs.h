#pragma once

#include <string>

#include "engine/core/Delegate.h"

namespace engine {
class Texture;
}

namespace Quorvanta::UI {

class DialogImage;
class DialogImageZoomable;
class DialogVideo;

// Making the image and video dialogs: copies of their templates under the dialog
// manager, initialised and shown. A template that cannot be made gives none.
namespace MediaDialogs {

constexpr const char* kZoomableTemplate = "Dialogs/DialogZoomable";
constexpr const char* kVideoTemplate = "Dialogs/DialogVideo";

// Registers the video, zoomable and image-body templates that have no builder yet.
void RegisterDefaultTemplates();

// A prepared image dialog on the generic template; hidden.
DialogImage* CreateImage();
// The image dialog with `texture`, shown non-modal.
DialogImage* ShowImage(engine::Texture* texture);
// The zoomable image dialog with `texture`, shown non-modal.
DialogImageZoomable* CreateImageZoomable(engine::Texture* texture);
// A prepared video dialog; hidden.
DialogVideo* CreateVideo();
// The video dialog playing `url`, shown modal; `percentagePlayed` gets the fraction
// played when it hides.
DialogVideo* ShowVideo(const std::string& url, engine::Delegate<float> percentagePlayed = {});

}  // namespace MediaDialogs

}  // namespace Quorvanta::UI
