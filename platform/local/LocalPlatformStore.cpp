#include "platform/local/LocalPlatformStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Guid.h"
#include "engine/core/Strings.h"
#include "platform/Crypto.h"

namespace Quorvanta::WebPlatform::Local {

namespace {
using Json = nlohmann::ordered_json;

LocalResponse Error(int status, std::string_view message) {
  LocalResponse response;
  response.status = status;
  response.body = Json{{"error", message}}.dump();
  return response;
}

LocalResponse Ok(const Json& json, int status = 200) {
  LocalResponse response;
  response.status = status;
  response.body = json.dump();
  return response;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Decode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = HexValue(text[i + 1]);
      const int low = HexValue(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (c == '+' && plusIsSpace) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// "yyyy-MM-dd HH:mm:ss.ffffff" in UTC.
std::string Now() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
      1000000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &utc);
  return fmt::format("{}.{:06d}", text, micros);
}

bool IsContentRoot(const std::string& segment) {
  return segment == "images" || segment == "audio" || segment == "tts" ||
         segment == "assetbundles" || segment == "scene_bundles" || segment == "scene_json" ||
         segment == "translations";
}

std::optional<Json> ParseObject(const std::string& body) {
  Json json = Json::parse(body, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return std::nullopt;
  return json;
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}
}  // namespace

std::optional<LocalRequest> LocalRequest::FromTarget(std::string method, std::string_view target) {
  if (target.empty() || target.front() != '/') return std::nullopt;
  LocalRequest request;
  request.method = std::move(method);
  std::string_view path = target;
  if (const auto hash = path.find('#'); hash != std::string_view::npos) path = path.substr(0, hash);
  std::string_view query;
  if (const auto mark = path.find('?'); mark != std::string_view::npos) {
    query = path.substr(mark + 1);
    path = path.substr(0, mark);
  }
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view raw = path.substr(start, end - start);
    if (!raw.empty()) {
      std::optional<std::string> segment = Decode(raw, false);
      if (!segment) return std::nullopt;
      request.segments.push_back(std::move(*segment));
    }
    start = end + 1;
  }
  while (!query.empty()) {
    const std::size_t amp = std::min(query.find('&'), query.size());
    const std::string_view pair = query.substr(0, amp);
    const std::size_t eq = pair.find('=');
    std::optional<std::string> key = Decode(pair.substr(0, eq), true);
    std::optional<std::string> value = eq == std::string_view::npos
                                           ? std::optional<std::string>("")
                                           : Decode(pair.substr(eq + 1), true);
    if (!key || !value) return std::nullopt;
    if (!key->empty()) request.query.emplace(std::move(*key), std::move(*value));
    query = amp < query.size() ? query.substr(amp + 1) : std::string_view();
  }
  return request;
}

LocalPlatformStore::LocalPlatformStore(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(root_, ec);
  if (!ec) root_ = canonical;
}

bool LocalPlatformStore::IsValidId(std::string_view id) {
  if (id.empty() || id.size() > 128 || id.front() == '.') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

std::string LocalPlatformStore::HashPassword(std::string_view salt, std::string_view password) {
  return Crypto::Sha256Hex(std::string(salt) + std::string(password));
}

LocalResponse LocalPlatformStore::Handle(const LocalRequest& request) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (request.segments.empty()) return Error(404, "not found");
  const std::string& head = request.segments[0];
  if (head == "auth") return Auth(request);
  if (IsContentRoot(head)) return Content(request);
  // Every write needs a session.
  if (request.method != "GET" && !SessionUser(request)) {
    return Error(401, "a valid X-Session-Token is required");
  }
  if (head == "member") return Members(request);
  if (head == "app") return Apps(request);
  if (head == "learning_resource") return LearningResources(request);
  if (head == "scene_version") return Versions(request, "scene_versions");
  if (head == "scene_asset_version") return Versions(request, "scene_asset_versions");
  if (head == "attempt") return Attempts(request);
  if (head == "interaction_helper") return InteractionHelper(request);
  return Error(404, "not found");
}

std::optional<std::string> LocalPlatformStore::SessionUser(const LocalRequest& request) const {
  if (request.token.empty()) return std::nullopt;
  const auto it = sessions_.find(request.token);
  if (it == sessions_.end()) return std::nullopt;
  return it->second;
}

LocalResponse LocalPlatformStore::Auth(const LocalRequest& request) {
  if (request.method != "POST" || request.segments.size() != 1) return Error(405, "POST a login");
  const auto field = [&](const char* name) {
    const auto it = request.form.find(name);
    return it == request.form.end() ? std::string() : it->second;
  };
  const std::string username = field("username");
  const std::string password = field("password");
  const std::optional<Json> user = IsValidId(username) ? Read("users", username) : std::nullopt;
  const bool matches =
      user && user->contains("salt") && user->contains("password_sha256") &&
      (*user)["salt"].is_string() && (*user)["password_sha256"].is_string() &&
      ConstantTimeEquals(HashPassword((*user)["salt"].get<std::string>(), password),
                         (*user)["password_sha256"].get<std::string>());
  if (!matches) return Error(401, "the user name or password is wrong");
  const std::string token = Crypto::RandomHex(32);
  if (token.empty()) return Error(500, "no session could be made");
  sessions_[token] = username;
  Json reply;
  reply["username"] = username;
  reply["provider"] = field("provider");
  reply["name"] = user->value("name", username);
  reply["token"] = token;
  return Ok(reply);
}

LocalResponse LocalPlatformStore::Members(const LocalRequest& request) {
  const std::optional<std::string> name = SessionUser(request);
  if (!name) return Error(401, "a valid X-Session-Token is required");
  if (request.method != "GET" || request.segments.size() != 1) return Error(405, "not allowed");
  const std::optional<Json> user = Read("users", *name);
  const auto app = request.query.find("app");
  Json list = Json::array();
  if (user && app != request.query.end() && user->contains("members") &&
      (*user)["members"].is_object() && (*user)["members"].contains(app->second)) {
    const Json& entry = (*user)["members"][app->second];
    if (entry.is_array()) {
      list = entry;
    } else {
      list.push_back(entry);
    }
  }
  return Ok(list);
}

LocalResponse LocalPlatformStore::Apps(const LocalRequest& request) {
  const std::vector<std::string>& s = request.segments;
  const std::string& method = request.method;
  if (s.size() == 1) {
    if (method == "GET") return Ok(List("apps"));
    return Error(405, "not allowed");
  }
  if (s.size() == 2) {
    if (method != "GET") return Error(405, "not allowed");
    // An app is read by its name.
    for (const Json& app : List("apps")) {
      if (app.value("name", std::string()) == s[1]) return Ok(app);
    }
    return Error(404, "no such app");
  }
  const std::string& appId = s[1];
  const std::string& kind = s[2];
  if (kind != "scene" && kind != "resource_data") return Error(404, "not found");
  const std::string folder = kind == "scene" ? "scenes" : "resource_data";
  const Json fixed = {{"app_id", appId}};
  if (s.size() == 3) {
    if (method == "GET") return Ok(List(folder, "app_id", appId));
    if (method == "POST") return CreateRecord(folder, request.body, fixed);
    return Error(405, "not allowed");
  }
  if (s.size() != 4) return Error(404, "not found");
  const std::string& id = s[3];
  if (!IsValidId(id)) return Error(404, "no such record");
  const std::optional<Json> stored = Read(folder, id);
  if (stored && stored->value("app_id", std::string()) != appId)
    return Error(404, "no such record");
  if (method == "GET") return ReadRecord(folder, id);
  if (method == "PUT") return ReplaceRecord(folder, id, request.body, fixed);
  if (method == "DELETE") return DeleteRecord(folder, id);
  return Error(405, "not allowed");
}

LocalResponse LocalPlatformStore::LearningResources(const LocalRequest& request) {
  const std::vector<std::string>& s = request.segments;
  const char* folder = "learning_resources";
  if (s.size() == 1) {
    if (request.method == "GET") {
      const auto scene = request.query.find("scene_id");
      if (scene != request.query.end()) return Ok(List(folder, "scene_id", scene->second));
      return Ok(List(folder));
    }
    if (request.method == "POST") return CreateRecord(folder, request.body, Json::object());
    return Error(405, "not allowed");
  }
  if (s.size() != 2) return Error(404, "not found");
  if (request.method == "GET") return ReadRecord(folder, s[1]);
  if (request.method == "PUT") return ReplaceRecord(folder, s[1], request.body, Json::object());
  if (request.method == "DELETE") return DeleteRecord(folder, s[1]);
  return Error(405, "not allowed");
}

LocalResponse LocalPlatformStore::Versions(const LocalRequest& request, const char* folder) {
  const std::vector<std::string>& s = request.segments;
  if (s.size() == 1) {
    if (request.method == "GET") return Ok(List(folder));
    return Error(405, "not allowed");
  }
  if (s.size() != 2) return Error(404, "not found");
  if (request.method == "GET") return ReadRecord(folder, s[1]);
  if (request.method == "PUT") return ReplaceRecord(folder, s[1], request.body, Json::object());
  return Error(405, "not allowed");
}

LocalResponse LocalPlatformStore::Attempts(const LocalRequest& request) {
  // Attempts are the user's own: read and written with a session only.
  const std::optional<std::string> user = SessionUser(request);
  if (!user) return Error(401, "a valid X-Session-Token is required");
  const std::vector<std::string>& s = request.segments;
  const char* folder = "attempts";
  const Json owner = {{"owner", *user}};
  if (s.size() == 1) {
    if (request.method == "GET") return Ok(List(folder, "owner", *user));
    if (request.method == "POST") return CreateRecord(folder, request.body, owner);
    return Error(405, "not allowed");
  }
  if (s.size() != 2) return Error(404, "not found");
  if (!IsValidId(s[1])) return Error(404, "no such record");
  const std::optional<Json> stored = Read(folder, s[1]);
  if (stored && stored->value("owner", std::string()) != *user) return Error(404, "no such record");
  if (request.method == "GET") return ReadRecord(folder, s[1]);
  if (request.method == "PUT") return ReplaceRecord(folder, s[1], request.body, owner);
  if (request.method == "DELETE") return DeleteRecord(folder, s[1]);
  return Error(405, "not allowed");
}

LocalResponse LocalPlatformStore::InteractionHelper(const LocalRequest& request) {
  const std::optional<std::string> user = SessionUser(request);
  if (!user) return Error(401, "a valid X-Session-Token is required");
  const std::vector<std::string>& s = request.segments;
  if (s.size() != 2 || !IsValidId(s[1]) || !IsValidId(*user)) return Error(404, "not found");
  const std::string folder = "interaction_helper/" + *user;
  if (request.method == "GET") {
    std::optional<Json> stored = Read(folder, s[1]);
    if (!stored) return Ok(Json{{"resource_data_id", s[1]}, {"percent_complete", 0.0}});
    return Ok(*stored);
  }
  if (request.method == "PUT") {
    std::optional<Json> record = ParseObject(request.body);
    if (!record) return Error(400, "the body is not a JSON object");
    (*record)["resource_data_id"] = s[1];
    if (!Write(folder, s[1], *record)) return Error(500, "the record could not be stored");
    return Ok(*record);
  }
  return Error(405, "not allowed");
}

LocalResponse LocalPlatformStore::Content(const LocalRequest& request) {
  if (request.method != "GET") return Error(405, "not allowed");
  std::filesystem::path path = root_ / "cdn";
  for (const std::string& segment : request.segments) {
    if (segment.empty() || segment == "." || segment == ".." ||
        segment.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
      return Error(404, "not found");
    }
    path /= segment;
  }
  // Nothing outside the folder, symbolic links included.
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(root_ / "cdn", ec);
  const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
  if (ec) return Error(404, "not found");
  const auto [baseEnd, realIt] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
  if (baseEnd != base.end() || !std::filesystem::is_regular_file(real, ec)) {
    return Error(404, "not found");
  }
  LocalResponse response;
  response.contentType = "application/octet-stream";
  if (request.segments.front() == "scene_json" && !contentRoot_.empty()) {
    // Scene descriptions name the store's content files through the same token as records.
    std::ifstream in(real, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    response.body = engine::Strings::ReplaceAll(text.str(), kContentRootToken, contentRoot_);
    response.contentType = "application/json";
    return response;
  }
  response.file = real;
  return response;
}

LocalPlatformStore::Json LocalPlatformStore::List(const std::string& folder, const std::string& key,
                                                  const std::string& value) const {
  Json list = Json::array();
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
    if (entry.is_regular_file(ec) && entry.path().extension() == ".json") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    Json record = Json::parse(in, nullptr, false);
    if (record.is_discarded() || !record.is_object()) continue;
    if (!key.empty() && record.value(key, std::string()) != value) continue;
    ExpandContentRoot(record);
    list.push_back(std::move(record));
  }
  return list;
}

std::optional<LocalPlatformStore::Json> LocalPlatformStore::Read(const std::string& folder,
                                                                 const std::string& id) const {
  if (!IsValidId(id)) return std::nullopt;
  std::ifstream in(root_ / folder / (id + ".json"), std::ios::binary);
  if (!in) return std::nullopt;
  Json record = Json::parse(in, nullptr, false);
  if (record.is_discarded() || !record.is_object()) return std::nullopt;
  ExpandContentRoot(record);
  return record;
}

void LocalPlatformStore::ExpandContentRoot(Json& record) const {
  if (contentRoot_.empty()) return;
  if (record.is_string()) {
    record =
        engine::Strings::ReplaceAll(record.get<std::string>(), kContentRootToken, contentRoot_);
  } else if (record.is_structured()) {
    for (Json& child : record)
      ExpandContentRoot(child);
  }
}

bool LocalPlatformStore::Write(const std::string& folder, const std::string& id,
                               const Json& record) const {
  if (!IsValidId(id)) return false;
  const std::filesystem::path dir = root_ / folder;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = dir / (id + ".json");
  const std::filesystem::path temp = dir / ("." + id + ".json.tmp");
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << record.dump(2) << '\n';
    if (!out) return false;
  }
  std::filesystem::rename(temp, file, ec);
  return !ec;
}

