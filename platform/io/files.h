// The app's private data folder, the public camera folder, and whole-file operations on them.
#pragma once
#include <cstddef>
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
  // A regular file (after links): what a picture or sound loader may open without waiting on a FIFO.
  static bool IsRegularFile(const std::string& path);
  static bool DirectoryExists(const std::string& path);
  // Creates the folder and its parents; true if it exists afterwards.
  static bool CreateDirectory(const std::string& path);
  // Size limits of the kinds of file we read whole. A file past its limit reads as none.
  static constexpr std::size_t kSettingsLimit = 1 << 20;
  static constexpr std::size_t kSaveFileLimit = 16 << 20;
  static constexpr std::size_t kTextResourceLimit = 32 << 20;
  static constexpr std::size_t kScriptLimit = 4 << 20;
  // An encoded picture the game wrote (a slot's outfit, a photograph): a screen's worth of PNG.
  static constexpr std::size_t kPictureLimit = 64 << 20;
  static constexpr std::size_t kDefaultLimit = 256 << 20;
  // Whole file as bytes; none when it cannot be read, is not a regular file (a FIFO, a device, a folder:
  // never waited on) or holds more than limit bytes (found from its size before reading, and again while
  // reading, so a file that never ends stops there). why, when given, receives the reason.
  static std::optional<std::string> Read(const std::string& path, std::size_t limit = kDefaultLimit,
                                         std::string* why = nullptr);
  // Whether a writer may put a file at path: nothing is there, or a regular file is (never a link, a
  // device or a FIFO). why, when given, receives the reason it may not.
  static bool IsWritableTarget(const std::string& path, std::string* why = nullptr);
  // Opens path for appending, creating it if missing, only as a regular file: a link there is not
  // followed, a FIFO or a device is never waited on. Returns the descriptor (blocking, close-on-exec),
  // or -1 with the reason in why.
  static int OpenAppend(const std::string& path, std::string* why = nullptr);
  // Replaces the whole file atomically (temporary file in the same folder, fsync, rename, fsync of the
  // folder): readers see the old or the new content, never a mix. Returns false (and logs) on failure,
  // leaving the old file whole.
  static bool WriteAtomic(const std::string& path, std::string_view bytes);
  // Removes temporary files that a killed WriteAtomic left behind in folder and its subfolders down to
  // depth levels (links are not followed); only our own naming, and only files older than a minute, so a
  // write that another running copy has under way is left alone. Returns how many were removed.
  static int RemoveStaleTemporaries(const std::string& folder, int depth = 4);
  // Deletes a file; true if it is gone afterwards.
  static bool Delete(const std::string& path);
  // Moves a damaged file aside as "<path>.damaged-<stamp>[-n]" without ever overwriting an earlier one;
  // returns the new path, or none on failure.
  static std::optional<std::string> MoveAside(const std::string& path, const std::string& reason);
};

}  // namespace platform
