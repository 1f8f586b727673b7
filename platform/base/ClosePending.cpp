#include "platform/base/ClosePending.h"

#include <atomic>

namespace {
// Set and cleared on the dialog's thread; read there and by the audio calls.
std::atomic<bool> g_bClosePending{false};
} // namespace

bool IsClosePending() { return g_bClosePending.load(std::memory_order_acquire); }

void SetClosePending(bool bPending) { g_bClosePending.store(bPending, std::memory_order_release); }
