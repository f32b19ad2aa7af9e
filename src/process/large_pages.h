#pragma once

namespace pv {

// On Linux systems that hand out large memory pages only on request, starts the program anew
// with the C library told to request them, and returns only when that is not needed or not
// possible. Reading a large portfolio file touches tens of megabytes of fresh memory; in 4 KB
// pages every touch of a new page is a fault, which on virtual machines costs more than the
// work done on the page. Large pages make the whole run about twice as fast there.
// PENNYVALE_NO_LARGE_PAGES=1 leaves the process as it started.
void restartWithLargePagesIfUseful(char** argv);

}  // namespace pv
