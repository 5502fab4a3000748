/*
 * Answers the requests of a small learning platform from a folder of JSON records and plain files.
 * LocalRequest::FromTarget splits and decodes a request target, and Handle picks a handler by the
 * first path segment. Handlers for records check session, rights and ownership where the route
 * asks for them, then go through Load, List and the record methods, which map a folder and an id
 * to one file below root_. Parsed records are kept in records_ and logins in sessions_. Handle
 * holds one recursive mutex for the whole request, so no other request comes between a handler's
 * read, check and write. The content address is filled into records on reading and turned back
 * into a token on writing.
 */
#include "platform/local/LocalPlatformStore.h"

#include <fmt/format.h>
#include <sys/stat.h>
#include <utf8.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/serial/Json.h"
#include "platform/Crypto.h"

namespace Quorvanta::WebPlatform::Local {

namespace {
using Json = nlohmann::ordered_json;

// An error reply is a JSON object with the one member "error". Going through dump escapes the
// message, so texts that contain quotes, such as the one for a missing form field, stay valid
// JSON.
LocalResponse Error(int status, std::string_view message) {
  LocalResponse response;
  response.status = status;
  response.body = Json{{"error", message}}.dump();
  return response;
}

// dump throws on a string that is not UTF-8, which is one reason why Handle checks the request's
// texts before any of them can end up in a reply.
LocalResponse Ok(const Json& json, int status = 200) {
  LocalResponse response;
  response.status = status;
  response.body = json.dump();
  return response;
}

// Gives 0 to 15, or -1 for a character that is no hex digit, so that Decode can refuse a bad
// escape instead of producing a wrong byte.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes percent escapes: "%41" gives high 4 and low 1, so 4 * 16 + 1 = 65, "A". A plus sign
// becomes a space in queries and stays a plus in paths. The result may hold any byte, a slash or a
// zero byte included, so callers must check it before they use it as a file name.
std::optional<std::string> Decode(std::string_view text, bool plusIsSpace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Both digits must still be inside the text: for "%4" at position 0 this is 2 >= 2 and the
      // whole text is refused, while "%41" passes with 2 >= 3 being false.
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
  // One reading of the clock feeds both the seconds and the fraction; two readings could straddle
  // a second and give a time that is almost a second off. The fraction is padded to six digits, so
  // these texts sort in order of time.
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

// These first path segments are also the names of the folders directly below cdn, as Content
// appends the whole path to it. A new content folder has to be added here, or Handle answers 404
// for it.
bool IsContentRoot(const std::string& segment) {
  return segment == "images" || segment == "audio" || segment == "tts" ||
         segment == "assetbundles" || segment == "scene_bundles" || segment == "scene_json" ||
         segment == "translations";
}

// Deepest nesting of objects and arrays in a body or a stored record. Deeper text is
// refused before it is parsed: copying, writing and comparing JSON recurse.
constexpr int kMaxDepth = 128;
// The number in this text is written out by hand and has to change together with kMaxDepth.
constexpr const char* kNotAnObject = "the body is not a JSON object of at most 128 levels";
// The permission that makes a member an author of the app's content.
constexpr const char* kAdminPermission = "SceneCreate";

// Parses a request body or a stored record. Text that is malformed or too deep, and valid JSON
// whose top level is not an object, such as "[1]", all give nullopt, so callers may use the result
// as an object without a further check.
std::optional<Json> ParseObject(std::string_view text) {
  if (engine::NestsDeeperThan(text, kMaxDepth)) return std::nullopt;
  // The engine's parser builds what the library's would, several times faster.
  Json json;
  if (!engine::ParseJson(text, kMaxDepth, json, nullptr) || !json.is_object()) return std::nullopt;
  return json;
}

// An empty file gives an empty string and not nullopt: copying zero characters sets the fail state
// of the string stream, but its text can still be taken. Only a file that cannot be opened gives
// nullopt.
std::optional<std::string> ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

// A string member of a record; nullopt when it is missing or not a string.
std::optional<std::string> StringField(const Json& record, const char* key) {
  // The type is tested before the value is taken, since get throws when the member is a number or
  // an object. Records can be edited by hand on disk, so no field is assumed to have the right
  // type.
  const auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

// Set by CreateRecord, checked and raised by ReplaceRecord, and filled in by ReadRecord for
// records that lack it. What a client sends here is compared, not stored.
constexpr const char* kRevision = "revision";

// The folders whose records carry a "revision" that rises with every write.
bool Versioned(const std::string& folder) {
  // Records in other folders, such as attempts, get no revision, and the last write to them wins.
  return folder == "scenes" || folder == "resource_data" || folder == "learning_resources";
}

bool IsUtf8(std::string_view text) {
  return utf8::is_valid(text.begin(), text.end());
}

// Whether every text of the request that may reach a record or a reply is UTF-8.
bool IsUtf8(const LocalRequest& request) {
  // The lambda is needed because IsUtf8 is overloaded and an overloaded name cannot be passed to
  // all_of directly.
  const auto valid = [](const std::string& text) { return IsUtf8(text); };
  return std::all_of(request.segments.begin(), request.segments.end(), valid) &&
         IsUtf8(request.token) &&
         std::all_of(
             request.query.begin(), request.query.end(),
             [](const auto& entry) { return IsUtf8(entry.first) && IsUtf8(entry.second); }) &&
         std::all_of(request.form.begin(), request.form.end(),
                     [](const auto& entry) { return IsUtf8(entry.first) && IsUtf8(entry.second); });
}

// Whether `path` (links resolved) lies inside `folder` (links resolved).
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
  // Compares path components, not characters: with the folder /store/cdn, the path /store/cdn2/x
  // differs at the component cdn2 and is outside, although its text starts the same. The weakly
  // canonical form also works for files that do not exist yet, which Write relies on for new
  // records. Any error while resolving counts as outside.
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
  if (ec) return false;
  const auto [baseEnd, realIt] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
  // The folder must be used up and the path must have something left, so a folder does not lie
  // inside itself.
  return baseEnd == base.end() && realIt != real.end();
}

// Collects the differences of all bytes instead of stopping at the first one, so the time taken
// does not tell how many leading characters matched. Texts of different lengths are told apart at
// once.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}
}  // namespace

// Cuts the target into path segments and query pairs, and gives nullopt for a target that does not
// start with a slash or that holds a bad escape. Splitting comes before decoding, so an escaped
// slash stays inside its segment: "/app//x%2Fy?app=a+b" gives the segments "app" and "x/y" and the
// query entry "app" with "a b".
std::optional<LocalRequest> LocalRequest::FromTarget(std::string method, std::string_view target) {
  if (target.empty() || target.front() != '/') return std::nullopt;
  LocalRequest request;
  request.method = std::move(method);
  std::string_view path = target;
  // The fragment goes first, so that a question mark after the hash is not taken for the start of
  // a query.
  if (const auto hash = path.find('#'); hash != std::string_view::npos) path = path.substr(0, hash);
  std::string_view query;
  if (const auto mark = path.find('?'); mark != std::string_view::npos) {
    query = path.substr(mark + 1);
    path = path.substr(0, mark);
  }
  std::size_t start = 1;
  while (start <= path.size()) {
    // min turns the npos of a failed search into the end of the path, so the last segment needs no
    // case of its own; start then becomes size + 1 and ends the loop.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view raw = path.substr(start, end - start);
    // Doubled and trailing slashes leave empty pieces, which are dropped: "/app/" and "/app" reach
    // the same handler.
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
    // A pair without "=" is a key with an empty value: eq is npos then, and substr(0, npos) takes
    // the whole pair. Pairs with an empty key are decoded too, so a bad escape in them still
    // refuses the target, and are then dropped.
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

// Resolves the root once, so that a later change of the working directory does not move a store
// given by a relative path. When that fails, the path is kept as it was given.
LocalPlatformStore::LocalPlatformStore(std::filesystem::path root) : root_(std::move(root)) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(root_, ec);
  if (!ec) root_ = canonical;
}

// Clears the temporary files that an interrupted Write left behind and returns how many were
// removed. The lock keeps it apart from Handle, whose writes have such a file of their own for a
// moment. An error in walking the folder ends the walk; files removed until then stay counted.
std::size_t LocalPlatformStore::RemoveUnfinishedWrites() {
  std::lock_guard lock(mutex_);
  // The names `Write` gives: "." + id + "." + a fresh guid (36 characters) + ".tmp".
  const auto unfinished = [](const std::string& name) {
    constexpr std::size_t kGuid = 36;
    // The shortest such name has 1 + 1 + 1 + 36 + 4 = 43 characters, which is 36 + 7: dot, an id
    // of one character, dot, guid, ".tmp". The test also keeps the index arithmetic below from
    // going under zero.
    if (name.size() < kGuid + 7 || name.front() != '.' || !name.ends_with(".tmp")) return false;
    const std::string guid = name.substr(name.size() - 4 - kGuid, kGuid);
    // In a name of 43 characters the guid starts at 43 - 4 - 36 = 3, so the dot before it has to
    // be at 2. The pattern must follow the name that Write builds: if one changes, so must the
    // other.
    return name[name.size() - 5 - kGuid] == '.' &&
           guid.find_first_not_of("0123456789abcdefABCDEF-") == std::string::npos;
  };
  std::size_t removed = 0;
  std::error_code ec;
  // Links are not followed: the store's writes never go through one.
  auto it = std::filesystem::recursive_directory_iterator(root_, ec);
  for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code entryError;
    // is_regular_file looks at the target of a link, so links need the second test.
    if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
    if (!unfinished(it->path().filename().string())) continue;
    if (std::filesystem::remove(it->path(), entryError)) ++removed;
  }
  if (removed > 0)
    engine::Log::WarningFormat("Local platform: removed {0} unfinished record writes", removed);
  return removed;
}

// An id becomes a file name, so it has 1 to 128 characters from a set without slashes. The ban on
// a leading dot rules out "." and "..", and also the names of the temporary files of Write.
bool LocalPlatformStore::IsValidId(std::string_view id) {
  if (id.empty() || id.size() > 128 || id.front() == '.') return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
}

// The salt comes before the password, and the stored "password_sha256" has to be made in the same
// order. Auth compares the texts byte by byte, so the case of the hex letters matters as well.
std::string LocalPlatformStore::HashPassword(std::string_view salt, std::string_view password) {
  return Crypto::Sha256Hex(std::string(salt) + std::string(password));
}

// Tells from the path, method and token alone whether a request can be turned down, so it can be
// asked before a body is read. nullopt means "go on", not "allowed": rights to an app's content
// are checked later, by RefuseContentWrite.
std::optional<LocalResponse> LocalPlatformStore::RefuseBeforeBody(const LocalRequest& request) {
  // Handle calls this while it already holds the mutex, so the mutex has to be a recursive one; a
  // plain one would deadlock here.
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  // An empty path is left to Handle, which answers it with 404.
  if (request.segments.empty()) return std::nullopt;
  const std::string& head = request.segments[0];
  // The gallery and the speech service only read the store.
  if (head == "auth" || head == "storage" || head == "gallery" || head == "v1" ||
      IsContentRoot(head))
    return std::nullopt;
  // Every write needs a session.
  if (request.method != "GET" && !SessionUser(request)) {
    return Error(401, "a valid X-Session-Token is required");
  }
  return std::nullopt;
}

// Dispatches on the first segment. The handlers rely on two things done here: there is at least
// one segment, and the mutex is held, which guards sessions_ and records_.
LocalResponse LocalPlatformStore::Handle(const LocalRequest& request) {
  std::lock_guard<std::recursive_mutex> guard(mutex_);
  if (request.segments.empty()) return Error(404, "not found");
  // Paths, queries and form fields end up in records and replies, which are UTF-8.
  if (!IsUtf8(request)) return Error(400, "the request is not valid UTF-8");
  const std::string& head = request.segments[0];
  if (head == "auth") return Auth(request);
  if (IsContentRoot(head)) return Content(request);
  if (head == "storage") return Storage(request);
  if (head == "gallery") return Gallery(request);
  if (head == "v1") return Speech(request);
  // Asked again here, so that the rule holds for a caller that did not ask before. The routes
  // above are the ones that RefuseBeforeBody lets through; a new route without a session has to be
  // named in both places.
  if (std::optional<LocalResponse> refused = RefuseBeforeBody(request)) return *refused;
  if (head == "member") return Members(request);
  if (head == "app") return Apps(request);
  if (head == "learning_resource") return LearningResources(request);
  if (head == "scene_version") return Versions(request, "scene_versions");
  if (head == "scene_asset_version") return Versions(request, "scene_asset_versions");
  if (head == "attempt") return Attempts(request);
  if (head == "interaction_helper") return InteractionHelper(request);
  return Error(404, "not found");
}

// Keeps uploaded files below the folder storage: GET with the key as the rest of the path, POST
// with the key in a form field. Both ways of naming a file go through the same check of the key.
LocalResponse LocalPlatformStore::Storage(const LocalRequest& request) {
  // Each key segment must be a plain record key, so no key leaves the storage folder.
  const auto keyPath =
      [](const std::vector<std::string>& segments) -> std::optional<std::filesystem::path> {
    // "/storage" alone leaves no segment and is answered with 400. The bound of 16 limits how deep
    // the folders made for one upload can get.
    if (segments.empty() || segments.size() > 16) return std::nullopt;
    std::filesystem::path path;
    for (const std::string& segment : segments) {
      if (!IsValidId(segment)) return std::nullopt;
      path /= segment;
    }
    return path;
  };
  const std::filesystem::path folder = root_ / "storage";
  if (request.method == "GET") {
    const auto key = keyPath({request.segments.begin() + 1, request.segments.end()});
    if (!key) return Error(400, "not a storage key");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folder / *key, ec)) return Error(404, "not found");
    LocalResponse response;
    response.file = folder / *key;
    response.contentType = "application/octet-stream";
    return response;
  }
  if (request.method != "POST" || request.segments.size() != 1) return Error(405, "not allowed");
  for (const char* field : {"key", "AWSAccessKeyId", "Policy", "Signature", "file"}) {
    if (request.form.count(field) == 0)
      return Error(400, std::string("no \"") + field + "\" field");
  }
  std::vector<std::string> segments;
  // The key is split at slashes as it stands: "a/b/c" gives three segments. Unlike in FromTarget,
  // empty pieces are kept, so "a//b" or a trailing slash makes an empty segment, which IsValidId
  // refuses.
  std::string_view rest = request.form.at("key");
  for (size_t slash; (slash = rest.find('/')) != std::string_view::npos;
       rest.remove_prefix(slash + 1))
    segments.emplace_back(rest.substr(0, slash));
  segments.emplace_back(rest);
  const auto key = keyPath(segments);
  if (!key) return Error(400, "not a storage key");
  std::error_code ec;
  // An error here is not looked at: the file below then fails to open and the upload ends in the
  // 500.
  std::filesystem::create_directories((folder / *key).parent_path(), ec);
  std::ofstream out(folder / *key, std::ios::binary | std::ios::trunc);
  out << request.form.at("file");
  // Closing writes out what is still buffered and records a failure in the stream, so the state is
  // tested after it. A full disk may show up only at this point.
  out.close();
  if (!out) return Error(500, "the upload could not be kept");
  return LocalResponse{204, "", "application/json", {}};
}

