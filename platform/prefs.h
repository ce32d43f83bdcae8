// The persistent key-value preferences store: one SQLite file in the data folder.
#pragma once
#include <string>

namespace platform {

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
};

}  // namespace platform
