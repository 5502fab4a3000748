/*
 * Opens a list of options over the UI and reports the row chosen. Show copies a panel template
 * into a shared canvas, builds a row per option, measures the list, places it with
 * CalculatedPosition and starts the opening tweens. A DropdownTrigger on a row or on the cancel
 * panel calls Select, which updates the header, closes the list through Hide and then tells the
 * listeners. The measures (itemHeight_, m_FullHeight, m_TempMaxHeight, m_ExpandedSize) pass
 * between methods as fields, so Show must fill them before CalculatedPosition runs.
 */
#include "ui/controls/MaterialDropdown.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <deque>
#include <limits>

#include "core/SystemModule.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/RefRemap.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Find.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/RectMask2D.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/layout/LayoutRebuilder.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "ui/controls/ControlFocus.h"
#include "ui/controls/DropdownTrigger.h"
#include "ui/controls/VrPointerTarget.h"
#include "ui/shell/CanvasExtension.h"
#include "ui/shell/RectTransformExtension.h"
#include "ui/style/FontIcon.h"
#include "ui/style/GraphicExtension.h"
#include "ui/style/StyleManager.h"

namespace Quorvanta::UI {

QV_REGISTER_TYPES(MaterialDropdown) {
  engine::RegisterClass<MaterialDropdown>("Quorvanta.UI.MaterialDropdown", kSystemModule, registry)
      .Field("m_IgnoreInputAfterShowTimer", &MaterialDropdown::m_IgnoreInputAfterShowTimer)
      .Field("m_MaxHeight", &MaterialDropdown::m_MaxHeight)
      .Field("m_CapitalizeButtonText", &MaterialDropdown::m_CapitalizeButtonText)
      .Field("m_HighlightCurrentlySelected", &MaterialDropdown::m_HighlightCurrentlySelected)
      .Field("m_UpdateHeader", &MaterialDropdown::m_UpdateHeader)
      .Field("m_AnimationDuration", &MaterialDropdown::m_AnimationDuration)
      .Field("m_MinDistanceFromEdge", &MaterialDropdown::m_MinDistanceFromEdge)
      .Field("m_CurrentlySelected", &MaterialDropdown::m_CurrentlySelected)
      .Method("Show", &MaterialDropdown::Show)
      .Method("Hide", &MaterialDropdown::Hide)
      .Method("ClearData", &MaterialDropdown::ClearData);
}

namespace {
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
namespace Rects = RectTransformExtension;

RectTransform* RectOf(const engine::SceneObject* object) {
  return object ? dynamic_cast<RectTransform*>(object->transform()) : nullptr;
}

// The first object named `name` below `root`, nearest levels first.
engine::SceneObject* FindDeep(const engine::SceneObject* root, std::string_view name) {
  if (root == nullptr) return nullptr;
  // The queue gives breadth-first order, so a direct child is found before a grandchild of the
  // same name. The root's own name is not tested.
  std::deque<const engine::Transform*> queue{root->transform()};
  while (!queue.empty()) {
    const engine::Transform* at = queue.front();
    queue.pop_front();
    for (int32_t i = 0; i < at->childCount(); ++i) {
      engine::Transform* child = at->GetChild(i);
      if (child->sceneObject()->name() == name) return child->sceneObject();
      queue.push_back(child);
    }
  }
  return nullptr;
}

// Of the two "Icon" children of a row, keeps the plain image for sprite lists and the
// icon-font glyph otherwise, and destroys the other one; returns the one kept.
engine::Graphic* KeepIcon(engine::SceneObject* row, ImageDataType type) {
  engine::Graphic* kept = nullptr;
  std::vector<engine::SceneObject*> dropped;
  const engine::Transform* parent = row->transform();
  for (int32_t i = 0; i < parent->childCount(); ++i) {
    engine::SceneObject* child = parent->GetChild(i)->sceneObject();
    if (child->name() != MaterialDropdown::itemIconRoute) continue;
    auto* glyph = child->GetComponent<FontIcon>();
    auto* image = child->GetComponent<engine::Image>();
    // Types other than Sprite ask for the glyph. The first match is kept; a second one is dropped
    // like the wrong kind.
    const bool wanted = type == ImageDataType::Sprite ? image != nullptr : glyph != nullptr;
    if (wanted && kept == nullptr) {
      kept = type == ImageDataType::Sprite ? static_cast<engine::Graphic*>(image) : glyph;
    } else {
      dropped.push_back(child);
    }
  }
  // Destroyed only after the loop, as removing a child while walking would shift the indices of
  // those behind it.
  for (engine::SceneObject* child : dropped)
    engine::Object::DestroyImmediate(child);
  return kept;
}

std::string Upper(const std::string& text) {
  std::string out;
  // Full Unicode case mapping can change the length: a German sharp s becomes SS. The rules are
  // those of ICU's default locale.
  icu::UnicodeString::fromUTF8(text).toUpper().toUTF8String(out);
  return out;
}

// Builds the default panel in code. The object names are what Show and CreateItem search for with
// FindDeep, so a renamed part is no longer found. One row is built as the template; Show copies it
// per option and then destroys it.
void BuildPanel(engine::SceneObject& root) {
  using engine::UIFactory::CreateUIObject;
  RectOf(&root)->sizeDelta({200, 200});
  root.AddComponent<engine::CanvasGroup>();
  engine::Transform* panel = root.transform();

  engine::SceneObject* cancel = CreateUIObject(MaterialDropdown::cancelPanelRoute, panel);
  // Alpha 0: the panel is not seen, but its trigger turns a click beside the list into Select(-1).
  cancel->AddComponent<engine::Image>()->color(engine::Color(0, 0, 0, 0));
  cancel->AddComponent<DropdownTrigger>();

  engine::SceneObject* shadow = CreateUIObject(MaterialDropdown::shadowRoute, panel);
  Rects::FillParent(RectOf(shadow));
  shadow->AddComponent<engine::Image>();
  shadow->AddComponent<engine::CanvasGroup>();

  engine::SceneObject* scroll = CreateUIObject(MaterialDropdown::scrollRectRoute, panel);
  Rects::FillParent(RectOf(scroll));
  auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
  engine::SceneObject* layer =
      CreateUIObject(MaterialDropdown::panelLayerRoute, scroll->transform());
  Rects::FillParent(RectOf(layer), 0, 1, 1, 1, 0.5f, 1);
  scrollRect->content(RectOf(layer));
  // The rows stack from the top, 8 in from both ends of the list.
  auto* column = layer->AddComponent<engine::VerticalLayoutGroup>();
  column->padding.top = 8;
  column->padding.bottom = 8;
  column->childControlHeight = false;
  column->childForceExpandHeight = false;
  layer->AddComponent<engine::ContentSizeFitter>()->verticalFit =
      engine::ContentSizeFitter::FitMode::PreferredSize;

  engine::SceneObject* item = CreateUIObject(MaterialDropdown::itemRoute, layer->transform());
  RectOf(item)->sizeDelta({0, 30});
  item->AddComponent<engine::LayoutElement>()->preferredHeight(30);
  item->AddComponent<engine::CanvasGroup>();
  item->AddComponent<engine::Button>();
  item->AddComponent<DropdownTrigger>();
  engine::SceneObject* label = CreateUIObject(MaterialDropdown::itemTextRoute, item->transform());
  // The label spans the row 16 in from both sides (the widths of CalculateMaxItemWidth),
  // centred on the row's height, in the theme's text colour on the light panel.
  Rects::FillParent(RectOf(label), 0, 0, 1, 1, 0.5f, 0.5f, 16, 0, -16, 0);
  auto* text = label->AddComponent<engine::Text>();
  text->fontSize(16);
  text->enableWordWrapping = false;
  text->alignment = engine::TextAnchor::MiddleLeft;
  text->color(StyleManager::darkText().GetColor());
  // The icon sits at the row's right end, 16 in.
  auto dockIcon = [](engine::SceneObject* icon) {
    Rects::FillParent(RectOf(icon), 1, 0.5f, 1, 0.5f, 1, 0.5f);
    RectOf(icon)->sizeDelta({24, 24});
    RectOf(icon)->anchoredPosition({-16, 0});
  };
  // Both kinds of icon are built under the same name; KeepIcon later leaves the one that suits the
  // list's image type.
  engine::SceneObject* image = CreateUIObject(MaterialDropdown::itemIconRoute, item->transform());
  dockIcon(image);
  image->AddComponent<engine::Image>();
  engine::SceneObject* glyph = CreateUIObject(MaterialDropdown::itemIconRoute, item->transform());
  dockIcon(glyph);
  glyph->AddComponent<FontIcon>()->fontSize(24);

  // The scroll handle (shown only when the list is cut): a thin grey bar along the right
  // edge, clear of the rows' text.
  engine::SceneObject* handle = CreateUIObject(MaterialDropdown::handleRoute, panel);
  Rects::FillParent(RectOf(handle), 1, 0, 1, 1, 1, 0.5f, -8, 8, -4, -8);
  handle->AddComponent<engine::Image>()->color(StyleManager::grey().GetColor());
}
}  // namespace

void MaterialDropdown::RegisterDefaultTemplates() {
  if (engine::Resources::HasTemplate(panelTemplatePath)) return;
  engine::RegisterUITemplate(panelTemplatePath, BuildPanel);
}

void MaterialDropdown::RemapRefs(const engine::RefRemap& remap) {
  // The canvas, panel and scaler refs are not listed, since SetUpCanvas, Show and scaleFactor fill
  // them while running.
  engine::Behaviour::RemapRefs(remap);
  remap(m_BaseTransform);
  remap(m_BaseSelectable);
  remap(m_ButtonTextContent);
  remap(m_ButtonImageContent);
  remap(placeholder);
}

void MaterialDropdown::Start() {
  SetUpCanvas();
  // In VR the laser opens the list as the mouse does.
  if (engine::Selectable* header = m_BaseSelectable.get())
    VrPointerTarget::Make(header->sceneObject());
}

// Null until m_BaseTransform is set; Show, scaleFactor and CalculatedPosition allow for that.
engine::Canvas* MaterialDropdown::rootCanvas() const {
  return m_BaseTransform ? Rects::GetRootCanvas(m_BaseTransform.get()) : nullptr;
}

// Runs from Start and again from Show, and returns at once while the canvas ref is set. Dropdowns
// share one holder object: it is looked up by name among the canvases and created only if none is
// found.
void MaterialDropdown::SetUpCanvas() {
  if (m_DropdownCanvas) return;
  if (!m_DropdownCanvasSceneObject) {
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>(true)) {
      if (canvas->sceneObject()->name() == dropdownCanvasName)
        m_DropdownCanvasSceneObject = canvas->sceneObject();
    }
  }
  if (!m_DropdownCanvasSceneObject)
    m_DropdownCanvasSceneObject = engine::UIFactory::CreateUIObject(dropdownCanvasName);
  engine::SceneObject* holder = m_DropdownCanvasSceneObject.get();
  m_DropdownCanvas = CanvasExtension::Copy(rootCanvas(), holder);
  if (!m_DropdownCanvas) {
    m_DropdownCanvas = holder->GetComponent<engine::Canvas>();
    if (!m_DropdownCanvas) m_DropdownCanvas = holder->AddComponent<engine::Canvas>();
  }
}

