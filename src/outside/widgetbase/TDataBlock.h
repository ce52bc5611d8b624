#ifndef TDATABLOCK_H
#define TDATABLOCK_H

#include "EUnitsContext.h"
#include "EUnitsType.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

// A block of figures, one row each: the figure's picture, its label and its value in its
// unit. The rows that do not fit scroll: the operator drags the block or turns the wheel.
class TDataBlock : public QWidget
{
    Q_OBJECT

public:
    // framed draws a frame around the block.
    TDataBlock(QWidget *parent, bool framed);
    ~TDataBlock() override;

    // The block holds count items, none set up yet.
    void SetNumberOfDataItems(int count);
    int GetNumberOfDataItems() const { return m_Items.size(); }
    // Item index: its label, the picture of the console's named pictures, whether it is
    // shown, its unit type, a unit text of its own (shown instead of the unit type's
    // abbreviation, directly after the number), its decimals and the range of its value.
    // An index outside the items is ignored, here and below.
    void AddDataItem(int index, const QString &label, const QString &pictureName, bool shown, EUnitsType units,
                     const QString &unitText, int precision, double minimum, double maximum);
    void SetDataItemTooltip(int index, const QString &tooltip);
    QString GetDataItemTooltip(int index) const;
    // The unit type, and the context of a rate unit, in which the value is written.
    void SetDataItemUnits(int index, EUnitsType units);
    void SetDataItemUnitsContext(int index, EUnitsContext context);
    // The value (in the console's stored unit) times factor; unknown shows the
    // placeholder instead, highlighted writes the value in the caution colour.
    void SetDataItemValue(int index, double value, bool unknown, bool highlighted, const QString &placeholder,
                          float factor);
    // The row's value as it is written: number and unit, or the placeholder.
    QString GetDataItemText(int index) const;
    QString GetDataItemLabel(int index) const;
    QString GetDataItemPictureName(int index) const;
    bool IsDataItemShown(int index) const;
    double GetDataItemValue(int index) const;

    // How many rows the block shows at once: never fewer than the minimum (empty rows
    // then), never more than the maximum; scrolling lets the rows beyond the maximum
    // scroll in.
    void SetMinVisibleDataItems(int count) { m_MinVisible = qMax(1, count); update(); }
    void SetMaxVisibleDataItems(int count, bool scrolling);
    int GetVisibleRows() const;
    // The first shown item the top row shows; the block keeps it in range.
    int GetFirstVisibleRow() const { return m_FirstRow; }
    void ScrollTo(int firstRow);

    // Whether the operator may pick the shown items, and the identity the choice is kept
    // under.
    void CustomiseDataBlock(bool customisable, int id);
    bool IsCustomisable() const { return m_Customisable; }
    int GetCustomisationId() const { return m_CustomisationId; }
    void SetSize(int width, int height);
    // The makers' drawing options, kept as given.
    void SetDrawOptions(int options, bool redraw);
    int GetDrawOptions() const { return m_DrawOptions; }

    // The row a point of the block lies in, as an item index; -1 for none.
    int ItemAt(const QPoint &point) const;
    // The rows in view as a reader of the screen sees them, one entry each:
    // "label<TAB>value<TAB>x,y,width,height<TAB>1", the texts as they are written (cut
    // ones end in an ellipsis), the area what the row writes, in the block's coordinates.
    Q_INVOKABLE QStringList ShownRows() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct SItem
    {
        QString label;
        QString pictureName;
        QString tooltip;
        bool shown = false;
        EUnitsType units = EUnitsType(0);
        EUnitsContext context = EUnitsContext(0);
        QString unitText;
        int precision = 2;
        double minimum = 0.0;
        double maximum = 0.0;
        double value = 0.0;
        bool highlighted = false;
        QString text;
    };
    // Where a row in view writes its picture, label and value, and the texts as written.
    struct SRow
    {
        int index = -1;
        QRect bounds;
        QRect picture;
        QRect label;
        QRect value;
        QString labelText;
        QString valueText;
        QFont labelFont;
        QFont valueFont;
    };
    QVector<SRow> LayOutRows() const;
    QVector<int> ShownItems() const;
    int ShownHeight() const;
    int RowHeight() const;
    bool Valid(int index) const { return index >= 0 && index < m_Items.size(); }

    QVector<SItem> m_Items;
    bool m_Framed;
    int m_MinVisible = 1;
    int m_MaxVisible = 6;
    bool m_Scrolling = true;
    int m_FirstRow = 0;
    bool m_Customisable = false;
    int m_CustomisationId = 0;
    int m_DrawOptions = 0;
    int m_DragStartY = 0;
    int m_DragStartRow = 0;
};

#endif
