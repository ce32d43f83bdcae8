/*
 * Turns the manifest's text lines into jobs, each holding fully expanded SVG documents and the
 * pictures to make from them. LoadManifest reads the files in name order, splits each line into
 * tokens and either stores a named parameter set or passes the tokens to MakeJob. MakeJob merges
 * parameters, expands the template once per needed variant and points each output at its document
 * by index. The job's hash covers the documents and output settings, so it changes when the
 * picture would. Errors thrown on the way gain the file and line in LoadManifest.
 */
#include "Manifest.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {
namespace {

// Bump when rendering changes in a way that must redo every picture.
constexpr const char* kRenderVersion = "assetgen-4";

// Quotes only switch splitting on and off and are dropped, so key="a b" becomes the single token
// key=a b.
std::vector<std::string> Tokenize(const std::string& line) {
  std::vector<std::string> out;
  std::string cur;
  // `any` marks that a token has begun, which lets "" yield an empty token while runs of blanks
  // yield none.
  bool quoted = false, any = false;
  for (char ch : line) {
    if (ch == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (ch == ' ' || ch == '\t')) {
      if (any) out.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += ch;
      any = true;
    }
  }
  if (quoted) throw std::runtime_error("unbalanced quote");
  if (any) out.push_back(cur);
  return out;
}

// Mode switches every tintable template reads: fill, outline, detail and highlight opacity.
// The white mask is the shape in white with its shading kept as greys, so a tint keeps the shading;
// the line art is only what must stay untinted on top (details and highlights).
Params WithMode(Params p, const std::string& mode) {
  struct Mode {
    const char *name, *c, *fo, *oo, *dt, *ho;
  };
  // Columns follow the struct: name, then the values for c, fo, oo, do and ho. The mask modes
  // overwrite whatever the entry set, since a mask must not take on the entry's own colour or
  // opacities.
  static const Mode kModes[] = {{"white", "FFFFFF", "1", "1", "0", "0"},
                                {"line", "6E5A80", "0", "0", "0.5", "1"}};
  for (const auto& m : kModes) {
    if (mode != m.name) continue;
    p.insert_or_assign("c", std::string(m.c));
    p.insert_or_assign("fo", std::string(m.fo));
    p.insert_or_assign("oo", std::string(m.oo));
    p.insert_or_assign("do", std::string(m.dt));
    p.insert_or_assign("ho", std::string(m.ho));
  }
  // Fills gaps only. For "img", which matches no row above, the entry's own values therefore stay.
  p.try_emplace("fo", "1");
  p.try_emplace("oo", "1");
  p.try_emplace("do", "0.55");
  p.try_emplace("ho", "1");
  return p;
}

// Splits at the first '=', so a value may contain more of them. A key given twice keeps its last
// value.
Params ParseParams(const std::vector<std::string>& tok, size_t first) {
  Params params;
  for (size_t i = first; i < tok.size(); ++i) {
    auto eq = tok[i].find('=');
    if (eq == std::string::npos || eq == 0)
      throw std::runtime_error("expected key=value, got '" + tok[i] + "'");
    params[tok[i].substr(0, eq)] = tok[i].substr(eq + 1);
  }
  return params;
}

// "use=a,b" pulls in named parameter sets; the entry's own values win.
void ApplyUse(Params& params, const std::map<std::string, Params>& defs) {
  auto it = params.find("use");
  if (it == params.end()) return;
  std::stringstream names(it->second);
  std::string name;
  while (std::getline(names, name, ',')) {
    auto def = defs.find(name);
    if (def == defs.end()) throw std::runtime_error("unknown parameter set '" + name + "'");
    // insert never replaces a key, so the entry beats every set and an earlier set beats a later
    // one: with use=a,b a key found in both comes from a. A "use" inside a set is not followed,
    // because the entry's own "use" is already there.
    for (const auto& kv : def->second) params.insert(kv);
  }
}

// Params are merged before any option is read, so thumb, pad and crop may also come from a named
// set.
Job MakeJob(const std::filesystem::path& root, const std::vector<std::string>& tok, const std::string& where,
            const std::map<std::string, Params>& defs) {
  if (tok.size() < 3) throw std::runtime_error("expected KIND OUTPUT TEMPLATE");
  const std::string& kind = tok[0];
  const std::string& out = tok[1];
  const std::string& tpl = tok[2];
  Params params = ParseParams(tok, 3);
  ApplyUse(params, defs);
  std::string thumb = "contain";
  int pad = 8;
  if (auto it = params.find("thumb"); it != params.end()) thumb = it->second;
  if (auto it = params.find("pad"); it != params.end()) pad = std::stoi(it->second);
  // "t.key=value" changes a parameter for the thumbnail only.
  Params thumbParams;
  // Built in two passes so that overrides always land on top of the plain values. With strap=40
  // t.strap=10 the picture gets 40 and the thumbnail 10.
  for (const auto& [key, value] : params)
    if (key.rfind("t.", 0) != 0) thumbParams[key] = value;
  // Set only by a real override; otherwise the thumbnail can share the main document and no second
  // one is expanded.
  bool thumbOwn = false;
  for (const auto& [key, value] : params)
    if (key.rfind("t.", 0) == 0 && key.size() > 2) {
      thumbParams[key.substr(2)] = value;
      thumbOwn = true;
    }
  bool cropped = false;
  double crop[4] = {0, 0, 0, 0};
  if (auto it = params.find("crop"); it != params.end()) {
    std::stringstream ss(it->second);
    std::string part;
    int n = 0;
    while (std::getline(ss, part, ',') && n < 4) crop[n++] = std::stod(part);
    // A box without area is refused here because the thumbnail would have nothing to frame.
    if (n != 4 || crop[2] <= 0 || crop[3] <= 0) throw std::runtime_error("crop needs X,Y,W,H");
    cropped = true;
  }

  Job job;
  job.where = where;
  if (kind == "pic" || kind == "check") {
    job.svgs.push_back(ExpandTemplate(root, tpl, WithMode(params, "img")));
    job.outputs.push_back({out, 0, Fit::Native, 0});
    job.outputs.back().check = kind == "check";
  } else if (kind == "item" || kind == "tint") {
    job.svgs.push_back(ExpandTemplate(root, tpl, WithMode(params, "img")));
    job.outputs.push_back({out + "img", 0, Fit::Native, 0});
    if (thumb == "contain" || thumb == "cover") {
      // Index 0 is the main picture's document, pushed just above.
      int from = 0;
      if (thumbOwn) {
        job.svgs.push_back(ExpandTemplate(root, tpl, WithMode(thumbParams, "img")));
        from = int(job.svgs.size()) - 1;
      }
      Output o{out + "thumb", from, thumb == "cover" ? Fit::Cover : Fit::Contain, pad};
      o.cropped = cropped;
      std::copy(crop, crop + 4, o.crop);
      job.outputs.push_back(o);
    } else {
      // A thumbnail of its own is drawn as it stands, or framed like a picture with thumbfit=contain.
      job.svgs.push_back(ExpandTemplate(root, thumb, WithMode(thumbParams, "img")));
      const bool frame = params.count("thumbfit") && params.at("thumbfit") == "contain";
      job.outputs.push_back({out + "thumb", int(job.svgs.size()) - 1, frame ? Fit::Contain : Fit::Native,
                             frame ? pad : 0});
    }
    // The masks use the main parameters, not the thumbnail's, so that they line up with the "img"
    // picture.
    if (kind == "tint") {
      job.svgs.push_back(ExpandTemplate(root, tpl, WithMode(params, "white")));
      job.outputs.push_back({out + "white", int(job.svgs.size()) - 1, Fit::Native, 0});
      job.svgs.push_back(ExpandTemplate(root, tpl, WithMode(params, "line")));
      job.outputs.push_back({out + "line", int(job.svgs.size()) - 1, Fit::Native, 0});
    }
  } else {
    throw std::runtime_error("unknown kind '" + kind + "'");
  }
  // `where` is left out, so moving an entry to another line does not count as a change. Any new
  // Output field that affects the picture has to be added below, or a change to it would go
  // unnoticed.
  uint64_t h = Fnv1a(kRenderVersion);
  for (const auto& s : job.svgs) h = Fnv1a(s, h);
  for (const auto& o : job.outputs)
    h = Fnv1a(o.path + "|" + std::to_string(o.svg) + "|" + std::to_string(int(o.fit)) + "|" +
                  std::to_string(o.pad) + "|" + std::to_string(o.check) + "|" + std::to_string(o.cropped) + "|" +
                  std::to_string(o.crop[0]) + "," + std::to_string(o.crop[1]) + "," +
                  std::to_string(o.crop[2]) + "," + std::to_string(o.crop[3]),
              h);
  job.hash = h;
  return job;
}

}  // namespace

