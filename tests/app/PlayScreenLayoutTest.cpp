// The screen after the default learner in "quorvanta play" on the sample, as a learner sees it
// when the play ends: checked on the laid-out rectangles of what is shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/LearnerSteps.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/render/gl/GlyphAtlas.h"
#include "engine/scene/Find.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Mask.h"
#include "engine/ui/rect/RectTransform.h"
#include "engine/ui/text/FontAsset.h"
#include "engine/ui/text/Text.h"
#include "guides/ProcedureGuideTopBar.h"
#include "guides/ProcedureGuideWindowData.h"
#include "guides/tours/InteractionHelperSlideDrawing.h"
#include "guides/tours/TourHighlightView.h"
#include "platform/local/LocalPlatformServer.h"
#include "resource_ui/ResourceBar.h"
#include "resource_ui/UIData.h"
#include "resource_ui/bar/ResourceBarButtonView.h"
#include "resource_ui/bar/ResourceBarView.h"
#include "resource_ui/bar/TeleporterMenu.h"
#include "resource_ui/bar/ToolboxMenu.h"
#include "resource_ui/elements/AddOnButtonsContainer.h"
#include "resource_ui/elements/Note.h"
#include "resource_ui/elements/WindowElementView.h"
#include "resource_ui/views/ResourceWindowView.h"
#include "tests/engine/core/EngineTest.h"
#include "tests/support/SamplePlay.h"
#include "tests/support/TempDir.h"
#include "ui/controls/QuorvantaButton.h"
#include "ui/dialogs/DialogAlert.h"
#include "ui/style/FontIcon.h"

