/*
 * Grows the float array by moving it to a larger aligned block; push_back goes through reserve
 * when full.
 */
#include "AlignedFloatVector.h"

#include "TLocalTime.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

AlignedFloatVector::~AlignedFloatVector()
{
    AlignedFree(m_Data);
}

void AlignedFloatVector::reserve(std::size_t count)
{
    if (count > MaxSize)
        throw std::length_error("vector::reserve");
    if (count <= m_Capacity)
        return;

    void *block = nullptr;
    // Nothing has changed yet, so a failed allocation leaves the old contents intact.
    if (posix_memalign(&block, 16, count * sizeof(float)) != 0)
        throw std::bad_alloc();
    float *storage = static_cast<float *>(block);
    if (m_Size > 0)
        std::memcpy(storage, m_Data, m_Size * sizeof(float));
    AlignedFree(m_Data);
    m_Data = storage;
    m_Capacity = count;
}

void AlignedFloatVector::push_back(float value)
{
    // Capacity runs 1, 2, 4 and on up to MaxSize; once that is full, m_Size + 1 exceeds it and
    // reserve throws.
    if (m_Size == m_Capacity)
        reserve(m_Size == 0 ? 1 : std::max(m_Size + 1, std::min(2 * m_Size, MaxSize)));
    m_Data[m_Size++] = value;
}
