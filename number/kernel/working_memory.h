// Working memory kept per thread between calls (internal to the number
// library): the one home of the buffers that the methods use for their
// intermediate values (Newton's reciprocal and quotient pieces, long
// division's packed limbs, radix conversion's limbs, sums' limbs).
//
// On these machines the first touch of a fresh page costs about 11 us, more
// than the arithmetic done on it, and the allocator gives large blocks back
// to the operating system when they are freed. A loop that divides or
// converts numbers of the same size would fault in the same pages on every
// call. Instead, a method takes its buffers from the calling thread's pool
// and gives them back when done; the next call finds them with their pages
// already touched.
//
// Bound: a thread keeps at most kKeptWorkingBuffers buffers of each element
// type and at most kKeptWorkingBytes bytes of them in all; past that the
// buffers given back longest ago are freed first. So the pool holds what
// the recent calls needed, up to the cap (a division of 2*10^6 digits by
// 10^6 keeps about 63 MB, one of 10^6 by 5*10^5 about 35 MB).
// release_pooled_buffers() frees all of the calling thread's buffers; a
// thread's pool is freed when the thread ends. Threads never share a pool,
// so no locking is needed.
#ifndef FACTPOW_KERNEL_WORKING_MEMORY_H
#define FACTPOW_KERNEL_WORKING_MEMORY_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace factpow::detail {

constexpr std::size_t kKeptWorkingBytes = std::size_t{128} << 20;  // 128 MiB per thread
constexpr std::size_t kKeptWorkingBuffers = 32;                   // per element type

// An empty vector with room for at least `count` elements: the smallest kept
// buffer that has the room, else a fresh one: of exactly `count` when a
// bound is given, else rounded up to whole pages. A buffer with more room
// than `most_capacity` is not taken (a value's own storage has a bound).
// A fresh buffer's first `count` elements (or `written`, when the caller
// writes fewer than it asks room for) are about to be written: their pages
// are prepared at once (kernel/huge_pages.h), not faulted in one by one.
template <typename T>
std::vector<T> take_buffer(std::size_t count, std::size_t most_capacity = SIZE_MAX, std::size_t written = SIZE_MAX);

// Gives a buffer back to the calling thread's pool (its contents are
// dropped); the pool then frees buffers past its bound.
template <typename T>
void give_back_buffer(std::vector<T>&& buffer);

// Frees every buffer the calling thread's pool holds.
void release_pooled_buffers();

// The bytes the calling thread's pool holds (for tests and benchmarks).
std::size_t pooled_buffer_bytes();

// The largest buffer, in bytes, that take_buffer had to allocate fresh on
// the calling thread (none kept had the room) since the last
// forget_fresh_buffers(): a loop's second call that allocates one as long
// as an operand has lost a buffer its first call left (for tests and
// benchmarks).
std::size_t largest_fresh_buffer_bytes();
void forget_fresh_buffers();

// Gives the whole memory pages of buffer[size(), capacity()) back to the
// system (Linux; elsewhere nothing): its storage stays, and those pages
// are resident again, zero, only once written. For a buffer whose value
// has shrunk far below its room, just before its cells move to storage of
// their own: the old and the new storage are then not both resident in
// full.
template <typename T>
void release_pages_past_size(std::vector<T>& buffer);

// A buffer taken from the pool for one scope and given back at its end.
template <typename T>
class ScratchBuffer {
public:
    explicit ScratchBuffer(std::size_t count) : buffer_(take_buffer<T>(count)) {}
    ~ScratchBuffer() { give_back_buffer(std::move(buffer_)); }
    ScratchBuffer(const ScratchBuffer&) = delete;
    ScratchBuffer& operator=(const ScratchBuffer&) = delete;

    std::vector<T>& operator*() { return buffer_; }
    std::vector<T>* operator->() { return &buffer_; }

private:
    std::vector<T> buffer_;
};

extern template std::vector<int32_t> take_buffer<int32_t>(std::size_t, std::size_t, std::size_t);
extern template std::vector<uint32_t> take_buffer<uint32_t>(std::size_t, std::size_t, std::size_t);
extern template std::vector<int64_t> take_buffer<int64_t>(std::size_t, std::size_t, std::size_t);
extern template std::vector<uint64_t> take_buffer<uint64_t>(std::size_t, std::size_t, std::size_t);
extern template void give_back_buffer<int32_t>(std::vector<int32_t>&&);
extern template void give_back_buffer<uint32_t>(std::vector<uint32_t>&&);
extern template void give_back_buffer<int64_t>(std::vector<int64_t>&&);
extern template void give_back_buffer<uint64_t>(std::vector<uint64_t>&&);
extern template void release_pages_past_size<int32_t>(std::vector<int32_t>&);

}  // namespace factpow::detail

#endif  // FACTPOW_KERNEL_WORKING_MEMORY_H
