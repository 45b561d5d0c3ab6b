#pragma once

// Pixels about to be painted, mapped into memory in one request.
//
// The memory of a fresh picture is mapped a page (4 KB) at a time, as it is first written: one
// page fault each, about 300 for the window's first frame and 130 for the graph. Where a fault is
// dear, as on a virtual machine, one request for all of them costs a fraction of that (measured
// on ours: 3.1 ms for 300 faults, 1.2 ms for one request covering the same 300 pages). Only the
// pages lying wholly inside the picture are asked for; its contents do not change.
//
//   PrefaultPixels(QImage(385, 353, QImage::Format_RGB32))  -> true on Linux 5.14 and later
//   PrefaultPixels(QImage())                                -> false: nothing to map
//
// Where the system lacks the request (Linux before 5.14, other systems) it answers false and
// nothing changes: the pages are then mapped one by one as before.

#include <QImage>

namespace rsq::graph {

bool PrefaultPixels(const QImage& image);

}  // namespace rsq::graph
