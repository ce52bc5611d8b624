#include "TJobProductSummary.h"

#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TUnitAbbreviations.h"

#include <QHeaderView>
#include <QReadLocker>
#include <QVBoxLayout>
#include <QWriteLocker>

#include <algorithm>
#include <iterator>

namespace {

constexpr EParamID ProductKindParam = EParamID(6564);
// The makers' table style of the product table.
constexpr int ProductTableStyle = 27;

QList<int> UnitTypesFor(int kind)
{
    QList<int> types;
    const auto add = [&types](const int *begin, const int *end) {
        for (const int *type = begin; type != end; ++type) {
            if (!types.contains(*type))
                types.append(*type);
        }
    };
    switch (kind) {
    case 0:
        add(std::begin(LIQUID_UNITS), std::end(LIQUID_UNITS));
        break;
    case 1:
        add(std::begin(GRANULAR_UNITS), std::end(GRANULAR_UNITS));
        break;
    case 3:
        add(std::begin(SEED_UNITS), std::end(SEED_UNITS));
        break;
    default:
        add(std::begin(LIQUID_UNITS), std::end(LIQUID_UNITS));
        add(std::begin(GRANULAR_UNITS), std::end(GRANULAR_UNITS));
        add(std::begin(SEED_UNITS), std::end(SEED_UNITS));
        std::sort(types.begin(), types.end());
        break;
    }
    return types;
}

} // namespace

TJobProductSummary::TJobProductSummary(QObject *parent)
    : TSummary(parent)
{
    SetName(tr("Product"), QStringLiteral("Product"));
    SetDescription(tr("Record the product details."));
}

void TJobProductSummary::CreateWidgetBlock()
{
    if (GetWidgetBlock())
        return;
    auto *block = new QWidget;
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(10, 0, 10, 0);

    TEditItem &name = m_Columns[NameColumn];
    name.Title = tr("Product Name");
    name.Kind = TEditItem::TextKind;
    name.Step = 1;
    name.KeyboardEntry = true;
    name.Options.append(QString());
    TEditItem &rate = m_Columns[RateColumn];
    rate.Title = tr("Rate");
    rate.Kind = TEditItem::NumberKind;
    rate.Maximum = 1000;
    rate.Step = 0;
    rate.Precision = 2;
    TEditItem &units = m_Columns[UnitsColumn];
    units.Title = tr("Units");
    units.Kind = TEditItem::ChoiceKind;
    const int kind = ConfigManager ? ConfigManager->GetParam(ProductKindParam).toInt() : 0;
    m_UnitTypes = UnitTypesFor(kind);
    for (const int type : m_UnitTypes)
        units.Options.append(type >= 0 && type < TUnitAbbreviations::UnitCount ? TUnitAbbreviations::UnitAbbreviations[type]
                                                                              : QString());
    units.Maximum = m_UnitTypes.size() - 1;

    m_Table = new TTableWidget(TJobInfo::MaximumProductCount, 3,
                               {m_Columns[NameColumn], m_Columns[RateColumn], m_Columns[UnitsColumn]}, block,
                               ProductTableStyle);
    m_Table->SetShowVerticalHeaderItem(false);
    m_Table->SetMaximumTableHeight(SCREEN_HEIGHT / 2, false);
    m_Table->setMinimumWidth(10);
    m_Table->setMaximumWidth(500);
    layout->addWidget(m_Table);
    connect(m_Table.data(), &TTableWidget::ItemClicked, this, &TJobProductSummary::OnCellClicked);
    connect(m_Table.data(), &QTableWidget::itemChanged, this, &TJobProductSummary::OnCellEdited);

    m_AddButton = new TPushButton(block, 0, QString());
    m_AddButton->setGeometry(0, 0, 240, 50);
    m_AddButton->setMinimumWidth(10);
    m_AddButton->setMaximumWidth(500);
    m_AddButton->SetText(tr("Add a new product"), QStringLiteral("Add a new product"), true, QString(), false);
    connect(m_AddButton.data(), &TPushButton::Clicked, this, &TJobProductSummary::AddNewProduct);
    layout->addWidget(m_AddButton, 0, Qt::AlignTop);
    SetWidgetBlock(block);
}

