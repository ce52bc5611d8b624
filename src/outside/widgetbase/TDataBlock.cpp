/*
 * Keeps a fixed-size list of labelled figures and draws the shown ones as equal-height rows, each
 * with a picture, a label and a value. The item count has to be set first, because it creates the
 * slots that the other setters fill by index and ignores nothing it replaces. A value is turned
 * into text when it is set, and painting only reads that text. Layout is worked out afresh from
 * the items, the first row and the widget's size, and painting and the textual row listing share
 * that one result. Dragging and the wheel change only the first row, which is kept within range in
 * one place.
 */
#include "TDataBlock.h"

#include "ScreenGlobals.h"
#include "TSharedPixmapManager.h"
#include "TUnits.h"
#include "UIColors.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace {

// Taken off at both ends of the width and the height, and off the pointer's y in ItemAt, so
// drawing and hit testing agree on where the rows begin.
constexpr int BlockMargin = 2;
constexpr int BlockGap = 4;
const QColor FrameColour(90, 90, 90);
const QColor RowLineColour(60, 60, 60);

} // namespace

// The frame affects only the outline painted around the block; the rows are laid out the same with
// or without it.
TDataBlock::TDataBlock(QWidget *parent, bool framed)
    : QWidget(parent)
    , m_Framed(framed)
{
}

TDataBlock::~TDataBlock() = default;

// Replaces every item with a default one, so labels, values and tooltips set earlier are lost and
// have to be given again. A negative count gives an empty list.
void TDataBlock::SetNumberOfDataItems(int count)
{
    m_Items = QVector<SItem>(qMax(0, count));
    m_FirstRow = 0;
    update();
}

// Fills a slot that already exists and does not grow the list; an index outside it is ignored. The
// slot's value, text and tooltip are left as they were.
void TDataBlock::AddDataItem(int index, const QString &label, const QString &pictureName, bool shown,
                             EUnitsType units, const QString &unitText, int precision, double minimum,
                             double maximum)
{
    if (!Valid(index))
        return;
    SItem &item = m_Items[index];
    item.label = label;
    item.pictureName = pictureName;
    item.shown = shown;
    item.units = units;
    item.unitText = unitText;
    item.precision = precision;
    item.minimum = minimum;
    item.maximum = maximum;
    update();
}

void TDataBlock::SetDataItemTooltip(int index, const QString &tooltip)
{
    if (Valid(index))
        m_Items[index].tooltip = tooltip;
}

QString TDataBlock::GetDataItemTooltip(int index) const
{
    return Valid(index) ? m_Items.at(index).tooltip : QString();
}

// The stored text is not formatted again here: new units, like a new context, show from the next
// SetDataItemValue on.
void TDataBlock::SetDataItemUnits(int index, EUnitsType units)
{
    if (Valid(index))
        m_Items[index].units = units;
}

void TDataBlock::SetDataItemUnitsContext(int index, EUnitsContext context)
{
    if (Valid(index))
        m_Items[index].context = context;
}

// Formats with the units, context, precision and unit text the item holds at this moment, so those
// have to be set beforehand. The number is stored even when it is unknown, while the text is then
// the bare placeholder with no unit. For a number written as 12, a unit text of "%" gives "12%",
// and a unit "km" from the conversion gives "12 km".
void TDataBlock::SetDataItemValue(int index, double value, bool unknown, bool highlighted,
                                  const QString &placeholder, float factor)
{
    if (!Valid(index))
        return;
    SItem &item = m_Items[index];
    item.value = value;
    item.highlighted = highlighted;
    QString text = placeholder;
    if (!unknown) {
        QString unit;
        TUnits::GetValueAndUnitStringInContext(value, text, unit, item.units, item.context, item.precision,
                                               TUnits::NoThreshold, factor);
        // A unit text of its own stands directly after the number, as it is written.
        if (!item.unitText.isEmpty())
            text += item.unitText;
        else if (!unit.isEmpty())
            text += QLatin1Char(' ') + unit;
    }
    if (text == item.text)
        return;
    item.text = text;
    update();
}