// Factor between canvas units and the positions used in CalculatedPosition. The canvas scaler
// comes first and is cached, then the root canvas's own factor, then 1 without a root.
float MaterialDropdown::scaleFactor() {
  if (!m_Scaler) {
    if (engine::Canvas* root = rootCanvas()) m_Scaler = root->GetComponent<engine::CanvasScaler>();
  }
  if (m_Scaler) return m_Scaler->scaleFactor;
  engine::Canvas* root = rootCanvas();
  return root ? root->scaleFactor() : 1.0f;
}

// Leaves the selection as it is. A null entry is accepted: it takes an index and an empty row,
// since CreateItem and CalculateMaxItemWidth test for it.
void MaterialDropdown::AddData(std::shared_ptr<OptionData> data) {
  m_OptionDataList.options.push_back(std::move(data));
}

void MaterialDropdown::AddData(const std::vector<std::shared_ptr<OptionData>>& data) {
  for (const auto& option : data)
    AddData(option);
}

void MaterialDropdown::AddData(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) {
    auto option = std::make_shared<OptionData>();
    option->text = text;
    AddData(std::move(option));
  }
}

void MaterialDropdown::RemoveData(const std::shared_ptr<OptionData>& data) {
  auto& options = m_OptionDataList.options;
  // Compares pointers, not texts: an equal option built anew removes nothing. Of duplicates only
  // the first goes.
  const auto found = std::find(options.begin(), options.end(), data);
  if (found != options.end()) options.erase(found);
  ClampSelection();
}

