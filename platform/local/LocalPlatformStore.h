#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Quorvanta::WebPlatform::Local {

// One request to the local platform, as the server hands it over.
struct LocalRequest {
  std::string method;  // "GET", "POST", "PUT", "PATCH", "DELETE"
  // The path's segments, each percent-decoded on its own (so "%2F" stays inside one).
  std::vector<std::string> segments;
  std::map<std::string, std::string> query;
  // "X-Session-Token", empty when absent.
  std::string token;
  std::string body;
  // The fields of a posted form (URL-encoded or multipart).
  std::map<std::string, std::string> form;

  // Splits a raw request target ("/a/b%2Fc?x=1") into decoded segments and query values;
  // nullopt for a target that is not an absolute path or holds a bad escape.
  static std::optional<LocalRequest> FromTarget(std::string method, std::string_view target);
};

struct LocalResponse {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  // Set for content delivery: the file to send as the body.
  std::filesystem::path file;
};

// A learning platform kept as files in a folder (see docs/local-platform.md): apps,
// scenes, learning resources, resource data documents, attempts, users and memberships on
// the platform's REST paths, and the content delivery files beside them. It issues session
// tokens on "/auth" and refuses every write without a valid "X-Session-Token"; it never
// reads or writes outside its folder. Safe to call from several threads.
class LocalPlatformStore {
 public:
  explicit LocalPlatformStore(std::filesystem::path root);

  const std::filesystem::path& root() const { return root_; }
  // The URL the store is served on; the text "{{content_root}}" in a stored record's
  // strings is replaced by it when the record is read, so that records can name the
  // store's own content files whatever port it runs on. Set before serving.
  void contentRoot(std::string url) { contentRoot_ = std::move(url); }
  const std::string& contentRoot() const { return contentRoot_; }
  static constexpr const char* kContentRootToken = "{{content_root}}";
  LocalResponse Handle(const LocalRequest& request);
  // The answer to a request that is refused whatever its body holds (a write without a
  // valid session), so that the body need not be read; nullopt otherwise. The request's
  // body and form are not looked at.
  std::optional<LocalResponse> RefuseBeforeBody(const LocalRequest& request);

  // Removes the temporary files of record writes that never finished (the server killed
  // half way through one), in the record folders; returns how many went. Run before
  // serving: a write in progress has such a file too.
  std::size_t RemoveUnfinishedWrites();

  // A record key the store accepts: 1 to 128 of A-Z a-z 0-9 . _ -, not starting with ".".
  static bool IsValidId(std::string_view id);
  // The stored form of a password: lower-case hex SHA-256 of salt + password.
  static std::string HashPassword(std::string_view salt, std::string_view password);

 private:
  using Json = nlohmann::ordered_json;
  void ExpandContentRoot(Json& record) const;

  LocalResponse Auth(const LocalRequest& request);
  // The object storage stand-in: a signed upload form posted to "/storage" is kept under
  // "<store>/storage/<key>" (key segments as record keys); GET "/storage/<key>" reads it.
  LocalResponse Storage(const LocalRequest& request);
  LocalResponse Members(const LocalRequest& request);
  LocalResponse Apps(const LocalRequest& request);
  LocalResponse LearningResources(const LocalRequest& request);
  LocalResponse Versions(const LocalRequest& request, const char* folder);
  LocalResponse Attempts(const LocalRequest& request);
  LocalResponse InteractionHelper(const LocalRequest& request);
  LocalResponse Content(const LocalRequest& request);
  // The asset gallery: GET "/gallery/asset/<id>" answers the record kept in
  // "<store>/gallery/assets/<id>.json".
  LocalResponse Gallery(const LocalRequest& request);
  // The speech service: PUT "/v1/TTSv2" with {"language", "text", "md5"} answers 200 when
  // the store holds the spoken file "cdn/tts/<language>/<md5>.ogg" the client fetches next,
  // else 404 (the store synthesises nothing).
  LocalResponse Speech(const LocalRequest& request);

  // The collection folder's records, optionally those whose text `key` equals `value`; a
  // record whose `key` is not a text is skipped, with a log line.
  Json List(const std::string& folder, const std::string& key = {},
            const std::string& value = {}) const;
  // The first record of the folder whose `key` is `value`; 404 when none.
  LocalResponse ListOne(const std::string& folder, const std::string& key,
                        const std::string& value) const;
  // The file of a record; nullopt for an invalid id or a file that leads (through links)
  // out of its folder.
  std::optional<std::filesystem::path> RecordFile(const std::string& folder,
                                                  const std::string& id) const;
  // Why a record to be written does not fit the fields listings select on; nullopt if it fits.
  static std::optional<std::string> CheckIndexedFields(const std::string& folder,
                                                       const Json& record);
  // Whether `user` may write app content: a member with the author permission of the app
  // (of any app when `appId` is empty or names no app record).
  bool IsAdmin(const std::string& user, const std::string& appId) const;
  // The app owning a learning resource: its scene's "app_id", empty when unknown.
  std::string LearningResourceApp(const std::optional<Json>& record) const;
  // 401 or 403 for a write of app content the session may not make; nullopt otherwise.
  std::optional<LocalResponse> RefuseContentWrite(const LocalRequest& request,
                                                  const std::string& appId) const;
  std::optional<Json> Read(const std::string& folder, const std::string& id) const;
  // The record as Read gives it, shared with the cache: parsed once and kept while its
  // file stays the same (the store's own writes and removals drop it; a file changed
  // beside the store is seen by its inode, size and times).
  std::shared_ptr<const Json> Load(const std::string& folder, const std::string& id) const;
  void Forget(const std::filesystem::path& file) const;
  bool Write(const std::string& folder, const std::string& id, const Json& record) const;
  bool Remove(const std::string& folder, const std::string& id) const;
  // Create (POST, new id), replace (PUT) and delete of one record; `fixed` fields are set
  // from the path over the body's.
  LocalResponse CreateRecord(const std::string& folder, const std::string& body, const Json& fixed);
  LocalResponse ReplaceRecord(const std::string& folder, const std::string& id,
                              const std::string& body, const Json& fixed);
  LocalResponse DeleteRecord(const std::string& folder, const std::string& id);
  LocalResponse ReadRecord(const std::string& folder, const std::string& id);
  // The user name of a valid session, or nullopt.
  std::optional<std::string> SessionUser(const LocalRequest& request) const;

  std::filesystem::path root_;
  std::map<std::string, std::string> sessions_;  // token -> user name
  mutable std::recursive_mutex mutex_;
  std::string contentRoot_;
  // What a record file held when it was last read, by the file's path.
  struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0, changed = 0;  // nanoseconds
    bool operator==(const FileStamp&) const = default;
  };
  struct CachedRecord {
    FileStamp stamp;
    std::string contentRoot;  // the address the record's token was filled in with
    std::shared_ptr<const Json> record;
  };
  mutable std::unordered_map<std::string, CachedRecord> records_;
};

}  // namespace Quorvanta::WebPlatform::Local
