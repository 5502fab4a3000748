/*
 * Registers the subcommand whose callback starts the server, prints the root it answers on and
 * then sleeps in 100 ms steps until a signal handler sets the shared atomic flag. A failed start
 * prints its reason and ends with exit code 1 instead.
 */
#include "app/ServeCommand.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "platform/PlatformSettings.h"
#include "platform/local/LocalPlatformServer.h"

namespace Quorvanta::App {

namespace {
std::atomic<bool> stopRequested{false};

void RequestStop(int /*signal*/) {
  stopRequested = true;
}
}  // namespace

void AddServeCommand(CLI::App& app) {
  CLI::App* serve = app.add_subcommand("serve", "Serve a local learning platform store");
  // CLI11 writes the option values while parsing, after this function has returned, so they live
  // in shared pointers that the callback copies and keeps alive.
  auto folder = std::make_shared<std::string>();
  auto port = std::make_shared<int>(WebPlatform::PlatformSettings::kLocalPort);
  serve->add_option("folder", *folder, "The store folder (see docs/local-platform.md)")
      ->required()
      ->check(CLI::ExistingDirectory);
  serve->add_option("--port", *port, "Port on 127.0.0.1 (0: any free port)")
      ->check(CLI::Range(0, 65535));
  serve->callback([folder, port] {
    WebPlatform::Local::LocalPlatformServer server(*folder);
    std::string error;
    if (!server.Start(*port, &error)) {
      std::cerr << error << "\n";
      throw CLI::RuntimeError(1);
    }
    std::cout << "serving " << *folder << " on " << server.root() << std::endl;
    stopRequested = false;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    while (!stopRequested)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    std::cout << "stopped" << std::endl;
  });
}

}  // namespace Quorvanta::App
