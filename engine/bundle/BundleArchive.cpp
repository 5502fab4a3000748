/*
 * Converts between three forms of a bundle: a zip archive in memory, a folder on disk, and the
 * pair of files_ (path to bytes) and manifest_. Read unpacks and checks a whole archive up front,
 * so later lookups touch memory only. FromFolder takes the files a manifest names or, without one,
 * builds the manifest from folder layout and extensions; Write packs the result and PackFolder
 * chains the two into a file. libzip sources are reference counted, so the order of keep, close,
 * discard and free matters on the error paths.
 */
#include "engine/bundle/BundleArchive.h"

#include <zip.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

std::string ZipErrorText(zip_error_t* e) {
  return zip_error_strerror(e);
}

struct ZipCloser {
  // Discarding closes the archive without writing changes, which is all a read-only one needs.
  void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// A fixed time stamp so that packing the same folder gives the same bytes.
constexpr time_t kEntryTime = 1577836800;  // 2020-01-01 00:00:00 UTC

std::string Lower(std::string s) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char from a non-ASCII name may have.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Gives nullopt when the file does not open; an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                   std::istreambuf_iterator<char>());
}

}  // namespace

// The pointer leads into files_ and holds until that entry is replaced or the archive goes away.
const std::vector<std::uint8_t>* BundleArchive::Find(std::string_view path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

std::string BundleArchive::Text(std::string_view path) const {
  const auto* bytes = Find(path);
  return bytes == nullptr ? std::string() : std::string(bytes->begin(), bytes->end());
}

void BundleArchive::Put(std::string path, std::vector<std::uint8_t> bytes) {
  files_[std::move(path)] = std::move(bytes);
}

void BundleArchive::Put(std::string path, std::string_view text) {
  Put(std::move(path), std::vector<std::uint8_t>(text.begin(), text.end()));
}

namespace {
constexpr std::uint64_t kMaxInflateRatio = 1032;
// 1 MiB, the step by which an entry's buffer grows while it is read.
constexpr std::size_t kReadPiece = std::size_t{1} << 20;
}  // namespace

std::optional<BundleArchive> BundleArchive::Read(std::span<const std::uint8_t> bytes,
                                                 std::string* error) {
  if (bytes.empty()) {
    SetError(error, "Bundle: no data");
    return std::nullopt;
  }
  zip_error_t zerr;
  zip_error_init(&zerr);
  // With 0 as the free flag, libzip reads from the caller's bytes and does not take them over.
  // Entries are copied out below, so the span has to live only for this call.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zerr);
  if (source == nullptr) {
    SetError(error, "Bundle: " + ZipErrorText(&zerr));
    zip_error_fini(&zerr);
    return std::nullopt;
  }
  // A successful open hands the source to the archive, which releases it; after a failed one it is
  // still ours and is freed by hand. ZIP_CHECKCONS asks libzip for stricter consistency checks.
  ZipPtr zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zerr));
  if (!zip) {
    SetError(error, "Bundle: not a readable zip archive (" + ZipErrorText(&zerr) + ")");
    zip_source_free(source);
    zip_error_fini(&zerr);
    return std::nullopt;
  }
  zip_error_fini(&zerr);

  BundleArchive archive;
  std::uint64_t total = 0;
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0 ||
        (st.valid & ZIP_STAT_NAME) == 0 || (st.valid & ZIP_STAT_SIZE) == 0) {
      SetError(error, "Bundle: unreadable entry");
      return std::nullopt;
    }
    const std::string name = st.name;
    if (!name.empty() && name.back() == '/') continue;  // a folder entry
    // The limit applies to the sum over the entries, so many moderate ones are stopped as well as
    // one huge one.
    total += st.size;
    if (total > kMaxUnpackedBytes) {
      SetError(error, "Bundle: too large when unpacked");
      return std::nullopt;
    }
    // Deflate cannot expand more than about 1032 times: a larger declared size is a lie,
    // refused before anything is allocated for it.
    if ((st.valid & ZIP_STAT_COMP_SIZE) != 0 && st.size / kMaxInflateRatio > st.comp_size + 1) {
      SetError(error, "Bundle: entry " + name + " declares more than its data can hold");
      return std::nullopt;
    }
    zip_file_t* file = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0);
    if (file == nullptr) {
      SetError(error, "Bundle: cannot open " + name + " (" + zip_strerror(zip.get()) + ")");
      return std::nullopt;
    }
    // Read in pieces, so that memory follows the data that really inflates.
    std::vector<std::uint8_t> data;
    const std::size_t declared = static_cast<std::size_t>(st.size);
    bool short_read = false;
    while (data.size() < declared) {
      // An entry declared as 2.5 MiB is read as 1, 1 and 0.5 MiB. If its data ends early, at most
      // one piece was allocated in vain.
      const std::size_t piece = std::min<std::size_t>(declared - data.size(), kReadPiece);
      const std::size_t at = data.size();
      data.resize(at + piece);
      const zip_int64_t got = zip_fread(file, data.data() + at, piece);
      if (got != static_cast<zip_int64_t>(piece)) {
        short_read = true;
        break;
      }
    }
    // Reading on to the end makes libzip check the entry's CRC.
    std::uint8_t extra = 0;
    // 0 means the data ends exactly at the declared size. 1 means there is more than declared, and
    // a negative value an error such as a wrong checksum; both reject the entry.
    const zip_int64_t tail = short_read ? -1 : zip_fread(file, &extra, 1);
    // Copied before closing, because the text belongs to the file handle.
    const std::string fileError = zip_file_strerror(file);
    zip_fclose(file);
    if (short_read || tail != 0) {
      SetError(error, "Bundle: entry " + name + " is damaged (" + fileError + ")");
      return std::nullopt;
    }
    archive.files_[name] = std::move(data);
  }

  const auto* manifestBytes = archive.Find(BundleManifest::kFileName);
  if (manifestBytes == nullptr) {
    SetError(error, "Bundle: no manifest.json");
    return std::nullopt;
  }
  std::string manifestError;
  auto manifest = BundleManifest::Parse(
      std::string_view(reinterpret_cast<const char*>(manifestBytes->data()), manifestBytes->size()),
      &manifestError);
  if (!manifest) {
    SetError(error, "Bundle: " + manifestError);
    return std::nullopt;
  }
  // After these two loops each path the manifest lists has bytes, so a bundle with a missing file
  // fails on loading, not when the asset is first asked for.
  for (const auto& a : manifest->assets) {
    if (archive.Find(a.path) == nullptr) {
      SetError(error, "Bundle: the manifest lists " + a.path + ", which is missing");
      return std::nullopt;
    }
  }
  for (const auto& s : manifest->scenes) {
    if (archive.Find(s) == nullptr) {
      SetError(error, "Bundle: the manifest lists the scene " + s + ", which is missing");
      return std::nullopt;
    }
  }
  archive.manifest_ = std::move(*manifest);
  return archive;
}

