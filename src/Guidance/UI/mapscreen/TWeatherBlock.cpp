#include "TWeatherBlock.h"

#include "ConsoleNumbers.h"
#include "EUnitsType.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TDashboard.h"
#include "TUnits.h"
#include "TWeatherAPI.h"

namespace {

constexpr EUnitsType WeatherBlockCelsius = EUnitsType(135);
constexpr EUnitsType WeatherBlockKilometresPerHour = EUnitsType(13);
constexpr EUnitsType MetresPerSecond = EUnitsType(12);

enum EWeatherBlockSection
{
    TemperatureSection,
    HumiditySection,
    WindSpeedSection,
    WindDirectionSection,
    DeltaTSection,
    VehicleSpeedSection,
    VehicleHeadingSection,
};

const struct
{
    const char *name;
    int param;
    const char *icon;
} Sections[7] = {
    {QT_TRANSLATE_NOOP("TWeatherBlock", "Outside Temperature"), 13719, "REQ_ICON_DashboardWeatherTemperature"},
    {QT_TRANSLATE_NOOP("TWeatherBlock", "Relative Humidity"), 13720, "REQ_ICON_DashboardWeatherHumidity"},
    {QT_TRANSLATE_NOOP("TWeatherBlock", "Wind Speed"), 13721, "REQ_ICON_DashboardWeatherWindSpeed"},
    {QT_TRANSLATE_NOOP("TWeatherBlock", "Wind Direction"), 13722, "REQ_ICON_DashboardWeatherWindHeading"},
    {QT_TRANSLATE_NOOP("TWeatherBlock", "Delta T"), 13723, "REQ_ICON_DashboardWeatherDeltaT"},
    {QT_TRANSLATE_NOOP("TWeatherBlock", "Vehicle Speed"), 13724, "NULL"},
    {QT_TRANSLATE_NOOP("TWeatherBlock", "Vehicle Heading"), 13725, "NULL"},
};

QPixmap WeatherBlockScaled(const QPixmap &pixmap, int width, int height)
{
    return pixmap.isNull() ? pixmap : pixmap.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QString WeatherBlockDegrees(double value)
{
    return TUnits::GetValueString(value, WeatherBlockCelsius, 1, TUnits::NoThreshold, 1.0f);
}

} // namespace

TWeatherBlock::TWeatherBlock(TDashboard *dashboard)
    : TDashboardBlock(DASHBOARD_PANEL_STANDARD_WIDTH, DASHBOARD_PANEL_STANDARD_HEIGHT, 86, tr("Weather"), false)
    , m_dashboard(dashboard)
{
    for (int index = 0; index < 7; ++index) {
        SIcons &icons = m_icons[index];
        icons.loaded = QPixmap(QStringLiteral(":/Icons/Resources/%1.png").arg(QLatin1String(Sections[index].icon)));
        icons.medium = WeatherBlockScaled(icons.loaded, 34, 34);
        icons.small = index == TemperatureSection ? WeatherBlockScaled(icons.loaded, 16, 16) : WeatherBlockScaled(icons.loaded, 16, 34);
        TInfo info;
        info.label = tr(Sections[index].name);
        info.id = Sections[index].param;
        info.gauge = icons.loaded;
        info.icon = icons.medium;
        info.smallIcon = icons.small;
        info.selected = ConfigManager && ConfigManager->GetParam(EParamID(info.id)).toBool();
        AppendInfo(info);
    }
}

void TWeatherBlock::OnEnabledStatusChanged(bool enabled)
{
    if (m_dashboard)
        m_dashboard->SetBlockVisibility(this, enabled);
}

void TWeatherBlock::OnNoCommsAlarmTriggered()
{
    // The vehicle's own values keep coming from the GPS.
    m_windValid = false;
    m_temperatureValid = false;
    m_humidityValid = false;
}

void TWeatherBlock::OnWind(NMEA2000::wind_reference_t reference, float speed, float angle)
{
    if (reference != NMEA2000::WIND_TRUE_NORTH)
        return;
    m_windSpeed = speed;
    m_windDirection = angle;
    m_windValid = true;
}

void TWeatherBlock::OnTemperature(NMEA2000::temperature_instance_t instance, float temperature)
{
    if (instance != NMEA2000::TEMPERATURE_OUTSIDE)
        return;
    m_temperature = temperature;
    m_temperatureValid = true;
}

void TWeatherBlock::OnHumidity(NMEA2000::humidity_instance_t instance, float humidity)
{
    if (instance != NMEA2000::HUMIDITY_OUTSIDE)
        return;
    m_humidity = humidity;
    m_humidityValid = true;
}

void TWeatherBlock::OnSpeed(double speed)
{
    m_speed = float(speed);
    m_speedValid = true;
}

void TWeatherBlock::OnHeading(double heading)
{
    m_heading = float(heading);
    m_headingValid = true;
}

void TWeatherBlock::refreshData()
{
    const QString none = GetPlaceholderText();
    QString texts[7];
    texts[TemperatureSection] = m_temperatureValid ? WeatherBlockDegrees(m_temperature) : none;
    texts[HumiditySection] = m_humidityValid ? TWeatherAPI::FormatHumidity(m_humidity) : none;
    texts[WindSpeedSection] =
        m_windValid ? TUnits::GetValueString(m_windSpeed, WeatherBlockKilometresPerHour, 1, TUnits::NoThreshold, 1.0f) : none;
    texts[WindDirectionSection] = m_windValid ? TWeatherAPI::FormatWindDirection(m_windDirection) : none;
    double deltaT = 0.0;
    const double temperature = m_temperature;
    const double humidity = m_humidity;
    texts[DeltaTSection] = m_temperatureValid && m_humidityValid && CalculateDeltaT(temperature, humidity, deltaT)
                               ? WeatherBlockDegrees(deltaT)
                               : none;
    if (m_speedValid) {
        const bool metric = ConfigManager && ConfigManager->GetParam(EParamID(MetricUnitsParam)).toBool();
        const float kmh = float(TUnits::ConvertToKilometersPerHour(m_speed, MetresPerSecond));
        texts[VehicleSpeedSection] =
            TUnits::GetUnitValueString(WeatherBlockKilometresPerHour, kmh, metric, -1, nullptr) + QStringLiteral("-V");
    } else {
        texts[VehicleSpeedSection] = none;
    }
    texts[VehicleHeadingSection] =
        m_headingValid ? TUnits::InternalToDisplayableFloatStr(
                             QStringLiteral("%0\u00B0").arg(QString::number(m_heading, 'f', 1)))
                             + QStringLiteral("-V")
                       : none;
    bool changed = false;
    for (int index = 0; index < 7; ++index)
        changed = UpdateText(index, texts[index], nullptr, true, false) || changed;
    if (changed)
        update();
}
