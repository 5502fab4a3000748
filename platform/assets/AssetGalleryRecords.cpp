/*
 * Registers the gallery's plain record structs with the reflection registry, giving each struct a
 * qualified type name and each member a text name. The AssetGallery records come first, then the
 * WebPlatform ones, which a using directive makes reachable by their short names. Element structs
 * are registered ahead of the structs that hold them in vectors.
 */
#include "platform/assets/AssetGalleryRecords.h"

#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"

namespace Quorvanta::AssetGallery {

QV_REGISTER_TYPES(AssetGalleryRecords) {
  // Names and member pointers are paired by hand, so a member added to Asset stays unknown to the
  // registry until it gets its own Field line here.
  engine::RegisterStruct<Asset>("Quorvanta.AssetGallery.Asset", kSystemModule, registry)
      .Field("id", &Asset::id)
      .Field("name", &Asset::name)
      .Field("asset_type", &Asset::asset_type)
      .Field("local_path", &Asset::local_path)
      .Field("processed", &Asset::processed)
      .Field("app_id", &Asset::app_id)
      .Field("category_id", &Asset::category_id)
      .Field("source_url", &Asset::source_url)
      .Field("author", &Asset::author)
      .Field("asset_version_id", &Asset::asset_version_id)
      .Field("assetbundle_url", &Asset::assetbundle_url)
      .Field("thumbnail_url", &Asset::thumbnail_url)
      .Field("scene_hierarchy", &Asset::scene_hierarchy);
  engine::RegisterStruct<AssetArray>("Quorvanta.AssetGallery.AssetArray", kSystemModule, registry)
      .Field("AssetList", &AssetArray::AssetList);
  // The registered name carries AssetGallery twice although the C++ type sits directly in that
  // namespace. App, AppList, Category and CategoryList share this form, while Asset and AssetArray
  // do not, so a lookup by name has to use the exact text.
  engine::RegisterStruct<App>("Quorvanta.AssetGallery.AssetGallery.App", kSystemModule, registry)
      .Field("id", &App::id)
      .Field("name", &App::name);
  engine::RegisterStruct<AppList>("Quorvanta.AssetGallery.AssetGallery.AppList", kSystemModule,
                                  registry)
      .Field("apps", &AppList::apps);
  engine::RegisterStruct<Category>("Quorvanta.AssetGallery.AssetGallery.Category", kSystemModule,
                                   registry)
      .Field("id", &Category::id)
      .Field("name", &Category::name);
  engine::RegisterStruct<CategoryList>("Quorvanta.AssetGallery.AssetGallery.CategoryList",
                                       kSystemModule, registry)
      .Field("categories", &CategoryList::categories);

  using namespace Quorvanta::WebPlatform;
  engine::RegisterStruct<AssetForUpdate>("Quorvanta.WebPlatform.AssetForUpdate", kSystemModule,
                                         registry)
      .Field("id", &AssetForUpdate::id)
      .Field("local_path", &AssetForUpdate::local_path)
      .Field("source_url", &AssetForUpdate::source_url)
      .Field("author", &AssetForUpdate::author)
      .Field("asset_version_id", &AssetForUpdate::asset_version_id);
  // The registered name nests AbManifest inside AssetBundleManifestJson, while in C++ the two
  // structs are siblings.
  engine::RegisterStruct<AbManifest>("Quorvanta.WebPlatform.AssetBundleManifestJson.AbManifest",
                                     kSystemModule, registry)
      .Field("url", &AbManifest::url)
      .Field("version", &AbManifest::version);
  engine::RegisterStruct<AssetBundleManifestJson>("Quorvanta.WebPlatform.AssetBundleManifestJson",
                                                  kSystemModule, registry)
      .Field("data", &AssetBundleManifestJson::data);
}

}  // namespace Quorvanta::AssetGallery
