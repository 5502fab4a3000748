#pragma once

#include <memory>
#include <vector>

namespace Quorvanta::Electrical {

class Locale;

// A node that takes part in path tracing: a trace arrives with the path walked so far.
class ITraceNetwork {
 public:
  using Path = std::vector<std::shared_ptr<Locale>>;
  virtual ~ITraceNetwork() = default;
  virtual void SenseIn(Path path, bool includeSources) = 0;
};

}  // namespace Quorvanta::Electrical