// Maps the token of a request to the user name that Auth stored for it. An empty token stands for
// "none given" and is not looked up.
std::optional<std::string> LocalPlatformStore::SessionUser(const LocalRequest& request) const {
  if (request.token.empty()) return std::nullopt;
  const auto it = sessions_.find(request.token);
  if (it == sessions_.end()) return std::nullopt;
  return it->second;
}

// Looks in the user's record for a membership whose role lists kAdminPermission. The members
// object is keyed by app name, while callers pass an app id, so the app's record is loaded to
// translate one into the other. A missing user record, or one with parts of another type than
// expected, gives no right.
bool LocalPlatformStore::IsAdmin(const std::string& user, const std::string& appId) const {
  const std::shared_ptr<const Json> record = Load("users", user);
  if (!record) return false;
  const auto members = record->find("members");
  if (members == record->end() || !members->is_object()) return false;
  // The app's own membership when the app is known, else any membership.
  std::optional<std::string> appName;
  if (!appId.empty()) {
    if (const std::shared_ptr<const Json> app = Load("apps", appId))
      appName = StringField(*app, "name");
  }
  // Each level is tested before it is entered, because operator[] on a const JSON object must not
  // be used with a key that is missing.
  const auto grants = [](const Json& member) {
    if (!member.is_object() || !member.contains("role") || !member["role"].is_object()) {
      return false;
    }
    const Json& role = member["role"];
    const auto permissions = role.find("permissions");
    if (permissions == role.end() || !permissions->is_array()) return false;
    return std::any_of(permissions->begin(), permissions->end(), [](const Json& permission) {
      return permission.is_string() && permission.get<std::string>() == kAdminPermission;
    });
  };
  for (auto it = members->begin(); it != members->end(); ++it) {
    if (appName && it.key() != *appName) continue;
    const Json& entry = it.value();
    // A membership may be stored as one object or as an array of them; in an array, one that
    // grants the right is enough.
    if (entry.is_array() ? std::any_of(entry.begin(), entry.end(), grants) : grants(entry)) {
      return true;
    }
  }
  return false;
}

