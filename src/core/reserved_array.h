#pragma once
// A large fixed array reserved once for the program's lifetime. The pages are
// mapped on demand, so the parts the program never touches cost no memory.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

namespace lorvex {

// Large pages suit arrays that are filled front to back (a ring of bytes);
// small pages suit arrays of slots of which each use touches only the start,
// where a large page would make a few bytes cost two megabytes.
enum class ReservedPages : uint8_t { kLarge, kSmall };

template <typename T>
class ReservedArray {
  static_assert(std::is_trivially_copyable_v<T>, "reserved arrays hold plain values");

 public:
  explicit ReservedArray(std::size_t count, ReservedPages pages = ReservedPages::kLarge)
      : count_(count) {
    void* p = mmap(nullptr, Bytes(), PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    // Large pages, where the kernel allows them, make the first pass over a big
    // ring fault a few hundred times instead of tens of thousands.
    madvise(p, Bytes(), pages == ReservedPages::kLarge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
    data_ = static_cast<T*>(p);
  }
  ~ReservedArray() { munmap(data_, Bytes()); }
  ReservedArray(const ReservedArray&) = delete;
  ReservedArray& operator=(const ReservedArray&) = delete;

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return count_; }
  T& operator[](std::size_t i) { return data_[i]; }
  // Every element back to zero bytes; the pages are returned until touched again.
  void Discard() { madvise(data_, Bytes(), MADV_DONTNEED); }
  const T& operator[](std::size_t i) const { return data_[i]; }

 private:
  std::size_t Bytes() const { return count_ * sizeof(T); }
  std::size_t count_;
  T* data_ = nullptr;
};

}  // namespace lorvex
