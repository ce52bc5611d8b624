#ifndef TTANKRATESTATE_H
#define TTANKRATESTATE_H

#include <QtGlobal>

#include <array>
#include <cstring>

// The rate state of one channel as its rate logic reports it: thirty 32-bit words, whose
// meaning beyond the two named here belongs to the logic. A default record is all zero.
struct TTankRateState
{
    std::array<quint32, 30> Words {};

    // Words 2 and 6 hold floats: the channel's current value and its running total.
    float GetCurrentValue() const { return Float(1); }
    float GetRunningTotal() const { return Float(5); }
    void SetCurrentValue(float value) { SetFloat(1, value); }
    void SetRunningTotal(float value) { SetFloat(5, value); }

    float Float(int word) const
    {
        float value;
        static_assert(sizeof(value) == sizeof(quint32), "32-bit words");
        std::memcpy(&value, &Words[word], sizeof(value));
        return value;
    }
    void SetFloat(int word, float value) { std::memcpy(&Words[word], &value, sizeof(value)); }
};

#endif
