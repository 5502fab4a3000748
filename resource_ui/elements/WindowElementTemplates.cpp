/*
 * Builds the templates of the window elements in code and makes instances of them. Instantiate
 * registers the builders, loads the template for the path and instantiates it under the parent.
 * Apart from the plain note, each builder starts with BuildFrame and puts its own parts, if it has
 * any, into the frame's content node.
 */
#include "resource_ui/elements/WindowElementTemplates.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/ui/builders/UIFactory.h"
#include "engine/ui/builders/UITemplates.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/Text.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/EditorCardSelectable.h"
#include "resource_ui/elements/Label.h"
#include "resource_ui/elements/Note.h"

namespace Quorvanta::UI::ResourceUI::WindowElementTemplates {

namespace {
using engine::RectTransform;
using engine::Vector2;

// Stretches a node over its whole parent. The anchors are set before the offsets, since offsets
// are measured from the anchors; zero offsets then mean no margin on any side. A node without a
// rectangle is left alone and gives null.
RectTransform* Fill(engine::Transform* node) {
  auto* rect = dynamic_cast<RectTransform*>(node);
  if (rect == nullptr) return nullptr;
  rect->anchorMin(Vector2(0.0f, 0.0f));
  rect->anchorMax(Vector2(1.0f, 1.0f));
  rect->offsetMin(Vector2(0.0f, 0.0f));
  rect->offsetMax(Vector2(0.0f, 0.0f));
  return rect;
}

engine::Text* SmallText(engine::Transform* parent, const char* name) {
  engine::Text* text = engine::UIFactory::CreateText(parent, name, "");
  text->fontSize(kTextSize);
  return text;
}

// The note: a fader with a text below it.
void BuildNote(engine::SceneObject& root) {
  // With the group already in place, Note::Fader() finds it and adds none.
  root.AddComponent<engine::CanvasGroup>();
  Fill(SmallText(root.transform(), "Text")->transform());
  root.AddComponent<Note>();
}

engine::Transform* Content(engine::SceneObject& root) {
  // The path repeats the names given in BuildFrame, so both must change together, and BuildFrame
  // must have run before this is called.
  return root.transform()->Find("WindowElement/Content");
}

void BuildLabelElement(engine::SceneObject& root) {
  BuildFrame(root);
  engine::Text* text = SmallText(Content(root), "Label");
  text->sceneObject()->AddComponent<Label>();
}

void BuildSeparator(engine::SceneObject& root) {
  BuildFrame(root);
  // Replaces the frame's default height of 30 with 10, the same height SeparatorElementView
  // reports. The frame's stretched parts follow.
  static_cast<RectTransform*>(root.transform())->sizeDelta(Vector2(300.0f, 10.0f));
  engine::Image* line = engine::UIFactory::CreateImage(Content(root), "Line");
  auto* rect = static_cast<RectTransform*>(line->transform());
  rect->anchorMin(Vector2(0.0f, 0.5f));
  rect->anchorMax(Vector2(1.0f, 0.5f));
  rect->sizeDelta(Vector2(0.0f, 1.0f));
}

void BuildNoteElement(engine::SceneObject& root) {
  BuildFrame(root);
  engine::SceneObject* note = engine::UIFactory::CreateUIObject("Note", Content(root));
  BuildNote(*note);
}

void BuildGroup(engine::SceneObject& root) {
  BuildFrame(root);
}

void Register(const char* path, void (*build)(engine::SceneObject&)) {
  // A path that already has a template keeps it, which lets Register() run again at every
  // Instantiate call.
  if (!engine::Resources::HasTemplate(path)) engine::RegisterUITemplate(path, build);
}
}  // namespace

void BuildFrame(engine::SceneObject& root) {
  using namespace engine::UIFactory;
  // The cast is unchecked: the root must come with a RectTransform.
  static_cast<RectTransform*>(root.transform())->sizeDelta(Vector2(300.0f, 30.0f));
  engine::SceneObject* frame = CreateUIObject("WindowElement", root.transform());
  Fill(frame->transform());
  engine::SceneObject* shadow = CreateUIObject("Shadow", frame->transform());
  // The shadow and the lock overlay each get their own canvas group, so their alpha can change
  // apart from the rest of the frame.
  shadow->AddComponent<engine::CanvasGroup>();
  Fill(shadow->transform());
  Fill(CreateImage(frame->transform(), "Background")->transform());
  engine::SceneObject* content = CreateUIObject("Content", frame->transform());
  Fill(content->transform());
  // The add-on strip goes into the content node here, ahead of the label, line or note that a
  // builder adds afterwards.
  AddOnButtonsContainer::Build(content->transform());
  engine::SceneObject* lock = CreateUIObject("LockOverlay", frame->transform());
  lock->AddComponent<engine::CanvasGroup>();
  Fill(lock->transform());
  Fill(SmallText(lock->transform(), "Message")->transform());
  Fill(CreateImage(frame->transform(), "EditorOutline")->transform());
  engine::SceneObject* selectable = CreateUIObject("EditorSelectable", frame->transform());
  Fill(selectable->transform());
  selectable->AddComponent<EditorCardSelectable>();
}

void Register() {
  Register(kNote, &BuildNote);
  Register(kLabelElement, &BuildLabelElement);
  Register(kSeparator, &BuildSeparator);
  Register(kNoteElement, &BuildNoteElement);
  Register(kGroup, &BuildGroup);
}

engine::SceneObject* Instantiate(const char* path, engine::Transform* parent) {
  // Must come before the load, so that the first call already finds its template.
  Register();
  return engine::Instantiate(engine::Resources::LoadTemplate(path), parent);
}

}  // namespace Quorvanta::UI::ResourceUI::WindowElementTemplates
