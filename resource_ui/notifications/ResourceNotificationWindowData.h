#pragma once

#include <memory>
#include <string>

#include "resource_ui/UIData.h"
#include "ui/style/ImageData.h"

namespace Quorvanta::UI::ResourceUI {

class ResourceNotificationWindowView;

// A notification: a small popup window of the authored UI, titled with its label and
// holding one button per choice it is shown with. It may be bound to an action object by
// id ("actionObjectID"), whose choices it then offers.
class ResourceNotificationWindowData : public UIData {
 public:
  static constexpr const char* kActionObjectIdKey = "actionObjectID";

  ResourceNotificationWindowData() = default;
  explicit ResourceNotificationWindowData(const std::string& text) : UIData(text) {}
  explicit ResourceNotificationWindowData(const UIData& data) : UIData(data) {}
  using UIData::AddChild;
  using UIData::Draw;

  // The string property "actionObjectID", "" when absent.
  std::string actionObjectID() const;
  // Sets or replaces that property.
  void actionObjectID(const std::string& id);
  // The bound view when it is a notification view, else null.
  ResourceNotificationWindowView* notificationView() const;
  // The glyph of the notification kind in the authoring lists.
  static std::shared_ptr<ImageData> icon();

  // Creates the view from the "ResourceUI/Notification" builder under the content parent,
  // hidden, and applies the current admin edit mode to it; a record with a view keeps it.
  void Draw() override;
  // A notification without a parent joins the scene's records under the root record
  // first, so that content added to one made on the fly is saved with the scene's UI.
  void AddChild(const UIData& child) override;
};

}  // namespace Quorvanta::UI::ResourceUI
