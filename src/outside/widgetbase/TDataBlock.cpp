#include "TDataBlock.h"

#include "TSharedPixmapManager.h"
#include "TUnits.h"
#include "UIColors.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

namespace {

constexpr int BlockMargin = 2;
constexpr int BlockGap = 4;
const QColor FrameColour(90, 90, 90);
const QColor RowLineColour(60, 60, 60);

} // namespace

TDataBlock::TDataBlock(QWidget *parent, bool framed)
    : QWidget(parent)
    , m_Framed(framed)
{
}

TDataBlock::~TDataBlock() = default;

void TDataBlock::SetNumberOfDataItems(int count)
{
    m_Items = QVector<SItem>(qMax(0, count));
    m_FirstRow = 0;
    update();
}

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

double TDataBlock::GetDataItemValue(int index) const
{
    return Valid(index) ? m_Items.at(index).value : 0.0;
}

void TDataBlock::SetMaxVisibleDataItems(int count, bool scrolling)
{
    m_MaxVisible = qMax(1, count);
    m_Scrolling = scrolling;
    ScrollTo(m_FirstRow);
    update();
}

int TDataBlock::GetVisibleRows() const
{
    return qBound(m_MinVisible, ShownItems().size(), qMax(m_MinVisible, m_MaxVisible));
}

void TDataBlock::ScrollTo(int firstRow)
{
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

QVector<int> TDataBlock::ShownItems() const
{
    QVector<int> shown;
    for (int index = 0; index < m_Items.size(); ++index) {
        if (m_Items.at(index).shown)
            shown.append(index);
    }
    return shown;
}

int TDataBlock::RowHeight() const
{
    return qMax(1, (height() - 2 * BlockMargin) / GetVisibleRows());
}

int TDataBlock::ItemAt(const QPoint &point) const
{
    if (!rect().contains(point) || point.y() < BlockMargin)
        return -1;
    const int row = (point.y() - BlockMargin) / RowHeight();
    if (row >= GetVisibleRows())
        return -1;
    return ShownItems().value(m_FirstRow + row, -1);
}

void TDataBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_Framed) {
        painter.setPen(FrameColour);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    const QVector<int> shown = ShownItems();
    const int rows = GetVisibleRows();
    const int rowHeight = RowHeight();
    for (int row = 0; row < rows; ++row) {
        const QRect bounds(BlockMargin, BlockMargin + row * rowHeight, width() - 2 * BlockMargin, rowHeight);
        if (row > 0) {
            painter.setPen(RowLineColour);
            painter.drawLine(bounds.topLeft(), bounds.topRight());
        }
        const int index = shown.value(m_FirstRow + row, -1);
        if (index < 0)
            continue;
        const SItem &item = m_Items.at(index);
        const int side = qMax(0, rowHeight - 4);
        const QRect pictureRect(bounds.left(), bounds.top() + (rowHeight - side) / 2, side, side);
        const QPixmap picture = TSharedPixmapManager::GetNamedPixmap(item.pictureName);
        if (!picture.isNull())
            painter.drawPixmap(pictureRect, picture);
        const QRect text(pictureRect.right() + 1 + BlockGap, bounds.top(), bounds.right() - pictureRect.right() - BlockGap,
                         rowHeight);
        QFont font = painter.font();
        font.setPixelSize(qBound(9, rowHeight * 2 / 5, 14));
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(item.highlighted ? statusCautionColor : regularTextColor);
        const QFontMetrics metrics(font);
        const QString value = metrics.elidedText(item.text, Qt::ElideLeft, text.width());
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, value);
        font.setBold(false);
        painter.setFont(font);
        painter.setPen(regularLabelTextColor);
        const int labelWidth = text.width() - metrics.horizontalAdvance(value) - BlockGap;
        painter.drawText(QRect(text.left(), text.top(), qMax(0, labelWidth), text.height()),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(item.label, Qt::ElideRight, qMax(0, labelWidth)));
    }
}

bool TDataBlock::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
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
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        ScrollTo(m_FirstRow - steps);
    event->accept();
}
