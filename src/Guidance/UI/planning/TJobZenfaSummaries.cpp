/*
 * Moves the planning inputs between the shared job information and the pages that show them. The
 * basic, fertilizer and last filling pages keep their working values in properties registered with
 * TSummary, while the field and agent pages build a table in CreateWidgetBlock and use its cells
 * as the working copy. Restore copies from JobInfoPtr under its read lock and Store writes back
 * under its write lock; on the table pages both return at once until CreateWidgetBlock has made
 * the table. The getters read the working values, so they can differ from the job information
 * until Store has run.
 */
#include "TJobZenfaSummaries.h"

#include "ScreenGlobals.h"
#include "TEditProperty.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TPlanningCalculator.h"
#include "TShadowedLabel.h"
#include "TTableWidget.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"

#include <QHeaderView>
#include <QReadLocker>
#include <QVBoxLayout>
#include <QWriteLocker>

namespace {

// Unit entries of the planning inputs.
constexpr int AreaUnit = 8;
constexpr int VolumeUnit = 20;
constexpr int RateUnit = 30;
constexpr int NitrogenUnit = 99;
constexpr int SpecificWeightUnit = 116;
constexpr int TextLength = 300;
// Ties the tables to the job record: the row number is also the index passed to its setters, so
// the two sizes must stay equal.
constexpr int TableRows = TJobInfo::PlanRowCount;
constexpr int TableColumns = 3;
constexpr int JobZenfaSummariesTableStyle = 27;
// How many leading entries of ZENFA_SPRAYER_UNITS are offered; it must not exceed the length of
// that array.
constexpr int AgentUnitChoices = 4;

// The entry is used as a plain index with no range check, so callers must pass one that exists in
// the table.
QString JobZenfaSummariesUnit(int entry)
{
    return TUnitAbbreviations::UnitAbbreviations[entry];
}

// The empty string appended here gives the property its slot 0, the one that Text reads and
// JobZenfaSummariesSetText replaces.
TEditProperty *TextProperty(const QString &label)
{
    auto *property = new TEditProperty;
    property->Label = label;
    property->Numeric = false;
    property->Kind = TEditItem::TextKind;
    property->MaxLength = TextLength;
    property->KeyboardEntry = true;
    property->Texts.append(QString());
    return property;
}

// decimals < 0 keeps the property's default.
TEditProperty *NumberProperty(const QString &label, double minimum, double maximum, int decimals,
                              const QString &unit)
{
    auto *property = new TEditProperty;
    property->Label = label;
    property->Minimum = minimum;
    property->Maximum = maximum;
    property->Value = 0.0;
    if (decimals >= 0)
        property->Precision = decimals;
    property->UnitText = unit;
    return property;
}

// QStringList-style value(0) yields an empty string when the list has no entry, so a property
// without text is stored as empty.
QString Text(const TEditProperty *property)
{
    return property->Texts.value(0);
}

// Replacing index 0 needs an existing entry, so an empty list is appended to instead. Either way
// the new text ends up at index 0 and later entries are left alone.
void JobZenfaSummariesSetText(TEditProperty *property, const QString &text)
{
    if (property->Texts.isEmpty())
        property->Texts.append(text);
    else
        property->Texts.replace(0, text);
}

TEditItem *TextColumn(const QString &title)
{
    auto *column = new TEditItem;
    column->Title = title;
    column->Kind = TEditItem::TextKind;
    column->MaxLength = TextLength;
    column->Options.append(QString());
    return column;
}

TEditItem *NumberColumn(const QString &title, double maximum, int decimals)
{
    auto *column = new TEditItem;
    column->Title = title;
    column->Kind = TEditItem::NumberKind;
    column->Maximum = maximum;
    column->Precision = decimals;
    column->Options.append(QString());
    return column;
}

// A cell of such a column holds the position of its choice, so the order of the choices matters to
// whoever sets the value.
TEditItem *ChoiceColumn(const QString &title, const QStringList &choices)
{
    auto *column = new TEditItem;
    column->Title = title;
    column->Kind = TEditItem::ChoiceKind;
    for (const QString &choice : choices)
        column->Options.append(choice);
    // The highest valid position: four choices give 0 to 3, and a single choice gives 0, which
    // leaves nothing else to select.
    column->Maximum = choices.size() - 1;
    return column;
}

// The brush is set for all colour groups, so the text stays white when the widget is inactive or
// disabled.
QPalette WhiteText()
{
    QPalette palette;
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white, Qt::SolidPattern));
    return palette;
}

