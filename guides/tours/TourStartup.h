#pragma once

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "guides/tours/InteractionHelperSlideView.h"

namespace engine {
class Transform;
}

namespace Quorvanta::UI::ResourceUI::InteractionHelper {

// Starts the tour controller of a running scene on the platform of the settings: tour
// records of the tour app, the logged-in user's progress and membership, interface objects
// found below the UI root.
void StartTours();
// The interface object a tour step names by its slash path below the UI root (each part a
// child's name, a template copy's "(Clone)" allowed), or null.
engine::Transform* FindUIElement(const std::string& path);
// The panel the slide steps fill.
InteractionHelperSlideView& SlideView();
// What the guide top bar asks for when it shows: its two tours, in order.
void RequestGuideBarTours();
bool GuideBarToursRequested();

// The report's "tours": per requested id its name, whether it was shown or skipped, the
// steps seen, the progress written and the highlight of each shown step; plus the panels.
nlohmann::ordered_json TourReport();
void WriteTourText(const nlohmann::ordered_json& tours, std::ostream& out);

}  // namespace Quorvanta::UI::ResourceUI::InteractionHelper
