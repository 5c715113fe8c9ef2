// Anonymous memory taken from the system in one piece, on large pages where the system has them.
#pragma once

#include <QtGlobal>

// A block of a few megabytes or more is aligned to a large page and asks for large pages: filling 100 MB then
// costs a few dozen page faults where small pages cost 25,000, each of them slow on a virtual machine.
class PageMemory {
public:
    explicit PageMemory(qsizetype size);
    PageMemory(const PageMemory&) = delete;
    PageMemory& operator=(const PageMemory&) = delete;
    ~PageMemory();

    char* data() const { return data_; } // null when the system refused
    qsizetype size() const { return size_; }
    // Gives the memory before upTo back to the system, in whole large pages so that none is split.
    void release(qsizetype upTo);

private:
    qsizetype size_;
    qsizetype mappedSize_ = 0;
    char* mapping_ = nullptr;
    char* data_ = nullptr;
    qsizetype released_ = 0;
};