// The common gate for changes to content: nullopt lets the request go on. Reading needs no
// session, a missing session gives 401, and a session without the right gives 403. Callers have to
// ask before they change anything, since the record methods check no rights themselves.
std::optional<LocalResponse> LocalPlatformStore::RefuseContentWrite(
    const LocalRequest& request, const std::string& appId) const {
  if (request.method == "GET") return std::nullopt;
  const std::optional<std::string> user = SessionUser(request);
  if (!user) return Error(401, "a valid X-Session-Token is required");
  if (!IsAdmin(*user, appId)) return Error(403, "this user may not change the app's content");
  return std::nullopt;
}

// Checks a login form against the user's record and opens a session. An unknown user, a record
// without salt or hash, and a wrong password get the same answer, so the reply does not tell which
// of them it was.
LocalResponse LocalPlatformStore::Auth(const LocalRequest& request) {
  if (request.method != "POST" || request.segments.size() != 1) return Error(405, "POST a login");
  const auto field = [&](const char* name) {
    const auto it = request.form.find(name);
    return it == request.form.end() ? std::string() : it->second;
  };
  const std::string username = field("username");
  const std::string password = field("password");
  // The name is part of a file path, so it is checked before the lookup.
  const std::optional<Json> user = IsValidId(username) ? Read("users", username) : std::nullopt;
  const std::optional<std::string> salt = user ? StringField(*user, "salt") : std::nullopt;
  const std::optional<std::string> hash =
      user ? StringField(*user, "password_sha256") : std::nullopt;
  // The test of salt and hash comes first because both are dereferenced behind it. A match also
  // implies that the user record was read, which the reply below relies on.
  const bool matches = salt && hash && ConstantTimeEquals(HashPassword(*salt, password), *hash);
  if (!matches) return Error(401, "the user name or password is wrong");
  const std::string token = Crypto::RandomHex(32);
  // An empty token means that no random bytes could be had. Storing a session under it would be of
  // no use, as SessionUser turns empty tokens away.
  if (token.empty()) return Error(500, "no session could be made");
  // Each login adds a session of its own; tokens given to the same user earlier stay valid.
  sessions_[token] = username;
  Json reply;
  reply["username"] = username;
  reply["provider"] = field("provider");
  reply["name"] = StringField(*user, "name").value_or(username);
  reply["token"] = token;
  return Ok(reply);
}

