#include <CLI/CLI.hpp>

#include "app/LaunchCommand.h"
#include "core/ProductInfo.h"

int main(int argc, char** argv) {
  CLI::App app{std::string(Quorvanta::ProductInfo::name())};
  app.set_version_flag("--version", std::string(Quorvanta::ProductInfo::version()));
  app.require_subcommand(0, 1);
  Quorvanta::App::LaunchCommand launch(app);
  CLI11_PARSE(app, argc, argv);

  if (launch.selected()) return launch.Run();
  std::cout << app.help();
  return 0;
}
