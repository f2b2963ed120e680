#pragma once

#include "platform/store/store_base.h"

namespace vk {

// A store that persists nothing: tests and the headless harness use it. It counts the flushes
// that would have written, so callers can check that flushing happens when it should.
class MemoryStore final : public SaveStore {
  public:
    int WriteCount() const { return write_count_; }

  protected:
    bool WriteChanges(const StoreChanges& changes) override;

  private:
    int write_count_ = 0;
};

}  // namespace vk
