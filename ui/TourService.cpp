/*
 * Keeps one process-wide pointer to the service and forwards the static calls to it. Register
 * takes no ownership, and passing null empties the slot.
 */
#include "ui/TourService.h"

namespace Quorvanta {

namespace {

TourService*& Slot() {
  static TourService* service = nullptr;
  return service;
}

}  // namespace

TourService* TourService::Get() {
  return Slot();
}

void TourService::Register(TourService* service) {
  Slot() = service;
}

void TourService::StartTour(const std::string& id) {
  if (TourService* service = Get()) service->Start(id);
}

std::vector<TourService::Tour> TourService::List() {
  TourService* service = Get();
  return service ? service->Tours() : std::vector<Tour>{};
}

std::string TourService::NameOf(const std::string& id) {
  // List() builds a new vector on each call; the first match wins.
  for (const Tour& tour : List())
    if (tour.id == id) return tour.name;
  return {};
}

}  // namespace Quorvanta
