#ifndef ALIGNEDFLOATVECTOR_H
#define ALIGNEDFLOATVECTOR_H

#include <cstddef>

// A growable array of floats on a 16-byte boundary, so that four consecutive floats
// starting at a multiple of four load as one 128-bit vector.
class AlignedFloatVector
{
public:
    static constexpr std::size_t MaxSize = (std::size_t(1) << 30) - 1;

    AlignedFloatVector() = default;
    AlignedFloatVector(const AlignedFloatVector &) = delete;
    AlignedFloatVector &operator=(const AlignedFloatVector &) = delete;
    ~AlignedFloatVector();

    float *data() { return m_Data; }
    const float *data() const { return m_Data; }
    float *begin() { return m_Data; }
    float *end() { return m_Data + m_Size; }
    const float *begin() const { return m_Data; }
    const float *end() const { return m_Data + m_Size; }
    float &operator[](std::size_t index) { return m_Data[index]; }
    const float &operator[](std::size_t index) const { return m_Data[index]; }

    std::size_t size() const { return m_Size; }
    std::size_t capacity() const { return m_Capacity; }
    bool empty() const { return m_Size == 0; }

    // Throws std::length_error beyond MaxSize and std::bad_alloc when memory runs out.
    void reserve(std::size_t count);
    void push_back(float value);
    // Keeps the storage.
    void clear() { m_Size = 0; }

private:
    float *m_Data = nullptr;
    std::size_t m_Size = 0;
    std::size_t m_Capacity = 0;
};

#endif
