/*
 * Lays out and draws the text pages of a report with a row cursor made of four rectangles: the
 * label and value cells and the text areas inside them. A row's text is measured in the painter's
 * current font, the rectangles get their bottoms from that height, and text and borders are drawn
 * before the cursor moves down by the cell's height. A table row that does not fit starts a
 * continuation page, which resets the cursor and repeats frame, title and job header.
 * InitTableGeometry has to run before the first row, and a text style has to be set before
 * measuring or eliding.
 */
#include "TReportInfoLayer.h"

#include "FeatureQueries.h"
#include "TProfile.h"
#include "TUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

// The image lives in a static library: registering it by hand makes the linker keep it.
// Outside any namespace, as the resource's registration function is.
static QImage LoadReportLogo()
{
    Q_INIT_RESOURCE(ReportImages);
    return QImage(QStringLiteral(":/Images/Resources/ReportLogo.png"));
}

namespace {

constexpr int TableTop = 100;
constexpr int TableTextTop = 106;
constexpr int ClientFarmFeature = 87;
// Labels may break inside a word, as their column is only a quarter of the table; values break
// between words.
constexpr int ReportLabelFlags = Qt::AlignTop | Qt::TextWrapAnywhere;
constexpr int ValueFlags = Qt::AlignTop | Qt::TextWordWrap;

// Loaded on first use, once for the process: the first use may come from any export
// thread, and a function's static is initialised exactly once.
const QImage &ReportLogo()
{
    static const QImage logo = LoadReportLogo();
    return logo;
}

// The width is judged in the painter's current font, so the text style has to be set first.
QString Elided(QPainter *painter, const QString &text, int width)
{
    return painter->fontMetrics().elidedText(text, Qt::ElideRight, width);
}

} // namespace

TReportInfoLayer::TReportInfoLayer(const TJobExportRecord &record)
    : m_record(record)
    , m_implementProfile(TProfile::GetProfile(TProfile::ImplementProfile, record.implementName, record.vehicleName))
{
}

// Has to be defined here, since the header only forward-declares TBaseParamGetter and the
// unique_ptr needs the complete type to delete the profile.
TReportInfoLayer::~TReportInfoLayer()
{
    m_implementProfile.reset();
    m_record.Clear();
}

QString TReportInfoLayer::ValueText(double value, int unitsType, int precision)
{
    return TUnits::GetValueString(value, EUnitsType(unitsType), precision, TUnits::NoThreshold, 1.0f);
}

QVariant TReportInfoLayer::ImplementParam(int id) const
{
    // Without a profile every implement parameter reads empty, and the rows that show
    // them stay empty.
    return m_implementProfile ? m_implementProfile->GetParam(EParamID(id)) : QVariant();
}

QVariant TReportInfoLayer::ImplementParam(int id, int index) const
{
    return m_implementProfile ? m_implementProfile->GetParamIndexed(EParamID(id), index) : QVariant();
}

// --- Geometry -------------------------------------------------------------------------------

void TReportInfoLayer::InitTableGeometry(int contentWidth)
{
    // For a content width of 1000 the label cell spans x 10 to 259 and the value cell 260 to 1009,
    // with text at 20 to 249 and 270 to 999. The first cells reach from y 100 to 199; this height
    // of 100 holds only until a row with text sets its own.
    ResetTableColumns(contentWidth);
    for (QRect *cell : {&m_labelCell, &m_valueCell}) {
        cell->setTop(TableTop);
        cell->setBottom(TableTop + 99);
    }
    for (QRect *text : {&m_labelText, &m_valueText}) {
        text->setTop(TableTextTop);
        text->setBottom(TableTop + 93);
    }
}

void TReportInfoLayer::ResetTableColumns(int contentWidth)
{
    const int quarter = int(contentWidth * 0.25);
    m_labelCell.setLeft(10);
    m_labelCell.setRight(quarter + 9);
    m_valueCell.setLeft(quarter + 10);
    m_valueCell.setRight(contentWidth + 9);
    m_labelText.setLeft(20);
    m_labelText.setRight(quarter - 1);
    m_valueText.setLeft(quarter + 20);
    m_valueText.setRight(contentWidth - 1);
}

void TReportInfoLayer::AdvanceRows(int rows)
{
    // The label cell stands for the whole row, so label and value cell need the same height.
    // Corners are inclusive: a cell from 100 to 141 moves the cursor by 42, and the next one
    // starts at 142.
    MoveDown(rows * m_labelCell.height());
}

void TReportInfoLayer::MoveDown(int pixels)
{
    for (QRect *rect : {&m_labelText, &m_valueText, &m_labelCell, &m_valueCell})
        rect->translate(0, pixels);
}

