#ifndef CELLNEIGHBOURHOOD_H
#define CELLNEIGHBOURHOOD_H

#include "TCellPoint.h"

// Calls visit for each 100 m cell of the square of the given half size around centre,
// columns in the outer loop and rows in the inner one.
template <typename TVisit>
void ForCellsAround(const TCellPoint &centre, int halfSize, TVisit visit)
{
    for (int column = centre.column - halfSize; column <= centre.column + halfSize; ++column) {
        for (int row = centre.row - halfSize; row <= centre.row + halfSize; ++row)
            visit(TCellPoint(column, row));
    }
}

#endif
