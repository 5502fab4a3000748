#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/format/ComponentConverter.h"

namespace engine {
class MemberInfo;
class ObjectReader;
class TypeInfo;
}  // namespace engine

namespace Quorvanta {

// The registered names of the types the particle-system converter works with.
struct ParticleSystemTypeNames {
  std::string particleSystem = "engine.ParticleSystem";
  std::string minMaxCurve = "engine.ParticleSystem+MinMaxCurve";
  std::string minMaxGradient = "engine.ParticleSystem+MinMaxGradient";
};

// Reads particle systems (the particle-system type and types derived from it); writing is
// left to the member contract. An entry without "gameObject" is the particle system
// registered under its "$ref". Otherwise the entry's scene object keeps (or gets) one
// particle system, which is stopped and filled key by key: writable members through the
// serializer; the read-only modules (members of a nested type, "Outer+Inner") member by
// member in place, rebuilding min-max curves and gradients, whose curves and gradients may
// be shared within the entry through "$id"/"$ref". Errors stay with the key they occur in.
// The particle system is registered under the entry's "$id".
//
// The types are found through the registry by name, so a curve or gradient type is
// anything registered under those names: a min-max value is a value record with "mode",
// "curveMax", "curve", "curveMin", "constant", "constantMax", "constantMin" (curves) or
// "gradientMax", "gradient", "gradientMin", "color", "colorMin", "colorMax" (gradients); a
// curve has "keys", "preWrapMode" and "postWrapMode", a gradient "mode", "colorKeys" and
// "alphaKeys".
class ParticleSystemConverter final : public ComponentConverter {
 public:
  ParticleSystemConverter() = default;
  explicit ParticleSystemConverter(ParticleSystemTypeNames names) : names_(std::move(names)) {}

  bool CanConvert(const engine::JsonType& type) const override;
  void Read(engine::ObjectReader& reader, const engine::Json& json, const engine::JsonType& type,
            void* storage) const override;

  // A curve or gradient read from the document, kept for later "$ref"s: a class record,
  // or a copy of a value.
  struct Built {
    std::shared_ptr<void> record;
    std::any value;
    const engine::TypeInfo* type = nullptr;
  };

  // Curves and gradients of the entry being read, by "$id"; emptied for each entry.
  static inline std::unordered_map<int32_t, Built> gradients;
  static inline std::unordered_map<int32_t, Built> curves;
  // Module nesting of the member being read, and the deepest nesting filled member by
  // member (deeper writable records are set whole).
  static inline unsigned currentDepth = 0;
  static inline unsigned maxDepth = 20;

  // Fills the module (or nested record) `member` of `owner` from `json`, in place. With
  // `minMax`, min-max members are rebuilt; without, nested records only.
  void PopulateModule(engine::ObjectReader& reader, const engine::MemberInfo& member, void* owner,
                      const engine::Json& json, bool minMax) const;
  // Rebuild one min-max value and set it on `owner`; any error leaves the member as it was.
  void ConvertMinMaxGradient(engine::ObjectReader& reader, const engine::MemberInfo& member,
                             void* owner, const engine::Json& json) const;
  void ConvertMinMaxCurve(engine::ObjectReader& reader, const engine::MemberInfo& member,
                          void* owner, const engine::Json& json) const;
  // Builds the gradient or curve under `name` in `json` into the member of that name of
  // the min-max value `minMax` (of `minMaxType`), or takes the one read before under its
  // "$ref". A gradient is set as far as it was built (an empty one for an unknown
  // "$ref"); a curve that cannot be built, or a "$ref" to one not read in this entry, is
  // an error.
  void BuildGradient(engine::ObjectReader& reader, std::string_view name, const engine::Json& json,
                     const engine::TypeInfo& minMaxType, void* minMax) const;
  void BuildCurve(engine::ObjectReader& reader, std::string_view name, const engine::Json& json,
                  const engine::TypeInfo& minMaxType, void* minMax) const;

 private:
  const engine::TypeInfo* Type(const std::string& name) const;

  ParticleSystemTypeNames names_;
};

}  // namespace Quorvanta
