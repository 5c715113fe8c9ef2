// Room for a table's values, handed out block by block.
#include "store/TextArena.h"

#include <algorithm>
#include <new>

void* TextArena::allocate(qsizetype bytes)
{
    constexpr qsizetype Alignment = alignof(void*);
    bytes = (bytes + Alignment - 1) & ~(Alignment - 1);
    if (end_ - next_ < bytes) {
        // Blocks grow with the table, so that a small table keeps small and a large one takes few blocks.
        constexpr qsizetype FirstBlock = qsizetype(64) << 10;
        constexpr qsizetype LargestBlock = qsizetype(32) << 20;
        const qsizetype grown = std::min(FirstBlock << std::min<size_t>(blocks_.size(), 16), LargestBlock);
        auto block = std::make_unique<PageMemory>(std::max(bytes, grown));
        if (!block->data())
            throw std::bad_alloc();
        next_ = block->data();
        end_ = next_ + block->size();
        blocks_.push_back(std::move(block));
    }
    void* piece = next_;
    next_ += bytes;
    used_ += bytes;
    return piece;
}
