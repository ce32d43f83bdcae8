// The art manifest: which pictures to make from which templates.
//
// Every *.txt file under <art>/manifest/ is read in name order; one entry per line:
//   KIND OUTPUT TEMPLATE [key=value | key="value with spaces"]...
// KIND is
//   pic   OUTPUT.png from TEMPLATE
//   item  OUTPUT+"img" and its framed 200x200 OUTPUT+"thumb"
//   tint  like item, plus the white tint mask OUTPUT+"white" and the line art OUTPUT+"line"
//   check OUTPUT.png from TEMPLATE into the check folder (not shipped): the tests' reference masks and the
//         suit banners' backgrounds
// Options: thumb=cover (fill the thumbnail, rounded, for scenes) or thumb=FILE.svg (own picture, framed
// like the item with thumbfit=contain),
// pad=N (thumbnail margin), use=NAME[,NAME] (named parameter sets), crop=X,Y,W,H (frame only that box of
// the picture, cut at its edges), t.KEY=VALUE (KEY takes VALUE in the thumbnail only, e.g. a short strap).
// '#' starts a comment line.
//   def NAME key=value...   defines a named parameter set for later entries.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Template.h"

namespace assetgen {

enum class Fit { Native, Contain, Cover };

struct Output {
  std::string path;  // relative to Resources/, without ".png"
  int svg = 0;       // which of the job's documents it is drawn from
  Fit fit = Fit::Native;
  int pad = 8;
  bool check = false;  // written to the check folder instead of Resources/
  bool cropped = false;
  double crop[4] = {0, 0, 0, 0};  // x, y, w, h in the picture's pixels
};

struct Job {
  std::string where;              // "file:line", for messages
  std::vector<std::string> svgs;  // expanded documents
  std::vector<Output> outputs;
  uint64_t hash = 0;
};

// Throws std::runtime_error naming the manifest line on any mistake.
std::vector<Job> LoadManifest(const std::filesystem::path& artRoot);

uint64_t Fnv1a(const std::string& text, uint64_t seed = 1469598103934665603ull);

}  // namespace assetgen
