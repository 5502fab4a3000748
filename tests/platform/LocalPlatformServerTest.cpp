// The local platform server over loopback against hostile clients: huge, deep and slow
// requests cost it bounded time and memory, and the other clients keep being answered.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/local/LocalPlatformServer.h"
#include "tests/support/SeedCorpus.h"
#include "tests/support/TempDir.h"

namespace Quorvanta::Tests {
namespace {

using WebPlatform::Local::LocalPlatformServer;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A plain TCP client: what it sends is exactly what the test says.
class RawClient {
 public:
  // From `from` (another loopback address) when given.
  explicit RawClient(int port, const char* from = nullptr)
      : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (from != nullptr) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      ::inet_pton(AF_INET, from, &local.sin_addr);
      ::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof(local));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
  }
  ~RawClient() { ::close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  // False once the server no longer takes bytes.
  bool Send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Whether the server closes the connection within `limit` without a byte.
  bool ClosedWithin(std::chrono::milliseconds limit) {
    pollfd entry{fd_, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(limit.count())) <= 0) return false;
    char byte = 0;
    return ::recv(fd_, &byte, 1, 0) <= 0;
  }
  // What arrives until the server closes, a full reply is in, or `limit` passes.
  std::string Receive(std::chrono::milliseconds limit) {
    std::string reply;
    const auto deadline = Clock::now() + limit;
    while (Clock::now() < deadline && !Complete(reply)) {
      pollfd entry{fd_, POLLIN, 0};
      if (::poll(&entry, 1, 20) <= 0) continue;
      char buffer[4096];
      const ssize_t n = ::recv(fd_, buffer, sizeof(buffer), 0);
      if (n <= 0) break;
      reply.append(buffer, static_cast<std::size_t>(n));
    }
    return reply;
  }

 private:
  // A reply whose headers and declared body are in.
  static bool Complete(const std::string& reply) {
    const auto end = reply.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    const auto length = reply.find("Content-Length: ");
    if (length == std::string::npos || length > end) return true;
    const std::size_t size = std::stoul(reply.substr(length + 16));
    return reply.size() >= end + 4 + size;
  }

  int fd_;
  bool connected_ = false;
};

std::string Status(const std::string& reply) {
  return reply.size() >= 12 ? reply.substr(9, 3) : std::string();
}

class LocalPlatformServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!LocalPlatformServer::available()) GTEST_SKIP() << "this build carries no HTTP server";
    std::filesystem::copy(std::filesystem::path(QV_TEST_DATA_DIR) / "platform/store", root(),
                          std::filesystem::copy_options::recursive);
  }
  void Serve(const LocalPlatformServer::Limits& limits) {
    server = std::make_unique<LocalPlatformServer>(root(), limits);
    std::string error;
    ASSERT_TRUE(server->Start(0, &error)) << error;
  }
  std::filesystem::path root() const { return folder.path() / "store"; }
  std::string Request(const std::string& bytes, std::chrono::milliseconds limit = 2000ms) {
    RawClient client(server->port());
    EXPECT_TRUE(client.connected());
    client.Send(bytes);
    return client.Receive(limit);
  }
  std::string Login() {
    const std::string form = "username=learner&password=learner-pass&provider=email";
    const std::string reply = Request(
        "POST /auth HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(form.size()) + "\r\n\r\n" + form);
    const auto body = reply.find("\r\n\r\n");
    if (Status(reply) != "200" || body == std::string::npos) return {};
    return nlohmann::json::parse(reply.substr(body + 4)).value("token", "");
  }
  // One request with a JSON body (or none), answered on its own connection.
  std::string Call(const std::string& method, const std::string& target,
                   const std::string& body = {}, const std::string& token = {}) {
    std::string head = method + " " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n";
    if (!token.empty()) head += "X-Session-Token: " + token + "\r\n";
    if (!body.empty() || method == "PUT" || method == "POST")
      head += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\n";
    return Request(head + "\r\n" + body);
  }
  static nlohmann::json Body(const std::string& reply) {
    const auto at = reply.find("\r\n\r\n");
    if (at == std::string::npos) return {};
    return nlohmann::json::parse(reply.substr(at + 4), nullptr, false);
  }
  // A plain read that every client should get answered.
  std::string ListApps(std::chrono::milliseconds limit = 2000ms) {
    return Request("GET /app HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", limit);
  }

  qv::test::TempDir folder{"qv-server"};
  std::unique_ptr<LocalPlatformServer> server;
};

