#pragma once

namespace pv {

// The program rebuilds large row tables many times a second while the user works; keeping
// freed memory in the heap (instead of handing it back and faulting it in again) makes each
// rebuild several times cheaper on virtual machines. Call once at start.
void keepFreedMemoryInTheHeap();

}  // namespace pv