// The page's table of six rows inside its own widget.
TTableWidget *MakeTable(QWidget *widget, TEditItem *first, TEditItem *second, TEditItem *third)
{
    // The items are copied into an array that lasts only for this call. The page keeps its own
    // column objects and remains responsible for deleting them.
    const TEditItem columns[TableColumns] = {*first, *second, *third};
    // Created with one row; the pages call SetTableSize for the full number of rows before they
    // write any cell beyond the first.
    auto *table = new TTableWidget(1, TableColumns, columns, widget, JobZenfaSummariesTableStyle);
    table->setMaximumHeight(MAX_TASK_WINDOW_HEIGHT);
    table->setMinimumWidth(100);
    table->setMaximumWidth(500);
    table->SetShowVerticalHeaderItem(false);
    return table;
}

} // namespace

// --- Basic data --------------------------------------------------------------------

TJobZenfaBasicSummary::TJobZenfaBasicSummary()
    : m_Measure(TextProperty(tr("Measure"))), m_Date(TextProperty(tr("Date"))),
      m_ApplicationRate(NumberProperty(tr("Application Rate"), 1, 1000, -1, JobZenfaSummariesUnit(RateUnit))),
      m_DriverName(TextProperty(tr("Driver Name"))), m_ImplementName(TextProperty(tr("Implement Name"))),
      m_TankCapacity(NumberProperty(tr("Tank Capacity"), 0, 30000, -1, JobZenfaSummariesUnit(VolumeUnit)))
{
    SetName(tr("Basic Data"), QString());
    SetDescription(tr("Record the basic details."));
    for (TEditProperty *property :
         {m_Measure, m_Date, m_ApplicationRate, m_DriverName, m_ImplementName, m_TankCapacity})
        AddProperty(property);
}

// The values are set before TSummary::Restore is called, so the base class finds the new ones. The
// read lock ends with the inner block and is not held during that call. Without job information
// the properties keep what they had, and the base class still runs.
void TJobZenfaBasicSummary::Restore()
{
    if (JobInfoPtr) {
        const QReadLocker lock(&JobInfoPtr->GetLock());
        JobZenfaSummariesSetText(m_Measure, JobInfoPtr->GetPlanMeasure());
        JobZenfaSummariesSetText(m_Date, JobInfoPtr->GetPlanDate());
        JobZenfaSummariesSetText(m_DriverName, JobInfoPtr->GetPlanDriverName());
        JobZenfaSummariesSetText(m_ImplementName, JobInfoPtr->GetPlanImplementName());
        m_ApplicationRate->Value = JobInfoPtr->GetPlanApplicationRate();
        m_TankCapacity->Value = JobInfoPtr->GetPlanTankCapacity();
    }
    TSummary::Restore();
}

void TJobZenfaBasicSummary::Store()
{
    if (!JobInfoPtr)
        return;
    // One lock covers the whole group, so a reader that takes the same lock sees either the old
    // basic data or the new, not a mixture.
    const QWriteLocker lock(&JobInfoPtr->GetLock());
    JobInfoPtr->SetPlanMeasure(Text(m_Measure));
    JobInfoPtr->SetPlanDate(Text(m_Date));
    JobInfoPtr->SetPlanApplicationRate(m_ApplicationRate->Value);
    JobInfoPtr->SetPlanTankCapacity(m_TankCapacity->Value);
    JobInfoPtr->SetPlanDriverName(Text(m_DriverName));
    JobInfoPtr->SetPlanImplementName(Text(m_ImplementName));
}

// Reads the property and not the job record, so it needs no lock and works without job
// information.
double TJobZenfaBasicSummary::GetApplicationRate() const
{
    return m_ApplicationRate->Value;
}

double TJobZenfaBasicSummary::GetTankCapacity() const
{
    return m_TankCapacity->Value;
}

// --- Field details ------------------------------------------------------------------

TJobZenfaFieldSummary::TJobZenfaFieldSummary()
    : m_NameColumn(TextColumn(tr("Field Name"))), m_SizeColumn(NumberColumn(tr("Field Size"), 10000, 2)),
      m_UnitsColumn(ChoiceColumn(tr("Units"), {JobZenfaSummariesUnit(AreaUnit)}))
{
    SetName(tr("Field Details"), QString());
    SetDescription(tr("Record the field details."));
}

// The columns have no parent that would delete them, and MakeTable passed on copies, so they are
// released here. The table and the label are children of m_Widget and must not be deleted as well.
TJobZenfaFieldSummary::~TJobZenfaFieldSummary()
{
    delete m_NameColumn;
    delete m_SizeColumn;
    delete m_UnitsColumn;
}

