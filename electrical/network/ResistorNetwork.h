#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "electrical/model/Locale.h"

namespace Quorvanta::Electrical {

class ElectricalComponent;
class Source;

// A series/parallel picture of a circuit: components in series at this level, in series
// with a bundle of parallel branches, each branch again a network. A source folds the
// paths from its first terminal to its second into one (the voltage-divider shares and
// the switch currents come from it); the ohmmeter folds the paths between two probes.
//
// Resistances are read live from the components' resistance properties; all arithmetic
// is single precision, so zero resistances give infinities or NaN, not errors.
// Components are held weakly: the network never keeps a model alive.
class ResistorNetwork {
 public:
  using ComponentPath = std::vector<std::shared_ptr<ElectricalComponent>>;

  // Parallel branches; together in series with seriesResistors.
  std::vector<ResistorNetwork> networks;
  // The pd each branch took at the last distribution, one per branch.
  std::vector<float> networkPds;
  std::vector<std::weak_ptr<ElectricalComponent>> seriesResistors;
  // The pd of each series component at the last distribution, by position.
  std::vector<float> seriesPds;

  // Sum of the series resistances, plus 1 / (sum of 1 / branch resistance) when there
  // are branches.
  float resistance() const;
  // The pd across the whole network (the series pds plus the branches' common pd once)
  // over the resistance.
  float current() const;
  // The pd of `component` at the last distribution: here, else in the first branch that
  // holds it; none when it is in no level.
  std::optional<float> GetPdForComponent(const Locale* component) const;
  // This level's current when `component` is one of its series components, else the
  // first branch's answer; none when absent.
  std::optional<float> GetCurrentThroughComponent(const Locale* component) const;
  // Shares `networkPd` out by the voltage-divider rule, down through the branches.
  void UpdateElectricalProperties(float networkPd);
  // Every switch among the series components follows the current of the first series
  // component that is not a switch, or `source`'s current when the level has switches only.
  void SetSwitchDependencies(const Source& source);

  // The electrical components of a traced path, in order (terminals and containers go).
  static ComponentPath ComponentsOf(const Locale::Path& path);
  // The components present in every path, in the order of the first, each once.
  static ComponentPath IntersectBranches(const std::vector<ComponentPath>& paths);
  // Levels nest at most this deep; a deeper fold is given up (the network stays empty).
  static constexpr size_t kMaxFoldDepth = 4096;

  // Folds paths: the components common to all are in series (each removed once from
  // every path), paths left empty go, the rest are grouped by their first component and
  // each group folds into one branch. A single path is one series level. With a source
  // given, every level made sets its switch dependencies.
  static ResistorNetwork Fold(std::vector<ComponentPath> paths, const Source* source = nullptr);

 private:
  // Computes and keeps every level's resistance, bottom up; returns this level's.
  float CacheResistances();
  // Shares `networkPd` out with the kept resistances.
  void Distribute(float networkPd);

  float resistance_ = 0.0f;
  float branchConductance_ = 0.0f;
};

}  // namespace Quorvanta::Electrical
