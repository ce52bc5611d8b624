/*
 * Keeps a five-row mini view of weather readings current from the station's signals. Setup fills a
 * list with alternating caption and value items and connects the TWeatherAPI signals to the slots,
 * which format a reading and write it through SetValue. Temperature and humidity are also kept as
 * numbers, because delta T needs both and is recomputed when either changes. A lost connection
 * puts the placeholder back in each value row. When the simulation parameter is set, a timer also
 * moves the wind direction row.
 */
#include "TWeatherStation.h"

#include "EUnitsType.h"
#include "ScreenGlobals.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TUnits.h"
#include "TVerdaController.h"
#include "TWeatherAPI.h"
#include "UIColors.h"

#include <QEvent>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr EUnitsType WeatherStationCelsius = EUnitsType(135);
constexpr EUnitsType WeatherStationKilometresPerHour = EUnitsType(13);
constexpr int WeatherStationWeatherStationControl = 167;
constexpr int WeatherBusParam = 16446;
constexpr int SimulationParam = 6581;
constexpr int SimulationIntervalMs = 2000;
// A 32nd of a full circle, so the demonstration repeats after 32 ticks, which is 64 seconds at
// 2000 ms a tick.
constexpr float DirectionStep = 11.25f;

// The rows index m_captions, m_displayCaptions and m_values, so their number must match Rows. In
// the list, row r has its caption at item 2r and its value at 2r + 1: wind speed, row 2, has items
// 4 and 5.
enum EWeatherStationRow
{
    WeatherStationTemperatureRow,
    WeatherStationHumidityRow,
    WeatherStationWindSpeedRow,
    WeatherStationWindDirectionRow,
    DeltaTRow,
};

QString WeatherStationDegrees(double value)
{
    return TUnits::GetValueString(value, WeatherStationCelsius, 1, TUnits::NoThreshold, 1.0f);
}

QFont CondensedBold(int pixelSize)
{
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    font.setWeight(75);
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TWeatherStation::TWeatherStation(QWidget *parent, TAppUserLevels *userLevels)
    : TMiniWindow(parent)
    , m_smallFont(CondensedBold(SMALL_FONT_SIZE))
    , m_standardFont(CondensedBold(STANDARD_FONT_SIZE))
    , m_userLevels(userLevels)
{
}

// Without user levels the level check is skipped, but without a ConfigManager the view stays
// closed, because the bus cannot be read.
bool TWeatherStation::IsAccessible()
{
    return (!m_userLevels || m_userLevels->IsControlAccessible(EControl(WeatherStationWeatherStationControl))) && ConfigManager
           && ConfigManager->GetParam(EParamID(WeatherBusParam)).toInt() > 0;
}

void TWeatherStation::Setup()
{
    TMiniWindow::Setup();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);

    m_captions[WeatherStationTemperatureRow] = tr("Temperature");
    m_captions[WeatherStationHumidityRow] = tr("Relative Humidity");
    m_captions[WeatherStationWindSpeedRow] = tr("Wind Speed");
    m_captions[WeatherStationWindDirectionRow] = tr("Wind Direction");
    m_captions[DeltaTRow] = tr("Delta T");
    const QStringList captions(std::begin(m_captions), std::end(m_captions));
    const int width = RowWidth() - 8;
    // One decision covers all five captions, so the rows share the same letter case and font.
    const bool upperCase = CheckSpaceForUpperCase(captions, Rows, width, STANDARD_FONT_SIZE);
    for (int row = 0; row < Rows; ++row)
        m_displayCaptions[row] = GetDisplayString(m_captions[row], width, SMALL_FONT_SIZE, upperCase);

    m_list = new QListWidget(this);
    InitItemView(m_list);
    for (int row = 0; row < Rows; ++row) {
        // An item built with the list as its parent is appended to it and owned by it. The order
        // of construction is thus the order on screen, and m_values only borrows its pointers.
        auto *caption = new QListWidgetItem(m_displayCaptions[row], m_list);
        caption->setForeground(regularLabelTextColor);
        caption->setFont(upperCase ? m_standardFont : m_smallFont);
        m_values[row] = new QListWidgetItem(GetPlaceholderText(), m_list);
        m_values[row]->setForeground(regularTextColor);
        m_values[row]->setFont(m_standardFont);
    }
    layout->addWidget(m_list);
    m_list->installEventFilter(this);
    SetTitle(tr("Weather"));

    if (ConfigManager && ConfigManager->GetParam(EParamID(SimulationParam)).toBool()) {
        UseTimer(SimulationIntervalMs);
        connect(GetTimer(), &QTimer::timeout, this, &TWeatherStation::OnTimer);
    }
    // Without a controller or a station nothing is connected, and the readings keep their
    // placeholders.
    if (TWeatherAPI *station = VerdaControllerPtr ? VerdaControllerPtr->GetWeatherAPI() : nullptr) {
        connect(station, &TWeatherAPI::Wind, this, &TWeatherStation::OnWind);
        connect(station, &TWeatherAPI::Temperature, this, &TWeatherStation::OnTemperature);
        connect(station, &TWeatherAPI::Humidity, this, &TWeatherStation::OnHumidity);
        connect(station, &TWeatherAPI::NoCommsAlarmTriggered, this, &TWeatherStation::OnNoCommsAlarmTriggered);
    }
}

