/*
 * Changes a cell address in place, column and row separately; the header's binary operators copy a
 * cell and call these.
 */
#include "TCellPoint.h"

TCellPoint &TCellPoint::operator+=(const TCellPoint &other)
{
    column += other.column;
    row += other.row;
    return *this;
}

TCellPoint &TCellPoint::operator-=(const TCellPoint &other)
{
    column -= other.column;
    row -= other.row;
    return *this;
}

TCellPoint &TCellPoint::operator*=(float factor)
{
    // Cell (-3, 5) times 0.5 becomes (-1, 2): -1.5 and 2.5 both lose their fraction.
    column = static_cast<int>(static_cast<float>(column) * factor);
    row = static_cast<int>(static_cast<float>(row) * factor);
    return *this;
}

TCellPoint &TCellPoint::operator/=(float divisor)
{
    column = static_cast<int>(static_cast<float>(column) / divisor);
    row = static_cast<int>(static_cast<float>(row) / divisor);
    return *this;
}
