/*
 * Copies quality settings chosen in a scene into the engine's current quality record and its
 * occlusion camera. Start picks the profiles by flag and platform and passes each to Apply, which
 * translates the profile's enums into engine values. Since Apply overwrites the same fields on
 * every call, the order of the calls decides which profile remains.
 */
#include "navigation/settings/QualityOverrideSettings.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/OcclusionCamera.h"
#include "engine/render/QualitySettings.h"
#include "engine/runtime/Application.h"
#include "engine/scene/Find.h"

namespace Quorvanta::Navigation {

QV_REGISTER_TYPES(QualityOverrideSettings) {
  engine::RegisterClass<QualityOverrideSettings>("Quorvanta.Navigation.QualityOverrideSettings",
                                                 kSystemModule, registry)
      .Base<engine::Behaviour>()
      .Field("overrideWebGL", &QualityOverrideSettings::overrideWebGL)
      .Field("overrideMobile", &QualityOverrideSettings::overrideMobile)
      .Field("overrideOcclusion", &QualityOverrideSettings::overrideOcclusion)
      .Field("OcclusionSamples", &QualityOverrideSettings::OcclusionSamples)
      .Field("OcclusionRaysFov", &QualityOverrideSettings::OcclusionRaysFov)
      .Field("OcclusionViewDistance", &QualityOverrideSettings::OcclusionViewDistance)
      .Field("OcclusionHideDelay", &QualityOverrideSettings::OcclusionHideDelay);
}

// Changes the shared current record in place and keeps no copy of the previous values, so the
// settings outlast the component that applied them.
void QualityOverrideSettings::Apply(const QualityProfile& profile) {
  engine::QualityRecord& quality = engine::QualitySettings::current();
  quality.pixelLightCount = profile.PixelLightCount;
  // Passes the enum's number straight through, so HalfRes becomes 1 and EightRes 3; renumbering
  // TextureOptions would change the result.
  quality.globalTextureMipmapLimit = static_cast<int32_t>(profile.TextureQuality);
  // The enumerators are not sample counts: TwoX is 0 and Disabled is 3, so a cast would give wrong
  // figures. A value outside the enum matches no case and leaves the record's setting unchanged.
  switch (profile.AntiAliasing) {
    case AntiAliasOptions::TwoX:
      quality.antiAliasing = 2;
      break;
    case AntiAliasOptions::FourX:
      quality.antiAliasing = 4;
      break;
    case AntiAliasOptions::EightX:
      quality.antiAliasing = 8;
      break;
    case AntiAliasOptions::Disabled:
      quality.antiAliasing = 0;
      break;
  }
  switch (profile.Shadows) {
    case ShadowOptions::Disabled:
      quality.shadows = engine::ShadowQuality::Disable;
      break;
    case ShadowOptions::Hard:
      quality.shadows = engine::ShadowQuality::HardOnly;
      break;
    case ShadowOptions::Soft:
      quality.shadows = engine::ShadowQuality::All;
      break;
  }
  // Relies on ShadowResOptions having the same numbering as the engine's enum, unlike the switches
  // around it.
  quality.shadowResolution = static_cast<engine::ShadowResolution>(profile.ShadowRes);
  quality.shadowDistance = static_cast<float>(profile.ShadowDistance);
  // Two is stored as 1 and Four as 2, hence the mapping to real cascade counts.
  switch (profile.ShadowCascades) {
    case ShadowCascadeOptions::None:
      quality.shadowCascades = 0;
      break;
    case ShadowCascadeOptions::Two:
      quality.shadowCascades = 2;
      break;
    case ShadowCascadeOptions::Four:
      quality.shadowCascades = 4;
      break;
  }
}

void QualityOverrideSettings::Start() {
  if (engine::Application::platform() == engine::PlatformKind::WebGL && overrideWebGL)
    Apply(browser);
  if (overrideMobile) Apply(mobile);
  // Occlusion is independent of the profiles: it has its own flag and applies on any platform.
  if (!overrideOcclusion) return;
  // Only the one camera found here is changed; a scene without one is left as it is.
  if (engine::OcclusionCamera* camera = engine::FindObjectOfType<engine::OcclusionCamera>()) {
    camera->samples = OcclusionSamples;
    camera->raysFov = OcclusionRaysFov;
    camera->viewDistance = OcclusionViewDistance;
    camera->hideDelay = OcclusionHideDelay;
  }
}

}  // namespace Quorvanta::Navigation
