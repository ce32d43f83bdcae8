// A dictionary that enumerates in insertion order, as the catalogues must (cells appear in line order).
#pragma once
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

template <class K, class V>
class OrderedMap {
 public:
  using Entry = std::pair<K, V>;

  // Adds a new key; a key already present is an error (two catalogue records with one id).
  void Add(const K& key, V value) {
    auto [it, inserted] = index_.try_emplace(key, entries_.size());
    if (!inserted) throw std::invalid_argument("an entry with the same key already exists: " + KeyText(key));
    entries_.emplace_back(key, std::move(value));
  }
  // The value of a key; a missing key is an error.
  V& operator[](const K& key) { return entries_[IndexOf(key)].second; }
  const V& operator[](const K& key) const { return entries_[IndexOf(key)].second; }
  V& at(const K& key) { return (*this)[key]; }
  const V& at(const K& key) const { return (*this)[key]; }
  // Pointer to the value, or null when the key is missing.
  V* TryGet(const K& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const V* TryGet(const K& key) const { return const_cast<OrderedMap*>(this)->TryGet(key); }
  bool ContainsKey(const K& key) const { return index_.count(key) != 0; }
  std::size_t Count() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  void Reserve(std::size_t n) {
    entries_.reserve(n);
    index_.reserve(n);
  }

  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  static std::string KeyText(const K& key) {
    if constexpr (std::is_arithmetic_v<K>)
      return std::to_string(key);
    else
      return "(key)";
  }
  std::size_t IndexOf(const K& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) throw std::out_of_range("the key is not in the dictionary: " + KeyText(key));
    return it->second;
  }
  std::vector<Entry> entries_;
  std::unordered_map<K, std::size_t> index_;
};