QString TDataBlock::GetDataItemText(int index) const
{
    return Valid(index) ? m_Items.at(index).text : QString();
}

QString TDataBlock::GetDataItemLabel(int index) const
{
    return Valid(index) ? m_Items.at(index).label : QString();
}

QString TDataBlock::GetDataItemPictureName(int index) const
{
    return Valid(index) ? m_Items.at(index).pictureName : QString();
}

bool TDataBlock::IsDataItemShown(int index) const
{
    return Valid(index) && m_Items.at(index).shown;
}

// An index outside the items also answers 0.0, which a caller cannot tell from a real zero.
double TDataBlock::GetDataItemValue(int index) const
{
    return Valid(index) ? m_Items.at(index).value : 0.0;
}

void TDataBlock::SetMaxVisibleDataItems(int count, bool scrolling)
{
    m_MaxVisible = qMax(1, count);
    m_Scrolling = scrolling;
    // A new limit can move the last allowed first row, so the current one is put through the range
    // check again.
    ScrollTo(m_FirstRow);
    update();
}

int TDataBlock::GetVisibleRows() const
{
    // The inner qMax keeps the upper bound from falling below the lower one, which qBound
    // requires. With a minimum of 1 and a maximum of 4, six shown items give 4 rows and none give
    // 1 empty row.
    return qBound(m_MinVisible, ShownItems().size(), qMax(m_MinVisible, m_MaxVisible));
}

void TDataBlock::ScrollTo(int firstRow)
{
    // The last first row is the one that still fills the view: 10 shown items in 4 rows allow 0 to
    // 6, so a request for 9 ends at 6. Without scrolling only row 0 is allowed.
    const int last = m_Scrolling ? qMax(0, ShownItems().size() - GetVisibleRows()) : 0;
    const int row = qBound(0, firstRow, last);
    if (row == m_FirstRow)
        return;
    m_FirstRow = row;
    update();
}

void TDataBlock::CustomiseDataBlock(bool customisable, int id)
{
    m_Customisable = customisable;
    m_CustomisationId = id;
}

void TDataBlock::SetSize(int width, int height)
{
    setFixedSize(qMax(0, width), qMax(0, height));
}

void TDataBlock::SetDrawOptions(int options, bool redraw)
{
    m_DrawOptions = options;
    if (redraw)
        update();
}

// Maps a row position to an item index, in item order. With items 0, 2 and 3 shown, position 1 is
// item 2, so rows have to go through this list before they index the items.
QVector<int> TDataBlock::ShownItems() const
{
    QVector<int> shown;
    for (int index = 0; index < m_Items.size(); ++index) {
        if (m_Items.at(index).shown)
            shown.append(index);
    }
    return shown;
}

int TDataBlock::ShownHeight() const
{
    // A block set taller than the room its parent leaves below it writes its rows in the
    // part that is seen.
    const QWidget *parent = parentWidget();
    // With a parent 200 pixels high and the block at y 150, a height of 80 counts as 50. A
    // window's y is a screen position rather than one inside a parent, so its full height is used.
    return parent && !isWindow() ? qBound(0, parent->height() - y(), height()) : height();
}

int TDataBlock::RowHeight() const
{
    // Whole pixels only, so a remainder stays unused below the last row: a height of 105 with 4
    // rows gives 101 / 4 = 25. The floor of 1 keeps ItemAt and the drag from dividing by zero in a
    // very low block.
    return qMax(1, (ShownHeight() - 2 * BlockMargin) / GetVisibleRows());
}

int TDataBlock::ItemAt(const QPoint &point) const
{
    if (!rect().contains(point) || point.y() < BlockMargin)
        return -1;
    // With rows 25 pixels high, y 60 gives 58 / 25 = row 2. A point in the strip left below the
    // last row gives a row past the view and so no item.
    const int row = (point.y() - BlockMargin) / RowHeight();
    if (row >= GetVisibleRows())
        return -1;
    return ShownItems().value(m_FirstRow + row, -1);
}

