/*
 * Renders SVG text to cairo surfaces with librsvg, at its own size, into a square or as a framed
 * thumbnail, and moves surfaces to and from PNG files. Each render loads the document, checks its
 * pixel size and draws it into a viewport whose offset and scale do all the fitting. Thumbnails
 * are drawn again from the SVG instead of shrinking the finished picture, which serves only to
 * find the drawn area. Failures from the libraries are turned into exceptions, and the raw cairo
 * contexts are destroyed by hand on those paths.
 */
#include "Raster.h"

#include <librsvg/rsvg.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace assetgen {
namespace {

// RsvgHandle is a GObject, so it is released by dropping a reference, not with delete.
struct HandleDeleter {
  void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// The error text is copied into a string before the GError is freed, as the message belongs to it.
Handle Load(const std::string& svg) {
  GError* error = nullptr;
  RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
  if (!h) {
    std::string msg = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error("svg: " + msg);
  }
  return Handle(h);
}

// Sizes under one pixel are refused, which also keeps the scale divisions in the callers away from
// zero.
void Size(RsvgHandle* h, double& w, double& hgt) {
  if (!rsvg_handle_get_intrinsic_size_in_pixels(h, &w, &hgt) || w < 1 || hgt < 1)
    throw std::runtime_error("svg: document needs width and height in pixels");
}

// The document is scaled to the viewport, so callers choose size and position through it alone.
void Draw(RsvgHandle* h, cairo_t* cr, const RsvgRectangle& viewport) {
  GError* error = nullptr;
  if (!rsvg_handle_render_document(h, cr, &viewport, &error)) {
    std::string msg = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw std::runtime_error("svg render: " + msg);
  }
}

struct Box {
  int x0, y0, x1, y1;  // inclusive-exclusive
  bool empty() const { return x1 <= x0 || y1 <= y0; }
};

Box AlphaBox(const cairo_surface_t* cs) {
  auto* s = const_cast<cairo_surface_t*>(cs);
  // Cairo may still hold pending drawing; flushing makes the pixel memory current before it is
  // read directly.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Starts inside out, so a picture with no visible pixel leaves x1 <= x0 and counts as empty.
  Box b{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    for (int x = 0; x < w; ++x) {
      // ARGB32 keeps alpha in the top byte of each native 32-bit word. Alpha of 8 or less is
      // ignored, so a faint fringe does not widen the box.
      if ((row[x] >> 24) > 8) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x + 1);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y + 1);
      }
    }
  }
  return b;
}

}  // namespace

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps the first arc from being joined by a line to an earlier current point. The arcs' ends
  // are then joined by cairo itself, which forms the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

Surface RenderSvg(const std::string& svg) {
  Handle h = Load(svg);
  double w = 0, hgt = 0;
  Size(h.get(), w, hgt);
  // Rounded up so that a fractional size loses no edge; 99.5 gives 100 pixels.
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(std::ceil(w)), int(std::ceil(hgt))));
  cairo_t* cr = cairo_create(s.get());
  try {
    Draw(h.get(), cr, RsvgRectangle{0, 0, w, hgt});
  } catch (...) {
    // The context is a raw pointer and would leak if the exception simply passed through.
    cairo_destroy(cr);
    throw;
  }
  cairo_destroy(cr);
  return s;
}

Surface RenderSvgSquare(const std::string& svg, int size) {
  Handle h = Load(svg);
  double w = 0, hgt = 0;
  Size(h.get(), w, hgt);
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size));
  cairo_t* cr = cairo_create(s.get());
  // The smaller ratio fits the whole document: 100 x 200 into 64 gives 0.32, drawn 32 x 64 with 16
  // px free left and right.
  const double scale = std::min(size / w, size / hgt);
  try {
    Draw(h.get(), cr, RsvgRectangle{(size - w * scale) / 2, (size - hgt * scale) / 2, w * scale, hgt * scale});
  } catch (...) {
    cairo_destroy(cr);
    throw;
  }
  cairo_destroy(cr);
  return s;
}