namespace Quorvanta::Tests {
namespace {

using UI::ResourceUI::ResourceBar;
using UI::ResourceUI::ResourceBarButtonView;
namespace Tours = UI::ResourceUI::InteractionHelper;

// The box a shown part covers on the screen, or none for a part not shown.
std::optional<engine::Rect> Box(const engine::Transform* part) {
  // Null is accepted here, so callers can pass the result of Find straight in, as CheckAddOns does
  // with the viewport. Callers must treat an empty result as "not shown" and not as a box of no
  // size.
  if (part == nullptr || !part->sceneObject()->activeInHierarchy()) return std::nullopt;
  const auto* rect = dynamic_cast<const engine::RectTransform*>(part);
  if (rect == nullptr) return std::nullopt;
  const auto c = rect->GetWorldCorners();
  // Taking the least and greatest of the corners makes the result independent of their order, and
  // gives the enclosing upright box if the part is rotated.
  float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return engine::Rect(x0, y0, x1 - x0, y1 - y0);
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  // A negative extent means a gap on that axis. Both extents must exceed half a unit, so
  // neighbours that touch or are a rounding error apart do not count: spans 0 to 100 and 99.6 to
  // 200 share 0.4 and pass, while 99 to 200 shares 1 and overlaps if the other axis does too.
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
  return w > 0.5f && h > 0.5f;
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  // The half unit of slack on each edge matches the one in Overlap. With an outer edge at 10, an
  // inner part starting at 9.6 is still inside and one starting at 9.4 is not.
  return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
         inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
}

std::string Show(const engine::Rect& r) {
  // The casts cut off the fractions, so two boxes may print the same edge and still differ by
  // enough to be a fault.
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
         " " + std::to_string(static_cast<int>(r.width)) + "x" +
         std::to_string(static_cast<int>(r.height)) + ")";
}

// The box the text's lines take where it is drawn: its preferred size placed in its rectangle
// as its alignment places it. The scale turns the text's own units into screen ones.
std::optional<engine::Rect> InkBox(const engine::Text& text) {
  auto box = Box(text.transform());
  if (!box) return std::nullopt;
  // The static cast relies on the line above: Box gives a value only after its own dynamic cast to
  // RectTransform has succeeded.
  const auto* rect = static_cast<const engine::RectTransform*>(text.transform());
  // A rectangle 200 units wide that covers 300 on the screen gives a scale of 1.5. A rectangle of
  // no width falls back to 1, which avoids a division by zero. The same factor is used for the
  // height below.
  const float scale = rect->rect().width > 0 ? box->width / rect->rect().width : 1.0f;
  float w = text.preferredWidth() * scale;
  // A wrapping text breaks its lines at its rectangle's width.
  if (text.enableWordWrapping) w = std::min(w, box->width);
  const float h = text.preferredHeight() * scale;
  const float fx = engine::HorizontalFraction(text.alignment);
  // Screen y grows upwards here while the alignment counts from the top, so the fraction is turned
  // over. A fraction of 0 from the top gives 1, which puts a text 10 high in a box 40 high at 30
  // above the box's bottom edge.
  const float fy = 1.0f - engine::VerticalFractionFromTop(text.alignment);
  // The result is not clipped to the rectangle. A text 120 wide, centred in a box 100 wide, starts
  // 100 - 120 = -20 times 0.5, so 10 left of the box, and ends 10 right of it; this overhang is
  // what the Inside checks detect.
  return engine::Rect(box->x + (box->width - w) * fx, box->y + (box->height - h) * fy, w, h);
}

// A part of the resource bar: its face and its caption.
struct BarPart {
  std::string name;
  engine::Rect face;
  // Borrowed from the scene and null when no Text stands at the caption's path. CheckBar reports
  // null as a fault of its own.
  const engine::Text* caption = nullptr;
};

std::vector<BarPart> BarParts(const UI::ResourceUI::ResourceBarView& bar) {
  std::vector<BarPart> parts;
  const auto add = [&parts](const std::string& name, const engine::Transform* part,
                            const char* caption) {
    // A part that is not shown is left out of the list, so it is neither counted nor compared with
    // the others.
    auto face = Box(part);
    if (!face) return;
    // The path is looked up below the part itself. A missing label leaves the caption null and
    // does not drop the part, so CheckBar can still test its face.
    const engine::Transform* label = part->Find(caption);
    parts.push_back(
        {name, *face, label ? label->sceneObject()->GetComponent<engine::Text>() : nullptr});
  };
  add("Home", bar.transform()->Find(UI::ResourceUI::ResourceBarView::kHomePath), "Text");
  for (UI::ResourceUI::UIView* child : bar.activeChildren()) {
    auto* button = dynamic_cast<ResourceBarButtonView*>(child);
    // The bar's active children may be other kinds of view; these are passed over, and the menus
    // are added by their object names below.
    if (button == nullptr) continue;
    // The tooltip's text serves just as the name in the report, with a plain word in its place
    // when there is no tooltip.
    add(button->tooltip ? button->tooltip->text() : "button", button->transform(), "Content/Text");
  }
  using UI::ResourceUI::TeleporterMenu;
  using UI::ResourceUI::ToolboxMenu;
  add("Tools", bar.transform()->Find(ToolboxMenu::kObjectName), ToolboxMenu::textRoute);
  // The teleporter menu gives two separate parts, its walk button and its toggle, which must stand
  // clear of each other as well. The menu object itself is not a part, since its box could enclose
  // both.
  if (const engine::Transform* menu = bar.transform()->Find(TeleporterMenu::kObjectName)) {
    add("Walk", menu->Find(TeleporterMenu::walkRoute), "Text");
    add("Go To", menu->Find(TeleporterMenu::toggleRoute), "Text");
  }
  return parts;
}

// The bar's parts stand apart and each caption is drawn inside its own part.
App::LearnerOutcome CheckBar(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                             App::LearnerContext&) {
  ResourceBar* owner = engine::FindObjectOfType<ResourceBar>();
  if (owner == nullptr || !owner->resourceElement) return {false, "no resource bar"};
  const std::vector<BarPart> parts = BarParts(*owner->resourceElement);
  std::string faults;
  for (size_t i = 0; i < parts.size(); ++i) {
    const BarPart& part = parts[i];
    // Starting after i compares each pair once and never a part with itself: 5 parts give 10
    // comparisons.
    for (size_t j = i + 1; j < parts.size(); ++j) {
      if (Overlap(part.face, parts[j].face))
        faults += " " + part.name + " " + Show(part.face) + " overlaps " + parts[j].name + " " +
                  Show(parts[j].face) + ";";
    }
    if (part.caption == nullptr) {
      faults += " " + part.name + " has no caption;";
      continue;
    }
    const auto ink = InkBox(*part.caption);
    // A caption without a box, for example one that is switched off, counts as lying outside its
    // part.
    if (!ink || !Inside(*ink, part.face))
      faults += " the caption of " + part.name + (ink ? " " + Show(*ink) : "") +
                " lies outside its part " + Show(part.face) + ";";
    // The part is sized to its caption, so the caption fits its own box as well.
    const auto captionBox = Box(part.caption->transform());
    if (ink && captionBox && !Inside(*ink, *captionBox))
      faults += " the caption of " + part.name + " " + Show(*ink) + " runs past its box " +
                Show(*captionBox) + ";";
  }
  return {faults.empty(), std::to_string(parts.size()) + " parts;" + faults};
}

// The contrast ratio of two colours by their relative luminance (1 to 21).
float Contrast(const engine::Color& a, const engine::Color& b) {
  const auto lum = [](const engine::Color& c) {
    const auto lin = [](float v) {
      // This undoes the sRGB curve, so channels are expected in the range 0 to 1. The alpha plays
      // no part, which is why CheckEnd asks for a nearly opaque face before it relies on the
      // ratio.
      return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
  };
  const float x = lum(a), y = lum(b);
  // Putting the brighter colour on top makes the order of the arguments irrelevant. White on black
  // gives 1.05 / 0.05 = 21 and two equal colours give 1; the added 0.05 also keeps the divisor
  // above zero.
  return (std::max(x, y) + 0.05f) / (std::min(x, y) + 0.05f);
}

// What stands between a dialog's text and the dialog's face: a faint image under the text
// (a strip) or a text too close in colour to the face.
std::string TextOnFace(const engine::Text& text, const engine::SceneObject& dialog,
                       const engine::Color& face) {
  std::string faults;
  const std::string name = "'" + text.text() + "'";
  // On a white face a text of luminance 0.1 passes with 1.05 / 0.15 = 7, while one of luminance
  // 0.5 fails with 1.05 / 0.55, about 1.9.
  if (Contrast(text.color(), face) < 4.5f) faults += " " + name + " hardly reads on the face;";
  // The walk starts at the text's parent and stops before the dialog's own transform. Including
  // the dialog would report its face, the very image the text should lie on, as a strip.
  for (const engine::Transform* t = text.transform()->parent();
       t != nullptr && t != dialog.transform(); t = t->parent()) {
    const auto* image = t->sceneObject()->GetComponent<engine::Image>();
    const auto* mask = t->sceneObject()->GetComponent<engine::Mask>();
    // A mask that hides its graphic uses the image for clipping alone, so that image does not
    // stand behind the text as a visible strip.
    if (image == nullptr || !image->enabled() || (mask && !mask->showMaskGraphic)) continue;
    if (image->color().a > 0.01f)
      faults += " " + name + " lies on the image of " + t->sceneObject()->name() + ";";
  }
  return faults;
}

// The end dialog's texts lie inside it and read on its face, and no tour darkens the screen
// or shows its panel.
App::LearnerOutcome CheckEnd(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                             App::LearnerContext&) {
  std::string faults;
  int dialogs = 0;
  for (UI::DialogAlert* alert : engine::FindObjectsOfType<UI::DialogAlert>()) {
    if (!alert->isShown()) continue;
    ++dialogs;
    const auto box = Box(alert->transform());
    const engine::Text* body = alert->bodyTextPart.get();
    // A dialog without a body gets no ink box and is reported as lying "nowhere", so a missing
    // text fails in the same way as a misplaced one.
    const auto ink = body ? InkBox(*body) : std::nullopt;
    if (!box || !ink || !Inside(*ink, *box))
      faults += " the body of the dialog " + (box ? Show(*box) : "") + " lies at " +
                (ink ? Show(*ink) : "nowhere") + ";";
    const auto* face = alert->GetComponent<engine::Image>();
    // The face must be at least 95 percent opaque, or the colour measured would not be the colour
    // seen. Without such a face there is nothing to compare with, so the text checks are left out
    // for this dialog.
    if (face == nullptr || face->color().a < 0.95f) {
      faults += " the dialog has no face of its own;";
      continue;
    }
    const engine::SceneObject* titlePart = alert->title.get();
    const engine::Text* title = titlePart ? titlePart->GetComponent<engine::Text>() : nullptr;
    // Either pointer may be null, and a hidden title or body is not judged, since nobody can read
    // it on the screen.
    for (const engine::Text* text : {title, body}) {
      if (text != nullptr && text->sceneObject()->activeInHierarchy())
        faults += TextOnFace(*text, *alert->sceneObject(), face->color());
    }
  }
  // Without this fault a play that ended with no dialog at all would pass, as the loop above would
  // have found nothing to complain about.
  if (dialogs == 0) faults += " no dialog shown;";
  for (auto* view : engine::FindObjectsOfType<Tours::TourHighlightView>(true)) {
    // A tour view may remain in the scene after the tour. It counts as up only if its shade is
    // active and its canvas group is not faded to zero.
    const bool up = view->shade && view->shade->sceneObject()->activeInHierarchy() &&
                    view->canvGrp && view->canvGrp->alpha() > 0.0f;
    if (up) faults += " the tour's shade darkens the screen;";
  }
  for (auto* panel : engine::FindObjectsOfType<Tours::InteractionHelperSlideDrawing>(true)) {
    if (panel->canvasGroup && panel->canvasGroup->alpha() > 0.0f)
      faults += " the tour panel shows;";
  }
  return {faults.empty(), std::to_string(dialogs) + " dialogs;" + faults};
}

// The texts drawn by the open windows and the tour panel, each with the window it is in.
std::vector<std::pair<std::string, engine::Rect>> WindowTexts(std::string& names) {
  std::vector<std::pair<std::string, engine::Rect>> texts;
  std::vector<std::pair<std::string, const engine::SceneObject*>> windows;
  for (auto* view : engine::FindObjectsOfType<UI::ResourceUI::ResourceWindowView>()) {
    if (!view->isVisible()) continue;
    windows.emplace_back(view->data ? view->data->label() : "window", view->sceneObject());
  }
  // The tour panel is treated as one more window, so a window's text under the panel's text is
  // found by the same comparison.
  for (auto* panel : engine::FindObjectsOfType<Tours::InteractionHelperSlideDrawing>()) {
    if (panel->panel && panel->canvasGroup && panel->canvasGroup->alpha() > 0.0f)
      windows.emplace_back("tour panel", panel->panel->sceneObject());
  }
  for (const auto& [name, window] : windows) {
    names += (names.empty() ? "" : ", ") + name;
    for (const engine::Text* text : window->GetComponentsInChildren<engine::Text>(false)) {
      // Icons are found by the search for texts too, but a glyph may rightly sit close to a
      // caption, so they are left out here.
      if (text->text().empty() || dynamic_cast<const UI::FontIcon*>(text) != nullptr) continue;
      // A text faded out by a group above it (a hidden footer) is not seen.
      if (engine::CanvasGroup::Resolve(text->transform()).alpha <= 0.0f) continue;
      if (auto ink = InkBox(*text))
        texts.emplace_back(name + " '" + text->text().substr(0, 20) + "'", *ink);
    }
  }
  return texts;
}

// No text of one open window lies over a text of another.
App::LearnerOutcome CheckWindows(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                                 App::LearnerContext&) {
  std::string names;
  const auto texts = WindowTexts(names);
  std::string faults;
  for (size_t i = 0; i < texts.size(); ++i) {
    // Pairs are taken over the whole list, so two texts of the same window that lie on each other
    // are faults as well as texts of different windows.
    for (size_t j = i + 1; j < texts.size(); ++j) {
      if (Overlap(texts[i].second, texts[j].second))
        faults += " " + texts[i].first + " " + Show(texts[i].second) + " lies over " +
                  texts[j].first + " " + Show(texts[j].second) + ";";
    }
  }
  // The list of texts and boxes is added whether the check passes or not, and after the
  // comparison, so the report shows the layout that was judged.
  for (auto& t : texts)
    names += " [" + t.first + " " + Show(t.second) + "]";
  return {faults.empty(), names + ";" + faults};
}

// The tour panel stands clear of the guide's top bar and of the resource bar, and its texts
// (title, step text, button captions) lie inside it apart from each other.
App::LearnerOutcome CheckTourPanel(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                                   App::LearnerContext&) {
  auto* drawing = engine::FindObjectOfType<Tours::InteractionHelperSlideDrawing>();
  if (drawing == nullptr || !drawing->panel || drawing->canvasGroup->alpha() <= 0.0f)
    return {false, "no tour panel shown"};
  const auto panel = Box(drawing->panel.get());
  if (!panel) return {false, "the panel has no box"};
  std::string faults;
  std::vector<std::pair<std::string, engine::Rect>> texts;
  // Unlike WindowTexts this loop keeps icons, so an icon lying on a caption or sticking out of the
  // panel is a fault here.
  for (const engine::Text* text :
       drawing->panel->sceneObject()->GetComponentsInChildren<engine::Text>(false)) {
    if (text->text().empty()) continue;
    if (auto ink = InkBox(*text)) texts.emplace_back("'" + text->text().substr(0, 20) + "'", *ink);
  }
  // One pass does both jobs: text i is tested against the panel, then against the texts after it,
  // so a pair is reported once.
  for (size_t i = 0; i < texts.size(); ++i) {
    if (!Inside(texts[i].second, *panel))
      faults += " " + texts[i].first + " " + Show(texts[i].second) + " lies outside the panel " +
                Show(*panel) + ";";
    for (size_t j = i + 1; j < texts.size(); ++j) {
      if (Overlap(texts[i].second, texts[j].second))
        faults += " " + texts[i].first + " lies over " + texts[j].first + ";";
    }
  }
  // A bar that is missing or hidden has no box and cannot be in the panel's way, so it raises no
  // fault. The resource bar below is treated alike.
  if (auto* bar = UI::ResourceUI::ProcedureGuideWindowData::topBar().get()) {
    if (auto top = Box(bar->transform()); top && Overlap(*top, *panel))
      faults += " the panel " + Show(*panel) + " lies over the top bar " + Show(*top) + ";";
  }
  if (ResourceBar* owner = engine::FindObjectOfType<ResourceBar>();
      owner && owner->resourceElement) {
    if (auto bottom = Box(owner->resourceElement->transform()); bottom && Overlap(*bottom, *panel))
      faults += " the panel " + Show(*panel) + " lies over the resource bar " + Show(*bottom) + ";";
  }
  // The visible resource windows must be clear of the panel too. The test that opens "Wiring"
  // before the check relies on this loop.
  for (auto* window : engine::FindObjectsOfType<UI::ResourceUI::ResourceWindowView>()) {
    if (!window->isVisible()) continue;
    if (auto box = Box(window->transform()); box && Overlap(*box, *panel))
      faults += " the panel " + Show(*panel) + " lies over the window " +
                (window->data ? window->data->label() : "") + " " + Show(*box) + ";";
  }
  return {faults.empty(), std::to_string(texts.size()) + " texts;" + faults};
}

// Every shown more-info note lies inside its element, below the element's other texts, and
// clear of the window's other elements.
App::LearnerOutcome CheckNotes(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                               App::LearnerContext&) {
  std::string faults, seen;
  int notes = 0;
  // The views are gathered once and used twice: as owners of a note, and in the inner loop as
  // neighbours that a note could cover.
  const auto views = engine::FindObjectsOfType<UI::ResourceUI::WindowElementView>();
  for (auto* view : views) {
    auto* note = view->moreInfoText.get();
    if (note == nullptr || !note->sceneObject()->activeInHierarchy()) continue;
    ++notes;
    const auto element = Box(view->transform());
    const auto ink = note->text() ? InkBox(*note->text()) : std::nullopt;
    const std::string name = view->data ? view->data->label() : "element";
    // Both boxes are needed for the comparisons that follow, so the fault is noted and the next
    // view is taken.
    if (!element || !ink) {
      faults += " the note of " + name + " has no box;";
      continue;
    }
    seen += " " + name + " " + Show(*element) + " note " + Show(*ink);
    if (!Inside(*ink, *element)) faults += " the note of " + name + " lies outside its element;";
    for (const engine::Text* text :
         view->sceneObject()->GetComponentsInChildren<engine::Text>(false)) {
      if (text == note->text() || text->text().empty() ||
          dynamic_cast<const UI::FontIcon*>(text) != nullptr)
        continue;
      // With y growing upwards, "above" means that the other text's bottom is not below the note's
      // top, less half a unit. For a note whose top is at 100, a text ending at 99.7 passes and
      // one ending at 99 is a fault.
      if (auto other = InkBox(*text); other && other->yMin() < ink->yMax() - 0.5f)
        faults +=
            " '" + text->text().substr(0, 20) + "' " + Show(*other) + " is not above the note;";
    }
    for (auto* other : views) {
      if (other == view || !other->sceneObject()->activeInHierarchy()) continue;
      // Elements can be nested, and a container's box naturally overlaps a note inside it. Pairs
      // related in either direction are therefore skipped.
      if (other->transform()->IsChildOf(view->transform()) ||
          view->transform()->IsChildOf(other->transform()))
        continue;
      // Only elements under the same root are compared, so a note is not blamed for covering an
      // element of a separate hierarchy.
      if (other->transform()->root() != view->transform()->root()) continue;
      if (auto box = Box(other->transform()); box && Overlap(*box, *ink))
        faults += " the note of " + name + " lies over " +
                  (other->data ? other->data->label() : "an element") + " " + Show(*box) + ";";
    }
  }
  // The check needs at least one open note, so a change to the learner's steps that leaves none
  // open fails the test instead of emptying it.
  if (notes == 0) faults += " no note shown;";
  return {faults.empty(), std::to_string(notes) + " notes;" + seen + ";" + faults};
}

// The guide bar's toggle shows a glyph of an icon font inside its column, and each shown
// answer button has a coloured face under its whole box with its caption on the face.
App::LearnerOutcome CheckTopBarFaces(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                                     App::LearnerContext&) {
  auto* bar = UI::ResourceUI::ProcedureGuideWindowData::topBar().get();
  if (bar == nullptr) return {false, "no top bar"};
  std::string faults;
  const auto toggle = bar->toggleButton() ? Box(bar->toggleButton()->transform()) : std::nullopt;
  const engine::Transform* iconPart =
      bar->toggleButton() ? bar->toggleButton()->transform()->Find("Icon") : nullptr;
  const auto* glyph = iconPart ? iconPart->sceneObject()->GetComponent<UI::FontIcon>() : nullptr;
  const auto glyphBox = iconPart ? Box(iconPart) : std::nullopt;
  // The branches run from the coarsest fault to the finest and report just the first: toggle
  // hidden, then no icon glyph, then glyph misplaced or narrower than 10. A glyph set in the
  // default text font counts as no icon.
  if (!toggle) {
    faults += " the toggle is not shown;";
  } else if (glyph == nullptr || glyph->text().empty() ||
             glyph->font == engine::Text::kDefaultFont) {
    faults += " the toggle has no icon glyph" + (glyph ? " (font " + glyph->font + ")" : "") + ";";
  } else if (!glyphBox || !Inside(*glyphBox, *toggle) || glyphBox->width < 10.0f) {
    faults += " the toggle's glyph " + (glyphBox ? Show(*glyphBox) : "") +
              " is not in its column " + Show(*toggle) + ";";
  }
  int answers = 0;
  // Either button may be null or hidden and is then passed over; the count makes sure that at
  // least one was really examined.
  for (UI::QuorvantaButton* button : {bar->answerButton1(), bar->answerButton2()}) {
    const auto box = button ? Box(button->transform()) : std::nullopt;
    if (!box) continue;
    ++answers;
    const std::string name = button->text ? "'" + button->text->text() + "'" : "an answer";
    const engine::Transform* facePart = button->transform()->Find("Background Image");
    const auto face = facePart ? Box(facePart) : std::nullopt;
    const auto* image = facePart ? facePart->sceneObject()->GetComponent<engine::Image>() : nullptr;
    // The face is a child object with its own image, so it can be absent, hidden or fully
    // transparent while the button itself is shown. All three are one fault, and the later
    // comparisons need a face.
    if (!face || image == nullptr || image->color().a <= 0.0f) {
      faults += " " + name + " has no face;";
      continue;
    }
    // Asking Inside in both directions means that the two boxes agree to within half a unit on all
    // four edges.
    if (!Inside(*box, *face) || !Inside(*face, *box))
      faults += " the face of " + name + " " + Show(*face) + " does not cover its button " +
                Show(*box) + ";";
    const auto ink = button->text ? InkBox(*button->text) : std::nullopt;
    if (!ink || !Inside(*ink, *face)) faults += " the caption of " + name + " lies off its face;";
  }
  if (answers == 0) faults += " no answer button shown;";
  return {faults.empty(), std::to_string(answers) + " answers;" + faults};
}

// The first code point of a UTF-8 text, or 0.
char32_t FirstCodePoint(const std::string& text) {
  if (text.empty()) return 0;
  // Plain char may be signed, so a byte such as 0xEF could read as a negative number and fail the
  // comparisons below.
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return lead;
  // The lead byte tells the length of the sequence: 0xC3 starts 2 bytes, 0xEF 3 and 0xF0 4. A text
  // shorter than that gives 0, which the caller treats as no glyph.
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  if (text.size() < length) return 0;
  // The shift leaves the payload bits of the lead byte, and each further byte adds six. For EF 80
  // 95 the mask is 0xFF >> 4 = 0x0F, so the code grows from 0xF to 0x3C0 and then to 0xF015.
  char32_t code = lead & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i)
    code = (code << 6) | (byte(i) & 0x3F);
  return code;
}

// The guide bar's shown add-on buttons stand inside the bar, apart from each other and
// from its toggle, number, question and answer controls; each draws a glyph of an icon font
// whose atlas cell has ink, inside its button. The step's argument is the least number of
// buttons expected.
App::LearnerOutcome CheckTopBarAddOns(const App::LearnerSteps::Json& argument,
                                      const App::LearnerSteps::Json&, App::LearnerContext&) {
  auto* bar = UI::ResourceUI::ProcedureGuideWindowData::topBar().get();
  if (bar == nullptr) return {false, "no top bar"};
  const auto barBox = Box(bar->transform());
  if (!barBox) return {false, "the top bar is not shown"};
  std::vector<std::pair<std::string, engine::Rect>> others;
  // Null and hidden controls are dropped here, so the calls below can pass whatever the bar
  // returns, and a card without a dropdown or answers needs no special case.
  const auto other = [&others](const std::string& name, const engine::Component* part) {
    if (auto box = part ? Box(part->transform()) : std::nullopt) others.emplace_back(name, *box);
  };
  other("the toggle", bar->toggleButton());
  other("the number", bar->numberText());
  other("the first answer", bar->answerButton1());
  other("the second answer", bar->answerButton2());
  other("the dropdown", bar->answerDropdown());
  // The question is entered by the box of its ink and not of its rectangle, so a button may stand
  // in the blank rest of a wide question field.
  if (const engine::Text* question = bar->questionText()) {
    if (auto ink = InkBox(*question); ink && !question->text().empty())
      others.emplace_back("the question", *ink);
  }
  // The atlas is local to this step, so the check does not ask for GlRenderer::Instance as
  // CheckIconGlyphs does. It must be ready before the loop looks up glyphs in it.
  engine::gl::GlyphAtlas atlas;
  if (!atlas.Ready()) return {false, "no font for the glyph atlas"};
  std::string faults, seen;
  std::vector<std::pair<std::string, engine::Rect>> buttons;
  for (engine::Button* button : bar->AddOnButtons()) {
    const auto box = button ? Box(button->transform()) : std::nullopt;
    if (!box) continue;
    const std::string name = "'" + button->sceneObject()->name() + "'";
    seen += " " + name + " " + Show(*box);
    if (!Inside(*box, *barBox))
      faults += " " + name + " lies outside the bar " + Show(*barBox) + ";";
    for (const auto& [what, place] : others) {
      if (Overlap(*box, place)) faults += " " + name + " lies on " + what + " " + Show(place) + ";";
    }
    // The list holds the buttons handled so far, so each pair is met once and a button is not
    // compared with itself.
    for (const auto& [what, place] : buttons) {
      if (Overlap(*box, place)) faults += " " + name + " lies on " + what + ";";
    }
    // The button is listed before its glyph is examined, so one with a bad glyph still counts as
    // shown and is still compared with those after it.
    buttons.emplace_back(name, *box);
    const engine::Transform* iconPart = button->transform()->Find("Icon");
    const auto* glyph = iconPart ? iconPart->sceneObject()->GetComponent<UI::FontIcon>() : nullptr;
    const auto font = glyph ? engine::FontAsset::Load(glyph->font) : nullptr;
    const char32_t code = glyph ? FirstCodePoint(glyph->text()) : 0;
    if (glyph == nullptr || font == nullptr || code == 0) {
      faults += " " + name + " has no icon glyph;";
      continue;
    }
    // The first code point alone is looked up, in the file of the icon's own font. A glyph can be
    // found and yet be blank, so the ink is asked for separately.
    const auto& cell = atlas.Find(code, false, font->file.string());
    if (!cell.found || !atlas.HasInk(cell)) faults += " the glyph of " + name + " has no ink;";
    const auto glyphBox = Box(iconPart);
    if (!glyphBox || !Inside(*glyphBox, *box) || glyphBox->width < 10.0f)
      faults += " the glyph of " + name + " is not in its button;";
  }
  // An argument that is not a number, such as null, asks for at least one button.
  const size_t least = argument.is_number() ? argument.get<size_t>() : 1;
  if (buttons.size() < least)
    faults += " " + std::to_string(buttons.size()) + " add-on buttons shown;";
  return {faults.empty(), "add-ons:" + seen + ";" + faults};
}

// The open window named by the step's argument draws each of its records: every record
// has a view inside the window with a text of its own on it.
App::LearnerOutcome CheckWindowContent(const App::LearnerSteps::Json& argument,
                                       const App::LearnerSteps::Json&, App::LearnerContext&) {
  const std::string name = argument.is_string() ? argument.get<std::string>() : "";
  for (auto* window : engine::FindObjectsOfType<UI::ResourceUI::ResourceWindowView>()) {
    // The first visible window with this label decides the result, as the body below returns in
    // all cases. The line after the loop is reached only when no window matches.
    if (!window->isVisible() || !window->data || window->data->label() != name) continue;
    const auto frame = Box(window->transform());
    if (!frame) return {false, name + " has no box"};
    std::string faults, drawn;
    const auto records = window->data->children();
    for (const auto& record : records) {
      UI::ResourceUI::UIView* view = record ? record->resourceElement.get() : nullptr;
      const auto box = view ? Box(view->transform()) : std::nullopt;
      // A null record has no view and so no box, and leaves through the continue. The code after
      // this block can therefore use the record without testing it again.
      if (!box || !Inside(*box, *frame)) {
        faults += " " + (record ? record->id : "a record") + " is not drawn in the window;";
        continue;
      }
      bool inked = false;
      for (const engine::Text* text :
           view->sceneObject()->GetComponentsInChildren<engine::Text>()) {
        if (text->text().empty() || dynamic_cast<const UI::FontIcon*>(text) != nullptr) continue;
        // One text is enough for the record. It must be wider than one unit and lie within the
        // record's own view, so text spilling out of a collapsed view does not count.
        if (auto ink = InkBox(*text); ink && ink->width > 1.0f && Inside(*ink, *box)) inked = true;
      }
      if (!inked) faults += " " + record->id + " shows no text;";
      drawn += " " + record->id;
    }
    // With no records the loop proves nothing, so an empty window is a fault in itself.
    if (records.empty()) faults += " the window holds no records;";
    return {faults.empty(), "drawn:" + drawn + ";" + faults};
  }
  return {false, "no open window " + name};
}

// Every add-on button an open window shows lies in the window's viewport, clear of its
// vertical scroll bar.
App::LearnerOutcome CheckAddOns(const App::LearnerSteps::Json&, const App::LearnerSteps::Json&,
                                App::LearnerContext&) {
  std::string faults;
  int buttons = 0;
  for (auto* window : engine::FindObjectsOfType<UI::ResourceUI::ResourceWindowView>()) {
    if (!window->isVisible()) continue;
    const engine::Transform* scroll = window->transform()->Find("ScrollView");
    // A window without a shown viewport is passed over, while a missing or hidden scroll bar just
    // drops the comparison with it.
    const auto viewport = scroll ? Box(scroll->Find("Viewport")) : std::nullopt;
    const auto bar = scroll ? Box(scroll->Find("Scrollbar Vertical")) : std::nullopt;
    if (!viewport) continue;
    for (auto* view :
         window->sceneObject()->GetComponentsInChildren<UI::ResourceUI::WindowElementView>()) {
      if (!view->addOnButtonsContainer) continue;
      for (engine::RectTransform* rect : view->addOnButtonsContainer->ActiveAddOns()) {
        const auto box = Box(rect);
        if (!box) continue;
        ++buttons;
        const std::string name = rect->sceneObject()->name() + " of " +
                                 (view->data ? view->data->label() : "an element");
        if (!Inside(*box, *viewport))
          faults +=
              " " + name + " " + Show(*box) + " lies outside the viewport " + Show(*viewport) + ";";
        if (bar && Overlap(*box, *bar))
          faults += " " + name + " " + Show(*box) + " lies under the scroll bar;";
      }
    }
  }
  // The default learner must leave a window open that shows an add-on button, or the test fails
  // here.
  if (buttons == 0) faults += " no add-on button shown;";
  return {faults.empty(), std::to_string(buttons) + " add-on buttons;" + faults};
}

// These namespace-scope objects register the steps during static initialization. A test refers to
// a step by the string alone, so renaming one means changing the name passed to the helpers below.
const App::LearnerSteps::Registrar checkAddOns("check_add_ons", {false, &CheckAddOns, {}});
const App::LearnerSteps::Registrar checkBarAddOns("check_top_bar_add_ons",
                                                  {false, &CheckTopBarAddOns, {}});
const App::LearnerSteps::Registrar checkContent("check_window_content",
                                                {false, &CheckWindowContent, {}});
const App::LearnerSteps::Registrar checkTopBar("check_top_bar_faces",
                                               {false, &CheckTopBarFaces, {}});
const App::LearnerSteps::Registrar checkNotes("check_notes", {false, &CheckNotes, {}});
const App::LearnerSteps::Registrar checkBar("check_bar_parts", {false, &CheckBar, {}});
const App::LearnerSteps::Registrar checkEnd("check_end_screen", {false, &CheckEnd, {}});
const App::LearnerSteps::Registrar checkPanel("check_tour_panel", {false, &CheckTourPanel, {}});
const App::LearnerSteps::Registrar checkWindows("check_window_texts", {false, &CheckWindows, {}});

// Plays the default learner with the check as its last step and gives the check's result.
nlohmann::ordered_json CheckAfterDefaultLearner(const std::string& check) {
  // The scenario is read from the source tree when the test runs, so a change to the default
  // learner's steps changes the screen that these checks see.
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/scenarios/default/learner.json");
  auto learner = nlohmann::ordered_json::parse(in);
  nlohmann::ordered_json steps = learner["steps"];
  // The inner pair becomes a JSON object, so for the bar the added step is {"check_bar_parts":
  // null}. It must come last to see the final screen.
  steps.push_back({{check, nullptr}});
  qv::test::TempDir dir("qv-play-screen-layout");
  const auto outcome = qv::test::PlaySampleLearner(dir.path(), steps.dump());
  // ASSERT_EQ cannot be used in a function that returns a value. After a failure here the function
  // goes on, so the caller can still print what the check found.
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  // The last argument turns off exceptions: output that is not JSON gives a discarded value, and
  // the next line turns it into a failed step that carries the raw text. The scenario file above
  // is parsed with exceptions left on.
  const auto report = nlohmann::ordered_json::parse(outcome.output, nullptr, false);
  if (report.is_discarded()) return {{"ok", false}, {"result", outcome.output}};
  for (const auto& step : report["learner"]) {
    if (step["kind"] == check) return step;
  }
  return {{"ok", false}, {"result", "the check did not run"}};
}

// The sample right after the load, while the guide bar's first tour step is up; `before`
// are steps (JSON list members) run ahead of the check, `argument` the check's argument.
nlohmann::ordered_json CheckWhileTheTourIsUp(const std::string& check,
                                             const std::string& before = "",
                                             const std::string& argument = "null") {
  qv::test::TempDir dir("qv-play-tour-panel");
  // The list is joined as text, so `before` must end with a comma and `argument` must be valid
  // JSON. Opening "Wiring" ahead of the panel check gives [{"wait": 2}, {"open": "Wiring"},
  // {"check_tour_panel": null}].
  const std::string steps =
      R"([{"wait": 2}, )" + before + R"({")" + check + R"(": )" + argument + "}]";
  const auto outcome = qv::test::PlaySampleLearner(dir.path(), steps);
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
  const auto report = nlohmann::ordered_json::parse(outcome.output, nullptr, false);
  if (report.is_discarded()) return {{"ok", false}, {"result", outcome.output}};
  for (const auto& step : report["learner"]) {
    // The step is found by its kind and not by its position, because `before` may add any number
    // of steps ahead of it.
    if (step["kind"] == check) return step;
  }
  return {{"ok", false}, {"result", "the check did not run"}};
}

class PlayScreenLayoutTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A skip raised in SetUp keeps the test body from running, so the tests of this fixture need
    // no server check of their own. The base SetUp comes first so the engine's world is prepared
    // in either case.
    if (!WebPlatform::Local::LocalPlatformServer::available()) GTEST_SKIP() << "no HTTP server";
  }
};

