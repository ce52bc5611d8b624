#ifndef SVTSCREENLAYOUT_H
#define SVTSCREENLAYOUT_H

#include <QtGlobal>

// The virtual terminal's area as an ISO 11783-6 terminal: the room it may take, where
// its soft keys and working-set keys go (location codes), the side of its square data
// mask and the size of one soft key, in pixels.
struct SVTScreenLayout
{
    qint32 availableWidth = -1;
    qint32 availableHeight = -1;
    qint32 softKeyLocation = 0;
    qint32 workingSetKeyLocation = 0;
    qint32 dataMaskSize = 200;
    qint32 keyWidth = 60;
    qint32 keyHeight = 32;

    bool operator==(const SVTScreenLayout &other) const
    {
        return availableWidth == other.availableWidth && availableHeight == other.availableHeight
            && softKeyLocation == other.softKeyLocation && workingSetKeyLocation == other.workingSetKeyLocation
            && dataMaskSize == other.dataMaskSize && keyWidth == other.keyWidth && keyHeight == other.keyHeight;
    }
};

#endif
