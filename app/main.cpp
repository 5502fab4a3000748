/*
 * Builds the command line, parses it and hands control to the launch, play or house command that
 * reports itself selected, whose Run result becomes the exit code; a call without a subcommand
 * prints the help.
 */
#include <CLI/CLI.hpp>

#include "app/BundleCommand.h"
#include "app/HouseCommand.h"
#include "app/LaunchCommand.h"
#include "app/PlayCommand.h"
#include "app/ServeCommand.h"
#include "core/ProductInfo.h"

int main(int argc, char** argv) {
  CLI::App app{std::string(Quorvanta::ProductInfo::name())};
  app.set_version_flag("--version", std::string(Quorvanta::ProductInfo::version()));
  app.require_subcommand(0, 1);
  Quorvanta::App::LaunchCommand launch(app);
  Quorvanta::App::PlayCommand play(app);
  Quorvanta::App::AddBundleCommands(app);
  Quorvanta::App::AddServeCommand(app);
  Quorvanta::App::HouseCommand house(app);
  // The macro returns from main itself on a parse error and for --help or --version, so the lines
  // below run only after a clean parse.
  CLI11_PARSE(app, argc, argv);

  if (launch.selected()) return launch.Run();
  if (play.selected()) return play.Run();
  if (house.selected()) return house.Run();
  if (app.get_subcommands().empty()) std::cout << app.help();
  return 0;
}
