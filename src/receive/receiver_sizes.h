#pragma once
// The sizes of one port's receive path: its FIFO ring, the stamp runs beside
// it, the read area of its reader thread and the longest packet the cutting
// rules collect. Every port's receiver is built from such a record; the main
// port's is kMainPortSizes.

#include <cstddef>
#include <cstdint>

namespace lorvex {

struct ReceiverSizes {
  uint32_t ringBytes;      // FIFO ring, a power of two; it holds one byte less
  uint32_t stampRuns;      // stamp runs kept beside the ring, a power of two
  uint32_t resumeRoom;     // free bytes a held-back reader waits for, at most ringBytes / 2
  uint32_t readAreaBytes;  // the most one driver read brings
  uint32_t maxCollected;   // a packet holding more bytes than this is flushed

  // One take pass never takes more than this.
  constexpr uint32_t MaxPassBytes() const { return maxCollected + 1; }
  // At most maxCollected bytes collected without a flush plus one pass.
  constexpr std::size_t PacketBufferBytes() const {
    return std::size_t{maxCollected} + MaxPassBytes();
  }
  constexpr bool Valid() const {
    auto powerOfTwo = [](uint32_t v) { return v != 0 && (v & (v - 1)) == 0; };
    return powerOfTwo(ringBytes) && ringBytes >= 2 && powerOfTwo(stampRuns) &&
           resumeRoom >= 1 && resumeRoom <= ringBytes / 2 && readAreaBytes >= 1 &&
           maxCollected >= 1 && maxCollected < (1u << 30);
  }
};

// 16 MiB ring with 2^18 stamp runs; the reader waits for 64 KiB once the ring
// was full (a wake-up per short packet taken would cost more than it gains);
// 16 MiB read area; packets flushed above 262,144 bytes.
inline constexpr ReceiverSizes kMainPortSizes{1u << 24, 1u << 18, 1u << 16, 1u << 24, 262'144};
static_assert(kMainPortSizes.Valid());
static_assert(kMainPortSizes.PacketBufferBytes() == 524'289);

}  // namespace lorvex