TEST_F(LocalPlatformServerTest, ADeepBodyIsRefusedAndTheServerGoesOn) {
  Serve({});
  const std::string token = Login();
  ASSERT_FALSE(token.empty());
  const std::string deep = R"({"a":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const char* start : {"PUT /interaction_helper/rd-system", "POST /learning_resource"}) {
    SCOPED_TRACE(start);
    const std::string reply = Request(
        std::string(start) + " HTTP/1.1\r\nHost: x\r\nX-Session-Token: " + token +
        "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(deep.size()) +
        "\r\n\r\n" + deep);
    EXPECT_EQ(Status(reply), "400");
  }
  EXPECT_EQ(Status(ListApps()), "200");
}

TEST_F(LocalPlatformServerTest, AWriteWithoutASessionIsRefusedBeforeItsBody) {
  LocalPlatformServer::Limits limits;
  limits.maxBody = 1u << 20;
  Serve(limits);
  for (const char* framing : {"Transfer-Encoding: chunked", "Content-Length: 1073741824"}) {
    SCOPED_TRACE(framing);
    RawClient client(server->port());
    ASSERT_TRUE(client.Send(std::string("POST /learning_resource HTTP/1.1\r\nHost: x\r\n") +
                            framing + "\r\n\r\n"));
    // The answer comes while the body has not even started.
    EXPECT_EQ(Status(client.Receive(2000ms)), "401");
  }
}

TEST_F(LocalPlatformServerTest, AChunkedBodyIsCappedLikeADeclaredOne) {
  LocalPlatformServer::Limits limits;
  limits.maxBody = 1u << 20;
  Serve(limits);
  const std::string token = Login();
  ASSERT_FALSE(token.empty());
  RawClient client(server->port());
  ASSERT_TRUE(client.Send("POST /learning_resource HTTP/1.1\r\nHost: x\r\nX-Session-Token: " +
                          token + "\r\nTransfer-Encoding: chunked\r\n\r\n"));
  // 64 KiB chunks up to 64 MiB: past the cap the server stops reading and closes, so
  // only what the socket buffers hold is taken beyond it.
  const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
  std::size_t taken = 0;
  for (int i = 0; i < 1024 && client.Send(chunk); ++i)
    taken += chunk.size();
  const std::string reply = client.Receive(2000ms);
  EXPECT_TRUE(reply.empty() || Status(reply) == "413" || Status(reply) == "400") << reply;
  EXPECT_LT(taken, 32u << 20);
  EXPECT_EQ(Status(ListApps()), "200");
}

TEST_F(LocalPlatformServerTest, SlowClientsDoNotStarveTheOthers) {
  LocalPlatformServer::Limits limits;
  limits.threads = 4;
  limits.headerTime = 300ms;
  limits.readTimeout = 300ms;
  Serve(limits);
  // As many connections as threads, each a header byte at a time, never finishing.
  std::vector<std::unique_ptr<RawClient>> slow;
  for (std::size_t i = 0; i < limits.threads; ++i) {
    slow.push_back(std::make_unique<RawClient>(server->port()));
    ASSERT_TRUE(slow.back()->Send("G"));
  }
  std::thread trickle([&slow] {
    for (int round = 0; round < 10; ++round) {
      std::this_thread::sleep_for(100ms);
      for (auto& client : slow)
        client->Send("E");
    }
  });
  const auto started = Clock::now();
  const std::string reply = ListApps(3000ms);
  const auto waited = Clock::now() - started;
  trickle.join();
  EXPECT_EQ(Status(reply), "200");
  EXPECT_LT(waited, 1500ms);
}