// Lists the memberships of the session's user in the app named by the query entry "app". The value
// is the app's name, the same key that IsAdmin looks under. No such app, or no query entry, gives
// an empty array and not an error.
LocalResponse LocalPlatformStore::Members(const LocalRequest& request) {
  const std::optional<std::string> name = SessionUser(request);
  if (!name) return Error(401, "a valid X-Session-Token is required");
  if (request.method != "GET" || request.segments.size() != 1) return Error(405, "not allowed");
  const std::shared_ptr<const Json> user = Load("users", *name);
  const auto app = request.query.find("app");
  Json list = Json::array();
  if (user && app != request.query.end() && user->contains("members") &&
      (*user)["members"].is_object() && (*user)["members"].contains(app->second)) {
    const Json& entry = (*user)["members"][app->second];
    // The reply is an array in both cases: a membership stored as a single object is wrapped, so
    // clients handle one shape.
    if (entry.is_array()) {
      list = entry;
    } else {
      list.push_back(entry);
    }
  }
  return Ok(list);
}

// The meaning of the second segment depends on the length of the path: "/app/x" looks for an app
// named x, while in "/app/x/scene" x is the app's id. Records of both kinds lie in one folder for
// all apps and are told apart by their "app_id".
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
    return ListOne("apps", "name", s[1]);
  }
  const std::string& appId = s[1];
  const std::string& kind = s[2];
  if (kind != "scene" && kind != "resource_data") return Error(404, "not found");
  if (!IsValidId(appId)) return Error(404, "no such app");
  const std::string folder = kind == "scene" ? "scenes" : "resource_data";
  // Passed to the record methods, which write it over the body, so a client cannot put a record
  // into another app than the one in the path, whose rights were checked.
  const Json fixed = {{"app_id", appId}};
  if (std::optional<LocalResponse> refused = RefuseContentWrite(request, appId)) return *refused;
  if (s.size() == 3) {
    if (method == "GET") return Ok(List(folder, "app_id", appId));
    if (method == "POST") return CreateRecord(folder, request.body, fixed);
    return Error(405, "not allowed");
  }
  if (s.size() != 4) return Error(404, "not found");
  const std::string& id = s[3];
  if (!IsValidId(id)) return Error(404, "no such record");
  const std::shared_ptr<const Json> stored = Load(folder, id);
  // A record of another app is answered as if it did not exist. A record without an "app_id" is
  // refused too, since an empty optional differs from any text. When nothing is stored, the
  // methods below give the 404.
  if (stored && StringField(*stored, "app_id") != appId) return Error(404, "no such record");
  if (method == "GET") return ReadRecord(folder, id);
  if (method == "PUT") return ReplaceRecord(folder, id, request.body, fixed);
  if (method == "DELETE") return DeleteRecord(folder, id);
  return Error(405, "not allowed");
}