QVector<TDataBlock::SRow> TDataBlock::LayOutRows() const
{
    const QVector<int> shown = ShownItems();
    const int rows = GetVisibleRows();
    const int rowHeight = RowHeight();
    const int rowWidth = width() - 2 * BlockMargin;
    QFont valueFont = font();
    valueFont.setPixelSize(qBound(9, rowHeight * 2 / 5, 14));
    valueFont.setBold(true);
    QFont labelFont = valueFont;
    labelFont.setBold(false);
    // A row writes its label and its value side by side where every row has the room;
    // a block too narrow for that writes the label across the row, above the value, in
    // the largest condensed size in which every label fits whole.
    const int side = qMax(0, rowHeight - 4);
    const int textWidth = rowWidth - side - BlockGap;
    // One row that is too wide stacks them all, so every row has the same form. Only the rows in
    // view are measured, so scrolling can change the form.
    bool stacked = false;
    for (int row = 0; row < rows && !stacked; ++row) {
        const int index = shown.value(m_FirstRow + row, -1);
        if (index >= 0)
            stacked = QFontMetrics(labelFont).horizontalAdvance(m_Items.at(index).label) + BlockGap
                          + QFontMetrics(valueFont).horizontalAdvance(m_Items.at(index).text)
                      > textWidth;
    }
    int labelHeight = 0;
    if (stacked) {
        labelFont = QFont(QString::fromLatin1(CONDENSED_FONT));
        int size = qBound(MINIMUM_FONT_SIZE, rowHeight / 2 - 1, 14);
        // Sets the size on labelFont itself as it measures, so the font is left at whichever size
        // was tried last.
        const auto fits = [&](int pixels) {
            labelFont.setPixelSize(pixels);
            const QFontMetrics metrics(labelFont);
            for (int row = 0; row < rows; ++row) {
                const int index = shown.value(m_FirstRow + row, -1);
                if (index >= 0 && metrics.horizontalAdvance(m_Items.at(index).label) > rowWidth)
                    return false;
            }
            return true;
        };
        // The minimum size is accepted without being tested; a label still too wide there is cut
        // with an ellipsis further down.
        while (size > MINIMUM_FONT_SIZE && !fits(size))
            --size;
        // Needed because the loop can stop at the minimum without having called fits for it, which
        // would leave the font at another size.
        labelFont.setPixelSize(size);
        labelHeight = QFontMetrics(labelFont).height();
        // The value takes its size from what the label leaves: a 30 pixel row with a label 16 high
        // gives 14 * 4 / 5 = 11.
        valueFont.setPixelSize(qBound(9, (rowHeight - labelHeight) * 4 / 5, 14));
    }
    QVector<SRow> laidOut;
    for (int row = 0; row < rows; ++row) {
        SRow line;
        line.bounds = QRect(BlockMargin, BlockMargin + row * rowHeight, rowWidth, rowHeight);
        // Rows past the last shown item get -1 and keep only their bounds, so readers have to
        // check the index before using the rest.
        line.index = shown.value(m_FirstRow + row, -1);
        line.labelFont = labelFont;
        line.valueFont = valueFont;
        if (line.index >= 0) {
            const SItem &item = m_Items.at(line.index);
            const QRect &bounds = line.bounds;
            const QFontMetrics labels(labelFont);
            const QFontMetrics values(valueFont);
            if (stacked) {
                line.label = QRect(bounds.left(), bounds.top(), bounds.width(), labelHeight);
                const int lower = rowHeight - labelHeight;
                const int pictureSide = qMax(0, lower - 2);
                line.picture = QRect(bounds.left(), line.label.bottom() + 1 + (lower - pictureSide) / 2, pictureSide,
                                     pictureSide);
                // QRect::right() is the last pixel inside the rectangle, hence the + 1 for the
                // left edge and none in the width.
                line.value = QRect(line.picture.right() + 1 + BlockGap, line.label.bottom() + 1,
                                   bounds.right() - line.picture.right() - BlockGap, lower);
                // Cutting on the left keeps the end of the value, where its unit stands.
                line.valueText = values.elidedText(item.text, Qt::ElideLeft, line.value.width());
                line.labelText = labels.elidedText(item.label, Qt::ElideRight, line.label.width());
            } else {
                line.picture = QRect(bounds.left(), bounds.top() + (rowHeight - side) / 2, side, side);
                // With a row from x 2 to 97 and a picture 21 wide, the picture ends at 22, and the
                // text starts at 27 and is 97 - 22 - 4 = 71 wide, the same width the stacking test
                // measured against.
                const QRect text(line.picture.right() + 1 + BlockGap, bounds.top(),
                                 bounds.right() - line.picture.right() - BlockGap, rowHeight);
                line.valueText = values.elidedText(item.text, Qt::ElideLeft, text.width());
                line.value = text;
                // The value is served first and the label gets the rest: of 71 pixels, a value 30
                // wide leaves 71 - 30 - 4 = 37.
                const int labelWidth = qMax(0, text.width() - values.horizontalAdvance(line.valueText) - BlockGap);
                line.label = QRect(text.left(), text.top(), labelWidth, text.height());
                line.labelText = labels.elidedText(item.label, Qt::ElideRight, labelWidth);
            }
        }
        laidOut.append(line);
    }
    return laidOut;
}

