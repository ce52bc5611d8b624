/*
 * Fills the report's label/value pairs from the job record and the implement profile, and paints
 * them as the job summary and as the header band of a coverage map. The fill methods write texts
 * into member arrays, and the section painters for crop, weather and products only read them, so
 * the matching fill method has to run first, as in PaintJobSummary. Job data is read under the
 * job's read lock, which is released before painting starts. The painters share one row cursor, so
 * the order of the calls is the order on the page.
 */
#include "TReportInfoLayer.h"

#include "RenderingNumbers.h"

#include "LocalPlaneConversion.h"
#include "TConfigManager.h"
#include "TFieldBoundarySet.h"
#include "TFieldValueMap.h"
#include "TJobInfo.h"
#include "TPath.h"
#include "TUnits.h"
#include "WPVectorHelpers.h"

#include <QPainter>
#include <QPrinter>
#include <QReadLocker>

#include <algorithm>

namespace {

constexpr int DistanceFormatParam = 12742;
constexpr int DateFormatParam = 12826;
constexpr int TwentyFourHourClockParam = 12825;
constexpr int BoomNameParam = 60;
constexpr int HarvestKind = 6;
constexpr int YaraSensorKind = 1;
// m_products holds the names at 0 to 24 and the rates at 25 to 49, so its size has to stay twice
// this count.
constexpr int ProductCount = 25;
// Room a section needs below the cursor besides its first rows: its heading and gaps.
constexpr int SectionRoom = 104;
constexpr int ShortSectionRoom = 79;


QVariant Config(int id)
{
    // Without a manager the result is an invalid QVariant, which reads as false or 0; the reports
    // then use the 12-hour clock and date format 0.
    return ConfigManager ? ConfigManager->GetParam(EParamID(id)) : QVariant();
}

QString DateTimeText(const QDateTime &when, int dateFormat, bool twentyFourHours)
{
    // A quarter past three in the afternoon reads 15:15 with the 24-hour clock and 3:15 pm
    // otherwise; the ap in the format makes Qt count the hours to 12.
    return TUnits::GetDateString(when.date(), dateFormat) + QLatin1Char(' ')
        + when.time().toString(twentyFourHours ? QStringLiteral("h:mm") : QStringLiteral("h:mm ap"));
}

// Pen, font and brush as a painter had them, set back on destruction.
class TPainterStyleKeeper
{
public:
    // Takes its copies at construction, so it has to be created before the first style change, and
    // the painter has to outlive it. Transform and clipping are not kept.
    explicit TPainterStyleKeeper(QPainter *painter)
        : m_Painter(painter), m_Pen(painter->pen()), m_Font(painter->font()), m_Brush(painter->brush())
    {
    }
    ~TPainterStyleKeeper()
    {
        m_Painter->setPen(m_Pen);
        m_Painter->setFont(m_Font);
        m_Painter->setBrush(m_Brush);
    }

    TPainterStyleKeeper(const TPainterStyleKeeper &) = delete;
    TPainterStyleKeeper &operator=(const TPainterStyleKeeper &) = delete;

private:
    QPainter *m_Painter;
    QPen m_Pen;
    QFont m_Font;
    QBrush m_Brush;
};

} // namespace

double TReportInfoLayer::PathCoveredArea(int pathIndex) const
{
    if (pathIndex < 0 || pathIndex >= TJobExportRecord::PathCount || !m_record.paths[size_t(pathIndex)])
        return 0.0;
    TPath *path = m_record.paths[size_t(pathIndex)];
    QReadLocker lock(&path->lock);
    return path->GetCoveredArea();
}

void TReportInfoLayer::DrawRows(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                                const std::vector<STextPair> &rows)
{
    for (const STextPair &row : rows) {
        DrawTableRow(printer, painter, pageWidth, pageHeight, row.label, row.value, false, false, true);
        BreakPageWhenFull(printer, painter, pageWidth, pageHeight);
    }
}

