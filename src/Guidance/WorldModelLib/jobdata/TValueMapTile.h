#ifndef TVALUEMAPTILE_H
#define TVALUEMAPTILE_H

#include "TRect.h"

#include <QtGlobal>

// One square of a field value map: 100 by 100 cells, each with the sum and the number
// of the samples that fell into it, and the range of cells that received any.
struct TValueMapTile : TRect
{
    static constexpr int CellsPerSide = 100;
    static constexpr int CellCount = CellsPerSide * CellsPerSide;

    int m_MinimumColumn = 100000;
    int m_MaximumColumn = -100000;
    int m_MinimumRow = 100000;
    int m_MaximumRow = -100000;
    // Cell (column, row) is entry column + 100 * row.
    float m_Sums[CellCount] = {};
    quint16 m_Counts[CellCount] = {};

    void Include(int column, int row)
    {
        m_MinimumColumn = qMin(m_MinimumColumn, column);
        m_MaximumColumn = qMax(m_MaximumColumn, column);
        m_MinimumRow = qMin(m_MinimumRow, row);
        m_MaximumRow = qMax(m_MaximumRow, row);
    }
};

#endif
