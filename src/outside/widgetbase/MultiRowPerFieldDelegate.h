#ifndef MULTIROWPERFIELDDELEGATE_H
#define MULTIROWPERFIELDDELEGATE_H

#include <QStyledItemDelegate>

// Draws the items of a list as fields of several rows each (a caption and its value):
// with alternating colours, every second field gets the view's alternate base colour.
class MultiRowPerFieldDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    MultiRowPerFieldDelegate(QObject *parent, int rowsPerField, bool alternatingColours);

    int GetRowsPerField() const { return m_RowsPerField; }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    int m_RowsPerField;
    bool m_Alternating;
};

#endif
