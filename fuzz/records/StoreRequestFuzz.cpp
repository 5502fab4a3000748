// libFuzzer entry: one request to the local platform's store (see RecordFuzzDrivers.h),
// on a copy of the test store made once in a fresh temporary folder.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/fuzz/RecordFuzzDrivers.h"

namespace {
std::filesystem::path& Store() {
  static std::filesystem::path store;
  return store;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string folder = (std::filesystem::temp_directory_path() / "qv-fuzz-store-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return 1;
  Store() = std::filesystem::path(folder) / "store";
  std::filesystem::copy(std::filesystem::path(QV_TEST_DATA_DIR) / "platform/store", Store(),
                        std::filesystem::copy_options::recursive);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Store().empty()) recordfuzz::FuzzStoreRequest(Store(), data, size);
  return 0;
}
