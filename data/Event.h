// A multicast event: listeners run in subscription order, on the raiser's stack.
//
// A listener is an (object, member function) pair or a free function, so that unsubscribing can find
// the same pair again. A listener that throws stops the ones after it; the error reaches the raiser.
// Listeners whose engine object (node or component) is gone are skipped and dropped.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/scene.h"

template <class Signature>
class Event;

template <class... Args>
class Event<void(Args...)> {
 public:
  template <class T>
  void Subscribe(T* target, void (T::*method)(Args...)) {
    Listener l = Identify(target, method);
    l.call = [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); };
    if constexpr (std::is_base_of_v<platform::Object, T>) l.life = target->life();
    listeners_.push_back(std::move(l));
  }
  void Subscribe(void (*function)(Args...)) {
    Listener l = Identify(nullptr, function);
    l.call = function;
    listeners_.push_back(std::move(l));
  }

  // Removes the most recent listener with the same object and method (a no-op when there is none).
  template <class T>
  void Unsubscribe(T* target, void (T::*method)(Args...)) {
    Remove(Identify(target, method));
  }
  void Unsubscribe(void (*function)(Args...)) { Remove(Identify(nullptr, function)); }

  // Calls every listener subscribed when the raise began, in order. Listeners added during the raise
  // wait for the next one; listeners removed during it are not called.
  void Raise(Args... args) {
    Prune();
    auto snapshot = listeners_;
    for (auto& l : snapshot) {
      if (!Contains(l)) continue;
      if (l.life && !l.life->alive) continue;
      l.call(args...);
    }
  }

  int Count() {
    Prune();
    return static_cast<int>(listeners_.size());
  }
  void Clear() { listeners_.clear(); }

 private:
  struct Listener {
    const void* target = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    std::shared_ptr<platform::LifeToken> life;
    std::function<void(Args...)> call;
    std::uint64_t serial = 0;
    bool Same(const Listener& o) const {
      return target == o.target && *type == *o.type && method == o.method;
    }
  };

  template <class M>
  Listener Identify(const void* target, M method) {
    static_assert(sizeof(M) <= 2 * sizeof(void*), "unexpected member pointer size");
    Listener l;
    l.target = target;
    l.type = &typeid(M);
    std::memcpy(l.method.data(), &method, sizeof(M));
    l.serial = ++serial_;
    return l;
  }
  void Remove(const Listener& key) {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
      if (it->Same(key)) {
        listeners_.erase(std::next(it).base());
        return;
      }
    }
  }
  bool Contains(const Listener& l) const {
    for (auto& x : listeners_)
      if (x.serial == l.serial) return true;
    return false;
  }
  void Prune() {
    std::erase_if(listeners_, [](const Listener& l) { return l.life && !l.life->alive; });
  }

  std::vector<Listener> listeners_;
  std::uint64_t serial_ = 0;
};
