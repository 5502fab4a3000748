/*
 * Keeps a picture, its expand button and its overlay grid in step with the element's record. Draw
 * binds the parts built by the template and starts LoadImage, whose answer comes back later
 * through delegates and ends in Arrived or NotShown. Address, grid size and aspect ratio live in
 * the record, so the setters write there first and then reload the picture or lay out the grid
 * again. Arrived stores the texture's ratio, which CalculateLayoutInputVertical later turns into a
 * height. A load counter shared by the delegates decides which answer still counts.
 */
#include "resource_ui/elements/image/ImageElementView.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/SystemModule.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/locale/Culture.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/AdminController.h"
#include "platform/assets/AssetBridge.h"
#include "resource_ui/PropertyDataKinds.h"
#include "resource_ui/UIViewEditOptions.h"
#include "resource_ui/WindowKinds.h"
#include "resource_ui/elements/PlacementEdit.h"
#include "resource_ui/elements/image/ImageElementData.h"
#include "resource_ui/elements/image/LinearProgressIndicator.h"
#include "resource_ui/elements/image/OverlayContainer.h"
#include "resource_ui/elements/image/OverlayLayer.h"
#include "resource_ui/views/ResourceElementBaseExtensions.h"
#include "ui/controls/MaterialDropdown.h"
#include "ui/dialogs/DialogManager.h"
#include "ui/dialogs/DialogPrompt.h"
#include "ui/dialogs/MediaDialogs.h"
#include "ui/localization/GlobalizationController.h"
#include "ui/style/FontAwesomeRegularHelper.h"
#include "ui/style/FontAwesomeSolidHelper.h"

