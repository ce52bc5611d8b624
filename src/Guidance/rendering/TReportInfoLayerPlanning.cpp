/*
 * Paints the planning pages of the printed report from texts the planning windows show and from
 * plan entries held by the job. CapturePlanningTexts reads the two windows into one SPlanningTexts
 * value of strings and flags; PlanningTexts has that done once, on the application's thread, and
 * keeps the result for later pages. Most Paint methods work from this copy without touching a
 * widget, while the field and agent pages read the job under its lock. They set the table geometry
 * before they draw rows, and pair every save of the painter with a restore.
 */
#include "TReportInfoLayer.h"

#include "TEditProperty.h"
#include "TJobInfo.h"
#include "TPropertyBlock.h"
#include "TScreenNavigator.h"
#include "TTableWidget.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TWindow.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QReadLocker>
#include <QThread>
#include <QVBoxLayout>

namespace {

// The planning record window and its results window.
constexpr int PlanningRecordScreen = 170;
constexpr int PlanningResultsScreen = 171;
// The planning record's pages the report shows: the basic and the fertilizer summary.
constexpr int BasicSummaryPage = 0;
constexpr int FertilizerSummaryPage = 3;
// Bounds the entry loops of both the field and the agent page. Entries with an empty name are
// skipped, so a page may show fewer rows.
constexpr int PlanningEntryCount = 6;

using STextPair = TReportInfoLayer::STextPair;

// The page is asked for by method name through the meta-object, so the window's class is not
// needed here. Name and argument types must match an invokable method; otherwise the result stays
// null, as it does without a window. The direct call runs in the caller's thread and fills the
// return value before invokeMethod comes back.
TPropertyBlock *SummaryPage(QObject *window, int index)
{
    TPropertyBlock *page = nullptr;
    if (window)
        QMetaObject::invokeMethod(window, "GetSummaryPage", Qt::DirectConnection,
                                  Q_RETURN_ARG(TPropertyBlock *, page), Q_ARG(int, index));
    return page;
}

// Works like SummaryPage, but the caller names the accessor, which takes no argument and must be
// declared to return QWidget *.
QWidget *ResultsBlock(QObject *window, const char *accessor)
{
    QWidget *block = nullptr;
    if (window)
        QMetaObject::invokeMethod(window, accessor, Qt::DirectConnection, Q_RETURN_ARG(QWidget *, block));
    return block;
}

QString PropertyText(const TEditProperty &property)
{
    // A choice shows the text at index Value: with three texts and a value of 2 it is the third. A
    // single text is shown whatever the value is, and an index outside the list gives a null
    // string.
    if (!property.Numeric)
        return property.Texts.size() > 1 ? property.Texts.value(int(property.Value)) : property.Texts.value(0);
    // The property's own factor is applied only together with a units type. With type 0 the
    // property's unit text is used and the factor is 1.
    if (property.UnitsType != 0)
        return TUnits::GetValueStringInContext(property.Value, property.UnitsType, property.UnitsContext,
                                               property.Precision, TUnits::NoThreshold, property.Factor);
    return TUnits::GetValueString(property.Value, property.UnitText, property.Precision, TUnits::NoThreshold, 1.0f);
}

// Returns false only when there is no block. A block without properties returns true and adds no
// rows, which lets a painter tell an empty page from a missing one.
bool PropertyRows(TPropertyBlock *block, std::vector<STextPair> &rows)
{
    if (!block)
        return false;
    for (const TEditProperty *property : block->Properties())
        rows.push_back({property->Label, PropertyText(*property)});
    return true;
}

// An empty text that still marks a cell that is there.
QString PresentText(const QString &text)
{
    // Qt tells a null string from an empty one, and DrawRefillTable uses that difference to skip
    // cells without an item. A blank cell that exists must therefore not stay null.
    return text.isNull() ? QStringLiteral("") : text;
}

QString LabelText(QLayoutItem *item)
{
    // Spacers and nested layouts have no widget, so they give a null string, just like a grid
    // position without an item.
    const auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? label->text() : QString();
}

// Rows of a block's grid: a label in column 0 and, maybe, its value label in column 1.
bool GridRows(QWidget *block, std::vector<STextPair> &rows)
{
    auto *grid = block ? qobject_cast<QGridLayout *>(block->layout()) : nullptr;
    if (!grid)
        return false;
    for (int row = 0; row < grid->rowCount(); ++row) {
        QLayoutItem *first = grid->itemAtPosition(row, 0);
        // A row without a label in column 0 is skipped even if column 1 holds something. A label
        // without a partner is kept, with a null value text.
        if (!first || !qobject_cast<QLabel *>(first->widget()))
            continue;
        rows.push_back({LabelText(first), LabelText(grid->itemAtPosition(row, 1))});
    }
    return true;
}

} // namespace