void TReportInfoLayer::MoveDownFraction(int height, int divisor)
{
    if (divisor > 0)
        MoveDown(height / divisor);
}

QRect TReportInfoLayer::SubColumnRect(int columns) const
{
    if (columns <= 0)
        return QRect();
    // Mirrors the cell layout of DrawMultiColumnRow, so that measured and drawn widths agree. A
    // value cell from 260 to 1009 split in 3 gives columns of 250; the second cell spans 510 to
    // 759 and its text 520 to 749.
    const int column = m_valueCell.width() / columns;
    return QRect(QPoint(m_valueCell.left() + column + 10, m_valueCell.top() + 6),
                 QPoint(m_valueCell.left() + 2 * column - 11, m_valueCell.bottom() - 6));
}

// --- Drawing --------------------------------------------------------------------------------

int TReportInfoLayer::TextHeight(QPainter *painter, const QRect &rect, int flags, const QString &text)
{
    // The rectangle's width decides where lines wrap; its height is no limit, so a longer text
    // still reports its full height. An empty text measures 0.
    return painter->boundingRect(rect, flags, text).height();
}

int TReportInfoLayer::RowTextHeight(QPainter *painter, const QString &label, const QString &value) const
{
    return std::max(TextHeight(painter, m_labelText, ReportLabelFlags, label),
                    TextHeight(painter, m_valueText, ValueFlags, value));
}

void TReportInfoLayer::SetTextStyle(QPainter *painter, int style)
{
    painter->setBrush(Qt::NoBrush);
    QPen pen(Qt::black);
    pen.setWidth(1);
    QFont font(QStringLiteral("DejaVu Sans"), 9, 50, false);
    QBrush brush(Qt::NoBrush);
    switch (style) {
    case 0:
        font.setPointSize(20);
        font.setWeight(75);
        break;
    case 1:
        font.setPointSize(14);
        font.setWeight(75);
        break;
    case 2:
        font.setPointSize(11);
        font.setWeight(75);
        pen.setWidth(2);
        // With this fill a cell has to be drawn before its text, or it covers the text.
        brush = QBrush(Qt::lightGray, Qt::SolidPattern);
        break;
    default:
        break;
    }
    painter->setPen(pen);
    painter->setFont(font);
    painter->setBrush(brush);
}

void TReportInfoLayer::DrawPageFrame(QPainter *painter, int pageWidth, int pageHeight, bool withLogo)
{
    SetTextStyle(painter, 0);
    // Outlined on the page's first and last pixels.
    painter->drawRect(0, 0, pageWidth - 1, pageHeight - 1);
    const QImage &logo = ReportLogo();
    QRect title;
    if (withLogo) {
        // On a page 1240 wide with a logo of 200, the logo covers x 1020 to 1219 and the title
        // ends at 1009, 10 pixels before it.
        painter->drawImage(pageWidth - logo.width() - 20, 20, logo);
        title = QRect(QPoint(10, 20), QPoint(pageWidth - logo.width() - 31, logo.height() + 19));
    } else {
        title = QRect(QPoint(10, m_labelCell.top()),
                      QPoint(pageWidth - logo.width() - 31, m_labelCell.top() + logo.height() - 1));
    }
    painter->drawText(title, Qt::AlignLeft | Qt::AlignTop, Elided(painter, m_pageTitle, title.width()));
}

void TReportInfoLayer::DrawSectionHeading(QPainter *painter, int pageWidth)
{
    SetTextStyle(painter, 1);
    const QRect heading(QPoint(10, m_labelCell.top()), QPoint(pageWidth - 11, m_labelCell.top() + 39));
    painter->drawText(heading, Qt::AlignLeft | Qt::AlignTop, Elided(painter, m_sectionHeading, heading.width()));
    MoveDown(40);
}

void TReportInfoLayer::DrawJobHeaderBlock(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                                          bool elide)
{
    // Has to come first: the eliding below and the measuring in DrawHeaderRow use this font.
    SetTextStyle(painter, 2);
    STextPair rows[] = {{tr("Client"), m_record.client},
                        {tr("Farm"), m_record.farm},
                        {tr("Field"), m_record.field},
                        {tr("Job"), m_record.jobName}};
    if (elide) {
        for (STextPair &row : rows) {
            row.label = Elided(painter, row.label, m_labelText.width());
            row.value = Elided(painter, row.value, m_valueText.width());
        }
    }
    m_labelCell.setTop(TableTop);
    m_valueCell.setTop(TableTop);
    m_labelText.setTop(TableTextTop);
    m_valueText.setTop(TableTextTop);
    // Starting at 2 skips Client and Farm, so the array has to keep these two in front.
    const int first = IsFeatureEnabled(EFeature(ClientFarmFeature)) ? 0 : 2;
    for (int row = first; row < 4; ++row)
        DrawHeaderRow(printer, painter, pageWidth, pageHeight, rows[row].label, rows[row].value);
    MoveDown(18);
}