namespace Quorvanta::UI::ResourceUI {

QV_REGISTER_TYPES(ImageElementView) {
  engine::RegisterClass<ImageElementView>("Quorvanta.UI.ResourceUI.ImageElementView", kSystemModule,
                                          registry);
}

namespace {
using engine::Vector2;

// The windows' add-child lists offer image elements.
const bool childKindRegistered = [] {
  // Runs during static initialisation; the bool exists only to give the registration call a place
  // to run.
  WindowKinds::RegisterChildKind("ImageElementView", &ImageElementView::AddAsChildElementOption);
  return true;
}();

// The edit handle's menu offers the image entries among the common ones.
const bool kindOptionsRegistered = [] {
  // The cast relies on the callback being given an ImageElementView, the type it is registered
  // under.
  UIViewEditOptions::RegisterKindOptions(
      typeid(ImageElementView), [](UIView& view, OptionDataList& list) {
        for (const auto& option : static_cast<ImageElementView&>(view).EditorOptions().options) {
          // Entries are picked by their exact text, so renaming one in EditorOptions without
          // changing it here drops it from the handle's menu.
          if (option->text == "Set Image URL" || option->text == "Set Overlay Grid Size")
            list.options.push_back(option);
        }
      });
  return true;
}();

// Yields null when the parent, the route or the component is missing, so callers can chain
// lookups: without a picture, the expand button, progress bar and dropdown all come out null too.
template <class T>
T* Under(const engine::Transform* parent, const char* route) {
  if (parent == nullptr) return nullptr;
  engine::Transform* found = parent->Find(route);
  return found ? found->sceneObject()->GetComponent<T>() : nullptr;
}

// The translation is looked up by the record's id and the "url" key, so two elements with the same
// stored address can load different pictures. Without a record the stored address is used as it
// is.
std::string Translated(const UIData* record, const std::string& stored) {
  if (record == nullptr) return stored;
  return Globalization::GlobalizationController::Instance()->GetTranslation(
      record->id, ImageElementView::kUrl, stored);
}

void Show(engine::Component* part, bool shown) {
  if (part != nullptr) part->sceneObject()->SetActive(shown);
}
}  // namespace

// The container and load counter are left at their defaults, because a unique_ptr cannot be copied
// and the copy has no loads of its own yet. A new part reference has to be added both here and in
// RemapRefs.
ImageElementView::ImageElementView(const ImageElementView& other)
    : WindowElementView(other),
      IOverlayContainer(other),
      image(other.image),
      expandButton(other.expandButton),
      progressIndicator(other.progressIndicator),
      layerVisibilityDropdown(other.layerVisibilityDropdown) {}

// The constructor and destructor are defined here because the header only forward-declares
// OverlayContainer, and the unique_ptr needs the complete type to delete it.
ImageElementView::ImageElementView() = default;
ImageElementView::~ImageElementView() = default;

ImageElementData* ImageElementView::imageData() const {
  return dynamic_cast<ImageElementData*>(data.get());
}

// A missing record, a missing entry and an entry without a value all read as an empty address,
// which LoadImage treats as "no picture".
std::string ImageElementView::url() const {
  auto entry = data ? data->GetPropertyData<StringPropertyData>(kUrl) : nullptr;
  return entry && entry->data ? *entry->data : std::string();
}

void ImageElementView::url(const std::string& value) {
  if (!data) return;
  data->SetPropertyData(std::make_shared<StringPropertyData>(kUrl, value));
  LoadImage();
}

// The stored value is clamped on reading as well as on writing, so a record holding 0 or an
// oversized side still gives a usable grid. The division in LoadImage depends on this.
Vector2 ImageElementView::overlayGridSize() const {
  auto entry = data ? data->GetPropertyData<Vector2PropertyData>(kOverlayGridSize) : nullptr;
  if (!entry) return {kDefaultGridSide, kDefaultGridSide};
  return OverlayContainer::ClampGridSize(entry->data);
}

void ImageElementView::overlayGridSize(Vector2 value) {
  if (!data) return;
  data->SetPropertyData(std::make_shared<Vector2PropertyData>(
      kOverlayGridSize, OverlayContainer::ClampGridSize(value)));
  DrawOverlayContainer();
}

float ImageElementView::aspectRatio() const {
  auto entry = data ? data->GetPropertyData<FloatPropertyData>(kAspectRatio) : nullptr;
  return entry ? entry->data : 0.0f;
}

// Only stores the ratio; the caller has to ask for a new layout if the height should follow at
// once, as Arrived does.
void ImageElementView::aspectRatio(float value) {
  if (data) data->SetPropertyData(std::make_shared<FloatPropertyData>(kAspectRatio, value));
}

OverlayContainer* ImageElementView::overlayContainer() {
  if (!container_) container_ = std::make_unique<OverlayContainer>();
  return container_.get();
}

// Has three outcomes: an empty address clears the picture, a hidden record stops before any
// request, and otherwise a request goes out. The caller's callbacks are used only in the last
// case, and onFinished only when a texture arrives.
void ImageElementView::LoadImage(TextureCallback onFinished, ProgressCallback onProgress) {
  // Every load makes the earlier ones stale.
  const int generation = ++loadGeneration_;
  const std::string stored = url();
  if (stored.empty()) {
    loadingAddress_.clear();
    if (image) image->texture(nullptr);
    const Vector2 grid = overlayGridSize();
    // With no picture the element takes the shape of its grid: 30 by 20 squares give a ratio of 20
    // / 30, about 0.67. Both sides are at least 1, so the division is defined.
    aspectRatio(grid.y / grid.x);
    if (progressIndicator) progressIndicator->Hide();
    Show(expandButton.get(), false);
    return;
  }
  // The counter has already moved on by now, so hiding an element also makes a pending answer
  // stale. The texture is left alone here; OnEnable loads again if there is none.
  if (data && data->isHidden()) return;
  // Clearing the old picture keeps it from standing in for the new address while loading, and lets
  // OnEnable recognise an element that still needs its picture.
  if (image) image->texture(nullptr);
  sceneObject()->SetActive(true);
  Show(expandButton.get(), false);
  if (progressIndicator) {
    progressIndicator->Show();
    progressIndicator->SetProgress(0.0f, false);
  }
  const std::string address = Translated(data.get(), stored);
  loadingAddress_ = address;
  engine::Ref<ImageElementView> self(this);
  // Tests the reference before reading the counter, because the view may be gone when a delegate
  // runs. If loads 4 and 5 overlap, the answer to 4 finds the counter at 5 and is ignored, even
  // when both used the same address.
  const auto current = [self, generation] { return self && self->loadGeneration_ == generation; };
  WebPlatform::AssetBridge::GetTexture2D(
      address,
      engine::Delegate<engine::Texture2D*>(
          [current, self, address, onFinished](engine::Texture2D* texture) {
            if (!current()) return;  // the view is gone or its address changed
            if (texture == nullptr) {
              self->NotShown(address, "it does not decode");
              return;
            }
            self->Arrived(texture, address);
            if (onFinished) onFinished(texture);
          }),
      WebPlatform::ProgressCallback([current, self, onProgress](float progress, bool done) {
        if (!current()) return;
        if (LinearProgressIndicator* bar = self->progressIndicator.get()) {
          bar->SetProgress(progress);
          // Either signal hides the bar, full progress or the done flag, so a load that ends
          // without reporting 1.0 does not leave it on screen.
          if (progress >= 1.0f || done) bar->Hide();
        }
        if (onProgress) onProgress(progress, done);
      }),
      WebPlatform::ErrorCallback([current, self, address](std::string error) {
        // An empty error text is not logged, and neither is an error from a load that has been
        // replaced.
        if (!error.empty() && current()) self->NotShown(address, error);
      }),
      false);
}

void ImageElementView::NotShown(const std::string& address, const std::string& reason) const {
  engine::Log::Warning("UI image \"" + (data ? data->id : std::string()) + "\" at \"" + address +
                       "\" is not shown: " + reason);
}

void ImageElementView::Arrived(engine::Texture2D* texture, const std::string& /*address*/) {
  if (image) image->texture(texture);
  // A texture 800 wide and 600 high stores 0.75. A width of zero is skipped to avoid dividing by
  // it, which leaves the previous ratio in the record.
  if (texture->width() > 0)
    aspectRatio(static_cast<float>(texture->height()) / static_cast<float>(texture->width()));
  if (engine::Button* button = expandButton.get()) {
    // The button outlives each picture, so the listener of the previous one must go first;
    // otherwise one click would also open the old texture.
    button->onClick.RemoveAllListeners();
    // The listener holds a reference and tests it at click time, since the texture may no longer
    // exist by then.
    engine::Ref<engine::Texture2D> held(texture);
    button->onClick.AddListener(engine::Delegate<>([held] {
      if (held) MediaDialogs::CreateImageZoomable(held.get());
    }));
    Show(button, true);
  }
  SetHidden();
  // The ratio stored above changes the minimum height, so the layout has to be worked out again.
  SetUIViewGroupDirty();
}

void ImageElementView::OnEnable() {
  WindowElementView::OnEnable();
  // Catches up on a picture that was never loaded, for instance because the record was hidden. If
  // a load is still pending it is started afresh, and the counter discards the earlier answer.
  if (image && image->texture() == nullptr && data) LoadImage();
}

// The parts must be bound before LoadImage, which clears the texture and shows the progress bar
// through them. The expand button starts hidden and is shown once a picture arrives.
void ImageElementView::Draw(std::shared_ptr<UIData> record) {
  WindowElementView::Draw(std::move(record));
  image = Under<engine::RawImage>(transform(), kImageRoute);
  engine::Transform* picture = image ? image->transform() : nullptr;
  expandButton = Under<engine::Button>(picture, kExpandRoute);
  Show(expandButton.get(), false);
  progressIndicator = Under<LinearProgressIndicator>(picture, kProgressRoute);
  layerVisibilityDropdown = Under<MaterialDropdown>(picture, kLayerVisibilityRoute);
  if (MaterialDropdown* dropdown = layerVisibilityDropdown.get()) {
    if (auto* button = dropdown->GetComponent<engine::Button>()) {
      engine::Ref<ImageElementView> self(this);
      // Clearing first keeps a repeated Draw from stacking listeners, which would rebuild and open
      // the list more than once per click.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener(engine::Delegate<>([self] {
        if (self) self->ShowLayerVisibilityList();
      }));
    }
    Show(dropdown, false);
  }
  LoadImage();
  // From here on children go onto the picture instead of the frame; ImageElementData::Draw reads
  // this right after the view has drawn.
  if (picture != nullptr) contentParent = picture;
  DrawOverlayContainer();
}

