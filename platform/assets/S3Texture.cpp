/*
 * Builds a material from a stored description, fills in its images as they arrive and puts it into
 * a renderer's slots. Initialize lists the description and, while playing, queues the build with a
 * progress report for the loading stage. BuildMaterials sets the values and requests the images,
 * whose callbacks later write into the same material. ApplyToRenderer then settles blend mode and
 * keywords from the values present at that time. Loading callbacks and the scene list reach a
 * description through a shared cell holding its address, which the destructor sets to null.
 */
#include "platform/assets/S3Texture.h"

#include <algorithm>
#include <numeric>

#include "core/ScenarioStages.h"
#include "core/SystemModule.h"
#include "engine/math/Vector4.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Application.h"
#include "platform/assets/S3TextureLoaderManager.h"

namespace Quorvanta::WebPlatform {

// Only the serialized description is registered as a field; the built material, the parent and the
// download state stay out of reflection.
QV_REGISTER_TYPES(S3Texture) {
  engine::RegisterStruct<S3Texture>("Quorvanta.WebPlatform.S3Texture", kSystemModule, registry)
      .Field("serializedMaterial", &S3Texture::serializedMaterial);
  engine::RegisterEnum<S3Texture::BlendMode>("Quorvanta.WebPlatform.S3Texture.BlendMode",
                                             kSystemModule, registry)
      .Value("Opaque", S3Texture::BlendMode::Opaque)
      .Value("Cutout", S3Texture::BlendMode::Cutout)
      .Value("Fade", S3Texture::BlendMode::Fade)
      .Value("Transparent", S3Texture::BlendMode::Transparent);
}

namespace {

// The entries are weak, so being listed does not keep a description alive. Readers must check both
// that the cell exists and that the address in it is not null.
std::vector<std::weak_ptr<S3Texture*>>& SceneList() {
  static std::vector<std::weak_ptr<S3Texture*>> list;
  return list;
}

// Adds the flag to those already set instead of replacing them; null is accepted.
void MarkRunTimeOnly(engine::Material* m) {
  if (m != nullptr) m->hideFlags(m->hideFlags() | engine::HideFlags::DontSave);
}

}  // namespace

S3Texture::S3Texture() : life_(std::make_shared<S3Texture*>(this)) {}
// The cell must not be shared with the source: it holds one address, and the destruction of either
// object would make the other look dead.
S3Texture::S3Texture(const S3Texture& other)
    : serializedMaterial(other.serializedMaterial), life_(std::make_shared<S3Texture*>(this)) {}
// Keeps this object's own cell, material and flags. A material already built shows the new
// description only after the next BuildMaterials.
S3Texture& S3Texture::operator=(const S3Texture& other) {
  if (this != &other) serializedMaterial = other.serializedMaterial;
  return *this;
}
// A callback may hold the cell locked while the object goes away, so an expired weak pointer alone
// would not be a sufficient sign. The null address covers that case.
S3Texture::~S3Texture() {
  *life_ = nullptr;
}

std::vector<S3Texture*> S3Texture::texturesInScene() {
  std::vector<S3Texture*> out;
  for (const auto& weak : SceneList()) {
    if (auto life = weak.lock(); life && *life != nullptr) out.push_back(*life);
  }
  return out;
}

void S3Texture::Initialize() {
  auto& list = SceneList();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [](const std::weak_ptr<S3Texture*>& w) {
                              auto life = w.lock();
                              return !life || *life == nullptr;
                            }),
             list.end());
  // Sets the progress back to 0 until the queued build has run.
  built_ = false;
  if (engine::Application::isPlaying()) {
    // The stage may run after this description is destroyed, so the callbacks hold the weak cell
    // instead of `this`. A vanished description builds nothing and reports 1, so it does not hold
    // up loading.
    std::weak_ptr<S3Texture*> weak = life_;
    ScenarioStages::AddLoadingObject(
        Json::LoadingBucket::Bucket::Material,
        [weak] {
          if (auto life = weak.lock(); life && *life != nullptr) (*life)->BuildMaterials();
        },
        [weak] {
          auto life = weak.lock();
          return life && *life != nullptr ? (*life)->DownloadProgress() : 1.0f;
        },
        1.0f);
  }
  list.push_back(life_);
}

float S3Texture::DownloadProgress() const {
  // Must come before the test for an empty list, since a description not yet built has no flags
  // either and would report 1. With four images and one arrived the result is 0.25.
  if (!built_) return 0.0f;
  if (downloadFlags_.empty()) return 1.0f;
  return std::accumulate(downloadFlags_.begin(), downloadFlags_.end(), 0.0f) /
         static_cast<float>(downloadFlags_.size());
}

