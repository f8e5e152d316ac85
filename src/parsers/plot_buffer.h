#pragma once
// The value buffers of the parsers: a ring of 524,288 (time, value) points
// that the charts read. Appending overwrites the oldest point and never
// allocates; the memory is reserved once and its pages are committed only as
// points reach them, so 17 buffers (about 140 MB) cost nothing until used.

#include <cstddef>
#include <cstdint>

#include "core/reserved_array.h"
#include "core/time_stamp.h"

namespace lorvex {

struct PlotPoint {
  TimeStamp time = 0.0;  // 0: an empty entry
  int64_t value = 0;
};

class PlotBuffer {
 public:
  static constexpr std::size_t kPoints = 524'288;
  static constexpr uint32_t kIndexMask = kPoints - 1;

  PlotBuffer() : points_(kPoints, ReservedPages::kSmall) {}

  void Append(TimeStamp time, int64_t value) {
    points_[writeIndex_] = PlotPoint{time, value};
    if (writeIndex_ >= extent_) extent_ = writeIndex_ + 1;
    writeIndex_ = (writeIndex_ + 1) & kIndexMask;
  }
  // The entry before the write index (the last appended, or empty).
  const PlotPoint& Last() const { return points_[(writeIndex_ - 1) & kIndexMask]; }
  // Steps the write index back over the last point without clearing it.
  void StepBack() { writeIndex_ = (writeIndex_ - 1) & kIndexMask; }
  // Steps back and clears the entry: undoes an Append.
  void RemoveLast() {
    StepBack();
    points_[writeIndex_] = PlotPoint{};
  }
  // Every entry empty, write index 0; the pages go back to the system.
  void Clear() {
    points_.Discard();
    writeIndex_ = 0;
    extent_ = 0;
  }
  // The write index back to 0; the entries stay until they are overwritten
  // (a loaded file writes over them).
  void Rewind() { writeIndex_ = 0; }
  void SetWriteIndex(uint32_t index) { writeIndex_ = index & kIndexMask; }
  // Writes one position directly (the buffer tools that move or rebuild points).
  void Put(std::size_t i, const PlotPoint& point) {
    points_[i] = point;
    if (i >= extent_) extent_ = static_cast<uint32_t>(i) + 1;
  }
  // Positions 0 .. Extent()-1 may hold entries, the rest never held one since
  // the last Clear: scans over the whole buffer stop there.
  std::size_t Extent() const { return extent_; }

  uint32_t WriteIndex() const { return writeIndex_; }
  const PlotPoint& operator[](std::size_t i) const { return points_[i]; }
  // index x 100 / 524,288 per cent.
  double FillPercent() const {
    return static_cast<double>(writeIndex_) * 100.0 / static_cast<double>(kPoints);
  }

 private:
  ReservedArray<PlotPoint> points_;
  uint32_t writeIndex_ = 0;
  uint32_t extent_ = 0;
};

}  // namespace lorvex
