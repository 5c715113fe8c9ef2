// Room for a table's values: large blocks of memory filled one after the other and given back all at once.
#pragma once

#include "platform/PageMemory.h"

#include <memory>
#include <utility>
#include <vector>

// 100,000 records cost a few dozen allocations and page faults here, where a string per value costs a million.
// Nothing is freed piece by piece: the owner counts what it no longer uses and copies the rest into a new arena.
class TextArena {
public:
    TextArena() = default;
    TextArena(TextArena&& other) noexcept { *this = std::move(other); }
    TextArena& operator=(TextArena&& other) noexcept
    {
        blocks_ = std::move(other.blocks_);
        other.blocks_.clear();
        next_ = std::exchange(other.next_, nullptr);
        end_ = std::exchange(other.end_, nullptr);
        used_ = std::exchange(other.used_, 0);
        return *this;
    }

    void* allocate(qsizetype bytes); // aligned for pointers
    qsizetype used() const { return used_; }

private:
    std::vector<std::unique_ptr<PageMemory>> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    qsizetype used_ = 0;
};