std::vector<std::uint8_t> BundleArchive::Write(std::string* error) const {
  zip_error_t zerr;
  zip_error_init(&zerr);
  // A null buffer of size 0 starts an empty source in memory, which grows as the archive is
  // written into it.
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zerr);
  if (target == nullptr) {
    SetError(error, "Bundle: " + ZipErrorText(&zerr));
    zip_error_fini(&zerr);
    return {};
  }
  zip_t* zip = zip_open_from_source(target, ZIP_TRUNCATE, &zerr);
  if (zip == nullptr) {
    SetError(error, "Bundle: " + ZipErrorText(&zerr));
    zip_source_free(target);
    zip_error_fini(&zerr);
    return {};
  }
  zip_error_fini(&zerr);
  // zip_close gives up the archive's reference to the target. This second one keeps it readable
  // afterwards and has to be freed on each path from here on.
  zip_source_keep(target);  // keep the written bytes after zip_close

  // Sources made in add point at their data without copying it, and zip_close is what reads them.
  // This string and files_ must therefore stay unchanged until then.
  const std::string manifestText = manifest_.ToJson();
  auto add = [&](const std::string& name, const void* data, std::size_t size) {
    zip_source_t* s = zip_source_buffer(zip, data, size, 0);
    if (s == nullptr) return false;
    // Once added, the source belongs to the archive; if adding fails, it is still ours to free.
    const zip_int64_t index = zip_file_add(zip, name.c_str(), s, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(s);
      return false;
    }
    zip_file_set_mtime(zip, static_cast<zip_uint64_t>(index), kEntryTime, 0);
    return true;
  };
  bool ok = add(std::string(BundleManifest::kFileName), manifestText.data(), manifestText.size());
  for (const auto& [name, bytes] : files_) {
    if (!ok) break;
    // The manifest was just written from manifest_. An archive that came from Read also holds the
    // old text under this name, and zip_file_add refuses a name that exists already.
    if (name == BundleManifest::kFileName) continue;
    ok = add(name, bytes.data(), bytes.size());
  }
  if (!ok) {
    SetError(error, std::string("Bundle: ") + zip_strerror(zip));
    // The discard drops the archive's reference to the target, the free drops the one kept above.
    // The error text is fetched first, as it belongs to the archive.
    zip_discard(zip);
    zip_source_free(target);
    return {};
  }
  // Compression and writing happen here. On failure the archive stays open, so it still needs
  // discarding.
  if (zip_close(zip) != 0) {
    SetError(error, std::string("Bundle: ") + zip_strerror(zip));
    zip_discard(zip);
    zip_source_free(target);
    return {};
  }
  std::vector<std::uint8_t> out;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(target, &st) == 0 && zip_source_open(target) == 0) {
    out.resize(static_cast<std::size_t>(st.size));
    const zip_int64_t got = zip_source_read(target, out.data(), out.size());
    zip_source_close(target);
    // A partial archive is not returned; emptying it leads to the error below. A written archive
    // holds at least the manifest, so an empty result can stand for failure, which PackFolder
    // relies on.
    if (got != static_cast<zip_int64_t>(out.size())) out.clear();
  }
  zip_source_free(target);
  if (out.empty()) SetError(error, "Bundle: could not collect the written archive");
  return out;
}