void ImageElementView::DrawOverlayContainer() {
  if (!image) return;
  OverlayContainer* container = overlayContainer();
  // The grid is laid out in both modes and hidden afterwards, so the container gets the current
  // size even when no lines are to be seen.
  container->ShowGrid(image->rectTransform(), overlayGridSize());
  if (!AdminEditMode()) container->HideGrid();
}

// Both edits below change only the left offset and pass the current y back in, so the bottom
// offset survives. The content is inset while editing and flush otherwise.
void ImageElementView::OnAdminEditMode(bool on) {
  WindowElementView::OnAdminEditMode(on);
  DrawOverlayContainer();
  if (auto* content = dynamic_cast<engine::RectTransform*>(transform()->Find(kContentRoute))) {
    PlacementEdit rect(content);
    rect.offsetMin(Vector2(on ? kEditInset : 0.0f, rect.offsetMin().y));
  }
  if (auto* root = dynamic_cast<engine::RectTransform*>(transform()->Find("WindowElement"))) {
    PlacementEdit rect(root);
    // The outer frame's left offset is set to zero in either mode; only the content inside it
    // moves.
    rect.offsetMin(Vector2(0.0f, rect.offsetMin().y));
  }
}

OptionDataList ImageElementView::EditorOptions() {
  OptionDataList list = WindowElementView::EditorOptions();
  engine::Ref<ImageElementView> self(this);
  auto setUrl = std::make_shared<OptionData>(
      "Set Image URL", FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::FILE_IMAGE),
      [self] {
        if (self) self->ShowImageURLPrompt();
      });
  auto setGrid = std::make_shared<OptionData>(
      "Set Overlay Grid Size", FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::TH), [self] {
        if (self) self->ShowOverlayGridSizePrompt();
      });
  // After the header, "Edit Label" and "Show Element ID".
  const size_t at = std::min<size_t>(3, list.options.size());
  list.options.insert(list.options.begin() + static_cast<std::ptrdiff_t>(at), {setUrl, setGrid});
  return list;
}

