#pragma once

#include <string>
#include <vector>

namespace Quorvanta {

// The guided tours as the floors below them see them: the tools, portals, bars and editors
// start tours and list them through this slot, which the tour controller fills. Without a
// registered service the calls do nothing and the list is empty.
class TourService {
 public:
  struct Tour {
    std::string id;
    std::string name;
  };

  virtual ~TourService() = default;

  // Queues the tour with that id and processes it when nothing else is queued.
  virtual void Start(const std::string& id) = 0;
  // The loaded tour records, in their order.
  virtual std::vector<Tour> Tours() const = 0;
  // Asks for the title of a new tour, whose confirmation starts authoring it.
  virtual void AskAdd() = 0;

  // The registered service, or null.
  static TourService* Get();
  static void Register(TourService* service);

  // The calls above through the registered service; nothing without one.
  static void StartTour(const std::string& id);
  static std::vector<Tour> List();
  // The name of the tour with that id; empty when there is none.
  static std::string NameOf(const std::string& id);
};

}  // namespace Quorvanta