void MaterialDropdown::RemoveData(const std::vector<std::shared_ptr<OptionData>>& data) {
  for (const auto& option : data)
    RemoveData(option);
}

void MaterialDropdown::ClearData() {
  m_OptionDataList.options.clear();
  ClampSelection();
}

// Brings the selected index back into range after a removal: with index 3 and 3 options left it
// becomes 2. Only the index changes; the header text stays and no listener is called.
void MaterialDropdown::ClampSelection() {
  const auto count = static_cast<int32_t>(m_OptionDataList.options.size());
  // An empty list has nothing to point at: no index, not the first one.
  if (count == 0) {
    m_CurrentlySelected = -1;
  } else if (m_CurrentlySelected < 0) {
    m_CurrentlySelected = 0;
  } else if (m_CurrentlySelected > count - 1) {
    m_CurrentlySelected = count - 1;
  }
}

bool MaterialDropdown::HasImage(const OptionData& option, ImageDataType listType) {
  const ImageData* data = option.imageData.get();
  if (data == nullptr) return false;
  if (listType == ImageDataType::Sprite) return data->sprite != nullptr;
  return data->vectorImageData != nullptr || data->fontIconImageData != nullptr;
}

// Width of the widest row in canvas units, measured on the template row's label, so it must run
// before Show destroys that template. Gaps of 16 stand before, between and after the parts: a 100
// wide text with a 24 wide icon gives 16 + 116 + 40 = 172, the text alone 132. Without options the
// result is 0 and Show uses the base's width.
float MaterialDropdown::CalculateMaxItemWidth() {
  const engine::Text* label = m_ListItemTemplate.m_Text.get();
  const engine::Graphic* icon = m_ListItemTemplate.m_Image.get();
  const auto* iconRect = icon ? dynamic_cast<const RectTransform*>(icon->transform()) : nullptr;
  const float iconWidth = iconRect ? iconRect->rect().width : 0.0f;
  float widest = 0.0f;
  for (const auto& option : m_OptionDataList.options) {
    if (!option) continue;
    float width = 16.0f;
    if (!option->text.empty() && label != nullptr)
      width += label->GetPreferredValues(option->text).x + 16.0f;
    if (HasImage(*option, m_OptionDataList.imageType)) width += iconWidth + 16.0f;
    widest = std::max(widest, width);
  }
  return widest;
}