// Builds the page in a fixed order: table, size, cleared cells, signal, label. The signal is
// connected after the cells are cleared, so filling them does not run OnNewValue row by row; one
// explicit call at the end sets the first total.
void TJobZenfaFieldSummary::CreateWidgetBlock()
{
    m_Widget = new QWidget;
    auto *layout = new QVBoxLayout(m_Widget);
    layout->setContentsMargins(10, 0, 10, 0);
    const QPalette white = WhiteText();
    m_Table = MakeTable(m_Widget, m_NameColumn, m_SizeColumn, m_UnitsColumn);
    // The only choice is the area unit, so there is nothing to enter here, and Store does not
    // write this column.
    m_Table->SetColumnEnabled(2, false);
    m_Table->SetTableSize(TableRows, TableColumns, false, 1);
    for (int row = 0; row < TableRows; ++row) {
        m_Table->SetTableStringValue(row, 0, QString());
        m_Table->SetTableValue(row, 1, 0.0);
        m_Table->SetTableValue(row, 2, 0.0);
    }
    connect(m_Table, &TTableWidget::NewValue, this, &TJobZenfaFieldSummary::OnNewValue);
    layout->addWidget(m_Table);
    m_SumLabel = new TShadowedLabel(tr("Sum Area:"), m_Widget);
    QFont font = m_SumLabel->font();
    font.setPixelSize(14);
    font.setWeight(75);
    m_SumLabel->setFont(font);
    m_SumLabel->setPalette(white);
    layout->addWidget(m_SumLabel, 0, Qt::AlignTop);
    SetWidgetBlock(m_Widget);
    // Column 1 gets past the filter in OnNewValue; the row and the value are ignored there. All
    // sizes are 0 at this point, so the sum is 0 and the label starts hidden.
    OnNewValue(0, 1, 0.0);
}

// Adds up the whole size column again instead of applying a difference, so the total cannot drift
// after repeated edits. Changes in the name or units column leave the sum as it is and return
// early.
void TJobZenfaFieldSummary::OnNewValue(int, int column, double)
{
    if (column != 1 || !m_Table)
        return;
    double sum = 0.0;
    for (int row = 0; row < m_Table->rowCount(); ++row)
        sum += m_Table->GetTableValue(row, 1);
    // Kept before the label is checked, so GetFieldArea is up to date even if the label does not
    // exist yet.
    m_FieldArea = sum;
    if (!m_SumLabel)
        return;
    if (sum > 0.0) {
        // Sizes of 12.5 and 7.25 give the number text 19.75. The three-argument arg fills its
        // places in one pass, so a percent sign in the translated title or the unit is not taken
        // for another place.
        m_SumLabel->setText(TUnits::InternalToDisplayableFloatStr(
            QStringLiteral("%1  %2 %3").arg(tr("Sum Area:"), QString::number(sum, 'f', 2), JobZenfaSummariesUnit(AreaUnit))));
        // isHidden reports the label's own hidden state. Unlike isVisible, it does not depend on
        // whether the page around the label is on screen.
        if (m_SumLabel->isHidden())
            m_SumLabel->show();
    } else {
        m_SumLabel->hide();
    }
}

// Unlike the property pages, this one clears its rows when there is no job information: both lists
// stay empty, and value(row) then gives an empty name and a size of 0. A list shorter than the
// table is padded in the same way.
void TJobZenfaFieldSummary::Restore()
{
    if (!m_Table)
        return;
    m_Table->SetTableSize(TableRows, TableColumns, false, 1);
    QStringList names;
    QVector<double> sizes;
    // The lists are copied under the lock and written to the table after it is released, so no
    // signal from the table can run while the job information is locked.
    if (JobInfoPtr) {
        const QReadLocker lock(&JobInfoPtr->GetLock());
        names = JobInfoPtr->GetPlanFieldNames();
        sizes = JobInfoPtr->GetPlanFieldSizes();
    }
    for (int row = 0; row < TableRows; ++row) {
        m_Table->SetTableStringValue(row, 0, names.value(row));
        m_Table->SetTableValue(row, 1, sizes.value(row));
    }
    // Brings the sum and the label in line with the restored sizes, without relying on the table
    // to report cells set from code.
    OnNewValue(0, 1, 0.0);
}

void TJobZenfaFieldSummary::Store()
{
    if (!JobInfoPtr || !m_Table)
        return;
    const QWriteLocker lock(&JobInfoPtr->GetLock());
    int count = 0;
    // A named row is written under its own row number, and count is the number of named rows. With
    // names in rows 0 and 2, indexes 0 and 2 are written and the count is 2.
    for (int row = 0; row < m_Table->rowCount(); ++row) {
        const QString name = m_Table->GetTableStringValue(row, 0);
        if (name.isEmpty())
            continue;
        JobInfoPtr->SetPlanFieldName(row, name);
        JobInfoPtr->SetPlanFieldSize(row, m_Table->GetTableValue(row, 1));
        ++count;
    }
    JobInfoPtr->SetPlanFieldCount(count);
}

