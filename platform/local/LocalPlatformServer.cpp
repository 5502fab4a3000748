#include "platform/local/LocalPlatformServer.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/local/LocalPlatformStore.h"

// The server needs cpp-httplib with the compile definitions of its pkg-config entry
// (they change its class layouts); a build without them carries no server.
#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#include <httplib.h>
#define QV_HAS_LOCAL_SERVER 1
#endif

namespace Quorvanta::WebPlatform::Local {

#if defined(QV_HAS_LOCAL_SERVER)

namespace {
// The server's request as the store's: the raw target keeps encoded slashes inside
// their segment.
std::optional<LocalRequest> ToStoreRequest(const httplib::Request& req) {
  const std::string& target = req.target.empty() ? req.path : req.target;
  std::optional<LocalRequest> request = LocalRequest::FromTarget(req.method, target);
  if (!request) return std::nullopt;
  request->token = req.get_header_value("X-Session-Token");
  request->body = req.body;
  if (req.is_multipart_form_data()) {
    for (const auto& [name, file] : req.files)
      request->form.emplace(name, file.content);
  } else if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) ==
             0) {
    httplib::Params params;
    httplib::detail::parse_query_text(req.body, params);
    for (const auto& [name, value] : params)
      request->form.emplace(name, value);
  }
  return request;
}
}  // namespace

struct LocalPlatformServer::Impl {
  explicit Impl(std::filesystem::path folder) : store(std::move(folder)) {}
  LocalPlatformStore store;
  httplib::Server server;
  std::thread thread;
  std::atomic<int> port{0};
};

LocalPlatformServer::LocalPlatformServer(std::filesystem::path storeFolder)
    : impl_(std::make_unique<Impl>(std::move(storeFolder))) {
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    std::optional<LocalRequest> request = ToStoreRequest(req);
    if (!request) {
      res.status = 400;
      res.set_content(R"({"error":"bad request target"})", "application/json");
      return;
    }
    LocalResponse response = impl_->store.Handle(*request);
    res.status = response.status;
    if (!response.file.empty()) {
      std::ifstream in(response.file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      res.set_content(std::move(bytes), response.contentType.c_str());
    } else {
      res.set_content(response.body, response.contentType.c_str());
    }
  };
  httplib::Server& server = impl_->server;
  server.Get(".*", handler);
  server.Post(".*", handler);
  server.Put(".*", handler);
  server.Patch(".*", handler);
  server.Delete(".*", handler);
  server.set_payload_max_length(64u * 1024u * 1024u);
}

LocalPlatformServer::~LocalPlatformServer() {
  Stop();
}

bool LocalPlatformServer::available() {
  return true;
}

bool LocalPlatformServer::Start(int port, std::string* error) {
  if (running()) return true;
  httplib::Server& server = impl_->server;
  int bound = -1;
  if (port == 0) {
    bound = server.bind_to_any_port("127.0.0.1");
  } else if (server.bind_to_port("127.0.0.1", port)) {
    bound = port;
  }
  if (bound <= 0) {
    if (error) *error = "could not bind 127.0.0.1:" + std::to_string(port);
    return false;
  }
  impl_->port = bound;
  impl_->store.contentRoot(root());
  impl_->thread = std::thread([&server] { server.listen_after_bind(); });
  // The socket listens from the bind on; this only makes Stop safe at once.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!server.is_running() && std::chrono::steady_clock::now() < limit) {
    std::this_thread::yield();
  }
  if (!server.is_running()) {
    Stop();
    if (error) *error = "the server on port " + std::to_string(bound) + " did not start";
    return false;
  }
  return true;
}

void LocalPlatformServer::Stop() {
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
  impl_->port = 0;
}

bool LocalPlatformServer::running() const {
  return impl_->thread.joinable();
}

int LocalPlatformServer::port() const {
  return impl_->port;
}

#else

struct LocalPlatformServer::Impl {
  explicit Impl(std::filesystem::path) {}
};

LocalPlatformServer::LocalPlatformServer(std::filesystem::path storeFolder)
    : impl_(std::make_unique<Impl>(std::move(storeFolder))) {}
LocalPlatformServer::~LocalPlatformServer() = default;
bool LocalPlatformServer::available() {
  return false;
}
bool LocalPlatformServer::Start(int /*port*/, std::string* error) {
  if (error) *error = "this build carries no HTTP server (cpp-httplib is not linked)";
  return false;
}
void LocalPlatformServer::Stop() {}
bool LocalPlatformServer::running() const {
  return false;
}
int LocalPlatformServer::port() const {
  return 0;
}

#endif

std::string LocalPlatformServer::root() const {
  return "http://127.0.0.1:" + std::to_string(port());
}

}  // namespace Quorvanta::WebPlatform::Local
