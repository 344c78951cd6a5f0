// A multicast list of callbacks that subscribers join and leave with a token.
//
// Invoke calls the callbacks that were subscribed when the call started, in the order
// they subscribed: one added during the call is first called next time, and one removed
// during the call is still called this time (the set is taken when the call starts).
// Nothing is allocated per call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Velmora::Platform {

template <class... Args>
class Callbacks {
 public:
  using Token = uint64_t;  // 0 is never handed out

  Token Add(std::function<void(Args...)> callback) {
    Token token = ++lastToken_;
    entries_.push_back(std::make_unique<Entry>(Entry{token, std::move(callback), false}));
    return token;
  }

  // Returns true when the token was subscribed.
  bool Remove(Token token) {
    for (auto& e : entries_) {
      if (e->token == token && !e->removed) {
        e->removed = true;
        ++removedCount_;
        if (depth_ == 0) Compact();
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (auto& e : entries_) e->removed = true;
    removedCount_ = entries_.size();
    if (depth_ == 0) Compact();
  }

  // Number of live subscriptions.
  size_t Count() const { return entries_.size() - removedCount_; }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) {
    const size_t count = entries_.size();
    ++depth_;
    for (size_t i = 0; i < count; ++i) {
      // Entries live on the heap, so a callback that subscribes (growing the vector)
      // does not move the callable that is running.
      Entry& entry = *entries_[i];
      entry.callback(args...);
    }
    --depth_;
    if (depth_ == 0 && removedCount_ > 0) Compact();
  }

 private:
  struct Entry {
    Token token;
    std::function<void(Args...)> callback;
    bool removed;
  };

  void Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
    removedCount_ = 0;
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  size_t removedCount_ = 0;
  Token lastToken_ = 0;
  int depth_ = 0;
};

}  // namespace Velmora::Platform
