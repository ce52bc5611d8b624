#include "TJobs.h"

#include "Binary_message.h"
#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "JIN_name.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TGuidelineController.h"
#include "TISO_Manager.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TPushButton.h"
#include "TSystemSettingsProxy.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "Treatment_helper.h"

#include <QFontMetrics>
#include <QListWidget>
#include <QReadLocker>

#include <algorithm>

namespace {

const EParamID ClientParam = EParamID(12713);
const EParamID FarmParam = EParamID(12714);
const EParamID FieldParam = EParamID(12715);
const EParamID VehicleParam = EParamID(12710);
const EParamID ImplementParam = EParamID(12709);
// The ISO NAME of the active implement's ECU, whose logged totals the task page shows.
const EParamID ImplementECUNameParam = EParamID(6566);

// Units types of the formatter: an area and an area an hour in the unit of areas chosen.
enum class EAreaFigure
{
    Area,
    PerHour,
};
const EUnitsType FuelVolumeUnits = EUnitsType(20);
const EUnitsType FuelPerAreaUnits = EUnitsType(30);
const EUnitsType FuelPerDistanceUnits = EUnitsType(32);
const EUnitsType FuelPerHourUnits = EUnitsType(72);

// An area, or an area an hour, in the console's unit of areas: the value string with the
// unit it is in, at the precision the units give a figure of its size.
QString AreaText(double squareMetres, EAreaFigure figure = EAreaFigure::Area)
{
    const bool acres = TUnits::GetAreaUnits() == EUnitsType(9);
    const EUnitsType type = figure == EAreaFigure::Area ? EUnitsType(acres ? 9 : 8) : EUnitsType(acres ? 19 : 18);
    QString value;
    QString unit;
    TUnits::GetValueAndUnitString(TUnits::HectaresInAreaUnits(TUnits::ConvertSqMetersToHectares(squareMetres)), value,
                                  unit, type, TUnits::DynamicPrecision, TUnits::NoThreshold, 1.0f);
    return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

QString Duration(double minutes)
{
    return TUnits::GetFormattedDurationString(minutes);
}

TC::Task_data::Elements::Client::Task SelectedTask()
{
    TISO_Manager *iso = VerdaControllerPtr ? VerdaControllerPtr->GetISOManager() : nullptr;
    return iso ? iso->GetSelectedTask() : TC::Task_data::Elements::Client::Task();
}

} // namespace

TJobs::SJobFigures TJobs::ReadJobFigures(int boom)
{
    TJobs::SJobFigures figures;
    if (!JobInfoPtr)
        return figures;
    QReadLocker locker(&JobInfoPtr->GetLock());
    figures.notes = JobInfoPtr->GetNotes();
    figures.workedArea = JobInfoPtr->GetWorkedArea(boom);
    figures.productiveHours = JobInfoPtr->GetProductiveHours();
    figures.totalHours = JobInfoPtr->GetTotalHours();
    figures.distance = JobInfoPtr->GetDistanceTravelled();
    figures.remainingArea = JobInfoPtr->GetRemainingArea(boom);
    figures.boundaryArea = JobInfoPtr->GetBoundaryArea();
    figures.fuelRate = JobInfoPtr->GetFuelConsumption();
    figures.fuelUsed = JobInfoPtr->GetFuelConsumptionTotal();
    figures.fuelPerHour = JobInfoPtr->GetFuelConsumptionPerHour();
    figures.fuelPerHectare = JobInfoPtr->GetFuelConsumptionPerHa(boom);
    figures.fuelPerKilometre = JobInfoPtr->GetFuelConsumptionPerKm();
    return figures;
}

void TJobs::Update()
{
    UpdateStatistics();
    UpdateSettingsValues();
    UpdateTaskTotals();
}

void TJobs::FormatFigures(const SJobFigures &figures, bool metric, bool us, QStringList &statistics,
                          QStringList &fuel)
{
    statistics.clear();
    fuel.clear();
    const double productivity =
        figures.productiveHours > 0.0f ? double(figures.workedArea) / figures.productiveHours : 0.0;
    const double remaining = std::max(0.0, double(figures.remainingArea));
    const double toFinish = std::max(1.0, productivity > 0.0 ? remaining / productivity * 60.0 : 1.0);
    const double totalMinutes = std::max(1.0, double(figures.totalHours) * 60.0);
    const double productiveMinutes = std::max(1.0, double(figures.productiveHours) * 60.0);
    statistics << AreaText(figures.workedArea) << AreaText(figures.boundaryArea) << AreaText(remaining)
               // The distance with its unit, as every figure of the page.
               << TUnits::GetDistanceStringAdaptive(metric, figures.distance, true, false) << Duration(totalMinutes)
               << Duration(productiveMinutes) << AreaText(productivity, EAreaFigure::PerHour) << Duration(toFinish);
    fuel << TUnits::GetVolumeString(metric, us, float(figures.fuelUsed), FuelVolumeUnits, -1, nullptr, 1.0f)
                + QStringLiteral(" / ")
                + TUnits::GetVolumePerTimeString(metric, us, float(figures.fuelRate), false, FuelPerHourUnits, 0, 1.0f,
                                                 -1, nullptr)
         << TUnits::GetVolumePerTimeString(metric, us, float(figures.fuelPerHour), false, FuelPerHourUnits, 0, 1.0f,
                                           -1, nullptr)
         << TUnits::GetVolumePerAreaString(metric, us, float(figures.fuelPerHectare), false, FuelPerAreaUnits, 0, 1.0f,
                                           1, nullptr)
         << TUnits::GetVolumeString(metric, us, float(figures.fuelPerKilometre), FuelPerDistanceUnits, 1, nullptr,
                                    1.0f);
}

void TJobs::UpdateStatistics()
{
    const int boom = ConsoleParam(CoverageBoomParam).toInt();
    const SJobFigures figures = ReadJobFigures(boom);
    const QString job = ConsoleParam(ActiveJobParam).toString();
    const bool metric = ConsoleParam(MetricUnitsParam).toBool();
    const bool us = ConsoleParam(USUnitsParam).toBool();

    QStringList statistics;
    QStringList fuel;
    if (!job.isEmpty() && TGPSInfoProxy().IsReferenceDataReceived()) {
        FormatFigures(figures, metric, us, statistics, fuel);
    } else {
        for (int row = 0; row < StatisticsRows; ++row)
            statistics << m_Placeholder;
        for (int row = 0; row < FuelRows; ++row)
            fuel << m_Placeholder;
    }
    // The rows that count one boom's coverage name it while there are several booms.
    if (!job.isEmpty() && ConsoleParam(BoomCountParam).toInt() > 1) {
        const QString suffix = QStringLiteral(" (%1)").arg(ConsoleParam(EParamID(FirstBoomNameParam + boom)).toString());
        for (int row : {0, 2, 7})
            statistics[row] += suffix;
    }
    if (m_BoomButton)
        m_BoomButton->setEnabled(!job.isEmpty());
    for (int row = 0; row < StatisticsRows; ++row) {
        if (QListWidgetItem *item = m_StatisticsRows.value(row).second)
            item->setText(statistics[row]);
    }
    for (int row = 0; row < FuelRows; ++row) {
        if (QListWidgetItem *item = m_FuelValues.value(row))
            item->setText(fuel[row]);
    }
    m_NotesText = figures.notes;
    RefreshNotesLabel();
}

QString TJobs::NameText(const QString &name) const
{
    if (name.isEmpty())
        return m_Placeholder;
    if (m_LabelsFitUpperCase)
        return name.toUpper();
    QFont font;
    font.setPixelSize(STANDARD_FONT_SIZE);
    return QFontMetrics(font).elidedText(name, Qt::ElideRight, m_LabelWidth);
}

void TJobs::UpdateSettingsValues()
{
    QString names[SettingsRows];
    if (IsTaskDataMode()) {
        STaskNames task {QStringLiteral("NoClient"), m_Placeholder, QStringLiteral("NoFarm"), m_Placeholder,
                         QStringLiteral("NoField"),  m_Placeholder, QStringLiteral("NoJob"),  m_Placeholder};
        TTaskDataHelper::GetTaskClientFarmFieldNames(SelectedTask(), task);
        names[0] = task.ClientName;
        names[1] = task.FarmName;
        names[2] = task.FieldName;
        names[3] = task.TaskName;
    } else {
        names[0] = ConsoleParam(ClientParam).toString();
        names[1] = ConsoleParam(FarmParam).toString();
        names[2] = ConsoleParam(FieldParam).toString();
        names[3] = ConsoleParam(ActiveJobParam).toString();
    }
    names[4] = GuidelineControllerPtr ? GuidelineControllerPtr->GetActiveGuidelineName() : QString();
    // The profiles in use are the ones the console's settings name; the parameters hold a
    // name only where a peer filled them.
    const TSystemSettingsProxy settings;
    names[5] = settings.GetActiveVehicle();
    if (names[5].isEmpty())
        names[5] = ConsoleParam(VehicleParam).toString();
    names[6] = settings.GetActiveImplement();
    if (names[6].isEmpty())
        names[6] = ConsoleParam(ImplementParam).toString();
    for (int row = 0; row < SettingsRows; ++row) {
        if (QListWidgetItem *item = m_SettingsValues.value(row))
            item->setText(NameText(names[row]));
    }
}

void TJobs::UpdateTaskTotals()
{
    const quint64 configured = ConsoleParam(ImplementECUNameParam).toULongLong();
    QList<TTaskDataHelper::SDeviceTotal> totals;
    if (configured != 0) {
        const JIN_name::RAWNAME raw(configured);
        const quint64 name =
            Binary_message::get_uint64_le(QByteArray(reinterpret_cast<const char *>(raw.data()), 8), 0);
        if (name != 0)
            totals = TTaskDataHelper::GetDeviceTotalsForDevice(SelectedTask(), name);
    }
    ShowTaskTotals(totals);
}

QString TJobs::DeviceTotalText(const TTaskDataHelper::SDeviceTotal &total)
{
    const TC::Task_data::Elements::Enhanced::DDI_unit unit(total.Ddi);
    const int type = unit.unit_type();
    const QString abbreviation =
        type > 0 && type < TUnitAbbreviations::UnitCount ? TUnitAbbreviations::UnitAbbreviations[type] : QString();
    return QStringLiteral("%1 %2").arg(unit.convert_val_from_iso(double(total.Value)), 0, 'g').arg(abbreviation);
}

void TJobs::ShowTaskTotals(QList<TTaskDataHelper::SDeviceTotal> totals)
{
    TTaskDataHelper::SortDeviceTotals(totals);
    QStringList names;
    for (const TTaskDataHelper::SDeviceTotal &total : qAsConst(totals))
        names << total.Title;
    FitLabels(names);
    if (!m_TaskTotalsList)
        return;
    for (int row = 0; row < m_TaskTotalsList->count() / 2; ++row) {
        QListWidgetItem *label = m_TaskTotalsList->item(2 * row);
        QListWidgetItem *value = m_TaskTotalsList->item(2 * row + 1);
        if (row < totals.size()) {
            label->setText(ShownLabel(names[row], SMALL_FONT_SIZE));
            value->setText(DeviceTotalText(totals[row]));
        } else {
            label->setText(QString());
            value->setText(QString());
        }
        label->setFont(LabelFont());
    }
}