// --- Agent application --------------------------------------------------------------

TJobZenfaAgentSummary::TJobZenfaAgentSummary()
    : m_NameColumn(TextColumn(tr("Agent Name"))), m_RateColumn(NumberColumn(tr("Rate"), 1000, 3)),
      m_UnitsColumn(nullptr)
{
    SetName(tr("Agent Application"), QString());
    SetDescription(tr("Record the agent details."));
}

// m_UnitsColumn is still null if CreateWidgetBlock never ran; deleting a null pointer does
// nothing.
TJobZenfaAgentSummary::~TJobZenfaAgentSummary()
{
    delete m_NameColumn;
    delete m_RateColumn;
    delete m_UnitsColumn;
}

void TJobZenfaAgentSummary::CreateWidgetBlock()
{
    m_Widget = new QWidget;
    auto *layout = new QVBoxLayout(m_Widget);
    layout->setContentsMargins(10, 0, 10, 0);
    // The choices are read now, in the console's language.
    QStringList choices;
    // The sprayer unit table holds indexes into the abbreviations, so each choice takes two
    // lookups: position to entry, then entry to text.
    for (int k = 0; k < AgentUnitChoices; ++k)
        choices << JobZenfaSummariesUnit(ZENFA_SPRAYER_UNITS[k]);
    // Releases the column of an earlier call before it is replaced; on the first call the pointer
    // is null. It has to exist before MakeTable, which dereferences it.
    delete m_UnitsColumn;
    m_UnitsColumn = ChoiceColumn(tr("Units"), choices);
    m_Table = MakeTable(m_Widget, m_NameColumn, m_RateColumn, m_UnitsColumn);
    m_Table->SetTableSize(TableRows, TableColumns, false, 1);
    for (int row = 0; row < TableRows; ++row) {
        m_Table->SetTableStringValue(row, 0, QString());
        m_Table->SetTableValue(row, 1, 0.0);
        m_Table->SetTableValue(row, 2, 0.0);
    }
    connect(m_Table, &TTableWidget::NewValue, this, &TJobZenfaAgentSummary::OnNewValue);
    layout->addWidget(m_Table);
    SetWidgetBlock(m_Widget);
}

// No total is derived from the agents, so an edit needs no work here; Store reads the cells when
// it runs.
void TJobZenfaAgentSummary::OnNewValue(int, int, double) {}

// The job information keeps the unit as text while the table wants a position among the choices,
// so each row's text is looked up again. Missing entries become an empty name, a rate of 0 and the
// first unit.
void TJobZenfaAgentSummary::Restore()
{
    if (!m_Table)
        return;
    QStringList names;
    QVector<double> rates;
    QStringList units;
    if (JobInfoPtr) {
        const QReadLocker lock(&JobInfoPtr->GetLock());
        names = JobInfoPtr->GetPlanAgentNames();
        rates = JobInfoPtr->GetPlanAgentRates();
        units = JobInfoPtr->GetPlanAgentUnits();
    }
    m_Table->SetTableSize(TableRows, TableColumns, false, 1);
    for (int row = 0; row < TableRows; ++row) {
        m_Table->SetTableStringValue(row, 0, names.value(row));
        m_Table->SetTableValue(row, 1, rates.value(row));
        const QString unit = units.value(row);
        // indexOf gives -1 when the text is not among the choices. m_UnitsColumn cannot be null
        // here, because CreateWidgetBlock sets it before m_Table, and m_Table was checked above.
        const int choice = m_UnitsColumn->Options.values().indexOf(unit);
        if (unit.isEmpty() || choice >= 0) {
            // The third choice gives 2. An empty unit that is not found gives -1, which qMax
            // raises to 0, the first choice.
            m_Table->SetTableValue(row, 2, qMax(choice, 0));
        } else {
            // A unit of another language or table stays as it was stored, so OK keeps it.
            m_Table->SetTableStringValue(row, 2, unit);
        }
    }
}

