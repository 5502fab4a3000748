#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Guid.h"

namespace Quorvanta::Electrical {

class Locale;

// A wire between two terminals, or (isEntanglement) a state coupling: the finish node
// follows the start node's states.
struct LocaleConnection {
  LocaleConnection() = default;
  LocaleConnection(std::vector<int32_t> startPath, std::vector<int32_t> finishPath,
                   bool entanglement = false)
      : start(std::move(startPath)), finish(std::move(finishPath)), isEntanglement(entanglement) {}

  std::vector<int32_t> start;
  std::string _startGuid;
  // The resolved ends; set by the build, never stored.
  std::weak_ptr<Locale> startLocale;
  std::vector<int32_t> finish;
  std::string _finishGuid;
  std::weak_ptr<Locale> finishLocale;
  bool isEntanglement = false;
  // Added by the authoring tool's ground resolution.
  bool isAutoGround = false;

  engine::Guid StartGuid() const;
  void StartGuid(const engine::Guid& value);
  engine::Guid FinishGuid() const;
  void FinishGuid(const engine::Guid& value);
};

// Makes the sink node's (dependent) property depend on the source node's property.
struct PropertyConnection {
  PropertyConnection() = default;
  PropertyConnection(std::vector<int32_t> source, std::string sourceProperty,
                     std::vector<int32_t> sink, std::string sinkProperty,
                     std::vector<float> coefficients)
      : sourceLocale(std::move(source)),
        sourceName(std::move(sourceProperty)),
        sinkLocale(std::move(sink)),
        sinkName(std::move(sinkProperty)),
        constants(std::move(coefficients)) {}

  std::vector<int32_t> sourceLocale;
  std::string _sourceLocaleGuid;
  // Measurable names.
  std::string sourceName;
  std::vector<int32_t> sinkLocale;
  std::string _sinkLocaleGuid;
  std::string sinkName;
  // Coefficients handed to the sink property.
  std::vector<float> constants;

  engine::Guid SourceLocaleGuid() const;
  void SourceLocaleGuid(const engine::Guid& value);
  engine::Guid SinkLocaleGuid() const;
  void SinkLocaleGuid(const engine::Guid& value);
};

}  // namespace Quorvanta::Electrical
