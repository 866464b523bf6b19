#include "threads/WorkerTeam.h"

#include <oneapi/tbb/task_arena.h>

#include <thread>

#include "threads/Eventcount.h"

namespace orb::threads {

namespace {

// The handout word: tag, participants and the next worker number to take.
struct Handout {
  std::uint32_t tag = 0;
  int participants = 0, next = 0;  // each below 256

  static Handout Of(std::uint64_t word) {
    return {static_cast<std::uint32_t>(word >> 32), static_cast<int>(word >> 8 & 0xff), static_cast<int>(word & 0xff)};
  }
  std::uint64_t Word() const {
    return std::uint64_t{tag} << 32 | static_cast<std::uint64_t>(participants) << 8 | static_cast<std::uint64_t>(next);
  }
  bool Open() const { return tag != 0 && next < participants; }
};

}  // namespace

struct WorkerTeam::Arena {
  // One slot is kept for a thread that enters the arena; no one does, so
  // the workers run on threads - 1 of oneTBB's threads.
  explicit Arena(int threads) : arena(threads, 1) {}
  oneapi::tbb::task_arena arena;
};

WorkerTeam::WorkerTeam(Job job, void* context) : job_(job), context_(context) {}

WorkerTeam::~WorkerTeam() { WaitForJobs(); }

void WorkerTeam::SetSize(int threads) {
  threads = threads < 1 ? 1 : threads;
  if (threads == size_) return;
  WaitForJobs();
  arena_.reset();
  size_ = threads;
  if (threads > 1) arena_ = std::make_unique<Arena>(threads);
}

void WorkerTeam::Start(int participants, std::uint32_t tag) {
  if (participants > size_) participants = size_;
  if (participants < 2) return;
  handout_.store(Handout{tag, participants, 1}.Word(), std::memory_order_seq_cst);
  // A worker counted here looks at the handout again before it leaves: in
  // a job, when the job returns; lingering, when the handout changes; and
  // leaving, once more after it stopped counting itself (Serve). So it takes
  // a number; one that stopped before may take one too, and a worker that
  // finds none free lingers or leaves.
  const int lingering = lingering_.load(std::memory_order_seq_cst);
  for (int worker = 1 + lingering; worker < participants; ++worker) {
    inFlight_.fetch_add(1, std::memory_order_relaxed);
    arena_->arena.enqueue([this] {
      Serve();
      if (inFlight_.fetch_sub(1, std::memory_order_acq_rel) == 1) inFlight_.notify_all();
    });
  }
}

void WorkerTeam::Serve() {
  // Counted in lingering_ from its first wait to its leaving, jobs included:
  // a worker in a job looks at the handout again when the job returns, so
  // Start need not hand it over to oneTBB anew, and a run's steps cost the
  // worker no change of the shared count.
  bool counted = false;
  std::uint64_t word = handout_.load(std::memory_order_seq_cst);
  for (;;) {
    if (Handout::Of(word).Open()) {
      // One add a worker takes a number, however many see the handout at
      // once (a compare-exchange would fail for all but one, and the others
      // would go round again). One that adds after the last number is gone
      // takes none; each worker adds in vain at most once a Start, so the
      // next number stays far below the bits of the participants.
      const Handout h = Handout::Of(handout_.fetch_add(1, std::memory_order_seq_cst));
      if (h.Open()) job_(context_, h.next, h.tag);
      word = handout_.load(std::memory_order_seq_cst);
      continue;
    }
    if (Handout::Of(word).tag == 0) break;
    if (!counted) {
      lingering_.fetch_add(1, std::memory_order_seq_cst);
      counted = true;
      word = handout_.load(std::memory_order_seq_cst);  // a Start may have read the count before
      continue;
    }
    if (SpinForChange(handout_, word, std::chrono::nanoseconds(LingerNs)) != word) {
      word = handout_.load(std::memory_order_seq_cst);
      continue;
    }
    // Leaving: no longer counted, and then one more look, for a Start that
    // read the count before.
    lingering_.fetch_sub(1, std::memory_order_seq_cst);
    counted = false;
    const std::uint64_t last = handout_.load(std::memory_order_seq_cst);
    if (last == word) return;
    word = last;
  }
  if (counted) lingering_.fetch_sub(1, std::memory_order_seq_cst);
}

void WorkerTeam::WaitForJobs() {
  // Every number of the last Start is taken (each worker handed out runs,
  // however late), then the lingering workers are sent away.
  while (Handout::Of(handout_.load(std::memory_order_acquire)).Open()) std::this_thread::yield();
  handout_.store(0, std::memory_order_seq_cst);
  for (int n = inFlight_.load(std::memory_order_acquire); n != 0; n = inFlight_.load(std::memory_order_acquire))
    inFlight_.wait(n, std::memory_order_acquire);
}

}  // namespace orb::threads
