/*
 * Builds three result panels as two-column grids of labels and refreshes them from records that
 * the planning screen signals. Each constructor lays out its fixed rows with zero placeholders and
 * connects one slot to the screen, if that screen is found. A slot overwrites the value cells by
 * row number, and two of the slots then rebuild the agent rows below them, taking amounts from the
 * record but names and units from the job under its read lock. Row numbers in the tables, the
 * slots and the agent calls must therefore agree.
 */
#include "TZenfaResultBlocks.h"

#include "TInformation.h"
#include "TJobInfo.h"
#include "TJobZenfa.h"
#include "TLabel.h"
#include "TPlanningCalculator.h"
#include "TScreenNavigator.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"

#include <QGridLayout>
#include <QReadLocker>

namespace {

constexpr int ZenfaResultBlocksAreaUnit = 8;
constexpr int ZenfaResultBlocksVolumeUnit = 20;
constexpr int AgentIndent = 10;

// The literals are only marked for translation in the tables; BuildGrid translates them when a
// block is constructed, so its context argument must equal the one in QT_TRANSLATE_NOOP or the
// lookup finds nothing.
struct SFixedRow
{
    const char *title;
    const char *initial;
};

QString ZenfaResultBlocksUnit(int entry)
{
    return TUnitAbbreviations::UnitAbbreviations[entry];
}

QString ValueText(double value, const QString &unit)
{
    return TUnits::InternalToDisplayableFloatStr(
        QStringLiteral("%1 %2").arg(QString::number(value, 'f', 2), unit));
}

TLabel *MakeLabel(QWidget *block, const QString &text, const QFont &font, const QPalette &palette)
{
    auto *label = new TLabel(text, block);
    label->setFont(font);
    label->setPalette(palette);
    return label;
}

// The grid with its fixed rows, titles in column 0 and initial values in column 1.
void BuildGrid(QWidget *block, const char *context, int columnSpacing, const SFixedRow *rows, int count)
{
    // Constructing the layout with the block installs it, which is what lets the slots find it
    // again through layout().
    auto *grid = new QGridLayout(block);
    grid->setContentsMargins(10, 0, 10, 0);
    grid->setHorizontalSpacing(columnSpacing);
    grid->setVerticalSpacing(10);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    QFont font = block->font();
    font.setPixelSize(14);
    font.setWeight(75);
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white, Qt::SolidPattern));
    for (int row = 0; row < count; ++row) {
        grid->addWidget(MakeLabel(block, QCoreApplication::translate(context, rows[row].title), font, palette), row,
                        0, Qt::AlignLeft);
        grid->addWidget(MakeLabel(block, QCoreApplication::translate(context, rows[row].initial), font, palette),
                        row, 1, Qt::AlignLeft);
    }
}

// The value cell of a fixed row, when it holds the block's label.
void SetValue(QGridLayout *grid, int row, double value, const QString &unit)
{
    // An empty cell or a widget of another class is skipped silently, so a row number past the
    // grid shows up only as a value that never appears.
    QLayoutItem *item = grid->itemAtPosition(row, 1);
    if (auto *label = item ? qobject_cast<TLabel *>(item->widget()) : nullptr)
        label->setText(ValueText(value, unit));
}

// Builds the agent rows again from nothing: the heading in the area's first row, agent
// j in row firstAgentRow + j, so unnamed agents leave their rows empty.
void RebuildAgents(QWidget *block, QGridLayout *grid, const char *context, int lastFixedRow, int firstAgentRow,
                   const double (&amounts)[PlanningAgentCount])
{
    QFont font = block->font();
    QPalette palette = block->palette();
    // The last fixed value label lends its font and palette, so the agent rows match the rows
    // above; the block's own are the fallback when that cell is empty.
    QLayoutItem *model = grid->itemAtPosition(lastFixedRow, 1);
    if (QWidget *value = model ? model->widget() : nullptr) {
        font = value->font();
        palette = value->palette();
    }
    // The heading takes the row after the fixed ones and the agents start one further down: for
    // the last filling the fixed rows end at 3, the heading sits in 4 and agent 2 in 5 + 2 = 7.
    const int firstRow = lastFixedRow + 1;
    for (int row = firstRow; row < grid->rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            QLayoutItem *item = grid->itemAtPosition(row, column);
            if (!item)
                continue;
            // removeItem only detaches the item and leaves it to the caller, so it is deleted
            // below; the label is a child of the block and needs its own deletion.
            grid->removeItem(item);
            if (QWidget *widget = item->widget()) {
                // Deleted once the emission is over: a receiver further on may still
                // hold the label.
                widget->hide();
                widget->deleteLater();
            }
            delete item;
        }
    }

    QStringList names;
    QStringList units;
    if (JobInfoPtr) {
        // The lock covers just the fetching of the two lists; the labels are made after it is
        // released.
        const QReadLocker lock(&JobInfoPtr->GetLock());
        names = JobInfoPtr->GetPlanAgentNames();
        units = JobInfoPtr->GetPlanAgentUnits();
    }
    bool heading = false;
    for (int j = 0; j < PlanningAgentCount; ++j) {
        // value(j) gives an empty string past the end of a list, so a job with two named agents
        // makes two rows and the remaining indexes are skipped.
        const QString unit = TPlanningCalculator::AgentAmountUnit(units.value(j));
        const QString name = names.value(j);
        if (name.isEmpty())
            continue;
        if (!heading) {
            heading = true;
            grid->addWidget(MakeLabel(block, QCoreApplication::translate(context, "Active Substance"), font, palette),
                            firstRow, 0, Qt::AlignLeft);
        }
        TLabel *nameLabel = MakeLabel(block, name, font, palette);
        nameLabel->setIndent(AgentIndent);
        grid->addWidget(nameLabel, firstAgentRow + j, 0, Qt::AlignLeft);
        grid->addWidget(MakeLabel(block, ValueText(amounts[j], unit), font, palette), firstAgentRow + j, 1,
                        Qt::AlignLeft);
    }
}

