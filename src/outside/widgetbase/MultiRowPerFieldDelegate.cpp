/*
 * Tints the background of alternate fields, then leaves the item itself to the standard delegate.
 */
#include "MultiRowPerFieldDelegate.h"

#include <QPainter>

// At least one row per field, because paint divides by it.
MultiRowPerFieldDelegate::MultiRowPerFieldDelegate(QObject *parent, int rowsPerField, bool alternatingColours)
    : QStyledItemDelegate(parent), m_RowsPerField(qMax(1, rowsPerField)), m_Alternating(alternatingColours)
{
}

void MultiRowPerFieldDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    // With two rows per field, rows 2 and 3 are filled; filling first keeps the text on top.
    if (m_Alternating && (index.row() / m_RowsPerField) % 2 == 1)
        painter->fillRect(option.rect, option.palette.brush(QPalette::AlternateBase));
    QStyledItemDelegate::paint(painter, option, index);
}
