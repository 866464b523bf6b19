#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/Extended.h"

// The figures of a run over its steps, for plots and an export. A long run
// must not grow without bound, so the series holds at most a fixed number of
// samples: when it is full it drops every second one and from then on keeps
// only every second sample offered, so the kept samples stay evenly spread
// over the whole run whatever its length.
namespace orb {

struct DiagnosticsSample {
  std::int64_t step = 0;
  Extended kinetic = 0, potential = 0, total = 0;
  Extended drift = 0;             // relative energy drift since the scene was loaded
  Extended closestDistance = 0;   // 0 without a pair
};

class DiagnosticsSeries {
 public:
  // A series of at most `capacity` samples (at least 2).
  explicit DiagnosticsSeries(std::size_t capacity);

  // Offers the next sample; it is kept when it falls on the current stride.
  void add(const DiagnosticsSample& sample);
  // Forgets every sample and starts again at stride 1.
  void clear();

  // The kept samples, oldest first.
  const std::vector<DiagnosticsSample>& samples() const { return samples_; }
  // Every how many offered samples one is kept: 1, 2, 4, ...
  std::size_t stride() const { return stride_; }
  std::size_t capacity() const { return capacity_; }

 private:
  std::size_t capacity_;
  std::size_t stride_ = 1;
  std::size_t offered_ = 0;  // since the last clear
  std::vector<DiagnosticsSample> samples_;
};

}  // namespace orb
