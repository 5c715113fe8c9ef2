// Anonymous memory from the system, aligned to and backed by large pages when it is large.
#include "platform/PageMemory.h"

#include <sys/mman.h>

// LargePage is 2 << 20, that is 2 MB. A block of at least this size maps one page more than it
// needs so that its start can be moved up to a page boundary.
static constexpr qsizetype LargePage = qsizetype(2) << 20;

PageMemory::PageMemory(qsizetype size)
    : size_(size)
{
    const bool large = size >= LargePage;
    // For example, a size of 10 MB maps 12 MB. The aligned start lies within the first 2 MB, so
    // the full 10 MB still fit after it.
    mappedSize_ = large ? size + LargePage : size;
    void* mapped = mmap(nullptr, size_t(mappedSize_), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return;
    mapping_ = static_cast<char*>(mapped);
    // Rounds mapping_ up to the next multiple of LargePage. Small blocks use the mapping as it is.
    data_ = large ? reinterpret_cast<char*>((quintptr(mapping_) + LargePage - 1) & ~quintptr(LargePage - 1)) : mapping_;
    if (large)
        madvise(data_, size_t(size), MADV_HUGEPAGE);
}

PageMemory::~PageMemory()
{
    if (mapping_)
        munmap(mapping_, size_t(mappedSize_));
}

void PageMemory::release(qsizetype upTo)
{
    // Rounds down, so upTo = 5 MB gives end = 4 MB. released_ only grows, so no range is handed
    // back twice.
    const qsizetype end = upTo & ~(LargePage - 1);
    if (data_ && end > released_) {
        madvise(data_ + released_, size_t(end - released_), MADV_DONTNEED);
        released_ = end;
    }
}
