// Base of the plain (non-component) managers: one instance per class, made on first use.
//
//   class DataManager : public SingleTon<DataManager> { ... };
//   SingleTon<DataManager>::Instance().Coin();
#pragma once
#include <memory>

template <class T>
class SingleTon {
 public:
  // The one instance, constructed on the first call.
  static T& Instance() {
    if (!_instance) _instance = std::make_unique<T>();
    return *_instance;
  }
  static bool HasInstance() { return _instance != nullptr; }
  // Drops the instance so that the next use starts from scratch (tests, a fresh engine).
  static void ResetInstance() { _instance.reset(); }

 protected:
  SingleTon() = default;

 private:
  static inline std::unique_ptr<T> _instance;
};
