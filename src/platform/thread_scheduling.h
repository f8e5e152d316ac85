#pragma once
// Which of the program's threads the scheduler should favour. The readers
// must get the processor as soon as their port has bytes: a pty or a USB
// serial driver holds only a few kilobytes, and what does not fit is lost.
// The thread that cuts, renders and shows the packets (the programs' main
// thread) is bulk work: it may wait a few milliseconds without harm. Linux
// lets any thread mark itself as batch work, which stops it from preempting
// a thread that just woke, and switch back; no privilege is needed for
// either.

#include "core/error.h"

namespace lorvex {

// The calling thread becomes batch work. Threads it starts afterwards
// inherit that; the readers switch back with ScheduleAsReader.
[[nodiscard]] Error ScheduleAsBulkWork();
// The calling thread is scheduled normally (its reading must not wait).
[[nodiscard]] Error ScheduleAsReader();

}  // namespace lorvex
