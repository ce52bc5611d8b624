/*
 * Prepares the report's tables of figures: a channel's product parameters, the area counters per
 * channel and the totals per device. Values come from the job record and its paths, from
 * parameters and from the map layer services, and are turned into display strings before drawing.
 * FillProductParameterRows only fills m_productParameters. PaintAreaCounterSummary builds each
 * channel's table from AreaCounterValue and BuildAreaCounterCells, and DrawDeviceTotals draws the
 * sections that BuildDeviceTotalsSections returns. Job and path data are read under their own
 * locks, which are released before drawing.
 */
#include "TReportInfoLayer.h"

#include "RenderingNumbers.h"

#include "TJobInfo.h"
#include "TLiveRangeLimits.h"
#include "TMapLayerServices.h"
#include "TParamPeeker.h"
#include "TPath.h"
#include "TUnitAbbreviations.h"
#include "TUnits.h"
#include "TWorldModelServices.h"
#include "Treatment_helper.h"

#include <QPainter>
#include <QPrinter>
#include <QReadLocker>

#include <algorithm>

namespace {

// Parameter numbers. ImplementParam takes the channel as a separate argument, while the area
// counter page adds it to ChannelFactorParam and ProductKindParam: channel 2 reads 7007 and 14336.
constexpr int ChannelKindParam = 6816;
constexpr int BinSelectParam = 12147;
constexpr int HarvestValueKindParam = 12380;
constexpr int TankNameParam = 6825;
constexpr int ChannelProductParam = 7014;
constexpr int ChannelPathParam = 6843;
constexpr int ChannelFactorParam = 7005;
constexpr int ChannelCountParam = 6571;
// Holds a bit mask of the columns to show: bit 0 is the treated area, bit 5 the productivity.
constexpr int AreaCounterColumnsParam = 12389;
constexpr int ProductKindParam = 14334;
// This and the next three are read by counter and channel from the area counters file.
constexpr int TreatedAreaParam = 8408;
constexpr int FullAreaParam = 8498;
constexpr int OperatingTimeParam = 8588;
constexpr int ProductUsedParam = 8678;
// Counters run from 0 to 9 here and are printed as 1 to 10.
constexpr int AreaCounterCount = 10;
// The product-record field of a product's name.
constexpr int ProductNameField = 1;

constexpr int ProductivityUnits = 19;

// An absent factor leaves the values as they are; 0 would blank every number.
float Factor(const QVariant &stored)
{
    return stored.isValid() ? stored.toFloat() : 1.0f;
}

// Pads to at least two digits and never cuts: 5 becomes 05, and 120 stays 120.
QString TwoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Hands out a list by value, read under the job's lock, so callers can use it after the lock is
// gone. Without a job the list is empty.
QStringList TReportInfoLayer::ChannelProducts(int channel) const
{
    if (!m_record.jobInfo)
        return QStringList();
    QReadLocker lock(&m_record.jobInfo->GetLock());
    return m_record.jobInfo->GetProductStringList(channel);
}

// Fills all six entries of m_productParameters for one channel: container, product, three rates
// and worked area. The implement kind selects the labels only; the figures are computed in the
// same way for each kind.
void TReportInfoLayer::FillProductParameterRows(int channel)
{
    const int kind = ImplementParam(ImplementKindParam).toInt();
    QString container = tr("Tank");
    QStringList rates = {tr("Minimum Rate"), tr("Maximum Rate"), tr("Average Rate")};
    if (kind == 1 || kind == 3) {
        container = tr("Bin");
    } else if (kind == 4) {
        // For this kind both conditions must hold, the channel kind and the bin setting; otherwise
        // the label stays Tank.
        if (ImplementParam(ChannelKindParam, channel).toInt() == 6 && ImplementParam(BinSelectParam).toBool())
            container = tr("Bin");
    } else if (kind == 6) {
        container = tr("Harvest");
        // Picks the labels of the three rate rows; a value other than the two listed, including an
        // unset one, counts as yield.
        switch (ImplementParam(HarvestValueKindParam, channel).toInt()) {
        case 99:
            rates = QStringList {tr("Minimum Moisture"), tr("Maximum Moisture"), tr("Average Moisture")};
            break;
        case 151:
            rates = QStringList {tr("Minimum Cut Rate"), tr("Maximum Cut Rate"), tr("Average Cut Rate")};
            break;
        default:
            rates = QStringList {tr("Minimum Yield"), tr("Maximum Yield"), tr("Average Yield")};
            break;
        }
    }
    m_productParameters[0] = {container, ImplementParam(TankNameParam, channel).toString()};

    QStringList products = ChannelProducts(channel);
    // The job's own product list comes first. Only when it is empty is the name looked up through
    // the channel's product key, and if that gives nothing the row shows an empty product.
    if (products.isEmpty() && ConfigManager) {
        const QString key = ImplementParam(ChannelProductParam, channel).toString();
        const QString name = ConfigManager->GetProductParam(key, ProductNameField).toString();
        if (!name.isEmpty())
            products << name;
    }
    m_productParameters[1] = {tr("Product"), products.join(QStringLiteral(", "))};

    // Without a usable path this keeps its default state, and the rate and area rows are still
    // written from it.
    TValueStatistics statistics;
    const int pathIndex = ImplementParam(ChannelPathParam, channel).toInt();
    // An index outside the record's six paths is no path.
    if (pathIndex >= 0 && pathIndex < TJobExportRecord::PathCount && m_record.paths[size_t(pathIndex)]) {
        TPath *path = m_record.paths[size_t(pathIndex)];
        // Guards the coverage while the statistics are computed; the formatting below works on the
        // copy.
        QReadLocker lock(&path->lock);
        statistics = path->GetValueStatistics(channel, float(TLiveRangeLimits::RATE_TO_AREA_PERCENTAGE_RANGE));
    }

    TUnits::TUnitInfo unit;
    // Without the services or a profile the unit keeps its defaults, and rateText works with
    // those.
    if (WorldModelServicesPtr && m_implementProfile) {
        const TParamPeeker job(m_record.jobFilePath);
        WorldModelServicesPtr->GetRateUnitInfo(*m_implementProfile, channel, job, unit);
    }
    const float factor = Factor(ImplementParam(ChannelFactorParam, channel));
    auto rateText = [&](double value) {
        // The stored factor applies only to a real units type. A custom unit is shown with a
        // factor of 1, so its values are not scaled.
        if (unit.unitsType != 0)
            return TUnits::GetValueStringInContext(value, unit.unitsType, unit.unitsContext, unit.precision,
                                                   TUnits::NoThreshold, factor);
        return TUnits::GetValueString(value, unit.customUnit, unit.precision, TUnits::NoThreshold, 1.0f);
    };
    // The extremes are kept in single precision by the coverage; the mean is not.
    m_productParameters[2] = {rates[0], rateText(double(float(statistics.minimum)))};
    m_productParameters[3] = {rates[1], rateText(double(float(statistics.maximum)))};
    m_productParameters[4] = {rates[2], rateText(statistics.mean)};
    m_productParameters[5] = {tr("Worked Area"),
                              ValueText(TUnits::ConvertSqMetersToHectares(statistics.totalArea), AreaUnits, -1)};
}

// Gives 0 without a ConfigManager or a file path, and also for a value that is not a number.
// Callers therefore cannot tell a missing counter from one that stands at zero, and treat both as
// no data.
double TReportInfoLayer::AreaCounterValue(int parameter, int counter, int channel) const
{
    if (!ConfigManager || m_record.areaCountersFilePath.isEmpty())
        return 0.0;
    return ConfigManager
        ->GetParamIndexedFromFile(EParamID(parameter), counter, channel, m_record.areaCountersFilePath)
        .toDouble();
}

// Stops at the first value that is not zero. Three channels without data cost 120 lookups: 3
// channels, 10 counters and 4 parameters.
bool TReportInfoLayer::HasAreaCounterData() const
{
    const int channels = ImplementParam(ChannelCountParam).toInt();
    for (int channel = 0; channel < channels; ++channel) {
        for (int counter = 0; counter < AreaCounterCount; ++counter) {
            for (int parameter : {TreatedAreaParam, FullAreaParam, OperatingTimeParam, ProductUsedParam}) {
                if (AreaCounterValue(parameter, counter, channel) != 0.0)
                    return true;
            }
        }
    }
    return false;
}

// Formats all six cells and then keeps those whose bit is set in the mask. The product kind
// selects the units of the used amount and the rate; the factor plays a part only for the kinds
// formatted in context.
QStringList TReportInfoLayer::BuildAreaCounterCells(int productKind, int columnMask, double treatedArea,
                                                    double fullArea, double operatingSeconds, double productUsed,
                                                    double averageRate, double productivity, float factor)
{
    QString used;
    QString rate;
    switch (productKind) {
    case 0:
    case 7:
        used = TUnits::GetValueStringInContext(productUsed, TUnits::GetLiquidVolumeUnits(), EUnitsContext(4), 2,
                                               TUnits::NoThreshold, factor);
        rate = TUnits::GetValueStringInContext(averageRate, TUnits::GetLiquidVolumePerAreaUnits(),
                                               EUnitsContext(7), -1, TUnits::NoThreshold, factor);
        break;
    case 1:
        used = ValueText(productUsed, 22, 2);
        rate = ValueText(averageRate, 33, -1);
        break;
    case 4:
    case 6:
        used = TUnits::GetValueStringInContext(productUsed, TUnits::GetDryVolumeUnits(), EUnitsContext(3), 2,
                                               TUnits::NoThreshold, factor);
        rate = TUnits::GetValueStringInContext(averageRate, TUnits::GetDryVolumePerAreaUnits(), EUnitsContext(6),
                                               -1, TUnits::NoThreshold, factor);
        break;
    case 8:
        used = ValueText(productUsed, 97, 2);
        rate = ValueText(averageRate, 104, -1);
        break;
    // An unknown kind, such as the -1 passed when no job file is set, leaves both texts empty. The
    // cells still take their place in the row, so later columns stay under their headings.
    default:
        break;
    }
    // Fractions are cut and negative times become 0. For example, 3725.9 seconds give 3725, shown
    // as 01:02:05.
    const qint64 seconds = std::max<qint64>(0, qint64(operatingSeconds));
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(TwoDigits(seconds / 3600), TwoDigits((seconds % 3600) / 60), TwoDigits(seconds % 60));
    // The order must match columnLabels in PaintAreaCounterSummary, as both are filtered by the
    // same mask bits.
    const QString cells[] = {ValueText(treatedArea, AreaUnits, -1), ValueText(fullArea, AreaUnits, -1), used, time, rate,
                             ValueText(productivity, ProductivityUnits, -1)};
    QStringList result;
    for (int column = 0; column < 6; ++column) {
        // A mask of 9 has bits 0 and 3 set and keeps the treated area and the operating time.
        if (columnMask & (1 << column))
            result << cells[column];
    }
    return result;
}

// Starts a new page without checking for data, so a caller that wants no empty summary has to ask
// HasAreaCounterData first. Each channel with data gets its own table, with a title row, a header
// row, its counters and a total.
void TReportInfoLayer::PaintAreaCounterSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    printer->newPage();
    painter->save();
    InitTableGeometry(pageWidth - 20);
    SetPageTitle(tr("Area Counter Summary"));
    DrawPageFrame(painter, pageWidth, pageHeight, true);
    DrawJobHeaderBlock(printer, painter, pageWidth, pageHeight, false);
    SetTextStyle(painter, 3);