// Must run in the thread that owns the windows, since it walks live widgets and layouts;
// PlanningTexts sees to that. Each has flag records that a block was found with the expected kind
// of layout or page, so a missing block is kept apart from one without rows. A screen that is not
// there leaves its flags false.
TReportInfoLayer::SPlanningTexts TReportInfoLayer::CapturePlanningTexts()
{
    SPlanningTexts texts;
    TWindow *record = TScreenNavigator::GetScreen(PlanningRecordScreen);
    texts.hasBasicBlock = PropertyRows(SummaryPage(record, BasicSummaryPage), texts.basicRows);
    texts.hasFertilizerBlock = PropertyRows(SummaryPage(record, FertilizerSummaryPage), texts.fertilizerRows);

    TWindow *results = TScreenNavigator::GetScreen(PlanningResultsScreen);
    texts.hasPurchaseGrid = GridRows(ResultsBlock(results, "GetPurchaseBlock"), texts.purchaseRows);
    texts.hasLastFillGrid = GridRows(ResultsBlock(results, "GetLastFillBlock"), texts.lastFillRows);
    texts.hasPlanningGrid = GridRows(ResultsBlock(results, "GetPlanningBlock"), texts.planningRows);

    QWidget *refill = ResultsBlock(results, "GetRefillBlock");
    auto *box = refill ? qobject_cast<QVBoxLayout *>(refill->layout()) : nullptr;
    texts.hasRefillBox = box != nullptr;
    // The last item of the refill block is its button row, which the report leaves out.
    for (int i = 0; box && i < box->count() - 1; ++i) {
        // With five items the loop reads 0 to 3; with none the bound is -1 and it does not run.
        // Items that are neither label nor table, such as spacers with a null widget, are dropped.
        // The rest keep their layout order, so a heading stays above its tables.
        QWidget *widget = box->itemAt(i)->widget();
        SRefillItem item;
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            item.isHeading = true;
            item.heading = label->text();
        } else if (auto *table = qobject_cast<TTableWidget *>(widget)) {
            for (int column = 0; column < table->columnCount(); ++column) {
                const QTableWidgetItem *header = table->horizontalHeaderItem(column);
                // A header text is never null, even for a column without a header item, so the
                // header row passes the null test in DrawRefillTable and is drawn for each pair.
                item.columnHeaders << PresentText(header ? header->text() : QString());
            }
            for (int row = 0; row < table->rowCount(); ++row) {
                QStringList cells;
                for (int column = 0; column < table->columnCount(); ++column) {
                    const QTableWidgetItem *cell = table->item(row, column);
                    cells << (cell ? PresentText(cell->text()) : QString());
                }
                item.cells << cells;
            }
        } else {
            continue;
        }
        texts.refillItems.push_back(std::move(item));
    }
    return texts;
}

// The first call takes the texts and later calls reuse them, so all planning pages painted by this
// layer agree even if a window changes in between. The returned reference points into
// m_planningTexts and is valid only as long as that object is kept.
const TReportInfoLayer::SPlanningTexts &TReportInfoLayer::PlanningTexts()
{
    if (m_planningTexts)
        return *m_planningTexts;
    // The windows belong to the GUI thread, and the report is painted in the export's:
    // their texts are copied there in one go, before the first planning page.
    auto texts = std::make_unique<SPlanningTexts>();
    QCoreApplication *application = QCoreApplication::instance();
    // A blocking queued call to the current thread would deadlock, so the capture runs directly
    // when this already is the application's thread, or when there is no application.
    if (application && application->thread() != QThread::currentThread()) {
        // The raw pointer stays valid because this thread waits until the capture is done. The
        // application's thread must be processing events and must not be waiting for this one, or
        // neither can go on.
        SPlanningTexts *target = texts.get();
        QMetaObject::invokeMethod(
            application, [target] { *target = CapturePlanningTexts(); }, Qt::BlockingQueuedConnection);
    } else {
        *texts = CapturePlanningTexts();
    }
    m_planningTexts = std::move(texts);
    return *m_planningTexts;
}

// Without the basic block the page gets no title, rows or frame, but the save is still matched by
// the restore.
void TReportInfoLayer::PaintZenfaBasicSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    const SPlanningTexts &texts = PlanningTexts();
    painter->save();
    InitTableGeometry(pageWidth - 20);
    if (texts.hasBasicBlock) {
        SetPageTitle(tr("Zenfa Basic Summary"));
        DrawJobHeaderBlock(printer, painter, pageWidth, pageHeight, false);
        SetTextStyle(painter, 3);
        DrawRows(printer, painter, pageWidth, pageHeight, texts.basicRows);
        DrawPageFrame(painter, pageWidth, pageHeight, true);
    }
    painter->restore();
}