void TReportInfoLayer::DrawSectionRows(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight,
                                       const QString &heading, const std::vector<STextPair> &rows)
{
    // Saves the painter's state only. The row cursor is a member and keeps its progress, so the
    // next section starts below this one. The heading is not repeated when the rows break onto a
    // continuation page.
    painter->save();
    SetSectionHeading(heading);
    DrawSectionHeading(painter, pageWidth);
    MoveDown(20);
    SetTextStyle(painter, 3);
    DrawRows(printer, painter, pageWidth, pageHeight, rows);
    painter->restore();
}

// --- Job summary ----------------------------------------------------------------------------

void TReportInfoLayer::FillJobDetailRows()
{
    const bool imperialDistances = Config(DistanceFormatParam).toBool();
    const int dateFormat = Config(DateFormatParam).toInt();
    const bool twentyFourHours = Config(TwentyFourHourClockParam).toBool();
    const QString labels[] = {tr("Implement"),     tr("Vehicle"),          tr("Started On"),
                              tr("Finished On"),   tr("Worked Area"),      tr("Total Hours"),
                              tr("Productive Hours"), tr("Distance Travelled"), tr("Boundary Area"),
                              tr("Notes")};
    // Labels are set and values cleared first, so without job info the rows that need it still
    // appear, with an empty value.
    for (size_t row = 0; row < m_jobDetails.size(); ++row)
        m_jobDetails[row] = {labels[row], QString()};
    m_jobDetails[0].value = m_record.implementName;
    m_jobDetails[1].value = m_record.vehicleName;
    // Path 0 gives the worked area only with exactly one boom. PaintJobSummary leaves out row 4 by
    // the same test, so the 0 of the other cases is not printed there; the two tests have to
    // agree. Without a profile the count reads 0 and the row is left out.
    const double workedArea = ImplementParam(BoomCountParam).toInt() == 1 ? PathCoveredArea(0) : 0.0;
    m_jobDetails[4].value = ValueText(TUnits::ConvertSqMetersToHectares(workedArea), AreaUnits, -1);
    const double boundaryArea =
        m_record.boundaries ? double(WPVectorHelpers::PolygonSetArea(m_record.boundaries->GetLocalRings())) : 0.0;
    m_jobDetails[8].value = ValueText(TUnits::ConvertSqMetersToHectares(boundaryArea), AreaUnits, -1);
    if (!m_record.jobInfo)
        return;
    // Held until the method returns, so a writer that takes the lock cannot change the job between
    // two values.
    QReadLocker lock(&m_record.jobInfo->GetLock());
    const TJobInfo &job = *m_record.jobInfo;
    m_jobDetails[2].value = DateTimeText(job.GetStartTime(), dateFormat, twentyFourHours);
    m_jobDetails[3].value = DateTimeText(job.GetFinishTime(), dateFormat, twentyFourHours);
    m_jobDetails[5].value = TUnits::GetDurationString(job.GetTotalHours());
    m_jobDetails[6].value = TUnits::GetDurationString(job.GetProductiveHours());
    m_jobDetails[7].value = TUnits::GetDistanceStringAdaptive(imperialDistances, job.GetDistanceTravelled());
    m_jobDetails[9].value = job.GetNotes();
}

bool TReportInfoLayer::FillCropRows()
{
    const QString labels[] = {tr("Crop Name"), tr("Crop Variety"),    tr("Growth Stage"),
                              tr("Soil Type"), tr("Soil Conditions"), tr("Application Method")};
    for (size_t row = 0; row < m_crop.size(); ++row)
        m_crop[row] = {labels[row], QString()};
    if (!m_record.jobInfo)
        return false;
    QReadLocker lock(&m_record.jobInfo->GetLock());
    const TJobInfo &job = *m_record.jobInfo;
    m_crop[0].value = job.GetCropName();
    m_crop[1].value = job.GetCropVariety();
    m_crop[2].value = job.GetGrowthStage();
    m_crop[3].value = job.GetSoilType();
    m_crop[4].value = job.GetSoilConditions();
    m_crop[5].value = job.GetApplicationMethod();
    return std::any_of(m_crop.begin(), m_crop.end(), [](const STextPair &row) { return !row.value.isEmpty(); });
}

