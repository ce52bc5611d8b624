#ifndef TCONTROLLERRATESTATE_H
#define TCONTROLLERRATESTATE_H

#include <QtGlobal>

#include <array>
#include <cstring>

// The controller's rate state: eight 32-bit words and one byte; a default record is all
// zero. The eighth word is the working width, a float.
struct TControllerRateState
{
    std::array<quint32, 8> Words {};
    quint8 Flags = 0;

    float GetWorkingWidth() const
    {
        float width;
        std::memcpy(&width, &Words[7], sizeof(width));
        return width;
    }
    void SetWorkingWidth(float width) { std::memcpy(&Words[7], &width, sizeof(width)); }
};

#endif