// Connections past the bounds are closed at once: a client address that floods the server
// with slow connections holds only its share of the threads, and the others are answered.
TEST_F(LocalPlatformServerTest, AFloodingAddressHoldsOnlyItsShareOfTheConnections) {
  LocalPlatformServer::Limits limits;
  limits.threads = 6;
  limits.maxConnectionsPerAddress = 2;
  limits.maxConnections = 4;
  limits.headerTime = 8000ms;
  limits.readTimeout = 8000ms;
  Serve(limits);
  // 20 slow connections from one address, each one header byte, never finishing.
  std::vector<std::unique_ptr<RawClient>> flood;
  for (int i = 0; i < 20; ++i) {
    flood.push_back(std::make_unique<RawClient>(server->port(), "127.0.0.2"));
    ASSERT_TRUE(flood.back()->connected());
    flood.back()->Send("G");
  }
  const auto started = Clock::now();
  EXPECT_EQ(Status(ListApps(3000ms)), "200");
  EXPECT_LT(Clock::now() - started, 1500ms);
  // The connections past the address's two were closed without an answer.
  std::size_t closed = 0;
  for (auto& client : flood)
    if (client->ClosedWithin(50ms)) ++closed;
  EXPECT_EQ(closed, flood.size() - limits.maxConnectionsPerAddress);

  // Two more addresses fill the total: a fourth address is closed at once.
  std::vector<std::unique_ptr<RawClient>> more;
  for (const char* from : {"127.0.0.3", "127.0.0.3"}) {
    more.push_back(std::make_unique<RawClient>(server->port(), from));
    more.back()->Send("G");
  }
  std::this_thread::sleep_for(200ms);
  RawClient late(server->port(), "127.0.0.4");
  late.Send("GET /app HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_TRUE(late.ClosedWithin(1500ms));
}

// Connections opened all at once are all taken at their first try. The server's queue of
// connections not yet accepted held five: the rest were dropped, and the kernel tries a
// dropped opening again only after a second.
TEST_F(LocalPlatformServerTest, ConnectionsOpenedAtOnceAreTakenAtTheirFirstTry) {
  Serve({});
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(server->port()));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<pollfd> opening;
  for (int i = 0; i < 48; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(fd, 0);
    const int done = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ASSERT_TRUE(done == 0 || errno == EINPROGRESS);
    opening.push_back(pollfd{fd, POLLOUT, 0});
  }
  // Well under the second a dropped opening waits for.
  const auto deadline = Clock::now() + 700ms;
  std::size_t open = 0;
  std::vector<bool> seen(opening.size(), false);
  while (open < opening.size() && Clock::now() < deadline) {
    if (::poll(opening.data(), opening.size(), 20) <= 0) continue;
    for (std::size_t i = 0; i < opening.size(); ++i) {
      if (seen[i] || !(opening[i].revents & POLLOUT)) continue;
      seen[i] = true;
      opening[i].events = 0;
      ++open;
    }
  }
  for (const pollfd& p : opening)
    ::close(p.fd);
  EXPECT_EQ(open, opening.size());
}

TEST_F(LocalPlatformServerTest, RepliesCarryNoInternalTextInTheirHeaders) {
  Serve({});
  const std::string form = "username=learner&password=learner-pass&provider=%FF";
  const std::string reply = Request(
      "POST /auth HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Content-Length: " +
      std::to_string(form.size()) + "\r\n\r\n" + form);
  EXPECT_EQ(Status(reply), "400");
  EXPECT_EQ(reply.find("EXCEPTION"), std::string::npos) << reply;
  EXPECT_EQ(reply.find("json.exception"), std::string::npos) << reply;
}