void S3Texture::BuildMaterials() {
  built_ = false;
  downloadFlags_.clear();
  SerializedMaterial& d = serializedMaterial;
  // A material that still exists is reused, so renderers holding it see the refreshed values. Its
  // shader and name stay as first made.
  if (instancedMaterial.get() == nullptr) {
    engine::Material* made = engine::Material::Create(engine::Shader::Find(d.shader));
    made->name(d.name);
    instancedMaterial = made;
  }
  engine::Material* material = instancedMaterial.get();
  // Walks a copy of the names, so a change to the description's list during the loop cannot
  // invalidate the iteration. A name without a recorded type is skipped.
  for (const std::string& name : std::vector<std::string>(d.properties)) {
    int32_t kind = -1;
    if (!d.types.TryGetValue(name, kind)) continue;
    switch (kind) {
      case SerializedMaterial::Colour: {
        engine::Color c;
        if (d.colors.TryGetValue(name, c)) material->SetColor(name, c);
        break;
      }
      case SerializedMaterial::Vector: {
        engine::Vector3 v;
        // The description stores three components; the fourth is set to 0.
        if (d.vector.TryGetValue(name, v))
          material->SetVector(name, engine::Vector4(v.x, v.y, v.z, 0.0f));
        break;
      }
      case SerializedMaterial::Float:
      case SerializedMaterial::Range: {
        float f = 0.0f;
        if (d.floats.TryGetValue(name, f)) material->SetFloat(name, f);
        break;
      }
      case SerializedMaterial::Texture: {
        std::string url;
        d.textures.TryGetValue(name, url);
        // An empty URL starts no download and adds no flag, so it has no share in the progress.
        if (!url.empty()) {
          // The callback keeps an index because the vector may move its elements as later images
          // are added. The flag is added before the request, so it is there even if the answer
          // comes at once.
          const std::size_t flag = downloadFlags_.size();
          downloadFlags_.push_back(0.0f);
          std::weak_ptr<S3Texture*> weak = life_;
          S3TextureLoaderManager::Instance()->GrabTexture(
              url,
              [weak, flag, name](engine::Texture2D* texture) {
                auto life = weak.lock();
                if (!life || *life == nullptr) return;
                S3Texture* self = *life;
                // The arrival is recorded before the material and texture are checked, so a null
                // texture still completes the progress. The range check covers a rebuild that has
                // emptied or shortened the list since the request.
                if (flag < self->downloadFlags_.size()) self->downloadFlags_[flag] = 1.0f;
                engine::Material* m = self->instancedMaterial.get();
                if (m == nullptr || texture == nullptr) return;
                if (name == "_BumpMap") m->EnableKeyword("_NORMALMAP");
                m->SetTexture(name, texture);
              },
              [](std::string error) {
                // Empty error text is not a failure: in the web callback order a success also
                // calls onError with "".
                if (!error.empty()) ScenarioStages::HandleFatalError(kTextureError);
              });
        }
        // Missing scales and offsets are written into the description itself, as 1 and 0, so the
        // lookups below find an entry.
        if (!d.scales.ContainsKey(name)) d.scales.Add(name, engine::Vector3(1.0f, 1.0f, 1.0f));
        if (!d.offsets.ContainsKey(name)) d.offsets.Add(name, engine::Vector3());
        const engine::Vector3 scale = d.scales.at(name);
        const engine::Vector3 offset = d.offsets.at(name);
        material->SetTextureScale(name, engine::Vector2(scale.x, scale.y));
        material->SetTextureOffset(name, engine::Vector2(offset.x, offset.y));
        break;
      }
      default:
        break;
    }
  }
  // Marks the values as set and the images as requested, not as arrived; from here
  // DownloadProgress follows the flags.
  built_ = true;
}

