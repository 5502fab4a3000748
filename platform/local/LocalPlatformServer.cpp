#include "platform/local/LocalPlatformServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/local/LocalPlatformStore.h"

// The server needs cpp-httplib with the compile definitions of its pkg-config entry
// (they change its class layouts); a build without them carries no server.
#if defined(CPPHTTPLIB_OPENSSL_SUPPORT)
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/local/LocalServerStream.h"
#define QV_HAS_LOCAL_SERVER 1
#endif

namespace Quorvanta::WebPlatform::Local {

#if defined(QV_HAS_LOCAL_SERVER)

namespace {
// The server's request as the store's: the raw target keeps encoded slashes inside
// their segment.
std::optional<LocalRequest> ToStoreRequest(const httplib::Request& req, bool withBody) {
  const std::string& target = req.target.empty() ? req.path : req.target;
  std::optional<LocalRequest> request = LocalRequest::FromTarget(req.method, target);
  if (!request) return std::nullopt;
  request->token = req.get_header_value("X-Session-Token");
  if (!withBody) return request;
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

// The body is moved in, as a served file can be megabytes; the headers as set_content sets
// them.
void Answer(httplib::Response& res, int status, std::string body,
            const std::string& contentType = "application/json") {
  res.status = status;
  res.body = std::move(body);
  res.headers.erase("Content-Type");
  res.set_header("Content-Type", contentType);
}

bool HasBody(const httplib::Request& req) {
  return req.get_header_value<uint64_t>("Content-Length") > 0 ||
         req.has_header("Transfer-Encoding");
}

// The server's threads, made as connections need them and kept for the next ones, up to
// `limit`; a connection that finds every one busy waits for one, as in a fixed pool. A play
// uses a handful of connections, and making all of a fixed pool's threads up front held up
// the first reply by tens of milliseconds.
class OnDemandThreadPool final : public httplib::TaskQueue {
 public:
  explicit OnDemandThreadPool(std::size_t limit) : limit_(std::max<std::size_t>(1, limit)) {}
  ~OnDemandThreadPool() override { shutdown(); }

  void enqueue(std::function<void()> job) override {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // Every job waiting needs a thread free to take it.
    if (jobs_.size() > idle_ && threads_.size() < limit_) {
      ++idle_;  // the new thread counts as free from the start
      threads_.emplace_back([this] { Work(); });
    }
    ready_.notify_one();
  }

  // Runs the jobs already queued, then ends every thread.
  void shutdown() override {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      stopping_ = true;
    }
    ready_.notify_all();
    for (std::thread& t : threads_)
      t.join();
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (jobs_.empty()) {
        --idle_;
        return;
      }
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      --idle_;
      lock.unlock();
      job();
      lock.lock();
      ++idle_;
    }
  }

  const std::size_t limit_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;  // threads free to take a job
  bool stopping_ = false;
};

// The stream of the connection the calling server thread is serving.
thread_local LocalServerStream* currentStream = nullptr;

// The HTTP server with the local platform's own connection handling (LocalServerStream):
// limits per connection, replies sent in one piece, TCP_NODELAY on every connection.
class BoundedServer final : public httplib::Server {
 public:
  explicit BoundedServer(const LocalPlatformServer::Limits& limits) : limits_(limits) {}

 private:
  // Counts the connection in while the bounds allow it; false when it is one too many.
  bool Admit(const std::string& address) {
    std::lock_guard lock(mutex_);
    std::size_t& mine = open_[address];
    if (mine >= limits_.maxConnectionsPerAddress || total_ >= limits_.maxConnections) {
      if (mine == 0) open_.erase(address);
      return false;
    }
    ++mine;
    ++total_;
    return true;
  }
  void Release(const std::string& address) {
    std::lock_guard lock(mutex_);
    --total_;
    if (--open_[address] == 0) open_.erase(address);
  }
  static std::string PeerAddress(socket_t sock) {
    sockaddr_storage peer{};
    socklen_t size = sizeof(peer);
    if (::getpeername(sock, reinterpret_cast<sockaddr*>(&peer), &size) != 0) return {};
    char text[INET6_ADDRSTRLEN] = {};
    const void* at =
        peer.ss_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&peer)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&peer)->sin_addr);
    return ::inet_ntop(peer.ss_family, at, text, sizeof(text)) != nullptr ? text : "";
  }

  bool process_and_close_socket(socket_t sock) override {
    const std::string address = PeerAddress(sock);
    if (!Admit(address)) {
      ::shutdown(sock, SHUT_RDWR);
      ::close(sock);
      return true;
    }
    const bool served = Serve(sock);
    Release(address);
    return served;
  }

  bool Serve(socket_t sock) {
    const int on = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    timeval send{};
    send.tv_sec = static_cast<time_t>(limits_.readTimeout.count() / 1000);
    send.tv_usec = static_cast<suseconds_t>((limits_.readTimeout.count() % 1000) * 1000);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof(send));
    LocalServerStream::Limits streamLimits;
    streamLimits.maxHeader = limits_.maxHeader;
    streamLimits.maxBody = limits_.maxBody;
    streamLimits.headerTime = limits_.headerTime;
    streamLimits.readTimeout = limits_.readTimeout;
    streamLimits.requestTime = limits_.requestTime;
    LocalServerStream stream(sock, streamLimits, [this] { return is_running(); });
    currentStream = &stream;
    for (std::size_t left = keep_alive_max_count_; left > 0; --left) {
      if (!stream.AwaitRequest(limits_.idleTime)) break;
      stream.BeginRequest();
      bool closed = false;
      const bool ok = process_request(stream, left == 1, closed, nullptr);
      const bool sent = stream.Flush();
      if (!ok || closed || !sent || stream.closeAfterReply || !is_running()) break;
    }
    currentStream = nullptr;
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return true;
  }

  LocalPlatformServer::Limits limits_;
  std::mutex mutex_;
  std::map<std::string, std::size_t> open_;  // client address -> connections open
  std::size_t total_ = 0;
};
}  // namespace

