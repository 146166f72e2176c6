// qvl::AsynchronousJob_c: one piece of work of one kind that runs on a job
// manager worker and keeps its result until the main thread takes it. The
// job is busy while queued or running and done once its function returned.
// Without a job manager the work runs at once, inside Start.
#pragma once

#include "engine/core/thread/CriticalSection.h"
#include "engine/core/thread/JobCounter.h"
#include "engine/core/thread/JobManager.h"

namespace qvl {

template <typename R>
class AsynchronousJob_c {
 public:
  using Function_t = R (*)(void* argument);

  AsynchronousJob_c() = default;
  AsynchronousJob_c(const AsynchronousJob_c&) = delete;
  AsynchronousJob_c& operator=(const AsynchronousJob_c&) = delete;
  ~AsynchronousJob_c() { m_counter.Wait(); }

  // Queues function(argument); false while the job is busy, for a null
  // function or when the job manager refuses it.
  bool Start(Function_t function, void* argument, int priority) {
    if (IsBusy() || !function) return false;
    m_function = function;
    m_argument = argument;
    JobManager_c* jobs = JobManager_c::GetInstance();
    if (!jobs || jobs->GetWorkerCount() == 0) {
      Run(this, nullptr);
      return true;
    }
    return jobs->AddJob(priority, &Run, this, nullptr, &m_counter, "AsynchronousJob_c");
  }
  bool IsBusy() { return m_counter.IsBusy(); }
  void Wait() { m_counter.Wait(); }
  bool IsDone() {
    ScopedLock_c hold(&m_resultLock);
    return m_done;
  }
  void ClearDone() {
    ScopedLock_c hold(&m_resultLock);
    m_done = false;
  }
  R GetResult() {
    ScopedLock_c hold(&m_resultLock);
    return m_result;
  }

 private:
  static void Run(void* job, void*) {
    auto* self = static_cast<AsynchronousJob_c*>(job);
    ScopedLock_c hold(&self->m_resultLock);
    self->m_done = false;
    self->m_result = self->m_function(self->m_argument);
    self->m_done = true;
  }

  JobCounter_c m_counter;
  Function_t m_function = nullptr;
  void* m_argument = nullptr;
  R m_result{};
  bool m_done = false;
  CriticalSection_c m_resultLock;
};

}  // namespace qvl