// Reads the job's plan entries instead of the captured window texts, so it does not depend on the
// planning windows. Title, frame and heading row are drawn even without a job or a named field.
void TReportInfoLayer::PaintZenfaFieldSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    painter->save();
    InitTableGeometry(pageWidth - 20);
    MoveDownFraction(pageHeight, 2);
    SetPageTitle(tr("Zenfa Field Summary"));
    DrawPageFrame(painter, pageWidth, pageHeight, false);
    SetTextStyle(painter, 3);
    AdvanceRows(1);
    std::vector<STextPair> rows = {{tr("Field Name"), tr("Field Size")}};
    if (m_record.jobInfo) {
        // Held over the whole loop, so names and sizes come from one state of the job, and
        // released before any drawing starts.
        QReadLocker lock(&m_record.jobInfo->GetLock());
        for (int entry = 0; entry < PlanningEntryCount; ++entry) {
            const QString name = m_record.jobInfo->GetPlanFieldName(entry);
            if (!name.isEmpty())
                rows.push_back({name, TUnits::GetValueString(m_record.jobInfo->GetPlanFieldSize(entry),
                                                             EUnitsType(8), 2, TUnits::NoThreshold, 1.0f)});
        }
    }
    DrawRows(printer, painter, pageWidth, pageHeight, rows);
    painter->restore();
}

void TReportInfoLayer::PaintZenfaAgentSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    painter->save();
    InitTableGeometry(pageWidth - 20);
    SetPageTitle(tr("Zenfa Agent Summary"));
    SetTextStyle(painter, 3);
    std::vector<STextPair> rows = {{tr("Agent Name"), tr("Agent Rate")}};
    if (m_record.jobInfo) {
        QReadLocker lock(&m_record.jobInfo->GetLock());
        for (int entry = 0; entry < PlanningEntryCount; ++entry) {
            const QString name = m_record.jobInfo->GetPlanAgentName(entry);
            if (name.isEmpty())
                continue;
            // Each agent carries its unit as text, so the units type is looked up per entry, and
            // the rates in one table may have different units.
            const int unit = TUnitAbbreviations::GetUnitTypeFromString(m_record.jobInfo->GetPlanAgentUnit(entry));
            rows.push_back({name, TUnits::GetValueString(m_record.jobInfo->GetPlanAgentRate(entry), EUnitsType(unit),
                                                         2, TUnits::NoThreshold, 1.0f)});
        }
    }
    DrawRows(printer, painter, pageWidth, pageHeight, rows);
    DrawPageFrame(painter, pageWidth, pageHeight, true);
    painter->restore();
}

void TReportInfoLayer::PaintZenfaFertilizerSummary(QPrinter *printer, QPainter *painter, int pageWidth,
                                                   int pageHeight)
{
    const SPlanningTexts &texts = PlanningTexts();
    painter->save();
    InitTableGeometry(pageWidth - 20);
    MoveDownFraction(pageHeight, 2);
    // The move down the page happens before this test, so the position changes even when the block
    // is missing and nothing is drawn.
    if (texts.hasFertilizerBlock) {
        SetPageTitle(tr("Zenfa Fertilizer Summary"));
        DrawPageFrame(painter, pageWidth, pageHeight, false);
        SetTextStyle(painter, 3);
        AdvanceRows(1);
        DrawRows(printer, painter, pageWidth, pageHeight, texts.fertilizerRows);
    }
    painter->restore();
}

// The frame is drawn even when no purchase grid was found; the page then has a frame but no title
// or rows from here.
void TReportInfoLayer::PaintPurchaseSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    const SPlanningTexts &texts = PlanningTexts();
    painter->save();
    if (texts.hasPurchaseGrid) {
        InitTableGeometry(pageWidth - 20);
        SetPageTitle(tr("Purchase Summary"));
        SetTextStyle(painter, 3);
        DrawRows(printer, painter, pageWidth, pageHeight, texts.purchaseRows);
    }
    DrawPageFrame(painter, pageWidth, pageHeight, true);
    painter->restore();
}

void TReportInfoLayer::PaintLastFillSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    const SPlanningTexts &texts = PlanningTexts();
    painter->save();
    // Unlike on the purchase page, a missing grid here also means no frame.
    if (texts.hasLastFillGrid) {
        InitTableGeometry(pageWidth - 20);
        MoveDownFraction(pageHeight, 2);
        SetPageTitle(tr("Last Fill Summary"));
        DrawPageFrame(painter, pageWidth, pageHeight, false);
        AdvanceRows(1);
        SetTextStyle(painter, 3);
        DrawRows(printer, painter, pageWidth, pageHeight, texts.lastFillRows);
    }
    painter->restore();
}