TEST_F(LocalPlatformServerTest, AStaleWriteIsAConflictAndEveryWriteRaisesTheRevision) {
  Serve({});
  const std::string token = Login();
  ASSERT_FALSE(token.empty());
  const std::string target = "/learning_resource/lr-1";
  // Two clients read the same record and each changes another field.
  nlohmann::json first = Body(Call("GET", target));
  nlohmann::json second = first;
  ASSERT_TRUE(first.is_object());
  first["name"] = "Renamed";
  second["description"] = "Changed";
  const std::string taken = Call("PUT", target, first.dump(), token);
  ASSERT_EQ(Status(taken), "200") << taken;
  const std::int64_t revision = Body(taken)["revision"].get<std::int64_t>();
  EXPECT_EQ(revision, first.value("revision", 0) + 1);
  const std::string stale = Call("PUT", target, second.dump(), token);
  EXPECT_EQ(Status(stale), "409") << stale;
  EXPECT_NE(Body(stale)["error"].get<std::string>().find("changed since it was read"),
            std::string::npos);
  EXPECT_EQ(Body(Call("GET", target))["name"], "Renamed");

  // Written at the revision it was read at, the change is taken and the revision rises again;
  // a write that carries none (the platform client's records know no revision) is taken as
  // before, and so is a second one with nothing between.
  second = Body(Call("GET", target));
  second["description"] = "Changed";
  const std::string fresh = Call("PUT", target, second.dump(), token);
  ASSERT_EQ(Status(fresh), "200") << fresh;
  EXPECT_EQ(Body(fresh)["revision"], revision + 1);
  nlohmann::json client = second;
  client.erase("revision");
  client["version"] = 7;
  for (int round = 0; round < 2; ++round) {
    const std::string reply = Call("PUT", target, client.dump(), token);
    ASSERT_EQ(Status(reply), "200") << reply;
    EXPECT_EQ(Body(reply)["revision"], revision + 2 + round);
    EXPECT_EQ(Body(reply)["version"], 7);
  }
  // Cases the check refuses outright.
  for (const char* sent : {R"("3")", "null", "-1", "1.5"}) {
    SCOPED_TRACE(sent);
    nlohmann::json bad = client;
    bad["revision"] = nlohmann::json::parse(sent);
    EXPECT_EQ(Status(Call("PUT", target, bad.dump(), token)), "409");
  }
}

TEST_F(LocalPlatformServerTest, LearningResourceWritesNeedTheOwningAppsPermission) {
  // The learner authors "Furnaces"; a second app whose scene holds a resource.
  std::ofstream(root() / "apps/app-boilers.json") << R"({"id": "app-boilers", "name": "Boilers"})";
  std::ofstream(root() / "scenes/scene-b.json")
      << R"({"id": "scene-b", "app_id": "app-boilers", "name": "Boiler room"})";
  std::ofstream(root() / "learning_resources/lr-b.json")
      << R"({"id": "lr-b", "name": "Boiler", "scene_id": "scene-b"})";
  Serve({});
  const std::string token = Login();
  ASSERT_FALSE(token.empty());
  struct Case {
    const char* name;
    const char* method;
    const char* target;
    const char* body;
    const char* status;
  };
  const Case cases[] = {
      {"replace another app's resource", "PUT", "/learning_resource/lr-b",
       R"({"name": "Taken", "scene_id": "scene-b"})", "403"},
      {"move another app's resource here", "PUT", "/learning_resource/lr-b",
       R"({"name": "Taken", "scene_id": "scene-1"})", "403"},
      {"move own resource to another app", "PUT", "/learning_resource/lr-1",
       R"({"name": "Moved", "scene_id": "scene-b"})", "403"},
      {"create in another app", "POST", "/learning_resource", R"({"scene_id": "scene-b"})", "403"},
      {"delete another app's resource", "DELETE", "/learning_resource/lr-b", "", "403"},
      {"replace own resource", "PUT", "/learning_resource/lr-1",
       R"({"name": "Mine", "scene_id": "scene-1"})", "200"},
      {"create in own app", "POST", "/learning_resource", R"({"scene_id": "scene-1"})", "200"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Status(Call(c.method, c.target, c.body, token)), c.status);
  }
  EXPECT_EQ(Body(Call("GET", "/learning_resource/lr-b"))["name"], "Boiler");
}

TEST_F(LocalPlatformServerTest, TheStartRemovesTheTemporariesOfKilledWrites) {
  // What a write killed half way leaves: a hidden temporary beside the record.
  const std::string guid = "0123abcd-0000-4000-8000-00000000beef";
  const std::filesystem::path leftovers[] = {
      root() / "learning_resources" / (".lr-1." + guid + ".tmp"),
      root() / "interaction_helper/learner" / (".rd-system." + guid + ".tmp")};
  // Files of other names stay.
  const std::filesystem::path kept[] = {root() / "learning_resources/lr-1.json",
                                        root() / "learning_resources/.notes.tmp",
                                        root() / "learning_resources/draft.tmp"};
  for (const auto& path : leftovers) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << R"({"id": "lr-1", "na)";
  }
  for (const auto& path : kept)
    std::ofstream(path, std::ios::app) << " ";
  Serve({});
  for (const auto& path : leftovers)
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
  for (const auto& path : kept)
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
  EXPECT_EQ(Status(Call("GET", "/learning_resource/lr-1")), "200");
}

}  // namespace
}  // namespace Quorvanta::Tests