TEST_F(PlayScreenLayoutTest, TheBarsPartsStandApartWithTheirCaptionsInside) {
  const auto step = CheckAfterDefaultLearner("check_bar_parts");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

TEST_F(PlayScreenLayoutTest, TheEndDialogHoldsItsTextAndNoTourIsUp) {
  const auto step = CheckAfterDefaultLearner("check_end_screen");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

TEST_F(PlayScreenLayoutTest, TheTourPanelStandsClearOfTheBarsWithItsTextsApart) {
  const auto step = CheckWhileTheTourIsUp("check_tour_panel");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

TEST_F(PlayScreenLayoutTest, TheTourPanelKeepsClearOfAWindowDockedRight) {
  // The window is opened before the check, so the panel is judged with both on the screen.
  const auto step = CheckWhileTheTourIsUp("check_tour_panel", R"({"open": "Wiring"}, )");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

TEST_F(PlayScreenLayoutTest, TheTopBarsToggleShowsItsGlyphAndTheAnswersHaveFaces) {
  const auto step = CheckWhileTheTourIsUp("check_top_bar_faces");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

// Steps before the check: the first card offers more information, the second a teleport
// to the control board. One play each: a play ends its platform server.
class TopBarAddOnsTest : public PlayScreenLayoutTest,
                         public ::testing::WithParamInterface<const char*> {};

TEST_P(TopBarAddOnsTest, StandBesideTheQuestionWithInkedGlyphs) {
  // The parameter goes in as the `before` text, and "1" becomes the number 1 in the step, the
  // least count of buttons.
  const auto step = CheckWhileTheTourIsUp("check_top_bar_add_ons", GetParam(), "1");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

// The empty string stays on the first card; the other value answers "Yes" first to reach the
// second. Its trailing comma is needed where the steps are joined.
INSTANTIATE_TEST_SUITE_P(Cards, TopBarAddOnsTest, ::testing::Values("", R"({"guide": "Yes"}, )"));

TEST_F(PlayScreenLayoutTest, TheManualWindowDrawsEachOfItsEntries) {
  const auto step =
      CheckWhileTheTourIsUp("check_window_content", R"({"open": "Manual"}, )", R"("Manual")");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

TEST_F(PlayScreenLayoutTest, TheAddOnButtonsStandClearOfTheScrollBar) {
  const auto step = CheckAfterDefaultLearner("check_add_ons");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

TEST_F(PlayScreenLayoutTest, TheMoreInfoNoteOpensUnderItsElement) {
  // This rests on the default scenario leaving a note open at its end, since the check reports a
  // fault when none is shown.
  const auto step = CheckAfterDefaultLearner("check_notes");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

TEST_F(PlayScreenLayoutTest, TheOpenWindowsTextsDoNotLieOnEachOther) {
  const auto step = CheckAfterDefaultLearner("check_window_texts");
  EXPECT_TRUE(step["ok"].get<bool>()) << step["result"];
}

}  // namespace
}  // namespace Quorvanta::Tests