// `native` must be the same document rendered at its own size, because its pixel box is used as
// document coordinates.
Surface RenderThumb(const std::string& svg, const cairo_surface_t* native, const Output& out) {
  const Fit fit = out.fit;
  const int pad = out.pad;
  Handle h = Load(svg);
  double w = 0, hgt = 0;
  Size(h.get(), w, hgt);
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kThumbSize, kThumbSize));
  cairo_t* cr = cairo_create(s.get());
  // Stays in force when the picture, or the part inside the crop, is empty; the document is then
  // drawn unscaled from the corner.
  RsvgRectangle vp{0, 0, w, hgt};
  if (fit == Fit::Cover) {
    // The larger ratio fills the square, and the rounded clip cuts what hangs over.
    const double scale = std::max(kThumbSize / w, kThumbSize / hgt);
    vp = {(kThumbSize - w * scale) / 2, (kThumbSize - hgt * scale) / 2, w * scale, hgt * scale};
    RoundedRect(cr, 0, 0, kThumbSize, kThumbSize, 28);
    cairo_clip(cr);
  } else {
    Box b = AlphaBox(native);
    if (out.cropped) {
      // Frame the drawn part inside the box; whatever leaves the box is cut at its edge.
      const Box c{int(out.crop[0]), int(out.crop[1]), int(out.crop[0] + out.crop[2]), int(out.crop[1] + out.crop[3])};
      // The overlap may be empty when nothing is drawn inside the crop; the check below handles
      // that.
      b = {std::max(b.x0, c.x0), std::max(b.y0, c.y0), std::min(b.x1, c.x1), std::min(b.y1, c.y1)};
    }
    if (!b.empty()) {
      const double bw = b.x1 - b.x0, bh = b.y1 - b.y0;
      const double room = kThumbSize - 2.0 * pad;
      // Never blow small pieces up past 3x: a tiny badge should still read as small.
      const double scale = std::min({room / bw, room / bh, 3.0});
      // Centres the drawn box, then steps back by its scaled offset in the document. With a 200 px
      // thumbnail, pad 8 and a 100 x 50 box at (30, 40), scale is 1.84 and ox = 8 - 55.2 = -47.2.
      const double ox = (kThumbSize - bw * scale) / 2 - b.x0 * scale;
      const double oy = (kThumbSize - bh * scale) / 2 - b.y0 * scale;
      vp = {ox, oy, w * scale, hgt * scale};
      if (out.cropped) {
        // The viewport still draws the whole document, so the clip is what removes everything
        // outside the crop.
        cairo_rectangle(cr, ox + b.x0 * scale, oy + b.y0 * scale, bw * scale, bh * scale);
        cairo_clip(cr);
      }
    }
  }
  try {
    Draw(h.get(), cr, vp);
  } catch (...) {
    cairo_destroy(cr);
    throw;
  }
  cairo_destroy(cr);
  return s;
}

void WritePng(const cairo_surface_t* cs, const std::filesystem::path& file) {
  auto* s = const_cast<cairo_surface_t*>(cs);
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  // PNG wants plain RGBA bytes, while cairo stores colour already multiplied by alpha, so each
  // pixel is converted into this buffer.
  std::vector<unsigned char> rgba(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
    unsigned char* out = rgba.data() + size_t(y) * w * 4;
    for (int x = 0; x < w; ++x) {
      const uint32_t p = row[x];
      const unsigned a = p >> 24;
      unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
      if (a == 0) {
        r = g = b = 0;
      } else if (a < 255) {
        // Divides alpha back out, with a / 2 added for rounding: alpha 128 and stored 64 give
        // (16320 + 64) / 128 = 128. The clamp guards against values that rounding pushes past 255.
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
      }
      out[x * 4 + 0] = static_cast<unsigned char>(r);
      out[x * 4 + 1] = static_cast<unsigned char>(g);
      out[x * 4 + 2] = static_cast<unsigned char>(b);
      out[x * 4 + 3] = static_cast<unsigned char>(a);
    }
  }
  std::filesystem::create_directories(file.parent_path());
  // Written under a temporary name and renamed at the end, so a failed run leaves any existing
  // picture untouched.
  const std::filesystem::path tmp = file.string() + ".tmp";
  FILE* fp = std::fopen(tmp.c_str(), "wb");
  if (!fp) throw std::runtime_error("cannot write " + tmp.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors from the calls below by jumping back to this setjmp. Objects with
  // destructors must not be created after it, since the jump would skip their cleanup.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    throw std::runtime_error("png: cannot encode " + file.string());
  }
  png_init_io(png, fp);
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < h; ++y) png_write_row(png, rgba.data() + size_t(y) * w * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close; it
  // has to be checked before the rename.
  if (std::fclose(fp) != 0) throw std::runtime_error("cannot write " + tmp.string());
  std::filesystem::rename(tmp, file);
}

Surface ReadPng(const std::filesystem::path& file) {
  Surface s(cairo_image_surface_create_from_png(file.c_str()));
  // Cairo returns an error surface rather than null for a missing or broken file, so the status is
  // what must be tested.
  if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot read " + file.string());
  return s;
}

}  // namespace assetgen
