#ifndef TLINKEDLIST_H
#define TLINKEDLIST_H

#include "TMemoryPool.h"

#include <new>

// One element of a TLinkedList together with the link to the next (older) element.
template <typename T>
struct TLinkNode
{
    T value;
    TLinkNode *next;
};

// A singly linked list whose nodes come from a memory pool and are pushed at the front,
// so the head is the newest element. The list never frees a node: the pool owns them
// all and releases them together, which is why destroying a list only forgets them.
template <typename T>
class TLinkedList
{
public:
    typedef TLinkNode<T> TNode;

    TLinkedList() = default;
    TLinkedList(const TLinkedList &) = default;
    TLinkedList &operator=(const TLinkedList &) = default;
    virtual ~TLinkedList()
    {
        head = nullptr;
        count = 0;
    }

    // False, the list unchanged, when the pool has no memory left.
    bool Push(TMemoryPool &pool, const T &value)
    {
        void *memory = pool.Allocate(sizeof(TNode));
        if (memory == nullptr)
            return false;
        head = new (memory) TNode {value, head};
        ++count;
        return true;
    }

    TNode *head = nullptr;
    int count = 0;
};

#endif