void TReportInfoLayer::PaintPlanningSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    const SPlanningTexts &texts = PlanningTexts();
    painter->save();
    if (texts.hasPlanningGrid) {
        InitTableGeometry(pageWidth - 20);
        SetPageTitle(tr("Planning Summary"));
        SetTextStyle(painter, 3);
        DrawRows(printer, painter, pageWidth, pageHeight, texts.planningRows);
    }
    // Stands outside the test, so the frame appears with or without a planning grid.
    DrawPageFrame(painter, pageWidth, pageHeight, true);
    painter->restore();
}

void TReportInfoLayer::PaintRefillSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    const SPlanningTexts &texts = PlanningTexts();
    painter->save();
    if (texts.hasRefillBox) {
        const int width = pageWidth - 20;
        InitTableGeometry(width);
        MoveDownFraction(pageHeight, 3);
        SetPageTitle(tr("Refill Summary"));
        DrawPageFrame(painter, pageWidth, pageHeight, false);
        SetTextStyle(painter, 3);
        AdvanceRows(1);
        for (const SRefillItem &item : texts.refillItems) {
            if (!item.isHeading) {
                DrawRefillTable(printer, painter, pageWidth, pageHeight, item);
                continue;
            }
            // A heading spans the whole table.
            m_labelCell.setLeft(10);
            // QRect edges are inclusive, so left 10 and right width + 9 make a cell exactly width
            // wide: a page width of 600 gives 580, from 10 to 589.
            m_labelCell.setRight(width + 9);
            m_labelText.setRight(width - 1);
            DrawTableRow(printer, painter, pageWidth, pageHeight, item.heading, QString(), false, true, true);
            // Takes back the widening. DrawRefillTable derives its column widths from m_labelCell,
            // so a following table would be laid out wrongly with the heading's full width.
            ResetTableColumns(width);
        }
    }
    painter->restore();
}

// Sets a table's columns side by side as label and value pairs, by shifting the shared cell
// rectangles for each pair and drawing it with DrawTableRow. The columns must be in their reset
// state on entry and are reset again at the end.
void TReportInfoLayer::DrawRefillTable(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                                       const SRefillItem &table)
{
    const int width = pageWidth - 20;
    const int labelWidth = m_labelCell.width();
    // For a width of 580 and a label width of 180, a value cell gets 80, a fifth of what the label
    // leaves.
    const int valueWidth = int((width - labelWidth) * 0.2);
    const int columns = table.columnHeaders.size();
    // Columns in pairs; a last column without a partner is left out.
    int pairs = 0;
    // Four and five columns both give two pairs; one column or none gives no pair, and the rows
    // then only advance.
    while (2 * pairs < columns - 1)
        ++pairs;
    auto narrowFirstPair = [&] {
        m_valueCell.setRight(m_valueCell.left() + valueWidth - 1);
        m_valueText.setRight(m_valueCell.right() - 10);
    };
    narrowFirstPair();
    QList<QStringList> rows = {table.columnHeaders};
    rows += table.cells;
    for (const QStringList &row : rows) {
        // Copied anew for each row, so that it starts from the current position. Pairs are shifted
        // from these copies and not from the members, or the shifts would add up.
        const QRect labelCell = m_labelCell;
        const QRect labelText = m_labelText;
        const QRect valueCell = m_valueCell;
        const QRect valueText = m_valueText;
        for (int pair = 0; pair < pairs; ++pair) {
            const int first = 2 * pair;
            // A data cell without an item (a null text) leaves its pair empty.
            if (row.value(first).isNull() || row.value(first + 1).isNull())
                continue;
            // With a label width of 180 and a value width of 80, the second pair starts 260
            // further right.
            const int shift = pair * (labelWidth + valueWidth);
            m_labelCell = labelCell.translated(shift, 0);
            m_labelText = labelText.translated(shift, 0);
            m_valueCell = valueCell.translated(shift, 0);
            m_valueText = valueText.translated(shift, 0);
            // The last of several pairs is stretched to the same right edge a heading has. A
            // single pair keeps its narrow value cell.
            if (pairs > 1 && pair == pairs - 1) {
                m_valueCell.setRight(width + 9);
                m_valueText.setRight(width - 1);
            }
            DrawTableRow(printer, painter, pageWidth, pageHeight, row[first], row[first + 1], false, false, false);
        }
        // Done once per table row, after all its pairs, and also when every pair was empty, so a
        // blank row keeps its place.
        AdvanceRows(1);
        ResetTableColumns(width);
        narrowFirstPair();
    }
    ResetTableColumns(width);
}