    const int channels = ImplementParam(ChannelCountParam).toInt();
    // Translated once: a later change of language keeps the first texts.
    static const QStringList columnLabels = {tr("Treated Area"),   tr("Full Area"),    tr("Product Used"),
                                             tr("Operating Time"), tr("Average Rate"), tr("Productivity")};
    // Without a ConfigManager the mask is 0, and the table shows just the counter column.
    const int mask = ConfigManager ? ConfigManager->GetParam(EParamID(AreaCounterColumnsParam)).toInt() : 0;
    QStringList header = {tr("Area Counter")};
    for (int column = 0; column < columnLabels.size(); ++column) {
        if (mask & (1 << column))
            header << columnLabels[column];
    }

    for (int channel = 0; channel < channels; ++channel) {
        QString title = ImplementParam(TankNameParam, channel).toString();
        const QStringList products = ChannelProducts(channel);
        // The title reads like "name (first,second)"; without products the brackets are left out
        // too.
        if (!products.isEmpty())
            title += QStringLiteral(" (") + products.join(QLatin1Char(',')) + QLatin1Char(')');
        QList<QStringList> table = {QStringList {title}, header};

        const int productKind =
            ConfigManager && !m_record.jobFilePath.isEmpty()
                ? ConfigManager->GetParamFromFile(EParamID(ProductKindParam + channel), m_record.jobFilePath).toInt()
                : -1;
        const float factor =
            Factor(ConfigManager ? ConfigManager->GetParam(EParamID(ChannelFactorParam + channel)) : QVariant());
        double totals[4] = {0.0, 0.0, 0.0, 0.0};
        auto row = [&](const QString &label, double treated, double full, double time, double used) {
            // Used amount over treated area; both quotients are 0 when their divisor is not
            // positive. In the next line the time is in seconds, so 5 treated in 1800 seconds is
            // 10 per hour.
            const double rate = treated > 0.0 ? used / treated : 0.0;
            const double productivity = time > 0.0 ? treated * 3600.0 / time : 0.0;
            return QStringList {label}
                + BuildAreaCounterCells(productKind, mask, treated, full, time, used, rate, productivity, factor);
        };
        for (int counter = 0; counter < AreaCounterCount; ++counter) {
            const double treated = AreaCounterValue(TreatedAreaParam, counter, channel);
            const double full = AreaCounterValue(FullAreaParam, counter, channel);
            const double time = AreaCounterValue(OperatingTimeParam, counter, channel);
            const double used = AreaCounterValue(ProductUsedParam, counter, channel);
            // Counters with no data are left out but the others keep their number, so the rows may
            // read 1, 3, 7.
            if (treated == 0.0 && full == 0.0 && time == 0.0 && used == 0.0)
                continue;
            totals[0] += treated;
            totals[1] += full;
            totals[2] += time;
            totals[3] += used;
            table << row(tr("%1").arg(counter + 1), treated, full, time, used);
        }
        // Drops the table built so far, title included, for a channel that has nothing to show.
        if (totals[0] == 0.0 && totals[1] == 0.0 && totals[2] == 0.0 && totals[3] == 0.0)
            continue;
        // Rate and productivity are worked out anew from the sums. Areas of 1 and 3 with 100 and
        // 600 used give 700 / 4 = 175, not 150, the mean of the two rates.
        table << row(tr("Total"), totals[0], totals[1], totals[2], totals[3]);
        DrawMultiRowBlock(printer, painter, pageWidth, pageHeight, table, true);
        AdvanceRows(1);
    }
    painter->restore();
}