int TJobProductSummary::UnitOption(const QString &units) const
{
    if (units.isEmpty())
        return 0;
    const int option = m_Columns[UnitsColumn].Options.values().indexOf(units);
    return std::max(option, 0);
}

// Under the job information's read lock.
void TJobProductSummary::FillRow(int row, int product)
{
    m_Table->SetTableStringValue(row, NameColumn, JobInfoPtr->GetProductName(product));
    m_Table->SetTableValue(row, RateColumn, JobInfoPtr->GetProductRate(product));
    m_Table->SetTableValue(row, UnitsColumn, UnitOption(JobInfoPtr->GetProductRateUnits(product)));
}

void TJobProductSummary::Restore()
{
    if (!m_Table || !JobInfoPtr)
        return;
    const QReadLocker locker(&JobInfoPtr->GetLock());
    const int count = std::clamp(JobInfoPtr->GetProductCount(), 0, int(TJobInfo::MaximumProductCount));
    const int rows = std::max(count, 1);
    m_Table->SetTableSize(rows, 3, false, 1);
    for (int row = 0; row < rows; ++row)
        FillRow(row, row);
    // A table shown again below the limit may grow again.
    if (m_AddButton)
        m_AddButton->setEnabled(rows < TJobInfo::MaximumProductCount);
}

void TJobProductSummary::Store()
{
    if (!m_Table || !JobInfoPtr)
        return;
    const QWriteLocker locker(&JobInfoPtr->GetLock());
    int product = 0;
    for (int row = 0; row < m_Table->rowCount() && product < TJobInfo::MaximumProductCount; ++row) {
        const QString name = m_Table->GetTableStringValue(row, NameColumn);
        if (name.isEmpty())
            continue;
        JobInfoPtr->SetProductName(product, name);
        JobInfoPtr->SetProductRate(product, m_Table->GetTableValue(row, RateColumn));
        JobInfoPtr->SetProductRateUnits(product, m_Table->GetTableStringValue(row, UnitsColumn));
        ++product;
    }
    JobInfoPtr->SetProductCount(product);
}

void TJobProductSummary::AddNewProduct(int)
{
    if (!m_Table)
        return;
    m_Table->setUpdatesEnabled(false);
    const int rows = m_Table->rowCount();
    // The job records at most so many products: a further row could never be stored.
    if (rows >= TJobInfo::MaximumProductCount) {
        if (m_AddButton)
            m_AddButton->setEnabled(false);
    } else {
        QList<double> units;
        QList<double> rates;
        for (int row = 0; row < rows; ++row) {
            units.append(m_Table->GetTableValue(row, UnitsColumn));
            rates.append(m_Table->GetTableValue(row, RateColumn));
        }
        m_Table->SetTableSize(rows + 1, 3, false, 1);
        for (int row = 0; row < rows; ++row) {
            m_Table->SetTableValue(row, UnitsColumn, units[row]);
            m_Table->SetTableValue(row, RateColumn, rates[row]);
        }
        if (JobInfoPtr) {
            const QReadLocker locker(&JobInfoPtr->GetLock());
            FillRow(rows, rows);
        }
        if (m_AddButton && rows + 1 >= TJobInfo::MaximumProductCount)
            m_AddButton->setEnabled(false);
    }
    m_Table->setUpdatesEnabled(true);
}

void TJobProductSummary::OnCellClicked(int row, int column)
{
    if (column == UnitsColumn) {
        const int options = std::max(m_Columns[UnitsColumn].Options.size(), 1);
        m_Table->SetTableValue(row, column, (int(m_Table->GetTableValue(row, column)) + 1) % options);
    } else if (QTableWidgetItem *cell = m_Table->item(row, column)) {
        m_Table->editItem(cell);
    }
}

void TJobProductSummary::OnCellEdited(QTableWidgetItem *cell)
{
    if (!cell || cell->column() != RateColumn)
        return;
    // A typed rate becomes the cell's value, kept within the column's range; a text that
    // is no number leaves the value it had.
    bool number = false;
    const double typed = cell->text().toDouble(&number);
    const TEditItem &rate = m_Columns[RateColumn];
    const double value = number ? std::clamp(typed, rate.Minimum, rate.Maximum) : m_Table->GetTableValue(cell->row(), RateColumn);
    const QSignalBlocker blocker(m_Table.data());
    m_Table->SetTableValue(cell->row(), RateColumn, value);
}