void TReportInfoLayer::DrawHeaderRow(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                                     const QString &label, const QString &value)
{
    const int height = RowTextHeight(painter, label, value);
    if (pageHeight < height + m_labelText.top()) {
        DrawPageFrame(painter, pageWidth, pageHeight, true);
        m_labelCell.moveTop(TableTop);
        m_valueCell.moveTop(TableTop);
        m_labelText.moveTop(TableTextTop);
        m_valueText.moveTop(TableTextTop);
        printer->newPage();
        SetTextStyle(painter, 2);
    }
    // A text 30 high at y 106 ends at 135, and its cell from 100 ends at 141. That leaves 6 pixels
    // of padding above and below, and the cell is 12 higher than the text. The other row methods
    // use the same sums.
    m_labelText.setBottom(m_labelText.top() + height - 1);
    m_valueText.setBottom(m_valueText.top() + height - 1);
    m_labelCell.setBottom(m_labelCell.top() + height + 11);
    m_valueCell.setBottom(m_valueCell.top() + height + 11);
    // The cells come before the texts because the header style fills them.
    painter->drawRect(m_labelCell);
    painter->drawRect(m_valueCell);
    painter->drawText(m_labelText, ReportLabelFlags | Qt::AlignLeft, label);
    painter->drawText(m_valueText, ValueFlags | Qt::AlignLeft, value);
    AdvanceRows(1);
}

void TReportInfoLayer::StartContinuationPage(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    // The page has to begin before anything is drawn on it. Resetting the geometry then puts the
    // cursor back at the top, the header block moves it below itself, and the body style set last
    // lets the interrupted table go on.
    printer->newPage();
    InitTableGeometry(pageWidth - 20);
    DrawPageFrame(painter, pageWidth, pageHeight, true);
    DrawJobHeaderBlock(printer, painter, pageWidth, pageHeight, false);
    SetTextStyle(painter, 3);
}

QRect TReportInfoLayer::DrawTableRow(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                                     QString label, QString value, bool elide, bool labelOnly, bool advance)
{
    if (elide) {
        label = Elided(painter, label, m_labelText.width());
        value = Elided(painter, value, m_valueText.width());
    }
    // Measured before a possible page break. For a caller using the body style the height stays
    // right after it, because the continuation page has the same column widths and ends in that
    // style. A label-only row leaves the value rectangles' heights alone.
    const int height = labelOnly ? TextHeight(painter, m_labelText, ReportLabelFlags, label)
                                 : RowTextHeight(painter, label, value);
    if (height + m_labelText.top() > pageHeight)
        StartContinuationPage(printer, painter, pageWidth, pageHeight);
    // An empty row keeps the bottoms, and so the height, of the row before.
    if (height > 0) {
        m_labelText.setBottom(m_labelText.top() + height - 1);
        m_labelCell.setBottom(m_labelCell.top() + height + 11);
        if (!labelOnly) {
            m_valueText.setBottom(m_valueText.top() + height - 1);
            m_valueCell.setBottom(m_valueCell.top() + height + 11);
        }
    }
    // The text is drawn before its border, the reverse of DrawHeaderRow. This works only with a
    // style without fill, such as the body style.
    painter->drawText(m_labelText, labelOnly ? int(Qt::AlignCenter) : ReportLabelFlags | Qt::AlignLeft, label);
    painter->drawRect(m_labelCell);
    if (!labelOnly) {
        painter->drawText(m_valueText, ValueFlags | Qt::AlignLeft, value);
        painter->drawRect(m_valueCell);
    }
    if (advance)
        AdvanceRows(1);
    // After an advance this is the place of the next row; without one it is the row just drawn.
    return m_labelText;
}