// Copies the template row under the same parent and fills it for one option. Without a template
// the returned item holds only null refs. KeepIcon finds a single icon here, because Show has
// already pruned the template.
DropdownListItem MaterialDropdown::CreateItem(const std::shared_ptr<OptionData>& data,
                                              int32_t index) {
  DropdownListItem item;
  RectTransform* templateRect = m_ListItemTemplate.m_RectTransform.get();
  if (templateRect == nullptr) return item;
  engine::Canvas::ForceUpdateCanvases();
  engine::SceneObject* copy =
      engine::Instantiate(templateRect->sceneObject(), templateRect->parent(), false);
  RectTransform* rect = RectOf(copy);
  rect->localScale(Vector3(1, 1, 1));
  rect->localRotation(engine::Quaternion::identity);
  rect->anchoredPosition(Vector2(0, 0));
  item.m_RectTransform = rect;
  item.m_CanvasGroup = copy->GetComponent<engine::CanvasGroup>();
  engine::SceneObject* label = FindDeep(copy, itemTextRoute);
  item.m_Text = label ? label->GetComponent<engine::Text>() : nullptr;
  item.m_Image = KeepIcon(copy, m_OptionDataList.imageType);
  if (auto* trigger = copy->GetComponent<DropdownTrigger>()) trigger->Set(this, index);

  // Parts without data are destroyed and their refs cleared. The row itself stays, so the indices
  // of the rows after it still match their options.
  if (data == nullptr || data->text.empty()) {
    if (label) engine::Object::DestroyImmediate(label);
    item.m_Text = nullptr;
  } else if (item.m_Text) {
    item.m_Text->text(data->text);
  }
  if (data && data->imageData && data->imageData->ContainsData(true) && item.m_Image) {
    GraphicExtension::SetImage(item.m_Image.get(), data->imageData);
  } else if (item.m_Image) {
    engine::Object::DestroyImmediate(item.m_Image->sceneObject());
    item.m_Image = nullptr;
  }
  // Rows start unseen; Show fades them in one after another.
  if (item.m_CanvasGroup) item.m_CanvasGroup->alpha(0.0f);
  engine::Canvas::ForceUpdateCanvases();
  return item;
}

// Returns where the panel's centre goes, and also scrolls the row layer as a side effect. Sizes
// are in canvas units and positions in scaled ones, hence each size is multiplied by sf. The
// examples below take sf = 1, a list 200 high, rows of 30 and a base 40 high.
Vector3 MaterialDropdown::CalculatedPosition() {
  const float sf = scaleFactor();
  RectTransform* base = m_BaseTransform.get();
  Vector3 position = base ? Rects::GetPositionRegardlessOfPivot(base) : Vector3();
  const Vector2 baseSize = base ? Rects::GetProperSize(base) : Vector2();
  const float h = itemHeight_;
  // How far the layer can scroll: rows needing 316 in a list cut to 200 leave 116, and a list that
  // fits leaves 0.
  const float maxScroll =
      std::clamp(m_FullHeight - m_TempMaxHeight, 0.0f, std::numeric_limits<float>::max());
  const bool downwards = m_VerticalPivotType == VerticalPivotType::BelowBase ||
                         m_VerticalPivotType == VerticalPivotType::Top ||
                         m_VerticalPivotType == VerticalPivotType::FirstItem;
  const float dir = downwards ? 1.0f : -1.0f;
  const Vector2 e = m_ExpandedSize;

  switch (m_VerticalPivotType) {
    case VerticalPivotType::FirstItem:
    case VerticalPivotType::LastItem:
      // Centres the first row on the base: -100 + 15 + 8 = -77 puts the top edge at 23 and the
      // row, behind 8 of padding, from 15 to -15. LastItem mirrors this with +77.
      position.y = position.y - dir * e.y * sf / 2 + dir * h * sf / 2 + dir * 8 * sf;
      break;
    case VerticalPivotType::Top:
    case VerticalPivotType::Bottom:
      position.y = position.y - dir * e.y * sf / 2 + dir * h * sf / 2 - dir * 3 * sf;
      break;
    case VerticalPivotType::BelowBase:
    case VerticalPivotType::AboveBase:
      // -100 - 20 = -120, so the panel's top edge touches the base's lower edge; for AboveBase its
      // bottom edge touches the upper one.
      position.y = position.y - dir * e.y * sf / 2 - dir * baseSize.y * sf / 2;
      break;
    case VerticalPivotType::Center:
      break;
  }

  m_ScrollPosOffset = 0.0f;
  if (m_HighlightCurrentlySelected && m_PanelLayer) {
    // Scrolls the selected row to where the pivot type wants it; an index of -1 counts as row 0.
    // With the layer at 0 and 10 rows, row 9 under LastItem gives 270 - 200 + 30 + 16 = 116, the
    // end of the list. Row 5 under Center gives 150 - 100 + 15 + 8 = 73, which puts its middle at
    // half the list's height.
    float s = m_PanelLayer->anchoredPosition().y +
              h * static_cast<float>(std::max(m_CurrentlySelected, 0));
    if (m_VerticalPivotType == VerticalPivotType::LastItem) s = s - e.y + h + 16;
    if (m_VerticalPivotType == VerticalPivotType::Center) s = s - e.y / 2 + h / 2 + 8;
    s = std::clamp(s, 0.0f, maxScroll);
    m_PanelLayer->anchoredPosition(Vector2(m_PanelLayer->anchoredPosition().x, s));
    m_ScrollPosOffset = s;
  }

  if (m_HorizontalPivotType != HorizontalPivotType::Center) {
    const float dirx = m_HorizontalPivotType == HorizontalPivotType::Left ? 1.0f : -1.0f;
    // Lines up the left edges, or the right ones: with a base 100 wide and a list of 160, Left
    // moves the centre by -50 + 80 = 30.
    position.x = position.x - dirx * baseSize.x * sf / 2 + dirx * e.x * sf / 2;
  }

  // Inside the root canvas, in canvas units, by at least the minimum distance.
  if (engine::Canvas* root = rootCanvas()) {
    const auto* rootRect = dynamic_cast<const RectTransform*>(root->transform());
    const Vector3 centre = Rects::GetPositionRegardlessOfPivot(rootRect);
    const engine::Rect area = rootRect->rect();
    const float m = m_MinDistanceFromEdge;
    // Each edge is measured on the position that the checks before it have left. In a canvas too
    // small for the list, the right and bottom limits therefore win over the left and top ones.
    const float left = position.x / sf - e.x / 2;
    const float minLeft = centre.x / sf - area.width / 2 + m;
    if (left < minLeft) position.x += (minLeft - left) * sf;
    const float right = position.x / sf + e.x / 2;
    const float maxRight = centre.x / sf + area.width / 2 - m;
    if (right > maxRight) position.x -= (right - maxRight) * sf;
    const float top = position.y / sf + e.y / 2;
    const float maxTop = centre.y / sf + area.height / 2 - m;
    if (top > maxTop) position.y -= (top - maxTop) * sf;
    const float bottom = position.y / sf - e.y / 2;
    const float minBottom = centre.y / sf - area.height / 2 + m;
    if (bottom < minBottom) position.y += (minBottom - bottom) * sf;
  }
  return position;
}