std::optional<BundleArchive> BundleArchive::FromFolder(const std::filesystem::path& folder,
                                                       std::string* error,
                                                       std::vector<std::string>* skipped) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    SetError(error, "Bundle: " + folder.string() + " is not a folder");
    return std::nullopt;
  }
  BundleArchive archive;
  const auto manifestFile = folder / BundleManifest::kFileName;
  // With a manifest present only the files it lists are taken, and others are left out without
  // being reported in skipped. The manifest's own bytes are not stored, as Write produces them
  // from manifest_.
  if (std::filesystem::exists(manifestFile, ec)) {
    auto text = ReadFile(manifestFile);
    std::string manifestError;
    auto manifest =
        text ? BundleManifest::Parse(
                   std::string_view(reinterpret_cast<const char*>(text->data()), text->size()),
                   &manifestError)
             : std::nullopt;
    if (!manifest) {
      SetError(error, "Bundle: " + (text ? manifestError : "cannot read manifest.json"));
      return std::nullopt;
    }
    archive.manifest_ = std::move(*manifest);
    std::vector<std::string> paths = archive.manifest_.scenes;
    for (const auto& a : archive.manifest_.assets)
      paths.push_back(a.path);
    for (const auto& p : paths) {
      auto bytes = ReadFile(folder / p);
      if (!bytes) {
        SetError(error, "Bundle: the manifest lists " + p + ", which is missing");
        return std::nullopt;
      }
      archive.files_[p] = std::move(*bytes);
    }
    return archive;
  }

  std::vector<std::string> paths;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string rel = std::filesystem::relative(it->path(), folder).generic_string();
    paths.push_back(rel);
  }
  // A listing error also ends the loop, so it has to be told apart from a normal end before the
  // paths are used.
  if (ec) {
    SetError(error, "Bundle: cannot list " + folder.string() + ": " + ec.message());
    return std::nullopt;
  }
  // Directory order varies between systems; sorting fixes the order of assets and scenes in the
  // generated manifest.
  std::sort(paths.begin(), paths.end());
  // A path with a trailing slash such as "packs/ui/" has an empty file name, so the name comes
  // from its parent path and is "ui".
  archive.manifest_.name = folder.filename().empty() ? folder.parent_path().filename().string()
                                                     : folder.filename().string();
  for (const auto& rel : paths) {
    const std::string ext = Lower(std::filesystem::path(rel).extension().string());
    // Leaves out names beginning with a dot at any depth, both files and folders: ".cache/a.png"
    // by its first character, "ui/.old/a.png" by the "/." inside.
    const bool hidden = BundleManifest::StemOf(rel).empty() ||
                        rel.find("/.") != std::string::npos || rel.front() == '.';
    std::optional<BundleAssetType> type;
    bool scene = false;
    if (!hidden && BundleManifest::IsValidPath(rel)) {
      if (ext == ".json") {
        // Only a prefix counts: "scenes/hall.json" is a scene, while "ui/scenes/hall.json" becomes
        // a template.
        scene = rel.rfind("scenes/", 0) == 0;
        if (!scene) type = BundleAssetType::Template;
      } else if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") {
        type = BundleAssetType::Texture;
      } else if (ext == ".wav" || ext == ".aif" || ext == ".aiff" || ext == ".ogg" ||
                 ext == ".mp3") {
        type = BundleAssetType::Audio;
      }
    }
    if (!scene && !type) {
      if (skipped != nullptr) skipped->push_back(rel);
      continue;
    }
    auto bytes = ReadFile(folder / rel);
    if (!bytes) {
      SetError(error, "Bundle: cannot read " + rel);
      return std::nullopt;
    }
    archive.files_[rel] = std::move(*bytes);
    if (scene) {
      archive.manifest_.scenes.push_back(rel);
    } else {
      // The asset's name is the bare stem, so "wood.png" and "wood.wav" both become "wood", and
      // loading by that name finds the first of them.
      archive.manifest_.assets.push_back({rel, *type, BundleManifest::StemOf(rel)});
    }
  }
  return archive;
}

bool BundleArchive::PackFolder(const std::filesystem::path& folder,
                               const std::filesystem::path& file, std::string* error,
                               std::vector<std::string>* skipped) {
  auto archive = FromFolder(folder, error, skipped);
  if (!archive) return false;
  const auto bytes = archive->Write(error);
  if (bytes.empty()) return false;
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // The target is opened only after packing has succeeded, so a failed pack leaves an existing
  // file as it was. A folder that could not be created shows up as a failed open, caught below.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes what is still buffered, so the check after it also catches a late write error
  // such as a full disk.
  out.close();
  if (!out) {
    SetError(error, "Bundle: cannot write " + file.string());
    return false;
  }
  return true;
}

}  // namespace engine
