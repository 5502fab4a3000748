/*
 * Converts between encoded PNG or JPEG bytes and RGBA rasters held in memory. Decoding picks the
 * format from the leading bytes, reads the header, checks the size and only then allocates the
 * pixels. Encoding first checks that the pixel buffer matches the raster's dimensions. Library
 * failures become an error text, written only if the caller passed a string, and an empty result.
 * The two libraries report errors differently: TurboJPEG by return code, the libpng writer by a
 * long jump back into WritePng.
 */
#include "engine/render/ImageCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

// Takes long long so that libpng's unsigned sizes and TurboJPEG's ints both arrive without
// wrapping. Each side is checked alone, so the largest raster is 16384 x 16384 x 4 bytes, or 1
// GiB.
bool SizeAllowed(long long w, long long h) {
  return w > 0 && h > 0 && w <= ImageCodec::kMaxDimension && h <= ImageCodec::kMaxDimension;
}

// Owns a TurboJPEG handle.
struct TjHandle {
  tjhandle h;
  explicit TjHandle(tjhandle handle) : h(handle) {}
  ~TjHandle() {
    if (h != nullptr) tjDestroy(h);
  }
  // A copy would destroy the same handle twice.
  TjHandle(const TjHandle&) = delete;
  TjHandle& operator=(const TjHandle&) = delete;
};

// Where libpng writes the file: a growing byte vector.
struct PngSink {
  std::vector<std::uint8_t>* out;
};

// Called by libpng for each chunk of output, which is appended in order. The sink comes from the
// pointer given to png_set_write_fn.
void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
  try {
    sink->out->insert(sink->out->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");  // no exception may cross libpng's frames
  }
}

// Bytes are already in the vector once written, so there is nothing to flush.
void FlushSink(png_structp) {}

// libpng's error handler must not return. It saves the text in the string registered at creation,
// then jumps to the setjmp in WritePng, which makes that function return false.
void PngFailed(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text != nullptr) *text = message != nullptr ? message : "write failed";
  png_longjmp(png, 1);
}

void PngWarned(png_structp, png_const_charp) {}

// One compression pass, at zlib's fastest level: a screen picture is written once and read
// rarely, and the fast level costs a quarter of the default's time for a somewhat larger file.
// Plain C objects only between setjmp and the calls that may jump back.
bool WritePng(const Raster& raster, std::vector<std::uint8_t>& out, std::string& message) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, &PngFailed, &PngWarned);
  if (png == nullptr) {
    message = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    message = "out of memory";
    return false;
  }
  // Lives in this frame because libpng keeps its address until the last write.
  PngSink sink{&out};
  // The first pass yields 0 and goes on; a libpng error comes back here with 1. The jump runs no
  // destructors, so objects that own memory belong in the caller, as `out` and `message` do. `out`
  // may then hold part of a file, which EncodePng discards.
  if (setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, &WriteToSink, &FlushSink);
  png_set_IHDR(png, info, static_cast<png_uint_32>(raster.width),
               static_cast<png_uint_32>(raster.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  // Fixing one filter for every row spares libpng from trying several and choosing between them.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  for (int y = 0; y < raster.height; ++y) {
    // Rows go top to bottom, row y starting y * stride bytes in: with a stride of 400, row 3
    // starts at byte 1200.
    png_write_row(png, raster.pixels.data() + static_cast<size_t>(y) * raster.stride());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

// Looks at the signature only, so a match does not mean the rest is valid. Each length test comes
// before the bytes are read, so short or empty input ends as Unknown.
ImageFormat ImageCodec::Detect(std::span<const std::uint8_t> bytes) {
  static constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPng && std::equal(std::begin(kPng), std::end(kPng), bytes.begin())) {
    return ImageFormat::Png;
  }
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    return ImageFormat::Jpeg;
  }
  return ImageFormat::Unknown;
}

std::optional<Raster> ImageCodec::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
  switch (Detect(bytes)) {
    case ImageFormat::Png:
      return DecodePng(bytes, error);
    case ImageFormat::Jpeg:
      return DecodeJpeg(bytes, error);
    case ImageFormat::Unknown:
      break;
  }
  SetError(error, bytes.empty() ? "No image data" : "Not a PNG or JPEG image");
  return std::nullopt;
}

