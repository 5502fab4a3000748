/*
 * Packs folders and in-memory files into zip bundles, reads them back and checks the manifest, the
 * order of entries and the contents. One group of tests builds a source folder on disk, with or
 * without its own manifest. Another damages archive bytes or their declared sizes and expects Read
 * to refuse them with an error. The last test checks manifest parsing alone, without an archive
 * around it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/bundle/BundleArchive.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QV_TEST_DATA_DIR) + "/media/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Packing tests write their input below root_/src, which keeps output such as root_/out outside
// the folder being packed.
class BundleArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    fs::create_directories(root_ / "src");
  }
  qv::test::TempDir temp_{"qv-bundle"};

  // Creates missing parent folders and replaces an existing file of the same name. The stream is a
  // temporary that closes at the end of its statement, so the content is on disk before anything
  // is packed.
  void Write(const std::string& rel, std::string_view content) {
    const auto path = root_ / "src" / rel;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  fs::path root_;
};

// Without a manifest in the folder, one is generated from the files: JSON below scenes becomes a
// scene, JSON below templates a template, and images and sounds become assets. The extension is
// matched whatever its case, as Wood.PNG shows.
TEST_F(BundleArchiveTest, PackedFolderReadsBackWithAGeneratedManifest) {
  Write("templates/Chair.json", R"({"name":"Chair"})");
  Write("scenes/Kitchen.json", R"({"scene":"Kitchen"})");
  Write("scenes/sub/Yard.json", R"({"scene":"Yard"})");
  Write("textures/Wood.PNG", "png-bytes");
  Write("audio/click.wav", "wav-bytes");
  Write("README.md", "not part of a bundle");
  Write(".hidden.json", "{}");

  std::string error;
  std::vector<std::string> skipped;
  // The out folder does not exist yet, so PackFolder has to create it.
  const fs::path file = root_ / "out" / "props.bundle";
  ASSERT_TRUE(BundleArchive::PackFolder(root_ / "src", file, &error, &skipped)) << error;
  // Skipped files are reported in byte order, where '.' comes before 'R'.
  EXPECT_EQ(skipped, (std::vector<std::string>{".hidden.json", "README.md"}));

  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  auto archive = BundleArchive::Read(bytes, &error);
  ASSERT_TRUE(archive) << error;
  const BundleManifest& m = archive->manifest();
  // With no authored name, the bundle takes the name of the packed folder.
  EXPECT_EQ(m.name, "src");
  EXPECT_EQ(m.version, 1);
  EXPECT_EQ(m.scenes, (std::vector<std::string>{"scenes/Kitchen.json", "scenes/sub/Yard.json"}));
  const std::vector<BundleAssetEntry> assets = {
      {"audio/click.wav", BundleAssetType::Audio, "click"},
      {"templates/Chair.json", BundleAssetType::Template, "Chair"},
      {"textures/Wood.PNG", BundleAssetType::Texture, "Wood"}};
  EXPECT_EQ(m.assets, assets);
  EXPECT_EQ(archive->Text("templates/Chair.json"), R"({"name":"Chair"})");
  // Contents come back byte for byte. The archive does not decode them, so text can stand in for a
  // picture here.
  EXPECT_EQ(archive->Text("textures/Wood.PNG"), "png-bytes");

  // Packing is reproducible.
  auto again = BundleArchive::FromFolder(root_ / "src");
  ASSERT_TRUE(again);
  // One side was packed afresh from the folder and the other read from the file and written again,
  // so equal bytes also mean that reading loses nothing.
  EXPECT_EQ(again->Write(), archive->Write());
}

// The manifest lists b before a, the reverse of the sorted order a generated one would have, so
// keeping that order shows the authored list is followed. The second asset has no name and gets
// the stem of its path, "a".
TEST_F(BundleArchiveTest, AnAuthoredManifestFixesTheOrderAndNames) {
  Write("b.json", "{}");
  Write("a.json", "{}");
  Write("manifest.json", R"({"format":"quorvanta-bundle","version":1,"name":"set",
    "assets":[{"path":"b.json","type":"template","name":"Root"},{"path":"a.json","type":"template"}],
    "scenes":[]})");
  auto archive = BundleArchive::FromFolder(root_ / "src");
  ASSERT_TRUE(archive);
  auto back = BundleArchive::Read(archive->Write());
  ASSERT_TRUE(back);
  ASSERT_EQ(back->manifest().assets.size(), 2u);
  EXPECT_EQ(back->manifest().assets[0].name, "Root");
  EXPECT_EQ(back->manifest().assets[1].name, "a");

  // Replaces the first manifest with one that lists a file absent from the folder. Packing must
  // fail, and the error must name the path.
  Write("manifest.json", R"({"format":"quorvanta-bundle","version":1,
    "assets":[{"path":"gone.json","type":"template"}]})");
  std::string error;
  EXPECT_FALSE(BundleArchive::FromFolder(root_ / "src", &error));
  EXPECT_NE(error.find("gone.json"), std::string::npos);
}

TEST_F(BundleArchiveTest, BrokenArchivesAreRefusedWithAnError) {
  BundleArchive good;
  good.manifest().name = "x";
  good.manifest().assets.push_back({"t.json", BundleAssetType::Template, "t"});
  good.Put("t.json", std::string(4000, 'a'));  // compresses, so a flipped byte breaks it
  const auto valid = good.Write();
  ASSERT_FALSE(valid.empty());
  // The undamaged archive has to read first, otherwise the refusals below would prove nothing
  // about the damage.
  ASSERT_TRUE(BundleArchive::Read(valid));

  std::vector<std::uint8_t> flipped = valid;
  // The compressed data of t.json follows its name in the local header.
  const std::string entryName = "t.json";
  const auto nameAt =
      std::search(flipped.begin(), flipped.end(), entryName.begin(), entryName.end());
  const std::size_t dataOffset =
      static_cast<std::size_t>(nameAt - flipped.begin()) + entryName.size() + 2;
  // XOR with a nonzero value is certain to change the byte, whatever it held.
  flipped[dataOffset] ^= 0x5A;

  BundleArchive noManifestFile;
  // The manifest lists a file for which Put was never called.
  noManifestFile.manifest().assets.push_back({"missing.json", BundleAssetType::Template, "m"});

  // The truncated case loses the end of the file, where a zip keeps the directory of its entries.
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases = {
      {"empty", {}},
      {"not a zip", Bytes("definitely not a zip archive")},
      {"truncated", {valid.begin(), valid.begin() + valid.size() / 2}},
      {"damaged entry", flipped},
      {"listed file missing", noManifestFile.Write()},
      // An uncompressed entry whose bytes no longer match its CRC.
      {"stored entry with a bad CRC", ReadFixture("crc-damaged.bundle")},
  };
  for (const auto& [name, bytes] : cases) {
    std::string error;
    EXPECT_FALSE(BundleArchive::Read(bytes, &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
}

// A tiny archive that declares a huge entry is refused from its headers, before memory
// is taken for the declared size.
TEST_F(BundleArchiveTest, ADeclaredSizeTheDataCannotHoldIsRefusedBeforeAllocating) {
  BundleArchive small;
  small.manifest().name = "x";
  small.manifest().assets.push_back({"t.json", BundleAssetType::Template, "t"});
  small.Put("t.json", std::string(4000, 'a'));
  std::vector<std::uint8_t> bytes = small.Write();
  // Confirms that the 4000 bytes were compressed well, so the size written below is far beyond
  // what the data could hold.
  ASSERT_LT(bytes.size(), 1000u);
  // The uncompressed size of t.json, in its local header (name at 30) and its central
  // directory entry (name at 46), becomes 1008 MiB (under the cap).
  const std::string entryName = "t.json";
  // Overwrites four bytes at the given offset, lowest byte first as zip fields are stored: 00 00
  // 00 3F. The vector keeps its length, so iterators into it stay valid.
  const auto setSize = [&bytes](std::size_t at) {
    for (int i = 0; i < 4; ++i)
      bytes[at + static_cast<std::size_t>(i)] =
          static_cast<std::uint8_t>((0x3F000000u >> (8 * i)) & 0xff);
  };
  int patched = 0;
  // Moves on by one byte after a match, so that the name is found in both places it occurs.
  for (auto it = bytes.begin();
       (it = std::search(it, bytes.end(), entryName.begin(), entryName.end())) != bytes.end();
       ++it) {
    const std::size_t nameAt = static_cast<std::size_t>(it - bytes.begin());
    // The text can also match elsewhere, for example at the tail of manifest.json, so a match
    // counts only if a header starts at the right distance before it. A local header begins with
    // P, K, 3, 4, and the size lies 22 bytes in.
    if (nameAt >= 30 && bytes[nameAt - 30] == 'P' && bytes[nameAt - 27] == 4) {
      setSize(nameAt - 30 + 22);
      ++patched;
    } else if (nameAt >= 46 && bytes[nameAt - 46] == 'P' && bytes[nameAt - 43] == 2) {
      setSize(nameAt - 46 + 24);
      ++patched;
    }
  }
  // Exactly one header of each kind must have been changed. Any other count means the archive
  // layout is not what the offsets assume.
  ASSERT_EQ(patched, 2);
  std::string error;
  EXPECT_FALSE(BundleArchive::Read(bytes, &error));
  // Checks the reason too, since a refusal for some other fault would not show that the size check
  // works.
  EXPECT_NE(error.find("declares more"), std::string::npos) << error;
}

TEST(BundleManifestTest, ParseRefusesWhatIsNotABundleManifest) {
  // In order: no text, not an object, format missing, format foreign, version missing, version
  // unsupported, a path that climbs out of the bundle, an absolute path, an unknown asset type and
  // a scene path with an empty part.
  const std::vector<std::string> bad = {
      "",
      "[]",
      R"({"version":1})",
      R"({"format":"other","version":1})",
      R"({"format":"quorvanta-bundle"})",
      R"({"format":"quorvanta-bundle","version":2})",
      R"({"format":"quorvanta-bundle","version":1,"assets":[{"path":"../x.json","type":"template"}]})",
      R"({"format":"quorvanta-bundle","version":1,"assets":[{"path":"/x.json","type":"template"}]})",
      R"({"format":"quorvanta-bundle","version":1,"assets":[{"path":"x.bin","type":"blob"}]})",
      R"({"format":"quorvanta-bundle","version":1,"scenes":["a//b.json"]})",
  };
  for (const auto& text : bad) {
    std::string error;
    EXPECT_FALSE(BundleManifest::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  BundleManifest m;
  m.name = "n";
  m.assets.push_back({"a/b.png", BundleAssetType::Texture, "b"});
  m.scenes.push_back("scenes/S.json");
  EXPECT_EQ(BundleManifest::Parse(m.ToJson()), m);
  // Only the folders and the last extension are removed, so a dot inside the name survives.
  EXPECT_EQ(BundleManifest::StemOf("scenes/sub/Kitchen.scene.json"), "Kitchen.scene");
}

}  // namespace
}  // namespace engine
