// An in-memory key-value store installed for the game code for the length of a test.
#pragma once

#include <memory>

#include "platform/Prefs.h"

namespace Velmora::Testing {

class ScopedMemoryStore {
 public:
  ScopedMemoryStore() : store_(Platform::PrefsStore::InMemory()) {
    Platform::Prefs::Install(store_.get());
  }
  ~ScopedMemoryStore() { Platform::Prefs::Install(nullptr); }
  ScopedMemoryStore(const ScopedMemoryStore&) = delete;
  ScopedMemoryStore& operator=(const ScopedMemoryStore&) = delete;

  Platform::PrefsStore& store() { return *store_; }

 private:
  std::unique_ptr<Platform::PrefsStore> store_;
};

}  // namespace Velmora::Testing
