// Storage shared by the per-frame callback services (tweens, delayed calls): pooled records
// addressed by checked handles, walked in creation order.
//
// Records live in a deque, so a callback that creates records never moves the record whose
// callback is running. Ending a record only marks it dead; it is cleared and reused at the
// next Sweep, which the service calls at the end of its step, so no callback is destroyed
// while it runs. Reused slots get a new generation, which empties old handles.
//
// `Record` needs `uint32_t generation = 1` and `bool alive = false` and must be default
// constructible; a reused record is reset to its default state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace Velmora::Platform {

template <class Record>
class StepPool {
 public:
  struct Slot {
    uint32_t index;
    uint32_t generation;
  };

  // Counts nested calls that run callbacks (a step, a kill that completes); exception safe.
  class BusyScope {
   public:
    explicit BusyScope(StepPool& pool) : pool_(pool) { ++pool_.busy_; }
    ~BusyScope() { --pool_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    StepPool& pool_;
  };

  bool Busy() const { return busy_ > 0; }

  // A live record for the handle's index and generation, else null.
  Record* Find(uint32_t index, uint32_t generation) {
    if (generation == 0 || index >= records_.size()) return nullptr;
    Record& r = records_[index];
    return r.generation == generation && r.alive ? &r : nullptr;
  }

  // A fresh live record, last in creation order.
  Slot Create() {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(records_.size());
      records_.emplace_back();
      free_.reserve(records_.size());  // so Sweep never allocates
    }
    order_.push_back(index);
    records_[index].alive = true;
    return {index, records_[index].generation};
  }

  // Number of records in creation order right now; records created later come after it.
  size_t Count() const { return order_.size(); }
  Record& At(size_t position) { return records_[order_[position]]; }

  // Calls f on every live record that exists when the walk starts.
  template <class F>
  void ForEachLive(F&& f) {
    BusyScope scope(*this);
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
      Record& r = At(i);
      if (r.alive) f(r);
    }
  }

  // Clears dead records for reuse and drops them from the creation order.
  void Sweep() {
    size_t kept = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
      const uint32_t index = order_[i];
      Record& r = records_[index];
      if (r.alive) {
        order_[kept++] = index;
        continue;
      }
      const uint32_t generation = r.generation + 1;
      r = Record{};
      r.generation = generation == 0 ? 1 : generation;
      free_.push_back(index);
    }
    order_.resize(kept);
  }

  // Ends every record without running anything. Generations keep counting, so handles taken
  // before stay empty. While callbacks run, the next sweep does the clearing.
  void Clear() {
    for (Record& r : records_) r.alive = false;
    if (!Busy()) Sweep();
  }

 private:
  std::deque<Record> records_;
  std::vector<uint32_t> order_;  // live and recently dead records, in creation order
  std::vector<uint32_t> free_;
  int busy_ = 0;
};

// Runs `f`; an exception escaping it is logged as "<failure>: <what>" and reported by
// returning false, so one failing callback never stops the others of a step.
template <class F>
bool CallGuarded(std::string_view failure, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::Write(std::string(failure) + ": " + e.what());
  } catch (...) {
    Log::Write(std::string(failure));
  }
  return false;
}

}  // namespace Velmora::Platform
