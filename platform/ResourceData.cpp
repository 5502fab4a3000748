/*
 * Registers the stored fields of a resource document, fills in a new one from the current session,
 * picks documents by type and clears fetched text. The waiting callers and the received flag stay
 * out of the registration because they describe a running fetch.
 */
#include "platform/ResourceData.h"

#include "core/ActivityContext.h"
#include "core/SystemModule.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/UserBridge.h"

namespace Quorvanta::WebPlatform {

QV_REGISTER_TYPES(ResourceData) {
  engine::RegisterClass<ResourceData>("Quorvanta.WebPlatform.ResourceData", kSystemModule, registry)
      .Base<WebPlatformDatum>()
      .Field("entity_id", &ResourceData::entity_id)
      .Field("app_id", &ResourceData::app_id)
      .Field("name", &ResourceData::name)
      .Field("resource_type", &ResourceData::resource_type)
      .Field("is_override", &ResourceData::is_override)
      .Field("json_text", &ResourceData::json_text)
      .Field("json_url", &ResourceData::json_url)
      .Field("author", &ResourceData::author)
      .Field("language", &ResourceData::language)
      .Field("region", &ResourceData::region)
      .Field("version", &ResourceData::version);
}

ResourceData::ResourceData(std::string resourceType, std::string jsonText)
    : app_id(ActivityContext::currentAppId()),
      resource_type(std::move(resourceType)),
      json_text(std::move(jsonText)) {
  // With nobody logged in the author stays empty.
  if (const std::shared_ptr<User>& user = UserBridge::user()) author = user->name;
}

std::vector<std::shared_ptr<ResourceData>> ResourceData::OfType(
    const std::vector<std::shared_ptr<ResourceData>>& documents, const std::string& type) {
  std::vector<std::shared_ptr<ResourceData>> found;
  for (const auto& document : documents) {
    // Null entries are skipped. The result shares the documents with the input list, so a change
    // through one shows in the other.
    if (document && document->resource_type == type) found.push_back(document);
  }
  return found;
}

void ResourceData::Reset() {
  json_text.clear();
  json_url.clear();
  // Waiters are dropped without being called. The queue has to be emptied along with the flag:
  // GetJsonData starts a fetch only when it finds no one waiting.
  callbacks = {};
  jsonDataReceived = false;
}

}  // namespace Quorvanta::WebPlatform
