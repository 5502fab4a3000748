#pragma once

#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/elements/image/IOverlayElement.h"

namespace engine {
class Button;
class RawImage;
class Texture2D;
}  // namespace engine

namespace Quorvanta::UI {
class MaterialDropdown;
}

namespace Quorvanta::UI::ResourceUI {

class ImageElementData;
class LinearProgressIndicator;
class OverlayContainer;

// Shows an image element: the picture (with a progress bar while it loads and an expand
// button once it has), kept at its aspect ratio, with the overlay grid laid over it.
// The wiring diagram derives from it.
class ImageElementView : public WindowElementView, public IOverlayContainer {
 public:
  ImageElementView();
  // A copy starts without a container of its own.
  ImageElementView(const ImageElementView& other);
  ~ImageElementView() override;
  QV_CLONEABLE(ImageElementView)

  static constexpr const char* kTemplate = "ResourceUI/WindowElements/ImageElement";
  static constexpr const char* kImageRoute = "WindowElement/Content/Image";
  static constexpr const char* kExpandRoute = "Expand";
  static constexpr const char* kProgressRoute = "Progress";
  static constexpr const char* kLayerVisibilityRoute = "LayerVisibility";
  static constexpr const char* kUrl = "url";
  static constexpr const char* kOverlayGridSize = "overlayGridSize";
  static constexpr const char* kAspectRatio = "aspectRatio";
  static constexpr float kDefaultGridSide = 30.0f;
  static constexpr float kImageMargin = 5.0f;
  static constexpr float kLeastHeight = 40.0f;
  // A grid side that does not read as a number in the size prompt.
  static constexpr float kUnreadGridSide = 10.0f;

  engine::Ref<engine::RawImage> image;
  engine::Ref<engine::Button> expandButton;
  engine::Ref<LinearProgressIndicator> progressIndicator;
  engine::Ref<MaterialDropdown> layerVisibilityDropdown;

  ImageElementData* imageData() const;

  // "url", empty when absent. Setting stores it and reloads the picture.
  std::string url() const;
  void url(const std::string& value);
  // "overlayGridSize", 30 x 30 when absent, each side within [1, 1024]. Setting stores
  // the clamped size and lays the grid out again.
  engine::Vector2 overlayGridSize() const;
  void overlayGridSize(engine::Vector2 value);
  // "aspectRatio" (height over width), 0 when absent.
  float aspectRatio() const;
  void aspectRatio(float value);

  // The container, made on first use and kept for the life of the view.
  OverlayContainer* overlayContainer() override;

  using TextureCallback = engine::Delegate<engine::Texture2D*>;
  using ProgressCallback = engine::Delegate<float, bool>;
  // Loads the picture for the current "url" (its translation for this element first);
  // the callbacks follow the view's own handling. A picture that arrives after the view
  // is gone or its address changed is dropped.
  virtual void LoadImage(TextureCallback onFinished = {}, ProgressCallback onProgress = {});

  void OnEnable() override;
  void Draw(std::shared_ptr<UIData> record) override;
  void OnAdminEditMode(bool on) override;
  // "Set Image URL" and "Set Overlay Grid Size" after the base's header and label entries.
  OptionDataList EditorOptions() override;
  void SetLayoutHorizontal() override;
  void CalculateLayoutInputVertical() override;

  // "Image Element": adds a new empty image element under the parent view.
  static std::shared_ptr<OptionData> AddAsChildElementOption(UIView* parent,
                                                             engine::Transform* contentParent);

  // The layer list on the visibility dropdown: one entry per layer in creation order,
  // each switching its layer; then the list opens.
  void ShowLayerVisibilityList();
  // The editor prompts.
  void ShowImageURLPrompt();
  void ShowOverlayGridSizePrompt();
  // Lays the grid over the image; hidden outside admin edit mode.
  void DrawOverlayContainer();

  void RemapRefs(const engine::RefRemap& remap) override;

 private:
  void Arrived(engine::Texture2D* texture, const std::string& address);
  // Logs that the picture at the address is not shown, and why (refused, not decoded).
  void NotShown(const std::string& address, const std::string& reason) const;

  std::unique_ptr<OverlayContainer> container_;
  // The address of the latest load; older arrivals are dropped.
  std::string loadingAddress_;
  int loadGeneration_ = 0;
};

}  // namespace Quorvanta::UI::ResourceUI