void S3Texture::SetupMaterialWithBlendMode(engine::Material& material, BlendMode mode) {
  struct Row {
    const char* tag;
    float src, dst, zwrite;
    const char* enable;
    int32_t queue;
  };
  static constexpr const char* kKeywords[] = {"_ALPHATEST_ON", "_ALPHABLEND_ON",
                                              "_ALPHAPREMULTIPLY_ON"};
  // The opaque row is the starting value, so a mode outside the enum is treated as opaque.
  Row row{"", 1, 0, 1, nullptr, -1};
  switch (mode) {
    case BlendMode::Opaque:
      break;
    case BlendMode::Cutout:
      row = {"TransparentCutout", 1, 0, 1, "_ALPHATEST_ON", 2450};
      break;
    case BlendMode::Fade:
      row = {"Transparent", 5, 10, 0, "_ALPHABLEND_ON", 3000};
      break;
    case BlendMode::Transparent:
      row = {"Transparent", 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000};
      break;
  }
  material.SetOverrideTag("RenderType", row.tag);
  material.SetFloat("_SrcBlend", row.src);
  material.SetFloat("_DstBlend", row.dst);
  material.SetFloat("_ZWrite", row.zwrite);
  // Switches off the two keywords that do not belong to the mode, or all three for opaque, so that
  // a change of mode leaves no old keyword on.
  for (const char* keyword : kKeywords) {
    if (row.enable != nullptr && std::string_view(keyword) == row.enable) {
      material.EnableKeyword(keyword);
    } else {
      material.DisableKeyword(keyword);
    }
  }
  material.renderQueue(row.queue);
  auto& floats = serializedMaterial.floats;
  for (const auto& [key, value] : {std::pair<const char*, float>{"_SrcBlend", row.src},
                                   {"_DstBlend", row.dst},
                                   {"_ZWrite", row.zwrite}}) {
    // Removing first lets Add replace a value that is already stored.
    floats.Remove(key);
    floats.Add(key, value);
  }
}

// The material is finished even without a renderer or with a negative index; only the slot
// assignment is left out then.
void S3Texture::ApplyToRenderer(engine::Renderer* renderer, int32_t matIndex) {
  engine::Material* material = instancedMaterial.get();
  const SerializedMaterial& d = serializedMaterial;
  float mode = 0.0f;
  if (material != nullptr && d.shader == "Standard" && d.floats.TryGetValue("_Mode", mode)) {
    // The stored number is compared exactly, so a value such as 2.5 falls through to Opaque.
    const BlendMode blend = mode == 3.0f   ? BlendMode::Transparent
                            : mode == 2.0f ? BlendMode::Fade
                            : mode == 1.0f ? BlendMode::Cutout
                                           : BlendMode::Opaque;
    SetupMaterialWithBlendMode(*material, blend);
  }
  MarkRunTimeOnly(material);
  if (material != nullptr) {
    if (material->HasProperty("_BumpMap") && material->GetTexture("_BumpMap") != nullptr)
      material->EnableKeyword("_NORMALMAP");
    if (material->HasProperty("_EmissionColor")) {
      const engine::Color e = material->GetColor("_EmissionColor");
      // Any colour other than black switches emission on; black switches it off again, so a reused
      // material follows its current colour.
      if (!(e == engine::Color::black)) {
        material->EnableKeyword("_EMISSION");
        material->globalIlluminationFlags =
            engine::MaterialGlobalIlluminationFlags::RealtimeEmissive;
      } else {
        material->DisableKeyword("_EMISSION");
        material->globalIlluminationFlags =
            engine::MaterialGlobalIlluminationFlags::EmissiveIsBlack;
      }
    }
  }
  if (renderer == nullptr || matIndex < 0) return;
  std::vector<engine::Ref<engine::Material>> slots = renderer->sharedMaterials();
  // With two slots and index 3 the list grows to four: slot 2 stays empty and slot 3 takes the
  // material. The materials already there are marked as not saved.
  if (static_cast<std::size_t>(matIndex) >= slots.size()) {
    for (const auto& m : slots)
      MarkRunTimeOnly(m.get());
    slots.resize(static_cast<std::size_t>(matIndex) + 1);
  }
  if (slots[static_cast<std::size_t>(matIndex)].get() != material) {
    slots[static_cast<std::size_t>(matIndex)] = material;
    // Reached with a longer list only when the material is null: the new slot is already null, but
    // the renderer still has to receive the grown list. An unchanged list is not assigned again.
    renderer->sharedMaterials(std::move(slots));
  } else if (slots.size() != renderer->sharedMaterials().size()) {
    renderer->sharedMaterials(std::move(slots));
  }
}

// The descriptions themselves survive and can be initialised and built again. Renderers are not
// touched, so they should no longer need these materials when this is called.
void S3Texture::Clear() {
  for (S3Texture* texture : texturesInScene()) {
    if (engine::Material* m = texture->instancedMaterial.get()) engine::Object::Destroy(m);
    texture->instancedMaterial.reset();
  }
  SceneList().clear();
}

}  // namespace Quorvanta::WebPlatform