std::optional<Raster> ImageCodec::DecodePng(std::span<const std::uint8_t> bytes,
                                            std::string* error) {
  png_image image;
  // The simplified libpng API expects a zeroed struct with only the version set before reading
  // begins.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
    SetError(error, std::string("PNG: ") + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  // Checked from the header alone, before the raster is allocated, so a tiny file claiming huge
  // dimensions costs no pixel memory.
  if (!SizeAllowed(image.width, image.height)) {
    SetError(error, "PNG: image too large");
    png_image_free(&image);
    return std::nullopt;
  }
  // Makes libpng convert whatever the file holds, such as palette or grey, to four 8-bit channels,
  // matching the raster's layout.
  image.format = PNG_FORMAT_RGBA;
  try {
    Raster raster(static_cast<int>(image.width), static_cast<int>(image.height));
    // A row stride of 0 means tightly packed rows.
    if (png_image_finish_read(&image, nullptr, raster.pixels.data(), 0, nullptr) == 0) {
      SetError(error, std::string("PNG: ") + image.message);
      png_image_free(&image);
      return std::nullopt;
    }
    return raster;
  } catch (const std::bad_alloc&) {
    // When allocating the raster fails, libpng still holds the read state from the begin call, so
    // it is released here.
    png_image_free(&image);
    SetError(error, "PNG: out of memory");
    return std::nullopt;
  }
}

std::optional<Raster> ImageCodec::DecodeJpeg(std::span<const std::uint8_t> bytes,
                                             std::string* error) {
  TjHandle tj(tjInitDecompress());
  if (tj.h == nullptr) {
    SetError(error, "JPEG: decoder unavailable");
    return std::nullopt;
  }
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  auto* data = const_cast<unsigned char*>(bytes.data());
  // Reads only the header, to learn the size the raster needs.
  if (tjDecompressHeader3(tj.h, data, static_cast<unsigned long>(bytes.size()), &width, &height,
                          &subsampling, &colorspace) != 0) {
    SetError(error, std::string("JPEG: ") + tjGetErrorStr2(tj.h));
    return std::nullopt;
  }
  if (!SizeAllowed(width, height)) {
    SetError(error, "JPEG: image too large");
    return std::nullopt;
  }
  try {
    Raster raster(width, height);
    // TJFLAG_STOPONWARNING: a truncated or damaged stream is an error, not a grey tail.
    if (tjDecompress2(tj.h, data, static_cast<unsigned long>(bytes.size()), raster.pixels.data(),
                      width, 0, height, TJPF_RGBA, TJFLAG_STOPONWARNING) != 0) {
      SetError(error, std::string("JPEG: ") + tjGetErrorStr2(tj.h));
      return std::nullopt;
    }
    return raster;
  } catch (const std::bad_alloc&) {
    SetError(error, "JPEG: out of memory");
    return std::nullopt;
  }
}

std::vector<std::uint8_t> ImageCodec::EncodePng(const Raster& raster, std::string* error) {
  // The encoders read stride * height bytes through a raw pointer, so a shorter pixel buffer would
  // be read past its end.
  if (raster.empty() || raster.pixels.size() != raster.stride() * raster.height) {
    SetError(error, "PNG: empty or malformed raster");
    return {};
  }
  std::vector<std::uint8_t> out;
  // Only a starting capacity: a 1920 x 1080 raster of 8,294,400 bytes reserves 2,073,600, and the
  // sink grows it if needed.
  out.reserve(raster.pixels.size() / 4);
  std::string message;
  if (!WritePng(raster, out, message)) {
    SetError(error, "PNG: " + message);
    return {};
  }
  return out;
}

std::vector<std::uint8_t> ImageCodec::EncodeJpeg(const Raster& raster, int quality,
                                                 std::string* error) {
  if (raster.empty() || raster.pixels.size() != raster.stride() * raster.height) {
    SetError(error, "JPEG: empty or malformed raster");
    return {};
  }
  TjHandle tj(tjInitCompress());
  if (tj.h == nullptr) {
    SetError(error, "JPEG: encoder unavailable");
    return {};
  }
  // Null with size 0 makes TurboJPEG allocate the output itself, so it has to be released with
  // tjFree.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Quality is clamped, so 0 becomes 1 and 150 becomes 100. 4:2:0 sampling stores colour at half
  // resolution in both directions.
  if (tjCompress2(tj.h, raster.pixels.data(), raster.width, 0, raster.height, TJPF_RGBA, &buffer,
                  &size, TJSAMP_420, std::clamp(quality, 1, 100), 0) != 0) {
    SetError(error, std::string("JPEG: ") + tjGetErrorStr2(tj.h));
    if (buffer != nullptr) tjFree(buffer);
    return {};
  }
  std::vector<std::uint8_t> out(buffer, buffer + size);
  tjFree(buffer);
  return out;
}

}  // namespace engine