void MaterialDropdown::EndTweens(std::vector<int32_t>& ids) {
  auto& tweens = engine::TweenManager::Instance();
  for (int32_t id : ids)
    tweens.End(id, false);
}

// Opens the list; a second call while it is open does nothing. The early returns come before
// m_IsExapanded is set, so a failed opening can be tried again. The order matters: rows are copied
// and measured from the template before it is destroyed, and the measures are set before the
// position is worked out.
void MaterialDropdown::Show() {
  if (m_IsExapanded) return;
  SetUpCanvas();
  engine::Canvas* root = rootCanvas();
  engine::Canvas* own = m_DropdownCanvas.get();
  if (own == nullptr) return;

  CanvasExtension::CopySettingsToOtherCanvas(root, own);
  // Set after the copy, so that the root's own values do not replace them.
  own->pixelPerfect = true;
  own->sortingOrder(kSortingOrder);

  engine::SceneObject* holder = own->sceneObject();
  if (engine::Application::isVR() && root != nullptr) {
    // The list lives inside the VR world-space canvas instead of on a screen overlay.
    engine::Transform* at = holder->transform();
    at->SetParent(root->transform(), false);
    at->localScale(Vector3(1, 1, 1));
    if (auto* rect = dynamic_cast<RectTransform*>(at)) {
      rect->anchorMin(Vector2(0.5f, 0.5f));
      rect->anchorMax(Vector2(0.5f, 0.5f));
    }
    at->localRotation(engine::Quaternion::identity);
    const int32_t vrLayer = engine::Layers::NameToLayer("VR_UI");
    if (vrLayer >= 0) holder->layer(vrLayer);
  }

  RegisterDefaultTemplates();
  engine::SceneObject* original = engine::Resources::LoadTemplate(panelTemplatePath);
  if (original == nullptr) return;
  engine::SceneObject* panel = engine::Instantiate(original, holder->transform(), false);
  if (panel == nullptr) return;
  m_DropdownPanel = RectOf(panel);
  m_PanelLayer = RectOf(FindDeep(panel, panelLayerRoute));
  m_DropdownCanvasGroup = panel->GetComponent<engine::CanvasGroup>();
  engine::SceneObject* shadow = FindDeep(panel, shadowRoute);
  m_ShadowCanvasGroup = shadow ? shadow->GetComponent<engine::CanvasGroup>() : nullptr;
  if (root != nullptr) own->scaleFactor(root->scaleFactor());

  m_CancelPanel = RectOf(FindDeep(panel, cancelPanelRoute));
  if (RectTransform* cancel = m_CancelPanel.get()) {
    const float pixelScale = root ? root->scaleFactor() : 1.0f;
    const engine::Rect area =
        root ? dynamic_cast<RectTransform*>(root->transform())->rect() : engine::Rect();
    // Twice the root's size in each direction: at scale 1 an 800 x 600 canvas gives 1600 x 1200,
    // which still reaches each edge when the panel is centred on a corner.
    cancel->sizeDelta(Vector2(area.width, area.height) * (2.0f * pixelScale));
    if (auto* trigger = cancel->sceneObject()->GetComponent<DropdownTrigger>())
      trigger->Set(this, -1);
  }

  m_ListItemTemplate = DropdownListItem();
  engine::SceneObject* templateItem = FindDeep(panel, itemRoute);
  if (templateItem != nullptr) {
    m_ListItemTemplate.m_RectTransform = RectOf(templateItem);
    m_ListItemTemplate.m_CanvasGroup = templateItem->GetComponent<engine::CanvasGroup>();
    engine::SceneObject* label = FindDeep(templateItem, itemTextRoute);
    m_ListItemTemplate.m_Text = label ? label->GetComponent<engine::Text>() : nullptr;
    m_ListItemTemplate.m_Image = KeepIcon(templateItem, m_OptionDataList.imageType);
  }
  // Read while the template exists; it feeds the full height, the pivot formulas and the scroll
  // offset.
  itemHeight_ =
      templateItem ? engine::LayoutUtility::GetPreferredHeight(RectOf(templateItem)) : 0.0f;

  m_ListItems.clear();
  const auto& options = m_OptionDataList.options;
  // A row's place in m_ListItems equals its option's index, which the row's trigger passes to
  // Select.
  for (size_t i = 0; i < options.size(); ++i)
    m_ListItems.push_back(CreateItem(options[i], static_cast<int32_t>(i)));

  // Keyboard and controller navigation down and up the rows.
  std::vector<engine::Selectable*> rows;
  for (const DropdownListItem& item : m_ListItems)
    rows.push_back(item.m_RectTransform ? item.m_RectTransform->GetComponent<engine::Selectable>()
                                        : nullptr);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == nullptr) continue;
    engine::Navigation navigation;
    navigation.mode = engine::Navigation::Mode::Explicit;
    // The end rows get null, so navigation does not wrap round.
    navigation.selectOnUp = i > 0 ? rows[i - 1] : nullptr;
    navigation.selectOnDown = i + 1 < rows.size() ? rows[i + 1] : nullptr;
    rows[i]->navigation(navigation);
  }
  if (m_BaseSelectable && !rows.empty()) {
    engine::Navigation navigation = engine::Navigation::defaultNavigation();
    navigation.selectOnDown = rows.front();
    m_BaseSelectable->navigation(navigation);
  }

  const Vector2 baseSize =
      m_BaseTransform ? Rects::GetProperSize(m_BaseTransform.get()) : Vector2();
  const float width = CalculateMaxItemWidth();
  // The 16 is the column's padding, 8 above and 8 below: 5 rows of 30 give 166.
  m_FullHeight = itemHeight_ * static_cast<float>(options.size()) + 16.0f;
  m_ExpandedSize = Vector2(std::max(width, m_BaseTransform ? m_BaseTransform->rect().width : 0.0f),
                           m_FullHeight);
  m_TempMaxHeight = m_MaxHeight;
  // A maximum of 0 means the height of the topmost transform less 32: 800 gives 768.
  if (m_TempMaxHeight == 0.0f) {
    const auto* top = dynamic_cast<const RectTransform*>(transform()->root());
    m_TempMaxHeight = (top ? top->rect().height : 0.0f) - 32.0f;
  }
  // A cut list keeps its scroll handle and gets a mask further down; one that fits hides the
  // handle.
  if (m_ExpandedSize.y > m_TempMaxHeight) {
    m_ExpandedSize.y = m_TempMaxHeight;
  } else if (engine::SceneObject* handle = FindDeep(panel, handleRoute)) {
    handle->SetActive(false);
  }

  // Gone before the rebuild, otherwise the template would be laid out as an extra row. Its parts
  // can't be measured from here on, so the refs are reset too.
  if (templateItem != nullptr) engine::Object::DestroyImmediate(templateItem);
  if (m_PanelLayer) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(m_PanelLayer.get());
  m_ListItemTemplate = DropdownListItem();
  const float sf = scaleFactor();
  if (m_BaseTransform)
    m_DropdownPanel->position(Rects::GetPositionRegardlessOfPivot(m_BaseTransform.get()));
  // This start type has no height yet, so the panel begins as a line on the base's upper edge for
  // Bottom and on its lower edge for BelowBase.
  if (m_ExpandStartType == ExpandStartType::ExpandFromBaseTransformWidth) {
    const float half = baseSize.y / 2 * sf;
    if (m_VerticalPivotType == VerticalPivotType::Bottom)
      m_DropdownPanel->position(m_DropdownPanel->position() + Vector3(0, half, 0));
    if (m_VerticalPivotType == VerticalPivotType::BelowBase)
      m_DropdownPanel->position(m_DropdownPanel->position() - Vector3(0, half, 0));
  }

  const bool worldSpace = own->renderMode() == engine::RenderMode::WorldSpace;
  m_ExpandedPosition = CalculatedPosition();
  if (worldSpace) m_ExpandedPosition = own->transform()->TransformPoint(m_ExpandedPosition);
  // Keeps the panel at the depth of the canvas in world space, and at that of the base otherwise.
  m_ExpandedPosition.z = worldSpace ? own->transform()->position().z
                                    : (m_BaseTransform ? m_BaseTransform->position().z : 0.0f);

  if (m_DropdownCanvasGroup) m_DropdownCanvasGroup->alpha(0.0f);
  if (m_ShadowCanvasGroup) m_ShadowCanvasGroup->alpha(0.0f);
  switch (m_ExpandStartType) {
    case ExpandStartType::ExpandFromNothing:
      m_DropdownPanel->sizeDelta(Vector2(0, 0));
      break;
    case ExpandStartType::ExpandFromBaseTransformWidth:
      m_DropdownPanel->sizeDelta(Vector2(baseSize.x, 0));
      break;
    case ExpandStartType::ExpandFromBaseTransformHeight:
      m_DropdownPanel->sizeDelta(Vector2(0, baseSize.y));
      break;
    case ExpandStartType::ExpandFromBaseTransformSize:
      m_DropdownPanel->sizeDelta(baseSize);
      break;
  }
  panel->SetActive(true);

  // The rows of the last opening may still be fading out. Its panel tweens are dropped from the
  // list without being ended, because Hide gave a copy of their ids to the callback that removes
  // the old panel.
  EndTweens(m_ListItemAutoTweeners);
  m_AutoTweeners.clear();
  m_ListItemAutoTweeners.clear();

  auto& tweens = engine::TweenManager::Instance();
  const float duration = m_AnimationDuration;
  auto fade = [this, &tweens](engine::CanvasGroup* group, float to, float seconds, float delay,
                              engine::Delegate<> done = {}) {
    // The tween holds a Ref and tests it, as the group may be destroyed while the tween still
    // runs.
    engine::Ref<engine::CanvasGroup> target(group);
    engine::TweenSpec<float> spec;
    spec.fromCurrent = [target] { return target ? target->alpha() : 0.0f; };
    spec.to = to;
    spec.duration = seconds;
    spec.delay = delay;
    spec.owner = this;
    spec.onUpdate = [target](float value) {
      if (target) target->alpha(value);
    };
    spec.onComplete = std::move(done);
    return tweens.Start(std::move(spec));
  };
  m_AutoTweeners.push_back(fade(m_DropdownCanvasGroup.get(), 1.0f, duration * 0.66f, 0.0f));
  m_AutoTweeners.push_back(fade(m_ShadowCanvasGroup.get(), 1.0f, duration * 0.66f, 0.0f));

  engine::Ref<RectTransform> panelRect(m_DropdownPanel.get());
  engine::TweenSpec<Vector2> size;
  size.fromCurrent = [panelRect] { return panelRect ? panelRect->sizeDelta() : Vector2(); };
  size.to = m_ExpandedSize;
  size.duration = duration;
  // Size and position wait a third of the duration and end together at 4/3 of it: with 0.3 they
  // run from 0.1 to 0.4, while the two fades above end at 0.198.
  size.delay = duration / 3;
  size.ease = engine::Ease::InOutQuint;
  size.owner = this;
  engine::Ref<RectTransform> layer(m_PanelLayer.get());
  size.onUpdate = [panelRect, layer](Vector2 value) {
    if (panelRect) panelRect->sizeDelta(value);
    // The rows were laid out at the template's width: they follow the panel as it grows.
    if (layer) engine::LayoutRebuilder::MarkLayoutForRebuild(layer.get());
  };
  m_AutoTweeners.push_back(tweens.Start(std::move(size)));

  engine::TweenSpec<Vector3> move;
  move.fromCurrent = [panelRect] { return panelRect ? panelRect->position() : Vector3(); };
  move.to = m_ExpandedPosition;
  move.duration = duration;
  move.delay = duration / 3;
  move.ease = engine::Ease::InOutQuint;
  move.owner = this;
  move.onUpdate = [this, panelRect, worldSpace](Vector3 value) {
    if (!panelRect) return;
    if (worldSpace && m_DropdownCanvas) {
      Vector3 at = m_DropdownCanvas->transform()->TransformPoint(CalculatedPosition());
      at.z = m_DropdownCanvas->transform()->position().z;
      panelRect->position(at);
    } else {
      panelRect->position(value);
    }
  };
  move.onComplete = [this] {
    // The open state is tested because Hide may have run before the move ended; it has made the
    // header interactable again, and that must stand.
    if (m_IsExapanded && m_BaseSelectable) m_BaseSelectable->interactable(false);
    if (m_PanelLayer) {
      const Vector2 at = m_PanelLayer->anchoredPosition();
      m_PanelLayer->anchoredPosition(Vector2(std::round(at.x), std::round(at.y)));
    }
  };
  m_AutoTweeners.push_back(tweens.Start(std::move(move)));

  for (size_t i = 0; i < m_ListItems.size(); ++i) {
    // Rows appear one after another once the duration has passed. The scroll offset shortens the
    // wait, so that rows further down a scrolled list do not come late: duration 0.3, row 6 and
    // offset 80 give 0.3 + 0.3 - 0.1 = 0.5.
    const float delay = duration + static_cast<float>(i) * duration / 6 + m_ScrollPosOffset / -800;
    m_ListItemAutoTweeners.push_back(
        fade(m_ListItems[i].m_CanvasGroup.get(), 1.0f, duration * 1.66f, delay));
  }

  if (m_FullHeight > m_TempMaxHeight) {
    if (engine::SceneObject* scroll = FindDeep(panel, scrollRectRoute)) {
      if (scroll->GetComponent<engine::RectMask2D>() == nullptr)
        scroll->AddComponent<engine::RectMask2D>();
    }
  }

  m_IsExapanded = true;
  // Select ignores input for m_IgnoreInputAfterShowTimer from this moment.
  m_TimeShown = engine::Time::unscaledTime();
  HasFocus(true);
}