bool TWeatherStation::eventFilter(QObject *watched, QEvent *event)
{
    // The count check also keeps the division below from dividing by zero. With ten items, a list
    // 400 pixels high gives each item 40.
    if (watched == m_list && event->type() == QEvent::Resize && m_list->count() > 0) {
        // The rows share the list's height evenly.
        const int height = m_list->height() / m_list->count();
        for (int index = 0; index < m_list->count(); ++index) {
            QListWidgetItem *item = m_list->item(index);
            // Qt drops a hint without a width; an item without one takes the list's.
            const int width = item->sizeHint().width() >= 0 ? item->sizeHint().width() : m_list->viewport()->width();
            item->setSizeHint(QSize(width, height));
        }
        // Makes the view lay its items out again with the new hints; the items themselves stay.
        m_list->reset();
    }
    // The resize is passed on as well, so the list still handles it.
    return TMiniWindow::eventFilter(watched, event);
}

// Gives an empty string for a row out of range and for any row before Setup has created the items.
QString TWeatherStation::GetValueText(int row) const
{
    return row >= 0 && row < Rows && m_values[row] ? m_values[row]->text() : QString();
}

// The row is not range-checked, so callers must pass one below Rows. Before Setup the text is
// dropped.
void TWeatherStation::SetValue(int row, const QString &text)
{
    if (m_values[row])
        m_values[row]->setText(text);
}

void TWeatherStation::OnWind(NMEA2000::wind_reference_t reference, float speed, float angle)
{
    // Wind with any other reference leaves both wind rows as they are.
    if (reference != NMEA2000::WIND_TRUE_NORTH)
        return;
    SetValue(WeatherStationWindSpeedRow, TUnits::GetValueString(speed, WeatherStationKilometresPerHour, 1, TUnits::NoThreshold, 1.0f));
    SetValue(WeatherStationWindDirectionRow, TWeatherAPI::FormatWindDirection(angle));
}

void TWeatherStation::OnTemperature(NMEA2000::temperature_instance_t instance, float temperature)
{
    if (instance != NMEA2000::TEMPERATURE_OUTSIDE)
        return;
    SetValue(WeatherStationTemperatureRow, WeatherStationDegrees(temperature));
    // Widening a float to double is exact, so a repeated reading compares equal and skips the
    // recalculation.
    if (double(temperature) != m_lastTemperature) {
        m_lastTemperature = temperature;
        UpdateDeltaT();
    }
}

void TWeatherStation::OnHumidity(NMEA2000::humidity_instance_t instance, float humidity)
{
    if (instance != NMEA2000::HUMIDITY_OUTSIDE)
        return;
    SetValue(WeatherStationHumidityRow, TWeatherAPI::FormatHumidity(humidity));
    if (double(humidity) != m_lastHumidity) {
        m_lastHumidity = humidity;
        UpdateDeltaT();
    }
}

void TWeatherStation::UpdateDeltaT()
{
    // Both readings must have arrived once; until then the delta T row keeps its placeholder.
    if (m_lastTemperature == NotReported || m_lastHumidity == NotReported)
        return;
    double deltaT = 0.0;
    // A delta T the formula cannot give keeps the row's last text.
    if (CalculateDeltaT(m_lastTemperature, m_lastHumidity, deltaT))
        SetValue(DeltaTRow, WeatherStationDegrees(deltaT));
}

void TWeatherStation::OnNoCommsAlarmTriggered()
{
    for (int row = 0; row < Rows; ++row)
        SetValue(row, GetPlaceholderText());
}

void TWeatherStation::OnTimer()
{
    SetValue(WeatherStationWindDirectionRow, TWeatherAPI::FormatWindDirection(m_demonstrationDirection));
    m_demonstrationDirection += DirectionStep;
    // The direction starts at 5.625 and climbs to 354.375; the next step gives 365.625, which
    // wraps to 5.625 again.
    if (m_demonstrationDirection > 360.0f)
        m_demonstrationDirection -= 360.0f;
}
