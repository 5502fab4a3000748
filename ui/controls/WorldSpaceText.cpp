/*
 * Shows translated text in the scene through a Text component that is either found among the
 * children or built on a new canvas. Start picks the source; after that Update compares the public
 * text field with savedText and pushes a change through ForceUpdate, while SetText writes to the
 * label at once. Label strings are written in TranslateAndSetText. Turning to the camera begins
 * only after a loading callback has run MakeBillboard and filled mainCam; until then Update skips
 * that step.
 */
#include "ui/controls/WorldSpaceText.h"

#include <algorithm>
#include <cmath>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/core/RefRemap.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/canvas/Canvas.h"
#include "engine/ui/canvas/CanvasScaler.h"
#include "engine/ui/rect/RectTransform.h"
#include "ui/localization/GlobalizationController.h"

using Quorvanta::kSystemModule;

QV_REGISTER_TYPES(WorldSpaceText) {
  engine::RegisterClass<WorldSpaceText>("WorldSpaceText", kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("text", &WorldSpaceText::text)
      .Field("alignment", &WorldSpaceText::alignment)
      .Field("boxWidth", &WorldSpaceText::boxWidth)
      .Field("boxHeight", &WorldSpaceText::boxHeight)
      .Field("fontSize", &WorldSpaceText::fontSize)
      .Field("wordWrap", &WorldSpaceText::wordWrap)
      .Field("textScale", &WorldSpaceText::textScale)
      .Field("color", &WorldSpaceText::color)
      .Field("useExistingLabelSettings", &WorldSpaceText::useExistingLabelSettings)
      .Field("makeBillboard", &WorldSpaceText::makeBillboard);
}

// With useExistingLabelSettings the found label keeps its own string and look here; only the
// canvas branch applies the fields at this point.
void WorldSpaceText::Start() {
  // Taken before the label is set up so that the first Update does not see the starting text as a
  // change.
  savedText = text;
  if (useExistingLabelSettings) {
    textComp = sceneObject()->GetComponentInChildren<engine::Text>(true);
  } else {
    // A second call replaces the canvas made by the first, so two labels never overlap.
    if (engine::SceneObject* previous = ui.get()) engine::Object::DestroyImmediate(previous);
    engine::SceneObject* canvasObject = engine::UIFactory::CreateUIObject("Canvas", transform());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode(engine::RenderMode::WorldSpace);
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->dynamicPixelsPerUnit = 10.0f;
    // Placed once the canvas is world space (a screen canvas places its own root).
    canvasObject->transform()->localScale(textScale);
    canvasObject->transform()->localRotation(engine::Quaternion::identity);
    canvasObject->transform()->localPosition(engine::Vector3());
    ui = canvasObject;

    engine::SceneObject* labelObject =
        engine::UIFactory::CreateUIObject("Text", canvasObject->transform());
    labelObject->transform()->localScale(engine::Vector3::one);
    auto* label = labelObject->AddComponent<engine::Text>();
    textComp = label;
    TranslateAndSetText(text);
    label->font = kFont;
    label->fontSize(static_cast<float>(fontSize));
    label->color(engine::Color(color));
    label->enableWordWrapping = wordWrap;
    label->overflowMode = engine::TextOverflowMode::Overflow;
    // The clamp keeps the cast within the nine anchors: 12 becomes 8 and -1 becomes 0.
    label->alignment = static_cast<engine::TextAnchor>(std::clamp(alignment, 0, 8));
    if (auto* rect = dynamic_cast<engine::RectTransform*>(labelObject->transform())) {
      rect->anchorMin(engine::Vector2(0.5f, 0.5f));
      rect->anchorMax(engine::Vector2(0.5f, 0.5f));
      rect->pivot(engine::Vector2(0.5f, 0.5f));
      rect->anchoredPosition(engine::Vector2());
      // The anchors coincide, so sizeDelta is the box size itself. With the default textScale a
      // width of 100 covers 100 * 0.1 = 10 units in this object's space.
      rect->sizeDelta(engine::Vector2(boxWidth, boxHeight));
    }
  }
  FixTransformScaleZ(transform());
  if (makeBillboard) {
    // The callback runs later and may outlive this component, so it holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<WorldSpaceText> self(this);
    Quorvanta::ScenarioStages::AddLoadingObject(
        Quorvanta::Json::LoadingBucket::Bucket::WorldSpaceText,
        [self] {
          if (self) self->MakeBillboard();
        },
        {}, 1.0f);
  }
}

void WorldSpaceText::Update() {
  // Only text is watched; a new colour, size or scale waits for the next ForceUpdate. SetText
  // leaves savedText alone, so the Update after it finds a difference and runs ForceUpdate once as
  // well.
  if (text != savedText) {
    savedText = text;
    if (textComp || ui) ForceUpdate();
  }
  const engine::Transform* camera = mainCam.get();
  if (makeBillboard && camera != nullptr) {
    engine::Vector3 direction = camera->position() - transform()->position();
    direction.y = 0.0f;
    // A camera straight above or below leaves a zero vector once y is dropped. That gives no
    // heading, so the last rotation stays.
    if (direction.sqrMagnitude() > 0.0f) {
      transform()->rotation(engine::Quaternion::LookRotation(direction));
      // The world rotation is set first and read back as local angles, then only the y angle is
      // kept, so the object has no local pitch or roll.
      const engine::Vector3 euler = transform()->localEulerAngles();
      transform()->localRotation(engine::Quaternion::Euler(0.0f, euler.y, 0.0f));
    }
  }
}

void WorldSpaceText::SetText(const std::string& value) {
  text = value;
  if (textComp) TranslateAndSetText(value);
}

// Alignment, word wrap and box size are not applied again here; they are used only when Start
// builds the label.
void WorldSpaceText::ForceUpdate() {
  if (!textComp && ui) textComp = ui->GetComponentInChildren<engine::Text>(true);
  TranslateAndSetText(text);
  if (engine::Text* label = textComp.get()) {
    label->fontSize(static_cast<float>(fontSize));
    label->color(engine::Color(color));
  }
  if (engine::SceneObject* canvas = ui.get()) canvas->transform()->localScale(textScale);
  FixTransformScaleZ(transform());
}

void WorldSpaceText::TranslateAndSetText(const std::string& value) {
  engine::Text* label = textComp.get();
  if (label == nullptr) return;
  using Quorvanta::Globalization::GlobalizationController;
  auto* controller = GlobalizationController::Instance();
  // Without a controller the raw value is shown, still passed through GetRegionText.
  const std::string translated = controller ? controller->GetTranslation(value) : value;
  label->text(GlobalizationController::GetRegionText(translated));
}

void WorldSpaceText::MakeBillboard() {
  // With no main camera mainCam keeps its value.
  if (engine::Camera* camera = engine::Camera::main()) mainCam = camera->transform();
}

// Covers the whole subtree and keeps x and y: (0.1, 0.1, 0.1) becomes (0.1, 0.1, 1). It therefore
// has to run after textScale is applied, whose z has no lasting effect.
void WorldSpaceText::FixTransformScaleZ(engine::Transform* node) {
  if (node == nullptr) return;
  const engine::Vector3 scale = node->localScale();
  node->localScale(engine::Vector3(scale.x, scale.y, 1.0f));
  for (int32_t i = 0; i < node->childCount(); ++i)
    FixTransformScaleZ(node->GetChild(i));
}

// Lists each Ref this component holds; a new Ref member needs its own line here to be remapped.
void WorldSpaceText::RemapRefs(const engine::RefRemap& remap) {
  remap(textComp);
  remap(ui);
  remap(mainCam);
}
