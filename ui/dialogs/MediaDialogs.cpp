/*
 * Creates image, zoomable image and video dialogs from UI templates. Each creation goes through
 * MakeDialogObject, which makes sure the default templates are registered and then builds the
 * object for a path under the dialog manager. The image kinds add their dialog component to that
 * object, while the video template already carries its own. ShowImage and ShowVideo then hand over
 * the texture or address and show the dialog, and null is returned when no dialog could be made.
 */
#include "ui/dialogs/MediaDialogs.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/layout/AspectRatioFitter.h"
#include "engine/ui/text/Text.h"
#include "ui/dialogs/DialogImage.h"
#include "ui/dialogs/DialogImageZoomable.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogTemplates.h"
#include "ui/dialogs/DialogVideo.h"
#include "ui/dialogs/DialogVideoTimeSlider.h"

namespace Quorvanta::UI::MediaDialogs {

namespace {
using engine::SceneObject;

// Returns null for a missing child, which lets the builders skip that part.
SceneObject* Part(SceneObject& root, const char* name) {
  engine::Transform* found = root.transform()->Find(name);
  return found ? found->sceneObject() : nullptr;
}

void MakeButton(SceneObject& root, const char* name, bool shown) {
  SceneObject* part = Part(root, name);
  if (part == nullptr) return;
  part->AddComponent<engine::Image>();
  part->AddComponent<engine::Button>();
  part->SetActive(shown);
}

// A template already present at the path is left alone, so one registered earlier wins over the
// default, and the registration can be repeated for each new dialog.
void Register(const char* path, std::function<void(SceneObject&)> builder) {
  if (!engine::Resources::HasTemplate(path)) engine::RegisterUITemplate(path, std::move(builder));
}

void BuildVideo(SceneObject& root) {
  DialogTemplates::BuildDialogParts(
      root,
      {DialogVideo::videoPlayerRoute, DialogVideo::playButtonRoute, DialogVideo::pauseButtonRoute,
       DialogVideo::fullScreenRoute, DialogVideo::windowScreenRoute, DialogVideo::timeSliderRoute});
  if (SceneObject* player = Part(root, DialogVideo::videoPlayerRoute)) {
    player->AddComponent<engine::RawImage>();
    player->AddComponent<engine::AspectRatioFitter>();
  }
  MakeButton(root, DialogVideo::playButtonRoute, true);
  // Pause shows once the video plays; the window switch once it is full screen.
  MakeButton(root, DialogVideo::pauseButtonRoute, false);
  MakeButton(root, DialogVideo::fullScreenRoute, true);
  MakeButton(root, DialogVideo::windowScreenRoute, false);
  if (SceneObject* slider = Part(root, DialogVideo::timeSliderRoute)) {
    slider->AddComponent<engine::Slider>();
    // The slider and its text child are in place before the component that shows the time is
    // added.
    engine::UIFactory::CreateText(slider->transform(), "Time", "")->fontSize(14);
    slider->AddComponent<DialogVideoTimeSlider>();
  }
  // Added last, once the parts it works with have been built.
  root.AddComponent<DialogVideo>();
}

SceneObject* MakeDialogObject(const char* path) {
  DialogTemplates::RegisterDefaults();
  RegisterDefaultTemplates();
  DialogManager* manager = DialogManager::Instance();
  // Without a manager the object is made with no parent given.
  return DialogTemplates::Make(path, manager ? manager->sceneObject() : nullptr);
}
}  // namespace

void RegisterDefaultTemplates() {
  Register(DialogImage::bodyTemplatePath, [](SceneObject& root) {
    engine::UIFactory::CreateRawImage(root.transform(), DialogImage::imageRoute);
  });
  Register(kZoomableTemplate, [](SceneObject& root) {
    DialogTemplates::BuildDialogParts(root, {DialogImageZoomable::zoomRoute});
    MakeButton(root, DialogImageZoomable::zoomRoute, true);
  });
  Register(kVideoTemplate, BuildVideo);
}

DialogImage* CreateImage() {
  SceneObject* made = MakeDialogObject(DialogTemplates::kDialog);
  if (made == nullptr) return nullptr;
  auto* dialog = made->AddComponent<DialogImage>();
  dialog->Initialize(0.5f);
  return dialog;
}

DialogImage* ShowImage(engine::Texture* texture) {
  DialogImage* dialog = CreateImage();
  if (dialog == nullptr) return nullptr;
  // This is the second Initialize: CreateImage has already run the form that takes the background
  // alpha, and this one supplies the picture.
  dialog->Initialize(texture);
  dialog->Show();
  return dialog;
}

// Unlike CreateImage and CreateVideo, this also shows the dialog, so the caller has no Show left
// to make.
DialogImageZoomable* CreateImageZoomable(engine::Texture* texture) {
  SceneObject* made = MakeDialogObject(kZoomableTemplate);
  if (made == nullptr) return nullptr;
  auto* dialog = made->AddComponent<DialogImageZoomable>();
  dialog->Initialize(texture);
  dialog->Show();
  return dialog;
}

DialogVideo* CreateVideo() {
  SceneObject* made = MakeDialogObject(kVideoTemplate);
  if (made == nullptr) return nullptr;
  // Null when the template registered at this path carries no DialogVideo; the caller then gets
  // null although an object was made.
  auto* dialog = made->GetComponent<DialogVideo>();
  if (dialog != nullptr) dialog->Initialize(0.5f);
  return dialog;
}

DialogVideo* ShowVideo(const std::string& url, engine::Delegate<float> percentagePlayed) {
  DialogVideo* dialog = CreateVideo();
  if (dialog == nullptr) return nullptr;
  dialog->Initialize(url, std::move(percentagePlayed));
  dialog->Show();
  return dialog;
}

}  // namespace Quorvanta::UI::MediaDialogs