std::vector<TReportInfoLayer::SDeviceTotalsSection>
TReportInfoLayer::BuildDeviceTotalsSections(const TDeviceTotals &totals)
{
    // The console's own seeder and sensor devices report their totals elsewhere.
    static const QStringList leftOut = {QStringLiteral("Kovrim Seeder"), QStringLiteral("Zephon Seeder"),
                                        QStringLiteral("VX-3 Seeder"), QStringLiteral("Nitrova")};
    std::vector<SDeviceTotalsSection> sections;
    for (const auto &device : totals) {
        // The name must match exactly, including upper and lower case, for a device to be left
        // out.
        if (leftOut.contains(device.first, Qt::CaseSensitive))
            continue;
        SDeviceTotalsSection section;
        section.title = tr("Totals - %1").arg(device.first);
        for (const auto &ddi : device.second) {
            // A copy, because the totals are const and sorting works in place. Sorting stays
            // within one DDI, so the DDIs keep the order of the container, and records with equal
            // labels keep theirs.
            std::vector<STaskDataTotal> records = ddi.second;
            std::stable_sort(records.begin(), records.end(), [](const auto &first, const auto &second) {
                return QString::localeAwareCompare(first.label, second.label) < 0;
            });
            const TC::Task_data::Elements::Enhanced::DDI_unit unit(ddi.first);
            const int unitType = unit.unit_type();
            // The range test guards the table lookup. A unit type of 0 or one outside the table
            // gives no abbreviation, and the value is shown without a unit.
            const QString abbreviation = unitType > 0 && unitType < TUnitAbbreviations::UnitCount
                                             ? TUnitAbbreviations::UnitAbbreviations[unitType]
                                             : QString();
            for (const auto &record : records) {
                const double value = unit.convert_val_from_iso(double(record.value));
                // Six significant digits are kept: 1234.5678 becomes 1234.57, and 1234567 becomes
                // 1.23457e+06.
                section.rows.push_back(
                    {record.label, QStringLiteral("%1 %2").arg(QString::number(value, 'g', 6), abbreviation)});
            }
        }
        // Added even when the device has no rows, so DrawDeviceTotals must cope with an empty
        // section.
        sections.push_back(std::move(section));
    }
    return sections;
}

