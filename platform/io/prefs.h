// The persistent key-value preferences store: one SQLite file in the data folder.
#pragma once
#include <string>
#include <vector>

namespace platform {

// Writes gathered to be committed together by Prefs::Commit: all of them land, or none.
class PrefsBatch {
 public:
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  // Adds every write of other after these.
  void Append(const PrefsBatch& other) { ops_.insert(ops_.end(), other.ops_.begin(), other.ops_.end()); }
  bool empty() const { return ops_.empty(); }

  struct Op {
    enum class Kind { Int, Text, Delete } kind;
    std::string key;
    std::string text;
    int number = 0;
  };
  const std::vector<Op>& ops() const { return ops_; }

 private:
  std::vector<Op> ops_;
};

class Prefs {
 public:
  // Opens the store at path (creating it). A damaged file is moved aside with a log line and a fresh
  // store is opened; this never fails the start-up.
  static void Open(const std::string& path);
  // Closes the store (tests reopen it to prove durability).
  static void Close();
  static bool IsOpen();
  // The store's file in the data folder; a read or write before Open() opens this one.
  static std::string DefaultPath();

  // Every write is durable when it returns. A read of a key stored with another type gives the default.
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static float GetFloat(const std::string& key, float fallback = 0.0f);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Commits every write of batch in one transaction, durable when it returns true; on false nothing of
  // it was written (a kill during the commit leaves the store as it was before, or with all of it).
  static bool Commit(const PrefsBatch& batch);
};

}  // namespace platform