// Confirming and removing both go through the url setter. Removal stores an empty address, so
// LoadImage takes its clearing branch.
void ImageElementView::ShowImageURLPrompt() {
  engine::Ref<ImageElementView> self(this);
  DialogManager::ShowPrompt("URL", engine::Delegate<std::string>([self](std::string text) {
                              if (self) self->url(text);
                            }),
                            url(), "Set Image URL", "Set Image URL",
                            FontAwesomeRegularHelper::GetIcon(FontAwesomeRegularEnum::FILE_IMAGE),
                            engine::Delegate<>([self] {
                              if (self) self->url("");
                            }),
                            "Remove Image");
}

void ImageElementView::ShowOverlayGridSizePrompt() {
  const engine::Culture& culture = engine::Culture::Current();
  const Vector2 grid = overlayGridSize();
  // The fields are filled with the current culture's number format, and the answers are parsed
  // with the current culture too, so an unchanged value reads back under the same decimal sign.
  DialogPrompt::Fields fields{std::make_shared<DialogPromptTextField>(
                                  "x", engine::Delegate<std::string>(), culture.Format(grid.x)),
                              std::make_shared<DialogPromptTextField>(
                                  "y", engine::Delegate<std::string>(), culture.Format(grid.y))};
  engine::Ref<ImageElementView> self(this);
  DialogManager::ShowPrompt(
      fields, engine::Delegate<DialogPrompt::Answers>([self](DialogPrompt::Answers answers) {
        if (!self) return;
        // A missing answer, one that is not text and one that does not parse all give
        // kUnreadGridSide. Entering "64" and "abc" yields a 64 by 10 grid, not the old second
        // side.
        const auto side = [&answers](size_t index) {
          if (index >= answers.size()) return kUnreadGridSide;
          const auto* text = std::get_if<std::string>(&answers[index]);
          const auto value = text ? engine::Culture::Current().ParseFloat(*text) : std::nullopt;
          return value ? static_cast<float>(*value) : kUnreadGridSide;
        };
        // The setter clamps what was typed, so a 0 is stored as 1.
        self->overlayGridSize(Vector2(side(0), side(1)));
        self->SetDirty();
      }),
      "Set Overlay Grid Size", "Set Overlay Grid Size",
      FontAwesomeSolidHelper::GetIcon(FontAwesomeSolidEnum::TH), {}, "Cancel");
}