// Draws one headed block of rows per device. Without a valid task or the map layer services
// nothing is drawn.
void TReportInfoLayer::DrawDeviceTotals(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    if (!m_record.task.valid())
        return;
    // The report lays the totals out per device name and DDI.
    const TDeviceTotals byDdi = MapLayerServicesPtr ? MapLayerServicesPtr->GetReportDeviceTotals(m_record.task)
                                                    : TDeviceTotals();
    const std::vector<SDeviceTotalsSection> sections = BuildDeviceTotalsSections(byDdi);
    painter->save();
    for (const SDeviceTotalsSection &section : sections) {
        const int titleHeight = TextHeight(painter, m_labelText, Qt::AlignTop | Qt::TextWrapAnywhere, section.title);
        // A device without rows is measured as a row of no height.
        const int firstRow = section.rows.empty()
                                 ? 0
                                 : RowTextHeight(painter, section.rows.front().label, section.rows.front().value);
        // Keeps a heading together with its first row. From a top of 900, a title of 30 and a row
        // of 40 need 1074: a page height of 1000 starts a new page, while 1100 only leaves a gap
        // of 20. Further rows are left to DrawRows.
        if (m_labelCell.top() + titleHeight + firstRow + 104 > pageHeight)
            StartContinuationPage(printer, painter, pageWidth, pageHeight);
        else
            MoveDown(20);
        SetSectionHeading(section.title);
        DrawSectionHeading(painter, pageWidth);
        MoveDown(20);
        SetTextStyle(painter, 3);
        DrawRows(printer, painter, pageWidth, pageHeight, section.rows);
    }
    painter->restore();
}
