// Work spread over threads in fixed chunks. Which thread takes which chunk varies from run to run,
// so callers write each result into its own slot by index and never combine across chunks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

class ProgressBar;

// Each worker's stack: the usual 8 MB, whatever the process's stack limit (ulimit -s) says.
inline constexpr std::size_t kWorkerStackBytes = std::size_t{8} << 20;
// What the work needs at the least, with room to spare (a run and the command's frames take under
// 100 KB): the calling thread does the work when it has no thread, and a small stack limit
// (ulimit -s 64) leaves it too little, so then it works over a stack of this size.
inline constexpr std::size_t kLeastWorkStackBytes = std::size_t{1} << 20;

// Calls work(begin, end) for consecutive chunks of `chunk` indices covering [0, count), on
// `threads` threads of its own (at least one); returns when all are done. Meanwhile the calling
// thread redraws `progress`, when given, about ten times a second. Threads the system will not
// make are noted (TakeThreadShortfall) and the work runs on those it made, or on the calling thread
// when there are none. An exception thrown by `work` stops the rest and is thrown again here.
void ParallelFor(std::int32_t count, std::int32_t chunk, std::int32_t threads,
                 const std::function<void(std::int32_t begin, std::int32_t end)>& work,
                 ProgressBar* progress = nullptr);

// Threads asked for (the caller's count, also where its work needed fewer) and run on (the calling
// thread counts when none was made) by the worst-served ParallelFor since the last call; asked is 0
// when every thread the work needed was made. Clears the record.
struct ThreadShortfall {
  std::int32_t asked = 0;
  std::int32_t made = 0;
};
ThreadShortfall TakeThreadShortfall();
// Records a shortfall of threads made outside ParallelFor, as ParallelFor records its own.
void NoteThreadShortfall(std::int32_t asked, std::int32_t made);

// The processors this process may run on (its affinity, which taskset and container limits
// narrow), at least 1.
std::int32_t DefaultThreadCount();