void ImageElementView::ShowLayerVisibilityList() {
  MaterialDropdown* dropdown = layerVisibilityDropdown.get();
  if (dropdown == nullptr) return;
  // The list is rebuilt on each opening, so it follows added or removed layers and the icons show
  // the visibility of that moment. Without the clearing, entries would pile up.
  dropdown->ClearData();
  for (OverlayLayer* layer : overlayContainer()->layers()) {
    engine::Ref<OverlayLayer> held(layer);
    const bool visible = layer->isVisible();
    dropdown->AddData(std::make_shared<OptionData>(
        layer->sceneObject()->name(),
        FontAwesomeSolidHelper::GetIcon(visible ? FontAwesomeSolidEnum::EYE
                                                : FontAwesomeSolidEnum::EYE_SLASH),
        [held] {
          // Reads the visibility again when chosen instead of using the captured state, and does
          // nothing if the layer has gone in the meantime.
          if (held) held->SetVisible(!held->isVisible());
        }));
  }
  dropdown->Show();
}

void ImageElementView::SetLayoutHorizontal() {
  WindowElementView::SetLayoutHorizontal();
  if (!image) return;
  PlacementEdit rect(image->rectTransform());
  // Anchoring to all four corners makes the picture follow its parent, and the offsets keep the
  // margin: in a parent 400 wide it is 390 wide.
  rect.anchorMin(Vector2(0.0f, 0.0f));
  rect.anchorMax(Vector2(1.0f, 1.0f));
  rect.offsetMin(Vector2(kImageMargin, kImageMargin));
  rect.offsetMax(Vector2(-kImageMargin, -kImageMargin));
}

void ImageElementView::CalculateLayoutInputVertical() {
  WindowElementView::CalculateLayoutInputVertical();
  const engine::RectTransform* rect = rectTransform();
  const float width = rect != nullptr ? rect->rect().width : 0.0f;
  // A width of 400 with a ratio of 0.75 asks for 300. With no stored ratio the product is 0 and
  // kLeastHeight applies, so the element keeps a height of 40.
  minHeight(std::max(width * aspectRatio(), kLeastHeight));
}

std::shared_ptr<OptionData> ImageElementView::AddAsChildElementOption(
    UIView* parent, engine::Transform* contentParent) {
  engine::Ref<UIView> into(parent);
  engine::Ref<engine::Transform> where(contentParent);
  // The menu entry may outlive the parent view, so it holds references and adds nothing once the
  // parent is gone.
  return std::make_shared<OptionData>("Image Element", nullptr, [into, where] {
    if (into)
      ResourceElementBaseExtensions::AddAsChildElement(
          into.get(), std::make_shared<ImageElementData>(), where.get());
  });
}

// Passes each part reference through the remapper after the base has handled its own, so that a
// reference can be redirected to its counterpart.
void ImageElementView::RemapRefs(const engine::RefRemap& remap) {
  WindowElementView::RemapRefs(remap);
  remap(image);
  remap(expandButton);
  remap(progressIndicator);
  remap(layerVisibilityDropdown);
}

}  // namespace Quorvanta::UI::ResourceUI