// Follows a resource to its scene and the scene to its "app_id". An empty string means that some
// link of this chain is missing; IsAdmin takes it as "no app known".
std::string LocalPlatformStore::LearningResourceApp(const std::optional<Json>& record) const {
  if (!record) return {};
  const std::optional<std::string> sceneId = StringField(*record, "scene_id");
  if (!sceneId || !IsValidId(*sceneId)) return {};
  const std::shared_ptr<const Json> scene = Load("scenes", *sceneId);
  return scene ? StringField(*scene, "app_id").value_or("") : std::string();
}

LocalResponse LocalPlatformStore::LearningResources(const LocalRequest& request) {
  const std::vector<std::string>& s = request.segments;
  const char* folder = "learning_resources";
  // A write is checked against the app that owns the resource (through its scene), and a
  // replacement also against the app of the scene it names.
  std::vector<std::string> owners{LearningResourceApp(std::nullopt)};
  // For an existing resource the owner comes from the stored record and not from the body, so a
  // client cannot choose which app its rights are checked against.
  if (s.size() == 2 && IsValidId(s[1]) && request.method != "POST")
    owners = {LearningResourceApp(Read(folder, s[1]))};
  if (request.method == "POST" || request.method == "PUT") {
    const std::optional<Json> body = ParseObject(request.body);
    // With a PUT that moves a resource from a scene of app A to one of app B, owners holds A and
    // B, and the user needs the right in both. A body that does not parse adds nothing here; it is
    // refused with 400 later, once the rights have been checked.
    if (std::string app = LearningResourceApp(body); !app.empty()) owners.push_back(app);
  }
  for (const std::string& app : owners) {
    if (std::optional<LocalResponse> refused = RefuseContentWrite(request, app)) return *refused;
  }
  if (s.size() == 1) {
    if (request.method == "GET") {
      const auto scene = request.query.find("scene_id");
      // The query value is compared as a text and never used as a path, so it needs no check of
      // its own.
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

// Serves the two version folders, which differ in nothing but the name passed in. No app is known
// for these records, so a write is checked with an empty app id. There is no way to create one
// here: PUT on an id that is not stored gives 404.
LocalResponse LocalPlatformStore::Versions(const LocalRequest& request, const char* folder) {
  const std::vector<std::string>& s = request.segments;
  if (std::optional<LocalResponse> refused = RefuseContentWrite(request, {})) return *refused;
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
  // Written over the body on each create and replace, so an attempt belongs to the user of the
  // session, whatever "owner" the client sends.
  const Json owner = {{"owner", *user}};
  if (s.size() == 1) {
    if (request.method == "GET") return Ok(List(folder, "owner", *user));
    if (request.method == "POST") return CreateRecord(folder, request.body, owner);
    return Error(405, "not allowed");
  }
  if (s.size() != 2) return Error(404, "not found");
  if (!IsValidId(s[1])) return Error(404, "no such record");
  const std::shared_ptr<const Json> stored = Load(folder, s[1]);
  // Another user's attempt gets the same 404 as a missing one, so the reply does not reveal that
  // the id exists.
  if (stored && StringField(*stored, "owner") != *user) return Error(404, "no such record");
  if (request.method == "GET") return ReadRecord(folder, s[1]);
  if (request.method == "PUT") return ReplaceRecord(folder, s[1], request.body, owner);
  if (request.method == "DELETE") return DeleteRecord(folder, s[1]);
  return Error(405, "not allowed");
}

// Keeps one record per user and resource, under a folder named after the user. That makes the user
// name part of a path, hence the check of it next to the check of the id.
LocalResponse LocalPlatformStore::InteractionHelper(const LocalRequest& request) {
  const std::optional<std::string> user = SessionUser(request);
  if (!user) return Error(401, "a valid X-Session-Token is required");
  const std::vector<std::string>& s = request.segments;
  if (s.size() != 2 || !IsValidId(s[1]) || !IsValidId(*user)) return Error(404, "not found");
  const std::string folder = "interaction_helper/" + *user;
  if (request.method == "GET") {
    std::optional<Json> stored = Read(folder, s[1]);
    // Progress that was never saved reads as 0 percent rather than 404, so a client needs no
    // special case for its first visit.
    if (!stored) return Ok(Json{{"resource_data_id", s[1]}, {"percent_complete", 0.0}});
    return Ok(*stored);
  }
  if (request.method == "PUT") {
    // PUT both creates and replaces here, as it calls Write directly: there is no revision, and no
    // times are added. The id from the path replaces the one in the body, so record and file name
    // agree.
    std::optional<Json> record = ParseObject(request.body);
    if (!record) return Error(400, kNotAnObject);
    (*record)["resource_data_id"] = s[1];
    if (!Write(folder, s[1], *record)) return Error(500, "the record could not be stored");
    return Ok(*record);
  }
  return Error(405, "not allowed");
}

// Serves files below cdn, with the whole request path as the path in it: "/images/a.png" is
// cdn/images/a.png.
LocalResponse LocalPlatformStore::Content(const LocalRequest& request) {
  if (request.method != "GET") return Error(405, "not allowed");
  std::filesystem::path path = root_ / "cdn";
  for (const std::string& segment : request.segments) {
    // Segments were decoded after splitting, so one may hold a slash of its own and has to be
    // checked here. The length 3 is given explicitly because the third character is a zero byte,
    // at which a plain literal would end.
    if (segment.empty() || segment == "." || segment == ".." ||
        segment.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
      return Error(404, "not found");
    }
    path /= segment;
  }
  // Nothing outside the folder, symbolic links included.
  std::error_code ec;
  // The resolved path is the one that is tested and then served, so a link inside cdn works as
  // long as it leads to a file inside cdn.
  const std::filesystem::path real = std::filesystem::weakly_canonical(path, ec);
  if (ec || !IsInside(path, root_ / "cdn") || !std::filesystem::is_regular_file(real, ec)) {
    return Error(404, "not found");
  }
  LocalResponse response;
  response.contentType = "application/octet-stream";
  // Without a content address there is nothing to put in place of the token, and the scene
  // description is served like any other file.
  if (request.segments.front() == "scene_json" && !contentRoot_.empty()) {
    // Scene descriptions name the store's content files through the same token as records.
    const std::optional<std::string> text = ReadText(real);
    if (!text) return Error(404, "not found");
    response.body = engine::Strings::ReplaceAll(*text, kContentRootToken, contentRoot_);
    response.contentType = "application/json";
    return response;
  }
  response.file = real;
  return response;
}

// Answers "/gallery/asset/<id>" from the folder gallery/assets. An id that is not a plain record
// key makes Read return nothing and so ends in the same 404.
LocalResponse LocalPlatformStore::Gallery(const LocalRequest& request) {
  const auto& s = request.segments;
  if (request.method != "GET") return Error(405, "not allowed");
  if (s.size() != 3 || s[1] != "asset") return Error(404, "not found");
  // The id is a record key, so the lookup stays in the gallery's folder.
  std::optional<Json> record = Read("gallery/assets", s[2]);
  if (!record) return Error(404, "no such asset");
  return Ok(*record);
}

// Looks up a speech file that already exists; no speech is made here. For "language" en and "md5"
// abc it looks for cdn/tts/en/abc.ogg and answers with the path tts/en/abc.ogg. As "tts" is a
// content root, the client can fetch that path through Content.
LocalResponse LocalPlatformStore::Speech(const LocalRequest& request) {
  const auto& s = request.segments;
  if (s.size() != 2 || s[1] != "TTSv2") return Error(404, "not found");
  if (request.method != "PUT" && request.method != "POST") return Error(405, "not allowed");
  std::optional<Json> asked = ParseObject(request.body);
  if (!asked) return Error(400, kNotAnObject);
  const std::optional<std::string> language = StringField(*asked, "language");
  const std::optional<std::string> md5 = StringField(*asked, "md5");
  // Both name a file: only plain record keys, so the answer never looks outside cdn/tts.
  if (!language || !md5 || !IsValidId(*language) || !IsValidId(*md5))
    return Error(400, "\"language\" and \"md5\" must be plain names");
  const std::filesystem::path file = root_ / "cdn" / "tts" / *language / (*md5 + ".ogg");
  std::error_code ec;
  if (!IsInside(file, root_ / "cdn") || !std::filesystem::is_regular_file(file, ec))
    return Error(404, "the store holds no speech file for this text");
  return Ok(Json{
      {"language", *language}, {"md5", *md5}, {"path", "tts/" + *language + "/" + *md5 + ".ogg"}});
}

// The one place that turns a folder and an id into a file; Load, Write and Remove all go through
// it. The file need not exist. nullopt means that the id is no plain key or that a link leads
// elsewhere.
std::optional<std::filesystem::path> LocalPlatformStore::RecordFile(const std::string& folder,
                                                                    const std::string& id) const {
  if (!IsValidId(id)) return std::nullopt;
  const std::filesystem::path file = root_ / folder / (id + ".json");
  // A record is a file of its own folder: a link that leads out of it is not followed.
  if (!IsInside(root_ / folder, root_) || !IsInside(file, root_ / folder)) return std::nullopt;
  return file;
}

// Collects the records of a folder, all of them when key is empty, else those whose text under key
// equals value. A folder that does not exist yet gives an empty array. It looks at the whole
// folder each time, at the cost of a Load per record.
LocalPlatformStore::Json LocalPlatformStore::List(const std::string& folder, const std::string& key,
                                                  const std::string& value) const {
  Json list = Json::array();
  std::error_code ec;
  std::vector<std::string> ids;
  for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
    // Temporary files of Write end in ".tmp" and so are not listed.
    if (entry.path().extension() == ".json") ids.push_back(entry.path().stem().string());
  }
  // The order of a directory walk is unspecified; sorting by id makes replies repeatable and
  // decides which record ListOne returns.
  std::sort(ids.begin(), ids.end());
  for (const std::string& id : ids) {
    std::optional<Json> record = Read(folder, id);
    // A record that is damaged or cannot be read is left out, so one bad file does not fail the
    // whole listing.
    if (!record) continue;
    if (!key.empty()) {
      const auto it = record->find(key);
      if (it == record->end()) continue;
      if (!it->is_string()) {
        engine::Log::WarningFormat(
            "Local platform: {0}/{1}.json is skipped: its \"{2}\" is not a text", folder, id, key);
        continue;
      }
      if (it->get<std::string>() != value) continue;
    }
    list.push_back(std::move(*record));
  }
  return list;
}

LocalResponse LocalPlatformStore::ListOne(const std::string& folder, const std::string& key,
                                          const std::string& value) const {
  // When several records match, the one with the lowest id is returned.
  Json list = List(folder, key, value);
  if (list.empty()) return Error(404, "no such record");
  return Ok(list.front());
}

std::optional<LocalPlatformStore::Json> LocalPlatformStore::Read(const std::string& folder,
                                                                 const std::string& id) const {
  // Makes a copy that the caller may change or move from. Load is cheaper where the record is only
  // looked at.
  const std::shared_ptr<const Json> record = Load(folder, id);
  if (!record) return std::nullopt;
  return *record;
}

// Returns the parsed record, from memory when the file has not changed. The result is shared and
// const: a caller may hold it after the cache has dropped the entry, and nobody can alter what
// others see. nullptr covers a bad id, a missing file and text that is no JSON object.
std::shared_ptr<const LocalPlatformStore::Json> LocalPlatformStore::Load(
    const std::string& folder, const std::string& id) const {
  const std::optional<std::filesystem::path> file = RecordFile(folder, id);
  if (!file) return nullptr;
  struct stat info {};
  // A file that has gone, perhaps deleted by hand, must also leave the cache.
  if (::stat(file->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    Forget(*file);
    return nullptr;
  }
  // Several marks are compared because one alone can stay the same: an edit may keep the size, and
  // a tool may set the modification time back. The times are joined into nanoseconds, so 1 s and
  // 500000000 ns give 1500000000. The stamp is taken before the text is read: if the file changes
  // in between, the old stamp does not match next time and the file is read again.
  const FileStamp stamp{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino),
                        static_cast<std::uint64_t>(info.st_size),
                        info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec,
                        info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec};
  const std::string key = file->string();
  // The kept record has the content address already filled in, so it is stale as soon as
  // contentRoot_ differs, even if the file is the same.
  if (const auto kept = records_.find(key); kept != records_.end() && kept->second.stamp == stamp &&
                                            kept->second.contentRoot == contentRoot_) {
    return kept->second.record;
  }
  // The old entry must go first, as emplace does not replace an existing one. Failures below are
  // not cached, so a damaged file is read again on the next request and is picked up once it is
  // repaired.
  records_.erase(key);
  const std::optional<std::string> text = ReadText(*file);
  if (!text) return nullptr;
  std::optional<Json> record = ParseObject(*text);
  if (!record) {
    engine::Log::WarningFormat(
        "Local platform: {0}/{1}.json is not a JSON object of at most {2} levels", folder, id,
        kMaxDepth);
    return nullptr;
  }
  ExpandContentRoot(*record);
  auto shared = std::make_shared<const Json>(std::move(*record));
  records_.emplace(key, CachedRecord{stamp, contentRoot_, shared});
  return shared;
}

// Drops the parsed copy after the store itself changed the file, without relying on the stamp to
// show it. Records already handed out stay valid through their shared pointers.
void LocalPlatformStore::Forget(const std::filesystem::path& file) const {
  records_.erase(file.string());
}

void LocalPlatformStore::ExpandContentRoot(Json& record) const {
  // With no address set, records keep the token in their texts.
  if (contentRoot_.empty()) return;
  if (record.is_string()) {
    record =
        engine::Strings::ReplaceAll(record.get<std::string>(), kContentRootToken, contentRoot_);
  } else if (record.is_structured()) {
    // Walks the values of objects and arrays; the names of members are not changed. The depth of
    // this recursion is bounded, because the record came through ParseObject.
    for (Json& child : record)
      ExpandContentRoot(child);
  }
}

namespace {

// The store's own address written back as the token it reads as, wherever a string names
// it (followed by "/" or nothing): a record read with the address filled in and saved again
// must not keep the port of this run, which the next run serves on no longer.
void CollapseContentRoot(Json& record, const std::string& root, const char* token) {
  if (record.is_string()) {
    const std::string& text = record.get_ref<const std::string&>();
    // root must not be empty: the search would then succeed at the same place forever. Write makes
    // sure of that before it calls this.
    if (text.find(root) == std::string::npos) return;
    std::string out;
    size_t from = 0;
    for (size_t at = text.find(root); at != std::string::npos; at = text.find(root, from)) {
      const size_t end = at + root.size();
      // Tells the address from a longer one that starts the same. With a root that ends in port 80
      // and a text with port 8080, the next character is "8", so the address is copied unchanged.
      // A quote also counts as an end, as in a string that holds JSON text itself.
      const bool whole = end == text.size() || text[end] == '/' || text[end] == '"';
      out.append(text, from, at - from);
      out += whole ? std::string(token) : root;
      from = end;
    }
    out.append(text, from, std::string::npos);
    // text refers to the string inside record, so the result is built apart and assigned when the
    // search is over.
    record = out;
  } else if (record.is_structured()) {
    for (Json& child : record)
      CollapseContentRoot(child, root, token);
  }
}

}  // namespace

// Stores a record under its id, new or not, and returns false when any step fails. The caller's
// record is left as it is, as the token is put into a copy; replies made from it keep the address
// that the client sent.
bool LocalPlatformStore::Write(const std::string& folder, const std::string& id,
                               const Json& given) const {
  Json record = given;
  if (!contentRoot_.empty()) CollapseContentRoot(record, contentRoot_, kContentRootToken);
  const std::filesystem::path dir = root_ / folder;
  // No folder is made through a link that leads out of the store.
  if (!IsValidId(id) || !IsInside(dir, root_)) return false;
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The file is resolved after the folder exists, so a link at the place of the record is seen as
  // it is now.
  const std::optional<std::filesystem::path> file = RecordFile(folder, id);
  if (!file) return false;
  std::string text;
  try {
    // dump throws on text that is not UTF-8. Doing it before the temporary file is opened means
    // that a record that cannot be written leaves the disk untouched.
    text = record.dump(2) + '\n';
  } catch (const std::exception& e) {
    engine::Log::WarningFormat("Local platform: {0}/{1}.json not written: {2}", folder, id,
                               e.what());
    return false;
  }
  // A fresh temporary name, written and renamed over the record: a reader never sees half a
  // record, and a failed write leaves nothing behind.
  const std::filesystem::path temp =
      dir / ("." + id + "." + engine::Guid::NewGuid().ToString() + ".tmp");
  // Set from the stream after the flush, so a write that fails for lack of space is noticed and
  // does not replace the good record.
  bool written = false;
  {
    // The inner block closes the file before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) {
      out << text;
      out.flush();
      written = static_cast<bool>(out);
    }
  }
  // The temporary file is in the record's own folder, so the rename stays on one file system and
  // replaces the old record in one step.
  if (written) std::filesystem::rename(temp, *file, ec);
  Forget(*file);
  // ec holds the result of the rename here: a successful rename clears an earlier error, and
  // without a rename the first test already decides.
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// False stands both for a record that was not there and for one that could not be removed;
// DeleteRecord answers 404 to either.
bool LocalPlatformStore::Remove(const std::string& folder, const std::string& id) const {
  const std::optional<std::filesystem::path> file = RecordFile(folder, id);
  if (!file) return false;
  Forget(*file);
  std::error_code ec;
  return std::filesystem::remove(*file, ec);
}

// Returns the reason for a refusal, or nullopt. The other fields that handlers list by, "app_id"
// and "owner", need no check, as the store writes them itself. A resource without a "scene_id" is
// accepted.
std::optional<std::string> LocalPlatformStore::CheckIndexedFields(const std::string& folder,
                                                                  const Json& record) {
  // The fields listings select on are texts, or listings would fail on them.
  if (folder == "learning_resources") {
    const auto it = record.find("scene_id");
    if (it != record.end() && !it->is_string()) return "\"scene_id\" must be a text";
  }
  return std::nullopt;
}

// Stores the body as a new record and returns it with what the store added. The store's fields are
// set after parsing, so an id, a revision or times sent by the client are overwritten.
LocalResponse LocalPlatformStore::CreateRecord(const std::string& folder, const std::string& body,
                                               const Json& fixed) {
  std::optional<Json> record = ParseObject(body);
  if (!record) return Error(400, kNotAnObject);
  if (const std::optional<std::string> wrong = CheckIndexedFields(folder, *record))
    return Error(400, *wrong);
  if (Versioned(folder)) (*record)[kRevision] = 1;
  const std::string id = engine::Guid::NewGuid().ToString();
  // Read once, so that both times of a new record are equal.
  const std::string now = Now();
  (*record)["id"] = id;
  (*record)["created_at"] = now;
  (*record)["updated_at"] = now;
  // The fixed fields come last and so win over everything else, the body included.
  for (auto it = fixed.begin(); it != fixed.end(); ++it)
    (*record)[it.key()] = it.value();
  if (!Write(folder, id, *record)) return Error(500, "the record could not be stored");
  return Ok(*record);
}

// Replaces the whole record: members missing from the body are gone afterwards, except for the
// fields that the store sets. The comparison of revisions and the write form one step, because
// Handle holds the mutex around both.
LocalResponse LocalPlatformStore::ReplaceRecord(const std::string& folder, const std::string& id,
                                                const std::string& body, const Json& fixed) {
  const std::optional<Json> stored = Read(folder, id);
  if (!stored) return Error(404, "no such record");
  std::optional<Json> record = ParseObject(body);
  if (!record) return Error(400, kNotAnObject);
  if (const std::optional<std::string> wrong = CheckIndexedFields(folder, *record))
    return Error(400, *wrong);
  if (Versioned(folder)) {
    // The store counts the writes of a record in "revision" ("version" is the writing
    // app's own version, which the platform client sets on every write). A write that
    // carries the revision it was read at is refused once another write came between.
    const auto held = stored->find(kRevision);
    // A record without a revision, or with one that is no integer, counts as revision 0, the same
    // number that ReadRecord shows for a record without one.
    const std::int64_t at =
        held != stored->end() && held->is_number_integer() ? held->get<std::int64_t>() : 0;
    const auto sent = record->find(kRevision);
    // With the record at revision 3, a write that carries 3 is taken and makes it 4; a second
    // write that still carries 3 gets the 409. A write that carries no revision is taken as it is,
    // and a revision that is no integer is refused.
    if (sent != record->end() && !(sent->is_number_integer() && sent->get<std::int64_t>() == at)) {
      return Error(409, "the record was changed since it was read: the write carries revision " +
                            sent->dump() + ", the record is at revision " + std::to_string(at));
    }
    (*record)[kRevision] = at + 1;
  }
  (*record)["id"] = id;
  (*record)["created_at"] = StringField(*stored, "created_at").value_or(Now());
  (*record)["updated_at"] = Now();
  // Applied on replacing as well as on creating, so a PUT cannot hand a record to another app or
  // owner.
  for (auto it = fixed.begin(); it != fixed.end(); ++it)
    (*record)[it.key()] = it.value();
  if (!Write(folder, id, *record)) return Error(500, "the record could not be stored");
  return Ok(*record);
}

LocalResponse LocalPlatformStore::DeleteRecord(const std::string& folder, const std::string& id) {
  if (!Remove(folder, id)) return Error(404, "no such record");
  return Ok(Json::object());
}

// Takes the shared record and copies it only when a revision has to be added, since the cached one
// must not change. The added 0 appears in the reply and is not written to the file.
LocalResponse LocalPlatformStore::ReadRecord(const std::string& folder, const std::string& id) {
  const std::shared_ptr<const Json> record = Load(folder, id);
  if (!record) return Error(404, "no such record");
  // A record stored before revisions were kept reads at revision 0, so that a write of
  // what was read carries the revision it was read at.
  if (Versioned(folder) && !record->contains(kRevision)) {
    Json read = *record;
    read[kRevision] = 0;
    return Ok(read);
  }
  return Ok(*record);
}

}  // namespace Quorvanta::WebPlatform::Local
