/*
 * Registers the "bundle" command group and its "pack" subcommand with the command-line parser; the
 * work happens later, in the callback the parser runs.
 */
#include "app/BundleCommand.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundle/BundleArchive.h"

namespace Quorvanta::App {

void AddBundleCommands(CLI::App& app) {
  CLI::App* bundle = app.add_subcommand("bundle", "Asset bundles");
  bundle->require_subcommand(1);
  CLI::App* pack = bundle->add_subcommand("pack", "Write a folder as an asset bundle");
  // The strings are shared because parsing happens after this function has returned: the options
  // write into them and the callback, holding copies of the pointers, reads them.
  auto folder = std::make_shared<std::string>();
  auto file = std::make_shared<std::string>();
  pack->add_option("folder", *folder, "Folder holding the bundle's files")
      ->required()
      ->check(CLI::ExistingDirectory);
  pack->add_option("file", *file, "Bundle file to write")->required();
  pack->callback([folder, file] {
    std::string error;
    std::vector<std::string> skipped;
    if (!engine::BundleArchive::PackFolder(*folder, *file, &error, &skipped)) {
      std::cerr << error << "\n";
      // Thrown through the parser, this carries 1 as the process's exit code.
      throw CLI::RuntimeError(1);
    }
    // Skipped files are reported as warnings; the command still succeeds.
    for (const auto& s : skipped)
      std::cerr << "skipped " << s << "\n";
    std::cout << "wrote " << *file << "\n";
  });
}

}  // namespace Quorvanta::App
