/*
 * Carves requests off the front block of a chain by advancing its used count. When the front block
 * is too full, Allocate puts a new one before it, and what was left in the older block stays
 * unused until Clear.
 */
#include "TMemoryPool.h"

#include <memory>
#include <new>

struct TMemoryPool::TBlock {
    std::unique_ptr<char[]> data;
    TBlock *next = nullptr;
    int capacity = BlockSize;
    int used = 0;
};

TMemoryPool::TMemoryPool()
{
    AddBlock();
}

TMemoryPool::~TMemoryPool()
{
    Clear();
}

bool TMemoryPool::AddBlock()
{
    // Owned here until the data array exists too, so a failed second allocation frees the block.
    std::unique_ptr<TBlock> block(new (std::nothrow) TBlock);
    if (!block)
        return false;
    block->data.reset(new (std::nothrow) char[BlockSize]);
    if (!block->data)
        return false;
    block->next = m_Head;
    m_Head = block.release();
    m_AllocatedBytes += BlockSize;
    ++m_BlockCount;
    return true;
}

void *TMemoryPool::TakeFromHead(int size)
{
    // Strictly less: a block hands out at most BlockSize − 1 bytes.
    if (!m_Head || m_Head->used + size >= m_Head->capacity)
        return nullptr;
    void *memory = m_Head->data.get() + m_Head->used;
    m_Head->used += size;
    m_UsedBytes += size;
    return memory;
}

void *TMemoryPool::Allocate(std::size_t size)
{
    if (size >= static_cast<std::size_t>(BlockSize))
        return nullptr;
    if (void *memory = TakeFromHead(static_cast<int>(size)))
        return memory;
    if (!AddBlock())
        return nullptr;
    return TakeFromHead(static_cast<int>(size));
}

void TMemoryPool::Clear()
{
    while (m_Head) {
        TBlock *older = m_Head->next;
        delete m_Head;
        m_Head = older;
    }
    m_AllocatedBytes = 0;
    m_UsedBytes = 0;
    m_BlockCount = 0;
}
