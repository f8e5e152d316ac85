/*
 * Switches the calling thread between Linux scheduling policies with pthread_setschedparam and
 * turns a failure into an Error naming the wanted role and the system's reason.
 */
#include "platform/thread_scheduling.h"

#include <pthread.h>
#include <sched.h>

#include <cstring>
#include <string>

namespace lorvex {

namespace {

Error SetPolicy(int policy, const char* what) {
  sched_param param{};
  // SCHED_BATCH and SCHED_OTHER accept only priority 0.
  param.sched_priority = 0;
  if (const int err = pthread_setschedparam(pthread_self(), policy, &param); err != 0) {
    return Error::Make(ErrorCode::kIo,
                       std::string("Cannot schedule the thread as ") + what + ": " +
                           std::strerror(err));
  }
  return Error::None();
}

}  // namespace

Error ScheduleAsBulkWork() { return SetPolicy(SCHED_BATCH, "batch work"); }

Error ScheduleAsReader() { return SetPolicy(SCHED_OTHER, "a reader"); }

}  // namespace lorvex