bool TReportInfoLayer::FillWeatherRows()
{
    const QString labels[] = {tr("Wind Speed"), tr("Wind Direction"), tr("Temperature"), tr("Humidity"),
                              tr("Sky Conditions")};
    for (size_t row = 0; row < m_weather.size(); ++row)
        m_weather[row] = {labels[row], QString()};
    if (!m_record.jobInfo)
        return false;
    QReadLocker lock(&m_record.jobInfo->GetLock());
    const TJobInfo &job = *m_record.jobInfo;
    m_weather[0].value = ValueText(job.GetWindSpeed(), 13, 1);
    m_weather[1].value = job.GetWindDirection();
    m_weather[2].value = ValueText(job.GetTemperature(), 135, 1);
    m_weather[3].value = TUnits::GetValueString(job.GetHumidity(), QStringLiteral("%"), 1, TUnits::NoThreshold, 1.0f);
    m_weather[4].value = job.GetSkyConditions();
    // Tests the job's numbers themselves, with 0 counting as no entry. A job with only zeros and
    // empty texts gets no section, while a wind direction alone is enough to print all five rows.
    return job.GetWindSpeed() != 0.0 || !job.GetWindDirection().isEmpty() || job.GetTemperature() != 0.0
        || job.GetHumidity() != 0.0 || !job.GetSkyConditions().isEmpty();
}

bool TReportInfoLayer::FillProductRows()
{
    for (int product = 0; product < ProductCount; ++product)
        m_products[size_t(product)] = {tr("Product"), QString()};
    for (int product = 0; product < ProductCount; ++product)
        m_products[size_t(ProductCount + product)] = {tr("Rate"), QString()};
    if (!m_record.jobInfo)
        return false;
    QReadLocker lock(&m_record.jobInfo->GetLock());
    const TJobInfo &job = *m_record.jobInfo;
    bool named = false;
    for (int product = 0; product < ProductCount; ++product) {
        m_products[size_t(product)].value = job.GetProductName(product);
        named = named || !m_products[size_t(product)].value.isEmpty();
        const QString units = job.GetProductRateUnits(product);
        // A rate without units stays empty. Otherwise the number is written with up to six
        // significant digits and no trailing zeros, so 12.50 gives 12.5, followed by a space and
        // the units, before the conversion for display.
        if (!units.isEmpty())
            m_products[size_t(ProductCount + product)].value = TUnits::InternalToDisplayableFloatStr(
                QStringLiteral("%1 %2").arg(QString::number(job.GetProductRate(product), 'g'), units));
    }
    // Only names decide. A product with a rate but no name does not open the section, yet
    // PaintProductList prints it once another product is named.
    return named;
}