void TJobZenfaAgentSummary::Store()
{
    if (!JobInfoPtr || !m_Table)
        return;
    const QWriteLocker lock(&JobInfoPtr->GetLock());
    int count = 0;
    for (int row = 0; row < m_Table->rowCount(); ++row) {
        const QString name = m_Table->GetTableStringValue(row, 0);
        if (name.isEmpty())
            continue;
        JobInfoPtr->SetPlanAgentName(row, name);
        JobInfoPtr->SetPlanAgentRate(row, m_Table->GetTableValue(row, 1));
        // Stored as text and not as a position, which is the form that Restore looks up.
        JobInfoPtr->SetPlanAgentUnit(row, m_Table->GetTableStringValue(row, 2));
        ++count;
    }
    JobInfoPtr->SetPlanAgentCount(count);
}

// --- Liquid fertilizer --------------------------------------------------------------

TJobZenfaFertilizerSummary::TJobZenfaFertilizerSummary()
    : m_NQuantity(NumberProperty(tr("N-quantity"), 0, 1000, 2, JobZenfaSummariesUnit(NitrogenUnit))),
      m_Concentration(NumberProperty(tr("Concentration"), 0, 100, 2, QStringLiteral("%"))),
      m_SpecificWeight(NumberProperty(tr("Specific Weight"), 0, 100, 2, JobZenfaSummariesUnit(SpecificWeightUnit)))
{
    SetName(tr("Liquid Fertilizer"), QString());
    SetDescription(tr("Record the fertilizer details."));
    for (TEditProperty *property : {m_NQuantity, m_Concentration, m_SpecificWeight})
        AddProperty(property);
}

// As on the basic page, the properties are filled first and the base class is called after the
// lock is gone, with or without job information.
void TJobZenfaFertilizerSummary::Restore()
{
    if (JobInfoPtr) {
        const QReadLocker lock(&JobInfoPtr->GetLock());
        m_NQuantity->Value = JobInfoPtr->GetPlanNQuantity();
        m_Concentration->Value = JobInfoPtr->GetPlanConcentration();
        m_SpecificWeight->Value = JobInfoPtr->GetPlanSpecificWeight();
    }
    TSummary::Restore();
}

void TJobZenfaFertilizerSummary::Store()
{
    if (!JobInfoPtr)
        return;
    const QWriteLocker lock(&JobInfoPtr->GetLock());
    JobInfoPtr->SetPlanNQuantity(m_NQuantity->Value);
    JobInfoPtr->SetPlanConcentration(m_Concentration->Value);
    JobInfoPtr->SetPlanSpecificWeight(m_SpecificWeight->Value);
}

// m_FertilizerRate is passed as the place for the result and is also the memory between calls:
// when the calculator sets nothing, the previous rate is returned, or 0 if there has been none.
// This is why the method is not const.
double TJobZenfaFertilizerSummary::GetFertilizerRate()
{
    TPlanningCalculator::FertilizerRate(m_NQuantity->Value, m_Concentration->Value, m_SpecificWeight->Value,
                                        m_FertilizerRate);
    return m_FertilizerRate;
}

// --- Last filling -------------------------------------------------------------------

TJobZenfaLastFillSummary::TJobZenfaLastFillSummary()
    : m_AreaToTreat(NumberProperty(tr("Still to be treated area"), 0, 60000, 2, JobZenfaSummariesUnit(AreaUnit))),
      m_ResidualAmount(NumberProperty(tr("Residual Amount"), 0, 30000, 2, JobZenfaSummariesUnit(VolumeUnit)))
{
    SetName(tr("Last Filling"), QString());
    SetDescription(tr("Record the last filling details."));
    AddProperty(m_AreaToTreat);
    AddProperty(m_ResidualAmount);
}

// The base class runs last so that it works with the values just read; without job information it
// gets the values already on the page.
void TJobZenfaLastFillSummary::Restore()
{
    if (JobInfoPtr) {
        const QReadLocker lock(&JobInfoPtr->GetLock());
        m_AreaToTreat->Value = JobInfoPtr->GetPlanAreaToTreat();
        m_ResidualAmount->Value = JobInfoPtr->GetPlanResidualAmount();
    }
    TSummary::Restore();
}

void TJobZenfaLastFillSummary::Store()
{
    if (!JobInfoPtr)
        return;
    // Area and residual amount belong to the same filling, so both are written under one lock.
    const QWriteLocker lock(&JobInfoPtr->GetLock());
    JobInfoPtr->SetPlanAreaToTreat(m_AreaToTreat->Value);
    JobInfoPtr->SetPlanResidualAmount(m_ResidualAmount->Value);
}

// Gives the value on the page, which Store may not have written to the job information yet.
double TJobZenfaLastFillSummary::GetAreaToTreat() const
{
    return m_AreaToTreat->Value;
}

double TJobZenfaLastFillSummary::GetResidualAmount() const
{
    return m_ResidualAmount->Value;
}
