#include "TJobWeatherSummary.h"

#include "JobSummaryRows.h"
#include "TInformation.h"
#include "TJobInfo.h"

#include <QReadLocker>
#include <QWriteLocker>

namespace {

enum EJobWeatherSummaryRow
{
    WindSpeedRow,
    WindDirectionRow,
    TemperatureRow,
    HumidityRow,
    SkyConditionsRow,
};

constexpr int SpeedUnitsType = 13;
constexpr int TemperatureUnitsType = 135;

} // namespace

TJobWeatherSummary::TJobWeatherSummary(QObject *parent)
    : TSummary(parent)
{
    SetName(tr("Weather"), QStringLiteral("Weather"));
    SetDescription(tr("Record the weather conditions."));
    double windSpeed = 0;
    double temperature = 0;
    double humidity = 0;
    QString windDirection;
    QString sky;
    if (JobInfoPtr) {
        const QReadLocker locker(&JobInfoPtr->GetLock());
        windSpeed = JobInfoPtr->GetWindSpeed();
        windDirection = JobInfoPtr->GetWindDirection();
        temperature = JobInfoPtr->GetTemperature();
        humidity = JobInfoPtr->GetHumidity();
        sky = JobInfoPtr->GetSkyConditions();
    }
    using JobSummaryRows::NumberRow;
    using JobSummaryRows::TextRow;
    AddProperty(NumberRow(tr("Wind Speed"), QStringLiteral("Wind Speed"), 1, 1000, windSpeed, SpeedUnitsType,
                          QString()));
    AddProperty(TextRow(tr("Wind Direction"), QStringLiteral("Wind Direction"), 0, 1000, windDirection));
    AddProperty(NumberRow(tr("Temperature"), QStringLiteral("Temperature"), -100, 100, temperature,
                          TemperatureUnitsType, QString()));
    AddProperty(NumberRow(tr("Humidity"), QStringLiteral("Humidity"), 0, 100, humidity, 0, QStringLiteral("%")));
    // The label is translated with its trailing blank, as the translations hold it.
    AddProperty(TextRow(tr("Sky Conditions "), QStringLiteral("Sky Conditions"), 0, 32767, sky));
}

void TJobWeatherSummary::Restore()
{
    if (JobInfoPtr) {
        const QReadLocker locker(&JobInfoPtr->GetLock());
        const QList<TEditProperty *> &rows = Properties();
        rows[WindDirectionRow]->SetText(JobInfoPtr->GetWindDirection());
        rows[SkyConditionsRow]->SetText(JobInfoPtr->GetSkyConditions());
        rows[WindSpeedRow]->Value = JobInfoPtr->GetWindSpeed();
        rows[TemperatureRow]->Value = JobInfoPtr->GetTemperature();
        rows[HumidityRow]->Value = JobInfoPtr->GetHumidity();
    }
    TSummary::Restore();
}

void TJobWeatherSummary::Store()
{
    if (!JobInfoPtr)
        return;
    const QList<TEditProperty *> &rows = Properties();
    const QWriteLocker locker(&JobInfoPtr->GetLock());
    JobInfoPtr->SetWindDirection(rows[WindDirectionRow]->Texts.value(0));
    JobInfoPtr->SetSkyConditions(rows[SkyConditionsRow]->Texts.value(0));
    JobInfoPtr->SetWindSpeed(rows[WindSpeedRow]->Value);
    JobInfoPtr->SetTemperature(rows[TemperatureRow]->Value);
    JobInfoPtr->SetHumidity(rows[HumidityRow]->Value);
}
