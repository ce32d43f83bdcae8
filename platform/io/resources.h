// Resources addressed by path without extension under the built Resources/ folder.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A background load. It completes on a later frame than the one it was asked in, never the same.
class ResourceRequest {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }
  // The text that was loaded; none when the resource is missing.
  const std::optional<std::string>& text() const { return text_; }
  const std::string& path() const { return path_; }

  // Internal (the engine completes it).
  std::string path_;
  std::optional<std::string> text_;
  bool done_ = false;
  long requested_frame_ = 0;
};

class Resources {
 public:
  // The Resources/ folder (found beside the executable, or under the install prefix).
  static void SetRoot(const std::string& root);
  static const std::string& Root();
  // Finds Resources/ for an executable at exe_path; empty when there is none.
  static std::string FindRoot(const std::string& exe_path);

  // Full file path of a resource: tries the extensions in order; none when missing.
  static std::optional<std::string> Resolve(const std::string& path, const std::vector<std::string>& exts);
  // Text resource ("total_dressup" → total_dressup.json or .txt); none when missing.
  static std::optional<std::string> LoadText(const std::string& path);
  // Background load of a text resource.
  static std::shared_ptr<ResourceRequest> LoadTextAsync(const std::string& path);
  // The frame being run: a background load records it and completes only in a later frame. The frame loop
  // sets it at the start of each frame (Pump also advances it).
  static void SetCurrentFrame(long frame);
  static long CurrentFrame();
  // Completes background loads asked before this frame; the frame loop calls it once per frame.
  static void Pump(long frame);
  // Whether background loads are waiting to complete.
  static bool HasPending();
};

}  // namespace platform