void TReportInfoLayer::DrawMarkerRow(QPainter *painter, const QString &label, const QString &value, int indent)
{
    // A copy, so that the marker's room narrows this label only and the column stays as it is for
    // later rows. The label is also measured at the smaller width, since it may wrap earlier.
    QRect labelRect = m_labelText;
    labelRect.setLeft(indent + 10);
    const int height = std::max(TextHeight(painter, labelRect, ReportLabelFlags, label),
                                TextHeight(painter, m_valueText, ValueFlags, value));
    if (height > 0) {
        m_labelText.setBottom(m_labelText.top() + height - 1);
        m_valueText.setBottom(m_valueText.top() + height - 1);
        m_labelCell.setBottom(m_labelCell.top() + height + 11);
        m_valueCell.setBottom(m_valueCell.top() + height + 11);
    }
    labelRect.setBottom(m_labelText.bottom());
    painter->drawText(labelRect, ReportLabelFlags | Qt::AlignLeft, label);
    painter->drawText(m_valueText, ValueFlags | Qt::AlignLeft, value);
    painter->drawRect(m_labelCell);
    painter->drawRect(m_valueCell);
    AdvanceRows(1);
}

void TReportInfoLayer::DrawMultiColumnRow(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                                          QStringList items, int textHeight, bool advance)
{
    if (items.isEmpty())
        return;
    // The row does not measure itself: textHeight has to come from the caller, in the font used
    // here. A single item, a title, does not break the page.
    if (items.size() > 1 && textHeight + m_labelText.top() > pageHeight)
        StartContinuationPage(printer, painter, pageWidth, pageHeight);
    if (textHeight > 0) {
        m_labelText.setBottom(m_labelText.top() + textHeight - 1);
        m_labelCell.setBottom(m_labelCell.top() + textHeight + 11);
    }
    painter->drawText(m_labelText, Qt::AlignCenter, items.takeFirst());
    painter->drawRect(m_labelCell);
    const int values = items.size();
    if (values > 0) {
        const int width = m_valueCell.width() / values;
        const int left = m_valueCell.left();
        const int top = m_valueCell.top();
        // The same bottom as the label cell's, so the borders of the row line up. A height of 0
        // keeps the bottom of the row before.
        const int bottom = textHeight > 0 ? top + textHeight + 11 : m_valueCell.bottom();
        for (int i = 0; i < values; ++i) {
            m_valueCell = QRect(QPoint(left + i * width, top), QPoint(left + i * width + width - 1, bottom));
            m_valueText = m_valueCell.adjusted(10, 6, -10, -6);
            painter->drawText(m_valueText, ValueFlags | Qt::AlignLeft, items[i]);
            painter->drawRect(m_valueCell);
        }
    }
    if (advance)
        AdvanceRows(1);
    // The value rectangles still cover the last sub-column; the next row and SubColumnRect need
    // the full column again.
    ResetTableColumns(pageWidth - 20);
}

int TReportInfoLayer::MeasureMultiColumnRow(QPainter *painter, const QStringList &items) const
{
    if (items.isEmpty())
        return 0;
    int height = TextHeight(painter, m_labelText, Qt::AlignCenter, items.first());
    const QRect column = SubColumnRect(items.size() - 1);
    for (int i = 1; i < items.size(); ++i)
        height = std::max(height, TextHeight(painter, column, ValueFlags, items[i]));
    return height;
}

void TReportInfoLayer::ElideRowCells(QPainter *painter, QStringList &items, bool elide) const
{
    if (!elide || items.isEmpty())
        return;
    items[0] = Elided(painter, items[0], m_labelText.width());
    const int width = SubColumnRect(items.size() - 1).width();
    for (int i = 1; i < items.size(); ++i)
        items[i] = Elided(painter, items[i], width);
}

QRect TReportInfoLayer::DrawMultiRowBlock(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                                          QList<QStringList> rows, bool advance)
{
    std::vector<int> heights(size_t(rows.size()), 0);
    int total = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].isEmpty())
            continue;
        // A title row stands alone on one line; table rows wrap in their cells.
        ElideRowCells(painter, rows[i], rows[i].size() == 1);
        heights[size_t(i)] = MeasureMultiColumnRow(painter, rows[i]);
        total += heights[size_t(i)];
    }
    // The whole block decides before anything is drawn: three rows of 40 at y 900 do not fit a
    // page of 1000, so all three move on. A block higher than a page can still break later, at a
    // row with values, inside DrawMultiColumnRow.
    if (m_labelText.top() + total > pageHeight)
        StartContinuationPage(printer, painter, pageWidth, pageHeight);
    QRect last;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows[i].isEmpty())
            continue;
        DrawMultiColumnRow(printer, painter, pageWidth, pageHeight, rows[i], heights[size_t(i)], advance);
        last = m_labelText;
    }
    return last;
}

void TReportInfoLayer::BreakPageWhenFull(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    // Catches a cursor already past the page's bottom; whether the next row's text fits is left to
    // the row methods.
    if (pageHeight < m_labelCell.top())
        StartContinuationPage(printer, painter, pageWidth, pageHeight);
}
