// The calling thread's pool of buffers (see working_memory.h).
#include "number/kernel/working_memory.h"

#include <algorithm>
#include <utility>

#include "number/kernel/huge_pages.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace factpow::detail {

namespace {

template <typename T>
std::size_t bytes_of(const std::vector<T>& buffer) {
    return buffer.capacity() * sizeof(T);
}

// The kept buffers of one element type, oldest given back first.
template <typename T>
std::vector<std::vector<T>>& kept_buffers() {
    thread_local std::vector<std::vector<T>> kept;
    return kept;
}

// The bytes of every type's kept buffers together, per thread.
std::size_t& kept_bytes() {
    thread_local std::size_t bytes = 0;
    return bytes;
}

std::size_t& largest_fresh_bytes() {
    thread_local std::size_t bytes = 0;
    return bytes;
}

template <typename T>
std::vector<T> remove_kept(std::vector<std::vector<T>>& kept, std::size_t index) {
    std::vector<T> buffer = std::move(kept[index]);
    kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(index));
    kept_bytes() -= bytes_of(buffer);
    return buffer;
}

template <typename T>
void release_all() {
    std::vector<std::vector<T>>& kept = kept_buffers<T>();
    while (!kept.empty()) remove_kept(kept, kept.size() - 1);
    std::vector<std::vector<T>>().swap(kept);
}

// The elements of whole 4 KiB pages that hold `count` of them, for buffers
// of a page and more.
template <typename T>
std::size_t whole_pages_of(std::size_t count) {
    constexpr std::size_t kPage = 4096 / sizeof(T);
    return count < kPage ? count : (count + kPage - 1) / kPage * kPage;
}

}  // namespace

template <typename T>
std::vector<T> take_buffer(std::size_t count, std::size_t most_capacity, std::size_t written) {
    std::vector<std::vector<T>>& kept = kept_buffers<T>();
    std::size_t fitting = kept.size();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::size_t room = kept[i].capacity();
        if (room >= count && room <= most_capacity && (fitting == kept.size() || room < kept[fitting].capacity())) {
            fitting = i;
        }
    }
    // None fits: a fresh one, and the kept ones stay for the requests they
    // fit (growing one would free it to the allocator). A working buffer's
    // room (not a value's storage, which is asked for with a bound) is
    // rounded up to whole pages, which costs no memory: requests a few elements
    // apart (a value and the same value with a carry cell) then take each
    // other's buffers, so that a call that repeats the last one's requests
    // finds a buffer for each, whichever took which the first time. A large
    // one, a value's storage too where its bound allows, gets room for whole
    // huge pages, and the pages its caller writes are readied at once
    // (kernel/huge_pages.h): far cheaper than one fault per small page.
    if (fitting == kept.size()) {
        const std::size_t wanted = most_capacity == SIZE_MAX ? whole_pages_of<T>(count) : count;
        const std::size_t room = huge_page_room(wanted * sizeof(T)) / sizeof(T);
        std::vector<T> fresh;
        fresh.reserve(room <= most_capacity ? room : wanted);
        prepare_block(fresh.data(), bytes_of(fresh), std::min(count, written) * sizeof(T));
        largest_fresh_bytes() = std::max(largest_fresh_bytes(), bytes_of(fresh));
        return fresh;
    }
    return remove_kept(kept, fitting);
}

template <typename T>
void give_back_buffer(std::vector<T>&& buffer) {
    // A buffer past the bound is freed as it comes: kept, it would free
    // every other buffer before itself.
    if (buffer.capacity() == 0 || bytes_of(buffer) > kKeptWorkingBytes) return;
    std::vector<std::vector<T>>& kept = kept_buffers<T>();
    buffer.clear();
    kept_bytes() += bytes_of(buffer);
    kept.push_back(std::move(buffer));
    // Past the bound the buffers given back longest ago go first: what the
    // recent calls used stays.
    while ((kept_bytes() > kKeptWorkingBytes || kept.size() > kKeptWorkingBuffers) && !kept.empty()) {
        remove_kept(kept, 0);
    }
}

template <typename T>
void release_pages_past_size(std::vector<T>& buffer) {
#if defined(__linux__) && defined(MADV_DONTNEED)
    constexpr std::uintptr_t kPage = 4096;
    const std::uintptr_t end_of_value = reinterpret_cast<std::uintptr_t>(buffer.data() + buffer.size());
    const std::uintptr_t first = (end_of_value + kPage - 1) & ~(kPage - 1);
    const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(buffer.data() + buffer.capacity()) & ~(kPage - 1);
    // The pages lie wholly inside the buffer's own block, which holds no
    // object past size() and none of the allocator's bookkeeping.
    if (first < last) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    static_cast<void>(buffer);
#endif
}

void release_pooled_buffers() {
    release_all<int32_t>();
    release_all<uint32_t>();
    release_all<int64_t>();
    release_all<uint64_t>();
}

std::size_t pooled_buffer_bytes() { return kept_bytes(); }

std::size_t largest_fresh_buffer_bytes() { return largest_fresh_bytes(); }

void forget_fresh_buffers() { largest_fresh_bytes() = 0; }

template std::vector<int32_t> take_buffer<int32_t>(std::size_t, std::size_t, std::size_t);
template std::vector<uint32_t> take_buffer<uint32_t>(std::size_t, std::size_t, std::size_t);
template std::vector<int64_t> take_buffer<int64_t>(std::size_t, std::size_t, std::size_t);
template std::vector<uint64_t> take_buffer<uint64_t>(std::size_t, std::size_t, std::size_t);
template void give_back_buffer<int32_t>(std::vector<int32_t>&&);
template void give_back_buffer<uint32_t>(std::vector<uint32_t>&&);
template void give_back_buffer<int64_t>(std::vector<int64_t>&&);
template void give_back_buffer<uint64_t>(std::vector<uint64_t>&&);
template void release_pages_past_size<int32_t>(std::vector<int32_t>&);

}  // namespace factpow::detail
