// SVG rasterizing (librsvg + cairo) and PNG files.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Manifest.h"

namespace assetgen {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Renders a document at its intrinsic pixel size. Throws on a document librsvg rejects
// or one without a pixel size.
Surface RenderSvg(const std::string& svg);

// Renders a document scaled to fill a size x size square (an application icon at one of its sizes).
Surface RenderSvgSquare(const std::string& svg, int size);

// Renders a document into a 200x200 thumbnail: Contain frames the drawn part (alpha bounding box of
// `native`, or the output's crop box, cut at its edges) with a margin; Cover fills the square from the
// whole page with rounded corners.
Surface RenderThumb(const std::string& svg, const cairo_surface_t* native, const Output& out);

// Writes straight (un-premultiplied) RGBA with fixed settings, so equal pixels give equal bytes.
// The file is written beside the target and renamed over it.
void WritePng(const cairo_surface_t* surface, const std::filesystem::path& file);

Surface ReadPng(const std::filesystem::path& file);  // premultiplied ARGB32; throws when unreadable

// Adds a rounded rectangle to the current path.
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

constexpr int kThumbSize = 200;

}  // namespace assetgen
