#pragma once

#include <string>
#include <vector>

namespace Quorvanta::AssetGallery {

// The gallery's record of one gallery asset.
struct Asset {
  std::string id;
  std::string name;
  std::string asset_type;
  std::string local_path;
  bool processed = false;
  std::string app_id;
  std::string category_id;
  std::string source_url;
  std::string author;
  std::string asset_version_id;
  // The bundle's path relative to the platform folder of the content delivery root.
  std::string assetbundle_url;
  std::string thumbnail_url;
  // The JSON text of the asset's published description (AssetPublish::JsonSceneHierarchy).
  std::string scene_hierarchy;
};

struct AssetArray {
  std::vector<Asset> AssetList;
};

struct App {
  std::string id;
  std::string name;
};

struct AppList {
  std::vector<App> apps;
};

struct Category {
  std::string id;
  std::string name;
};

struct CategoryList {
  std::vector<Category> categories;
};

}  // namespace Quorvanta::AssetGallery

namespace Quorvanta::WebPlatform {

// The body of the record update that follows a package upload.
struct AssetForUpdate {
  std::string id;
  std::string local_path;
  std::string source_url;
  std::string author;
  std::string asset_version_id;
};

struct AbManifest {
  std::string url;
  std::string version;
};

struct AssetBundleManifestJson {
  std::vector<AbManifest> data;
};

}  // namespace Quorvanta::WebPlatform
