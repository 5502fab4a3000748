/*
 * Describes one drawn image element as JSON. Image() narrows the record to an image element with a
 * view, takes the picture's size from the view's texture, then adds an entry for each overlay
 * among the record's children. Picture and anchors stay null while there is nothing to read them
 * from, so a reader can tell that from zeros.
 */
#include "app/ImageElementReport.h"

#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/graphics/RawImage.h"
#include "engine/ui/rect/RectTransform.h"
#include "platform/PlatformSettings.h"
#include "resource_ui/UIDataFormat.h"
#include "resource_ui/elements/image/ImageElementData.h"
#include "resource_ui/elements/image/ImageElementView.h"
#include "resource_ui/elements/image/OverlayElementData.h"
#include "resource_ui/elements/image/OverlayElementView.h"

namespace Quorvanta::App::ImageElementReport {

namespace {
Json Pair(engine::Vector2 value) {
  return Json::array({value.x, value.y});
}

// The address with the content delivery root written as "{{content_root}}": the local
// store's root names a port that differs between plays, and the report must not.
std::string Address(const std::string& url) {
  // rfind() from position 0 can match only at the start, which makes this a prefix test. With root
  // R, R/a.png becomes {{content_root}}/a.png, while an address holding R further on is kept
  // whole. An empty root would match every address, hence the first test.
  const std::string& root = WebPlatform::PlatformSettings::current().content_delivery_root;
  if (!root.empty() && url.rfind(root, 0) == 0) return "{{content_root}}" + url.substr(root.size());
  return url;
}
}  // namespace

Json Image(const UI::ResourceUI::UIData& record) {
  const auto* image = dynamic_cast<const UI::ResourceUI::ImageElementData*>(&record);
  UI::ResourceUI::ImageElementView* view = image ? image->imageView() : nullptr;
  // One test covers both a record of another kind and an image element that has no view.
  if (view == nullptr) return nullptr;
  Json picture = nullptr;
  if (view->image && view->image->texture() != nullptr) {
    const engine::Texture* texture = view->image->texture();
    picture = Json::array({texture->width(), texture->height()});
  }
  Json overlays = Json::array();
  for (const auto& child : record.children()) {
    auto overlay = std::dynamic_pointer_cast<UI::ResourceUI::OverlayElementData>(child);
    if (!overlay) continue;
    // The anchors start as null and are filled in only for an overlay that has a view with a
    // rectangle. Naming the keys here fixes their place in the ordered output.
    Json entry = {{"kind", UI::ResourceUI::UIDataFormat::KindName(*overlay)},
                  {"label", overlay->label()},
                  {"position", Pair(overlay->overlayPosition())},
                  {"size", Pair(overlay->overlaySize())},
                  {"anchor_min", nullptr},
                  {"anchor_max", nullptr}};
    if (UI::ResourceUI::OverlayElementView* shown = overlay->overlayView()) {
      if (const engine::RectTransform* rect = shown->rectTransform()) {
        entry["anchor_min"] = Pair(rect->anchorMin());
        entry["anchor_max"] = Pair(rect->anchorMax());
      }
    }
    overlays.push_back(std::move(entry));
  }
  return {{"url", Address(view->url())},           {"picture", picture},
          {"aspect_ratio", view->aspectRatio()},   {"min_height", view->minHeight()},
          {"grid", Pair(view->overlayGridSize())}, {"overlays", overlays}};
}

}  // namespace Quorvanta::App::ImageElementReport