QStringList TDataBlock::ShownRows() const
{
    QStringList rows;
    for (const SRow &row : LayOutRows()) {
        if (row.index < 0)
            continue;
        // The row's extent is what it writes: its picture, its label and its value.
        const QRect area = row.picture | row.label | row.value;
        rows << QStringLiteral("%1\t%2\t%3,%4,%5,%6\t1")
                    .arg(row.labelText, row.valueText)
                    .arg(area.x())
                    .arg(area.y())
                    .arg(area.width())
                    .arg(area.height());
    }
    return rows;
}

void TDataBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_Framed) {
        painter.setPen(FrameColour);
        painter.setBrush(Qt::NoBrush);
        // The half pixel inset centres the one pixel pen on the edge pixels, so the antialiased
        // outline stays sharp and inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    const QVector<SRow> rows = LayOutRows();
    for (int row = 0; row < rows.size(); ++row) {
        const SRow &line = rows.at(row);
        if (row > 0) {
            painter.setPen(RowLineColour);
            painter.drawLine(line.bounds.topLeft(), line.bounds.topRight());
        }
        if (line.index < 0)
            continue;
        const SItem &item = m_Items.at(line.index);
        const QPixmap picture = TSharedPixmapManager::GetNamedPixmap(item.pictureName);
        // A missing picture leaves its square empty; the texts keep their place, since the layout
        // does not depend on it.
        if (!picture.isNull())
            painter.drawPixmap(line.picture, picture);
        painter.setFont(line.valueFont);
        painter.setPen(item.highlighted ? statusCautionColor : regularTextColor);
        painter.drawText(line.value, Qt::AlignRight | Qt::AlignVCenter, line.valueText);
        painter.setFont(line.labelFont);
        painter.setPen(regularLabelTextColor);
        painter.drawText(line.label, Qt::AlignLeft | Qt::AlignVCenter, line.labelText);
    }
}

bool TDataBlock::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // Off the rows ItemAt answers -1, which yields an empty tooltip and so hides one still
        // open from another row.
        const QString tooltip = GetDataItemTooltip(ItemAt(help->pos()));
        if (tooltip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tooltip, this);
        return true;
    }
    return QWidget::event(event);
}

void TDataBlock::mousePressEvent(QMouseEvent *event)
{
    m_DragStartY = event->pos().y();
    // The drag is measured from the row and position at the press, not from the previous move, so
    // movements shorter than a row add up instead of being lost to rounding.
    m_DragStartRow = m_FirstRow;
    event->accept();
}

void TDataBlock::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging up brings the rows below into view, a row for each row's height.
    if (event->buttons() & Qt::LeftButton)
        ScrollTo(m_DragStartRow + (m_DragStartY - event->pos().y()) / RowHeight());
    event->accept();
}

void TDataBlock::wheelEvent(QWheelEvent *event)
{
    // Qt reports 120 for one notch of a common wheel. Turning away from the user is positive and
    // moves towards the first row: a delta of 240 at row 5 gives row 3.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        ScrollTo(m_FirstRow - steps);
    event->accept();
}
