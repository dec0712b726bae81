#include "platform/PlainArray.h"

#include <cstdint>
#include <sys/mman.h>

namespace LargeBlock {

namespace {
constexpr size_t HugePage = size_t(2) << 20;
}

void *allocate(size_t bytes, size_t &length)
{
    length = (bytes + HugePage - 1) / HugePage * HugePage;
    // A huge page's worth more than needed, so that an aligned start can be cut out of it.
    const size_t span = length + HugePage;
    void *raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto rawStart = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t start = (rawStart + HugePage - 1) / HugePage * HugePage;
    if (start > rawStart)
        munmap(raw, start - rawStart);
    const std::uintptr_t end = start + length;
    if (rawStart + span > end)
        munmap(reinterpret_cast<void *>(end), rawStart + span - end);
    void *block = reinterpret_cast<void *>(start);
    // Only a hint: where huge pages are off, the block fills page by page as any other.
    madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void release(void *block, size_t length)
{
    munmap(block, length);
}

} // namespace LargeBlock
