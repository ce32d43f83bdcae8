// Captures and PNG encoding (24-bit RGB).
#include "platform/render/capture.h"

#include <cstdint>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "platform/io/files.h"
#include "platform/io/log.h"

namespace platform {

namespace {
// Both edges are clamped to the target, so a rectangle partly outside shrinks and one fully
// outside gives an empty picture. full must be width x height, since its rows are addressed by
// those numbers.
Picture Crop(const Picture& full, int width, int height, RectInt read) {
  // `read` counts rows from the bottom, as screen rectangles do.
  int x0 = std::clamp(read.x, 0, width), x1 = std::clamp(read.x + read.width, 0, width);
  int yb0 = std::clamp(read.y, 0, height), yb1 = std::clamp(read.y + read.height, 0, height);
  Picture out(std::max(0, x1 - x0), std::max(0, yb1 - yb0), full.hasAlpha());
  if (out.empty() || full.empty()) return out;
  for (int row = 0; row < out.height(); ++row) {
    // Rows are stored top first. With height 100 and a read of y 10, height 20, yb1 is 30, so row
    // 0 comes from source row 70 and row 19 from row 89.
    int srcRow = height - yb1 + row;
    std::memcpy(out.data() + size_t(row) * out.width() * 4, full.data() + (size_t(srcRow) * width + x0) * 4,
                size_t(out.width()) * 4);
  }
  return out;
}
}  // namespace

Picture Capture::CaptureCamera(Camera* camera, int width, int height, RectInt read) {
  return Crop(RenderCameraToPicture(camera, width, height), width, height, read);
}

Picture Capture::CaptureCameraWithAlpha(Camera* camera, RectInt rect) {
  if (!camera) camera = Camera::main();
  // The camera is the caller's own, so its colour and clear flag are put back after the draw.
  const Color saved = camera->backgroundColor;
  const bool savedClear = camera->clearColor;
  camera->clearColor = true;
  camera->backgroundColor = {0, 0, 0, 0};
  // Drawn once over a clear target: what covers a pixel leaves its coverage in the pixel's alpha.
  Picture out = Crop(RenderCameraToPicture(camera, rect.width, rect.height, false, true), rect.width, rect.height,
                     {0, 0, rect.width, rect.height});
  camera->backgroundColor = saved;
  camera->clearColor = savedClear;
  return out;
}

namespace {
// 32-bit RGBA for a picture with alpha that keeps it, else 24-bit RGB.
SDL_Surface* ToRgbSurface(const Picture& p, bool keepAlpha = true) {
  if (keepAlpha && p.hasAlpha()) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width(), p.height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // Copied row by row because a surface row may be padded up to its pitch, while the picture's
    // rows are packed.
    for (int y = 0; y < p.height(); ++y)
      std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, p.data() + size_t(y) * p.width() * 4,
                  size_t(p.width()) * 4);
    return s;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.width(), p.height(), 24, SDL_PIXELFORMAT_RGB24);
  if (!s) return nullptr;
  // src runs on through the whole picture, skipping each alpha byte, while d restarts at each
  // padded row: 3 pixels fill 9 bytes of a 12-byte pitch.
  const uint8_t* src = p.data();
  for (int y = 0; y < p.height(); ++y) {
    uint8_t* d = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < p.width(); ++x, src += 4, d += 3) {
      d[0] = src[0];
      d[1] = src[1];
      d[2] = src[2];
    }
  }
  return s;
}

