/*
 * Turns a terminal screen layout into an overall pixel size, key-location bits and a soft-key
 * count. The functions compute from the layout or code they are given and keep no state. The size
 * rules and the bit table both work on the same location codes, so a change to a code concerns
 * both.
 */
#include "SVTScreenLayout.h"

#include "TVirtualTerminalShared.h"

namespace {

constexpr int LocationLeft = 7;
constexpr int LocationRight = 8;
constexpr int FirstTwoColumnLocation = 9;
constexpr int LastTwoColumnLocation = 12;
// The gap between a row of working-set keys and the data mask below it.
constexpr int TopRowGap = 5;

bool IsTwoColumnLocation(int code)
{
    return code >= FirstTwoColumnLocation && code <= LastTwoColumnLocation;
}

} // namespace

// With a 200 pixel mask, keys of 60 by 32, soft keys on the right and working-set keys on top, the
// result is 60 + 200 = 260 wide and 200 + 32 + 5 = 237 high.
QSize VTLayoutSize(const SVTScreenLayout &layout)
{
    const QSize undefined(-1, -1);
    int softKeyWidth = 0;
    if (layout.softKeyLocation == LocationLeft || layout.softKeyLocation == LocationRight)
        softKeyWidth = layout.keyWidth;
    else if (IsTwoColumnLocation(layout.softKeyLocation))
        softKeyWidth = 2 * layout.keyWidth;
    else
        return undefined;

    int workingSetWidth = 0;
    int workingSetHeight = 0;
    switch (layout.workingSetKeyLocation) {
    case LocationLeft:
    case LocationRight:
        workingSetWidth = layout.keyWidth;
        break;
    case VirtualTerminalShared::LocationTop:
        workingSetHeight = layout.keyHeight + TopRowGap;
        break;
    case VirtualTerminalShared::LocationHidden:
        break;
    default:
        return undefined;
    }
    return QSize(softKeyWidth + layout.dataMaskSize + workingSetWidth, layout.dataMaskSize + workingSetHeight);
}

int VTKeyLocationFlags(int locationCode)
{
    switch (locationCode) {
    case 1:
        return 1;
    case 7:
        return 4;
    case 8:
        return 8;
    case 9:
        return 12;
    case 10:
        return 28;
    case 11:
        return 36;
    case 12:
        return 40;
    case 13:
        return 256;
    default:
        return 0;
    }
}

int VTSoftKeyCount(const SVTScreenLayout &layout)
{
    if (layout.keyHeight <= 0)
        return 0;
    const int columns = IsTwoColumnLocation(layout.softKeyLocation) ? 2 : 1;
    // Integer division counts whole keys: 200 / 32 gives 6, so two columns show 12.
    return layout.dataMaskSize / layout.keyHeight * columns;
}