struct LocalPlatformServer::Impl {
  Impl(std::filesystem::path folder, const Limits& limits)
      : store(std::move(folder)), server(limits) {}
  LocalPlatformStore store;
  BoundedServer server;
  std::thread thread;
  std::atomic<int> port{0};
  socket_t listening = INVALID_SOCKET;  // the bound socket, seen when it is made
};

LocalPlatformServer::LocalPlatformServer(std::filesystem::path storeFolder)
    : LocalPlatformServer(std::move(storeFolder), Limits{}) {}

LocalPlatformServer::LocalPlatformServer(std::filesystem::path storeFolder, const Limits& limits)
    : impl_(std::make_unique<Impl>(std::move(storeFolder), limits)) {
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    std::optional<LocalRequest> request = ToStoreRequest(req, true);
    if (!request) {
      Answer(res, 400, R"({"error":"bad request target"})");
      return;
    }
    LocalResponse response = impl_->store.Handle(*request);
    if (!response.file.empty()) {
      // Read in one piece: the store names only regular files here.
      std::string bytes;
      std::ifstream in(response.file, std::ios::binary | std::ios::ate);
      if (const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1; size > 0) {
        bytes.resize(static_cast<std::size_t>(size));
        in.seekg(0);
        in.read(bytes.data(), size);
        bytes.resize(static_cast<std::size_t>(in.gcount()));
      }
      Answer(res, response.status, std::move(bytes), response.contentType);
    } else {
      Answer(res, response.status, std::move(response.body), response.contentType);
    }
  };
  httplib::Server& server = impl_->server;
  server.Get(".*", handler);
  server.Post(".*", handler);
  server.Put(".*", handler);
  server.Patch(".*", handler);
  server.Delete(".*", handler);
  // Headers are in: the body's phase begins, and a write without a session is refused
  // before its body is read.
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (currentStream != nullptr) currentStream->HeadersDone();
    const std::optional<LocalRequest> request = ToStoreRequest(req, false);
    if (!request) return httplib::Server::HandlerResponse::Unhandled;
    std::optional<LocalResponse> refused = impl_->store.RefuseBeforeBody(*request);
    if (!refused) return httplib::Server::HandlerResponse::Unhandled;
    Answer(res, refused->status, refused->body, refused->contentType);
    if (HasBody(req) && currentStream != nullptr) currentStream->closeAfterReply = true;
    return httplib::Server::HandlerResponse::Handled;
  });
  // A failure inside the server is answered plainly; its text goes to no header.
  server.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        Answer(res, 500, R"({"error":"internal error"})");
      });
  server.set_payload_max_length(limits.maxBody);
  server.set_read_timeout(limits.readTimeout);
  server.set_write_timeout(limits.readTimeout);
  server.set_tcp_nodelay(true);
  const std::size_t threads =
      limits.threads > 0 ? limits.threads : std::max<std::size_t>(1, limits.maxConnections);
  server.new_task_queue = [threads] { return new OnDemandThreadPool(threads); };
  // The library's own options (the address may be reused), and the socket kept, so that
  // Start can lengthen its queue of connections not yet taken.
  server.set_socket_options([this](socket_t sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof(yes));
    if (impl_->listening == INVALID_SOCKET) impl_->listening = sock;
  });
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
  impl_->listening = INVALID_SOCKET;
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
  // The library listens with a queue of five. A play opens many connections at once, and
  // while the server thread takes one, a sixth was dropped: the kernel resends its opening
  // only after a second, and the whole play waited that second.
  if (impl_->listening != INVALID_SOCKET) ::listen(impl_->listening, SOMAXCONN);
  impl_->store.contentRoot(root());
  impl_->store.RemoveUnfinishedWrites();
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
    : LocalPlatformServer(std::move(storeFolder), Limits{}) {}
LocalPlatformServer::LocalPlatformServer(std::filesystem::path storeFolder, const Limits&)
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