// A growable memory stream for IMG_SavePNG_RW.
struct Buffer {
  std::string bytes;
  Sint64 pos = 0;
};
Sint64 BufSize(SDL_RWops* rw) {
  return Sint64(static_cast<Buffer*>(rw->hidden.unknown.data1)->bytes.size());
}
Sint64 BufSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* b = static_cast<Buffer*>(rw->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? b->pos : Sint64(b->bytes.size());
  // Clamped at the start only; a position past the end is allowed, and BufWrite fills the gap with
  // zero bytes.
  b->pos = std::max<Sint64>(0, base + offset);
  return b->pos;
}
size_t BufRead(SDL_RWops* rw, void* ptr, size_t size, size_t n) {
  auto* b = static_cast<Buffer*>(rw->hidden.unknown.data1);
  size_t avail = b->pos < Sint64(b->bytes.size()) ? b->bytes.size() - size_t(b->pos) : 0;
  // Only whole items count: with 10 bytes left and size 4, at most 2 items are read. A size of 0
  // would divide by zero.
  size_t count = size ? std::min(n, avail / size) : 0;
  std::memcpy(ptr, b->bytes.data() + b->pos, count * size);
  b->pos += Sint64(count * size);
  return count;
}
size_t BufWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t n) {
  auto* b = static_cast<Buffer*>(rw->hidden.unknown.data1);
  size_t len = size * n;
  // Grows only when the write passes the end, so a saver that seeks back overwrites bytes in
  // place.
  if (size_t(b->pos) + len > b->bytes.size()) b->bytes.resize(size_t(b->pos) + len);
  std::memcpy(b->bytes.data() + b->pos, ptr, len);
  b->pos += Sint64(len);
  return n;
}
int BufClose(SDL_RWops* rw) {
  // Frees only the stream; the bytes belong to Encode's Buffer and outlive it.
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

namespace {
// Encodes through one of SDL_image's savers into memory; empty on failure.
std::string Encode(const Picture& picture, const char* what, int (*save)(SDL_Surface*, SDL_RWops*, int quality),
                   int quality, bool keepAlpha) {
  if (picture.empty()) return {};
  SDL_Surface* s = ToRgbSurface(picture, keepAlpha);
  if (!s) return {};
  Buffer buffer;
  buffer.bytes.reserve(size_t(picture.width()) * picture.height());
  SDL_RWops* rw = SDL_AllocRW();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = BufSize;
  rw->seek = BufSeek;
  rw->read = BufRead;
  rw->write = BufWrite;
  rw->close = BufClose;
  rw->hidden.unknown.data1 = &buffer;
  // The savers passed in ask SDL_image to close the stream, so rw is not freed here or used again.
  int rc = save(s, rw, quality);
  SDL_FreeSurface(s);
  if (rc != 0) {
    LogError() << what << " encoding failed: " << IMG_GetError();
    return {};
  }
  return std::move(buffer.bytes);
}
}  // namespace

std::string Capture::EncodeToPNG(const Picture& picture) {
  return Encode(
      picture, "PNG", [](SDL_Surface* s, SDL_RWops* rw, int) { return IMG_SavePNG_RW(s, rw, 1); }, 0, true);
}

std::string Capture::EncodeToJPG(const Picture& picture, int quality) {
  // JPEG has no alpha channel, so the alpha is dropped, and quality is brought into 1 to 100.
  return Encode(
      picture, "JPEG", [](SDL_Surface* s, SDL_RWops* rw, int q) { return IMG_SaveJPG_RW(s, rw, 1, q); },
      std::clamp(quality, 1, 100), false);
}

namespace {
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : bytes) {
    crc ^= c;
    // One bit of the CRC-32 that PNG chunks use: the mask is all ones when the low bit is set and
    // zero otherwise, so the polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}
std::string Be32(std::uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
std::uint32_t ReadBe32(std::string_view b, std::size_t at) {
  return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
         (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}
// A chunk is 4 bytes of length, 4 of type, the data and 4 of CRC; IHDR has 13 data bytes, so the
// next chunk starts at byte 33.
constexpr std::size_t kSignature = 8, kHeaderChunk = 8 + 13 + 4;
bool IsPng(std::string_view b) {
  return b.size() >= kSignature + kHeaderChunk && b.substr(0, kSignature) == "\x89PNG\r\n\x1a\n" &&
         b.substr(12, 4) == "IHDR";
}
}  // namespace

std::string Capture::WithPngText(std::string png, const std::string& keyword, const std::string& text) {
  if (!IsPng(png)) return png;
  const std::string body = "tEXt" + keyword + std::string(1, '\0') + text;
  // The length leaves out the 4 type bytes while the CRC covers them. Keyword k with text hi makes
  // a body of 8, a length of 4 and a chunk of 16 bytes.
  const std::string chunk = Be32(std::uint32_t(body.size() - 4)) + body + Be32(Crc32(body));
  png.insert(kSignature + kHeaderChunk, chunk);
  return png;
}

std::optional<std::string> Capture::PngText(std::string_view png, const std::string& keyword) {
  if (!IsPng(png)) return std::nullopt;
  std::size_t at = kSignature;
  while (at + 12 <= png.size()) {
    const std::uint32_t length = ReadBe32(png, at);
    const std::string_view type = png.substr(at + 4, 4);
    // The loop condition keeps size - at - 12 from wrapping, and a length that runs past the end
    // stops the search.
    if (type == "IDAT" || type == "IEND" || length > png.size() - at - 12) break;
    if (type == "tEXt") {
      const std::string_view data = png.substr(at + 8, length);
      // The zero byte must follow the keyword at once, so looking for Tit does not match a chunk
      // named Title.
      if (data.size() > keyword.size() && data.substr(0, keyword.size()) == keyword &&
          data[keyword.size()] == '\0')
        return std::string(data.substr(keyword.size() + 1));
    }
    at += 12 + std::size_t(length);
  }
  return std::nullopt;
}

bool Capture::SavePNG(const Picture& picture, const std::string& filePath) {
  std::string bytes = EncodeToPNG(picture);
  if (bytes.empty()) return false;
  return Files::WriteAtomic(filePath, bytes);
}

}  // namespace platform