bool LocalPlatformStore::Remove(const std::string& folder, const std::string& id) const {
  if (!IsValidId(id)) return false;
  std::error_code ec;
  return std::filesystem::remove(root_ / folder / (id + ".json"), ec);
}

LocalResponse LocalPlatformStore::CreateRecord(const std::string& folder, const std::string& body,
                                               const Json& fixed) {
  std::optional<Json> record = ParseObject(body);
  if (!record) return Error(400, "the body is not a JSON object");
  const std::string id = engine::Guid::NewGuid().ToString();
  const std::string now = Now();
  (*record)["id"] = id;
  (*record)["created_at"] = now;
  (*record)["updated_at"] = now;
  for (auto it = fixed.begin(); it != fixed.end(); ++it)
    (*record)[it.key()] = it.value();
  if (!Write(folder, id, *record)) return Error(500, "the record could not be stored");
  return Ok(*record);
}

LocalResponse LocalPlatformStore::ReplaceRecord(const std::string& folder, const std::string& id,
                                                const std::string& body, const Json& fixed) {
  const std::optional<Json> stored = Read(folder, id);
  if (!stored) return Error(404, "no such record");
  std::optional<Json> record = ParseObject(body);
  if (!record) return Error(400, "the body is not a JSON object");
  (*record)["id"] = id;
  (*record)["created_at"] = stored->value("created_at", Now());
  (*record)["updated_at"] = Now();
  for (auto it = fixed.begin(); it != fixed.end(); ++it)
    (*record)[it.key()] = it.value();
  if (!Write(folder, id, *record)) return Error(500, "the record could not be stored");
  return Ok(*record);
}

LocalResponse LocalPlatformStore::DeleteRecord(const std::string& folder, const std::string& id) {
  if (!Remove(folder, id)) return Error(404, "no such record");
  return Ok(Json::object());
}

LocalResponse LocalPlatformStore::ReadRecord(const std::string& folder, const std::string& id) {
  std::optional<Json> record = Read(folder, id);
  if (!record) return Error(404, "no such record");
  return Ok(*record);
}

}  // namespace Quorvanta::WebPlatform::Local
