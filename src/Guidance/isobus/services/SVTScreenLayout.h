#ifndef SVTSCREENLAYOUT_H
#define SVTSCREENLAYOUT_H

#include <QSize>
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

// The overall size of a terminal area laid out like this: keys beside the data mask,
// working-set keys beside or above it. (-1, -1) when a location code cannot be drawn.
QSize VTLayoutSize(const SVTScreenLayout &layout);
// The stack's key-location bits of a location code: 4 left, 8 right, 16 right side
// first, 32 two columns on one side, 1 top, 256 hidden; 0 for a code it does not know.
int VTKeyLocationFlags(int locationCode);
// How many soft keys a layout shows: one column or two, as many keys as fit the mask.
int VTSoftKeyCount(const SVTScreenLayout &layout);

#endif
