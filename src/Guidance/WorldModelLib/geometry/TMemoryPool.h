#ifndef TMEMORYPOOL_H
#define TMEMORYPOOL_H

#include <cstddef>

// Hands out raw memory from 16384-byte blocks, so that the many small nodes of a cell
// store cost no allocation each and are all freed in one sweep. Requests are packed
// back to back without rounding: callers keep their node sizes multiples of 8 bytes so
// that every node stays aligned. Memory is returned only by Clear or destruction, and
// no destructor runs for what was placed in it.
class TMemoryPool
{
public:
    static constexpr int BlockSize = 16384;

    TMemoryPool();
    TMemoryPool(const TMemoryPool &) = delete;
    TMemoryPool &operator=(const TMemoryPool &) = delete;
    virtual ~TMemoryPool();

    // A new empty block in front; false, nothing kept, when memory runs out.
    bool AddBlock();
    // size bytes from the newest block, or from a new one when they do not fit; null
    // for more than BlockSize − 1 bytes or when no block can be had.
    void *Allocate(std::size_t size);
    // Frees every block; the pool then has none until the next Allocate.
    void Clear();

    int AllocatedBytes() const { return m_AllocatedBytes; }
    int UsedBytes() const { return m_UsedBytes; }
    int BlockCount() const { return m_BlockCount; }

private:
    struct TBlock;

    void *TakeFromHead(int size);

    int m_AllocatedBytes = 0;
    int m_UsedBytes = 0;
    int m_BlockCount = 0;
    TBlock *m_Head = nullptr;
};

#endif