void TReportInfoLayer::PaintJobSummary(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    FillJobDetailRows();
    const TPainterStyleKeeper style(painter);
    // The columns have to be set before the header block places its rows in them, and the page
    // title before the frame, which draws it.
    InitTableGeometry(pageWidth - 20);
    SetPageTitle(tr("Job Summary"));
    DrawPageFrame(painter, pageWidth, pageHeight, true);
    DrawJobHeaderBlock(printer, painter, pageWidth, pageHeight, false);
    SetSectionHeading(tr("Job Details"));
    DrawSectionHeading(painter, pageWidth);
    MoveDown(20);
    SetTextStyle(painter, 3);
    const bool workedAreaShown = ImplementParam(BoomCountParam).toInt() == 1;
    for (size_t row = 0; row < m_jobDetails.size(); ++row) {
        if (row == 4 && !workedAreaShown)
            continue;
        DrawTableRow(printer, painter, pageWidth, pageHeight, m_jobDetails[row].label, m_jobDetails[row].value,
                     false, false, true);
    }
    DrawDeviceTotals(printer, painter, pageWidth, pageHeight);

    if (FillCropRows()) {
        // The heading and the first two rows have to fit together, so that no heading stands alone
        // at the page's bottom. With rows of 20 each the room needed is 40 + 104 = 144, so on a
        // page of 1000 the break comes once the cell top is greater than 856.
        const int firstRows = RowTextHeight(painter, m_crop[0].label, m_crop[0].value)
            + RowTextHeight(painter, m_crop[1].label, m_crop[1].value);
        if (pageHeight < m_labelCell.top() + firstRows + SectionRoom)
            StartContinuationPage(printer, painter, pageWidth, pageHeight);
        else
            MoveDown(20);
        PaintCropDetails(printer, painter, pageWidth, pageHeight);
    }
    auto roomForShortSection = [&] {
        // On a page of 1000 a cell top of 920 still fits, as 999 is below 1000, and 921 starts a
        // continuation page. Only the first case needs the gap of 20, because the header block
        // leaves its own below itself.
        if (m_labelCell.top() + ShortSectionRoom < pageHeight)
            MoveDown(20);
        else
            StartContinuationPage(printer, painter, pageWidth, pageHeight);
    };
    if (FillWeatherRows()) {
        roomForShortSection();
        PaintWeatherDetails(printer, painter, pageWidth, pageHeight);
    }
    if (FillProductRows()) {
        roomForShortSection();
        PaintProductList(printer, painter, pageWidth, pageHeight);
    }
}

void TReportInfoLayer::PaintCropDetails(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    DrawSectionRows(printer, painter, pageWidth, pageHeight, tr("Crop Details"),
                    std::vector<STextPair>(m_crop.begin(), m_crop.end()));
}

void TReportInfoLayer::PaintWeatherDetails(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    DrawSectionRows(printer, painter, pageWidth, pageHeight, tr("Weather Details"),
                    std::vector<STextPair>(m_weather.begin(), m_weather.end()));
}

void TReportInfoLayer::PaintProductList(QPrinter *printer, QPainter *painter, int pageWidth, int pageHeight)
{
    std::vector<STextPair> rows;
    for (int product = 0; product < ProductCount; ++product) {
        const STextPair &name = m_products[size_t(product)];
        const STextPair &rate = m_products[size_t(ProductCount + product)];
        if (name.value.isEmpty() && rate.value.isEmpty())
            continue;
        rows.push_back(name);
        rows.push_back(rate);
    }
    DrawSectionRows(printer, painter, pageWidth, pageHeight, tr("Product List"), rows);
}

// --- Coverage-map header band ---------------------------------------------------------------

void TReportInfoLayer::FillNRateRows(const QString &sensorName)
{
    m_nRates[0].label =
        tr("Minimum %1 N-Rate", "%1 is a product name, N is the atomic symbol for nitrogen, rate should be translated")
            .arg(sensorName);
    m_nRates[1].label =
        tr("Maximum %1 N-Rate", "%1 is a product name, N is the atomic symbol for nitrogen, rate should be translated")
            .arg(sensorName);
    double minimum = 0.0;
    double maximum = 0.0;
    if (m_record.fieldValueMap && m_record.fieldValueMap->HasData()) {
        minimum = m_record.fieldValueMap->GetMinimumValue();
        maximum = m_record.fieldValueMap->GetMaximumValue();
    }
    m_nRates[0].value = ValueText(minimum, 0, 3);
    m_nRates[1].value = ValueText(maximum, 0, 3);
}

