/*
 * Expands a template in one left-to-right pass, copying plain text through and replacing each
 * placeholder as it is met. The public entry starts a recursive worker at depth zero, and an
 * include runs the same worker one level deeper with the same root and parameters. Inserted text
 * is not scanned again, so braces inside a parameter value come out as they are.
 */
#include "Template.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "Colour.h"

namespace assetgen {
namespace {

std::string Expand(const std::filesystem::path& root, const std::string& file, const Params& params,
                   int depth) {
  // The first file has depth 0, so eight nested includes work and a ninth throws. This is what
  // stops a file that includes itself.
  if (depth > 8) throw std::runtime_error(file + ": includes nest too deeply");
  const std::string text = ReadTextFile(root / file);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    const size_t open = text.find("{{", pos);
    if (open == std::string::npos) {
      out.append(text, pos, std::string::npos);
      break;
    }
    out.append(text, pos, open - pos);
    const size_t close = text.find("}}", open);
    if (close == std::string::npos) throw std::runtime_error(file + ": unclosed {{");
    std::string expr = text.substr(open + 2, close - open - 2);
    pos = close + 2;
    if (!expr.empty() && expr[0] == '>') {
      out += Expand(root, expr.substr(1), params, depth + 1);
      continue;
    }
    std::string fallback;
    // Kept apart from the text so that {{name|}} counts as having an empty fallback.
    bool hasFallback = false;
    // Cut the fallback before the tone: {{skin:dark|#fff}} gives name skin, tone dark and fallback
    // #fff, and the tone is applied to the fallback as well.
    if (auto bar = expr.find('|'); bar != std::string::npos) {
      fallback = expr.substr(bar + 1);
      expr.resize(bar);
      hasFallback = true;
    }
    std::string tone;
    if (auto colon = expr.find(':'); colon != std::string::npos) {
      tone = expr.substr(colon + 1);
      expr.resize(colon);
    }
    std::string value;
    if (auto it = params.find(expr); it != params.end())
      value = it->second;
    else if (hasFallback)
      value = fallback;
    else
      throw std::runtime_error(file + ": parameter '" + expr + "' is not given");
    if (!tone.empty()) {
      auto toned = ApplyTone(value, tone);
      if (!toned) throw std::runtime_error(file + ": cannot apply tone '" + tone + "' to '" + value + "'");
      value = *toned;
    }
    out += value;
  }
  return out;
}

}  // namespace

std::string ReadTextFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string ExpandTemplate(const std::filesystem::path& artRoot, const std::string& file,
                           const Params& params) {
  return Expand(artRoot, file, params, 0);
}

}  // namespace assetgen
