// The app's private data folder, the public camera folder, and whole-file operations on them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Files {
 public:
  // Folders chosen at start-up (--data-dir / --pictures-dir or the XDG defaults). Created on demand.
  static void SetDataPath(const std::string& path);
  static void SetPicturesPath(const std::string& path);
  // The data folder, like an app's persistent data path; created if missing.
  static const std::string& DataPath();
  // The public camera folder; created if missing.
  static const std::string& PicturesPath();
  // Default folders from the XDG environment.
  static std::string DefaultDataPath();
  static std::string DefaultPicturesPath();

  static bool Exists(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  // Creates the folder and its parents; true if it exists afterwards.
  static bool CreateDirectory(const std::string& path);
  // Whole file as bytes; none when it cannot be read.
  static std::optional<std::string> Read(const std::string& path);
  // Replaces the whole file atomically (temporary file in the same folder, fsync, rename, fsync of the
  // folder): readers see the old or the new content, never a mix. Returns false (and logs) on failure,
  // leaving the old file whole.
  static bool WriteAtomic(const std::string& path, std::string_view bytes);
  // Deletes a file; true if it is gone afterwards.
  static bool Delete(const std::string& path);
  // Moves a damaged file aside as "<path>.damaged-<stamp>[-n]" without ever overwriting an earlier one;
  // returns the new path, or none on failure.
  static std::optional<std::string> MoveAside(const std::string& path, const std::string& reason);
};

}  // namespace platform