TJobZenfa *PlanningWindow()
{
    // Null when the screen is not found or is of another class; the block then stays unconnected
    // and keeps its placeholders, because the connection is tried only in the constructor.
    return qobject_cast<TJobZenfa *>(TScreenNavigator::GetScreen(TJobZenfa::ScreenId));
}

const SFixedRow LastFillRows[] = {
    {QT_TRANSLATE_NOOP("TLastFillBlock", "Still to be treated area"), QT_TRANSLATE_NOOP("TLastFillBlock", "0 ha")},
    {QT_TRANSLATE_NOOP("TLastFillBlock", "Residual Amount"), QT_TRANSLATE_NOOP("TLastFillBlock", "0 L")},
    {QT_TRANSLATE_NOOP("TLastFillBlock", "Water"), QT_TRANSLATE_NOOP("TLastFillBlock", "0 L")},
    {QT_TRANSLATE_NOOP("TLastFillBlock", "Liquid Fertilizer"), QT_TRANSLATE_NOOP("TLastFillBlock", "0 L")},
};
const SFixedRow PurchaseRows[] = {
    {QT_TRANSLATE_NOOP("TProductPurchaseBlock", "Water"), QT_TRANSLATE_NOOP("TProductPurchaseBlock", "0 L")},
    {QT_TRANSLATE_NOOP("TProductPurchaseBlock", "Liquid Fertilizer"),
     QT_TRANSLATE_NOOP("TProductPurchaseBlock", "0 L")},
};
const SFixedRow PlanningRows[] = {
    {QT_TRANSLATE_NOOP("TZenfaPlanningBlock", "Water Application Rate"),
     QT_TRANSLATE_NOOP("TZenfaPlanningBlock", "0 L")},
    {QT_TRANSLATE_NOOP("TZenfaPlanningBlock", "Fertilizer Application Rate"),
     QT_TRANSLATE_NOOP("TZenfaPlanningBlock", "0 L")},
    {QT_TRANSLATE_NOOP("TZenfaPlanningBlock", "Number of Fillings"), QT_TRANSLATE_NOOP("TZenfaPlanningBlock", "0 ")},
    {QT_TRANSLATE_NOOP("TZenfaPlanningBlock", "Area per Filling"), QT_TRANSLATE_NOOP("TZenfaPlanningBlock", "0 ha")},
};

} // namespace

TLastFillBlock::TLastFillBlock()
{
    BuildGrid(this, "TLastFillBlock", 90, LastFillRows, 4);
    if (TJobZenfa *window = PlanningWindow())
        connect(window, &TJobZenfa::LastFillBlock, this, &TLastFillBlock::PopulateLastFillInfo);
}

void TLastFillBlock::PopulateLastFillInfo(TLastFillInfo info)
{
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    SetValue(grid, 0, info.m_AreaToTreat, ZenfaResultBlocksUnit(ZenfaResultBlocksAreaUnit));
    SetValue(grid, 1, info.m_ResidualAmount, ZenfaResultBlocksUnit(ZenfaResultBlocksVolumeUnit));
    SetValue(grid, 2, info.m_Water, ZenfaResultBlocksUnit(ZenfaResultBlocksVolumeUnit));
    SetValue(grid, 3, info.m_LiquidFertilizer, ZenfaResultBlocksUnit(ZenfaResultBlocksVolumeUnit));
    RebuildAgents(this, grid, "TLastFillBlock", 3, 5, info.m_Agents);
}

TProductPurchaseBlock::TProductPurchaseBlock()
{
    BuildGrid(this, "TProductPurchaseBlock", 125, PurchaseRows, 2);
    if (TJobZenfa *window = PlanningWindow())
        connect(window, &TJobZenfa::PurchaseBlock, this, &TProductPurchaseBlock::PopulatePurchaseInfo);
}

void TProductPurchaseBlock::PopulatePurchaseInfo(TProductInfo info)
{
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    SetValue(grid, 0, info.m_Water, ZenfaResultBlocksUnit(ZenfaResultBlocksVolumeUnit));
    SetValue(grid, 1, info.m_LiquidFertilizer, ZenfaResultBlocksUnit(ZenfaResultBlocksVolumeUnit));
    RebuildAgents(this, grid, "TProductPurchaseBlock", 1, 3, info.m_Agents);
}

TZenfaPlanningBlock::TZenfaPlanningBlock()
{
    BuildGrid(this, "TZenfaPlanningBlock", 90, PlanningRows, 4);
    if (TJobZenfa *window = PlanningWindow())
        connect(window, &TJobZenfa::PlanningBlock, this, &TZenfaPlanningBlock::PopulatePlanningInfo);
}

void TZenfaPlanningBlock::PopulatePlanningInfo(TPlanningInfo info)
{
    auto *grid = qobject_cast<QGridLayout *>(layout());
    if (!grid)
        return;
    SetValue(grid, 0, info.m_WaterRate, ZenfaResultBlocksUnit(ZenfaResultBlocksVolumeUnit));
    SetValue(grid, 1, info.m_FertilizerRate, ZenfaResultBlocksUnit(ZenfaResultBlocksVolumeUnit));
    // A count has no unit, so an empty string is passed and 3 fillings go into the display
    // conversion as "3.00 ".
    SetValue(grid, 2, info.m_Fillings, QString());
    SetValue(grid, 3, info.m_AreaPerFilling, ZenfaResultBlocksUnit(ZenfaResultBlocksAreaUnit));
}