// Passing an earlier result as the seed continues that hash, so hashing "a" and then "b" equals
// hashing "ab" in one go.
uint64_t Fnv1a(const std::string& text, uint64_t seed) {
  uint64_t h = seed;
  // Unsigned, so that bytes above 127 are not sign-extended into the upper bits of the hash.
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  return h;
}

std::vector<Job> LoadManifest(const std::filesystem::path& artRoot) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(artRoot / "manifest"))
    if (entry.path().extension() == ".txt") files.push_back(entry.path());
  // Directory order is unspecified; sorting makes the order of jobs and definitions the same on
  // every machine.
  std::sort(files.begin(), files.end());
  std::vector<Job> jobs;
  std::set<std::string> seen;
  // Shared by all files, so a set must be defined earlier in the same file or in a file that sorts
  // before it. Defining a name again affects later entries only, since jobs already made hold
  // expanded text.
  std::map<std::string, Params> defs;
  for (const auto& file : files) {
    std::istringstream in(ReadTextFile(file));
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      // Files with Windows line ends would otherwise carry the '\r' into the last value.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const std::string where = file.filename().string() + ":" + std::to_string(number);
      try {
        auto tok = Tokenize(line);
        if (tok.empty() || tok[0][0] == '#') continue;
        if (tok[0] == "def") {
          if (tok.size() < 2) throw std::runtime_error("expected def NAME key=value...");
          defs[tok[1]] = ParseParams(tok, 2);
          continue;
        }
        Job job = MakeJob(artRoot, tok, where, defs);
        // Compares the final names with their suffixes, across all files, so a "pic" named like an
        // item's thumbnail is caught too.
        for (const auto& o : job.outputs)
          if (!seen.insert(o.path).second) throw std::runtime_error("output " + o.path + " is made twice");
        jobs.push_back(std::move(job));
      } catch (const std::exception& e) {
        // The first mistake ends the whole load; no partial list is returned.
        throw std::runtime_error(where + ": " + e.what());
      }
    }
  }
  return jobs;
}

}  // namespace assetgen
