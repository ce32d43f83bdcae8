// A fresh folder for one test, removed with everything in it when the object goes.
#pragma once
#include <string>

namespace testing_support {

class TempDir {
 public:
  // Creates "<TMPDIR or /tmp>/lumoria-<label>-XXXXXX".
  explicit TempDir(const std::string& label = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string File(const std::string& name) const;
  // Writes a file below the folder (creating its folders); throws on failure.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

}  // namespace testing_support