void TReportInfoLayer::FillBoomRows(int pathIndex)
{
    QString boom = ImplementParam(BoomNameParam, pathIndex).toString();
    // A missing name, as without a profile, is replaced by one made from the index: Full Width for
    // path 0, Boom 2 for path 2.
    if (boom.isEmpty())
        boom = pathIndex > 0 ? tr("Boom %1").arg(pathIndex) : tr("Full Width");
    m_boom[0] = {tr("Boom"), boom};
    double area = 0.0;
    if (m_record.jobInfo) {
        // The job's lock is taken first and PathCoveredArea takes the path's inside it. Code that
        // needs both has to keep this order, or two threads could wait for each other.
        QReadLocker lock(&m_record.jobInfo->GetLock());
        area = PathCoveredArea(pathIndex);
    } else {
        area = PathCoveredArea(pathIndex);
    }
    m_boom[1] = {tr("Worked Area"), ValueText(TUnits::ConvertSqMetersToHectares(area), AreaUnits, -1)};
}

void TReportInfoLayer::DrawMapOriginRow(QPainter *painter, const TWorldPoint &origin)
{
    SetTextStyle(painter, 3);
    const TGeographicPoint where = LocalToGeo(origin, m_record.reference);
    const QString value =
        tr("Latitude %1\nLongitude %2").arg(ValueText(where.latitude, 141, -1), ValueText(where.longitude, 142, -1));
    // The origin marker: a crossed square as high as the row's text before it.
    const int left = m_labelText.left();
    // A text row from y 106 to 135 with its left at 20 gives a side of 29 and a square over x 20
    // to 49.
    const int side = m_labelText.bottom() - m_labelText.top();
    const QRect square(QPoint(left, m_labelText.top()), QPoint(left + side, m_labelText.bottom()));
    painter->drawRect(square);
    painter->drawLine(square.topLeft(), square.bottomRight());
    painter->drawLine(square.topRight(), square.bottomLeft());
    // The marker is already on the page, so its label has to go on the same one; this is why the
    // row must not break the page. With the square ending at x 49, the label starts at 60.
    DrawMarkerRow(painter, tr("Map Origin"), value, square.right() + 1);
}

void TReportInfoLayer::PaintCoverageMapHeader(QPrinter *printer, QPainter *painter, int pageWidth, int bandHeight,
                                              const TWorldPoint &origin, int kind, int index)
{
    const TPainterStyleKeeper style(painter);
    InitTableGeometry(pageWidth - 20);
    DrawJobHeaderBlock(printer, painter, pageWidth, bandHeight, true);
    SetTextStyle(painter, 3);
    const STextPair *rows = nullptr;
    int count = 0;
    // A negative index, like an unknown kind, leaves the count at 0. The band then shows the
    // header block and the map origin, under whatever title was set before.
    if (index >= 0) {
        switch (kind) {
        case 1: {
            FillProductParameterRows(index);
            const bool single = ChannelProducts(index).size() == 1;
            const QString name = single ? m_productParameters[1].value : m_productParameters[0].value;
            SetPageTitle(ImplementParam(ImplementKindParam).toInt() == HarvestKind ? tr("Harvest: %1").arg(name)
                                                                                    : tr("Applied Rate: %1").arg(name));
            rows = m_productParameters.data();
            count = int(m_productParameters.size());
            break;
        }
        case 2: {
            const QString sensor =
                m_record.cropSensorKind == YaraSensorKind ? QStringLiteral("Yara") : QStringLiteral("Nitrova");
            FillNRateRows(sensor);
            SetPageTitle(tr("%1", "%1 is a product name").arg(sensor));
            rows = m_nRates.data();
            count = int(m_nRates.size());
            break;
        }
        case 0:
            FillBoomRows(index);
            SetPageTitle(tr("Coverage Map"));
            rows = m_boom.data();
            count = int(m_boom.size());
            break;
        default:
            break;
        }
    }
    // The texts are elided so that long ones do not wrap and use up the band, whose height is the
    // page height for these calls.
    for (int row = 0; row < count; ++row)
        DrawTableRow(printer, painter, pageWidth, bandHeight, rows[row].label, rows[row].value, true, false, true);
    DrawMapOriginRow(painter, origin);
    // Comes last because the title is only known after the switch; drawn earlier, the frame would
    // show the one set before. It leaves the title style on the painter, which the style keeper
    // takes back on return.
    DrawPageFrame(painter, pageWidth, bandHeight, true);
}