// Closes at once as far as the state goes, while the panel stays to fade out. Show may be called
// again straight away, because m_IsExapanded is already false and each opening makes its own
// panel.
void MaterialDropdown::Hide() {
  // Ended first, so that a fade-in and a fade-out do not both write a row's alpha.
  EndTweens(m_ListItemAutoTweeners);
  m_ListItemAutoTweeners.clear();
  m_IsExapanded = false;
  if (m_BaseSelectable) m_BaseSelectable->interactable(true);
  // The closing panel fades out before it goes: its full-screen cancel panel and its rows
  // take no more presses meanwhile, so the next click reaches what lies under it.
  if (m_DropdownCanvasGroup) {
    m_DropdownCanvasGroup->blocksRaycasts(false);
    m_DropdownCanvasGroup->interactable(false);
  }

  auto& tweens = engine::TweenManager::Instance();
  const float duration = m_AnimationDuration;
  auto fade = [this, &tweens](engine::CanvasGroup* group, float seconds, float delay,
                              engine::Delegate<> done = {}) {
    engine::Ref<engine::CanvasGroup> target(group);
    engine::TweenSpec<float> spec;
    spec.fromCurrent = [target] { return target ? target->alpha() : 0.0f; };
    spec.to = 0.0f;
    spec.duration = seconds;
    spec.delay = delay;
    spec.owner = this;
    spec.onUpdate = [target](float value) {
      if (target) target->alpha(value);
    };
    spec.onComplete = std::move(done);
    return tweens.Start(std::move(spec));
  };
  const size_t n = m_ListItems.size();
  for (size_t i = 0; i < n; ++i) {
    // Last row first: with 3 rows and duration 0.3 the waits are 0.15, 0.10 and 0.05. In a long
    // list the panel may be gone before row 0 begins, which the Ref test in fade allows for.
    const float delay = static_cast<float>(n - i) * duration / 6;
    m_ListItemAutoTweeners.push_back(
        fade(m_ListItems[i].m_CanvasGroup.get(), duration * 0.66f, delay));
  }
  fade(m_DropdownCanvasGroup.get(), duration * 0.66f, duration);
  // The panel of this opening goes with its own tweens; a new opening keeps its own.
  engine::Ref<engine::SceneObject> panel(m_DropdownPanel ? m_DropdownPanel->sceneObject()
                                                         : nullptr);
  // Copied, since a new Show may clear m_AutoTweeners before the callback below has run.
  std::vector<int32_t> panelTweens = m_AutoTweeners;
  // The shadow's fade carries the clean-up and is started even without a shadow group, so the
  // panel still gets destroyed, about 1.66 times the duration after this call.
  fade(m_ShadowCanvasGroup.get(), duration * 0.66f, duration, [this, panel, panelTweens]() mutable {
    EndTweens(panelTweens);
    if (panel) engine::Object::Destroy(panel.get());
  });
  HasFocus(false);
}

// Takes an option's index, or a negative number for none. With the list closed it still updates
// the header, index and placeholder but calls no listener. With it open, Hide comes first, then
// the event system's selection, then the listeners.
void MaterialDropdown::Select(int32_t selectedItem, bool submitted) {
  if (engine::Time::unscaledTime() - m_TimeShown < m_IgnoreInputAfterShowTimer) return;
  const auto& options = m_OptionDataList.options;
  // An index past the end names no option: the call is ignored.
  if (selectedItem >= static_cast<int32_t>(options.size())) return;
  if (selectedItem < 0) selectedItem = -1;

  // A shared copy, so the option outlives a listener that clears the list.
  const std::shared_ptr<OptionData> option = selectedItem >= 0 ? options[selectedItem] : nullptr;
  if (m_UpdateHeader) {
    if (option) {
      if (m_ButtonImageContent)
        GraphicExtension::SetImage(m_ButtonImageContent.get(), option->imageData);
      if (m_ButtonTextContent)
        m_ButtonTextContent->text(m_CapitalizeButtonText ? Upper(option->text) : option->text);
    } else if (m_ButtonTextContent) {
      m_ButtonTextContent->text("");
    }
  }
  m_CurrentlySelected = selectedItem;
  if (placeholder) placeholder->SetActive(m_CurrentlySelected == -1);

  if (!m_IsExapanded) return;
  // Closed before the listeners run, so one of them may open the list again; Show returns early
  // while m_IsExapanded is set.
  Hide();
  if (submitted && m_BaseSelectable) {
    if (engine::EventSystem* events = engine::EventSystem::current())
      events->SetSelectedGameObject(m_BaseSelectable->sceneObject());
  }
  // Listeners get -1 when the cancel panel was clicked. The option's own callback runs after them,
  // and only when there is an option.
  m_OnItemSelected.Invoke(selectedItem);
  if (option) option->onOptionSelected.InvokeIfNotNull();
}

void MaterialDropdown::HasFocus(bool focused) {
  ControlFocus::Report(sceneObject(), focused);
}

}  // namespace Quorvanta::UI
