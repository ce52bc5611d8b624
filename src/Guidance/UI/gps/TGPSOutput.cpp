/*
 * Edits the console's NMEA output as a list of rows plus a table of six sentences that a click
 * switches on or off. Each show loads rows and flags from the stored parameters, and edits then
 * change only these copies. SafeToCloseWindow is the one place that writes: it checks the line's
 * capacity first, then stores everything and has the steering controller apply it. Names, byte
 * counts, flags and sentence parameters all share one index, so their order must stay the same.
 */
#include "TGPSOutput.h"

#include "FeatureQueries.h"
#include "GPSSetupRows.h"
#include "TConfigManager.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"

namespace {

constexpr int BaudParam = 12609;
constexpr int PeriodParam = 12610;
// The six sentences take consecutive parameters from here, 12611 to 12616; VTG, index 2, is 12613.
// A sentence added to the table would run into the next parameter.
constexpr int FirstSentenceParam = 12611;
constexpr int VTGLegacyParam = 12617;
constexpr int HighPrecisionParam = 12618;
constexpr int AltitudeDecimalsParam = 12619;
constexpr int TimeDecimalsParam = 12620;
constexpr int MinutesDecimalsParam = 12621;
constexpr EFeature GPSOutputFeature = EFeature(19);
constexpr int HertzUnits = 132;

// Characters one output cycle of each sentence takes, in the table's order.
constexpr int SentenceBytes[TGPSOutput::SentenceCount] = {92, 422, 42, 65, 38, 62};
// The rows hold positions in these two lists, not the values, and setProperties builds the choice
// texts from them in the same order.
const std::array<int, 6> BaudRates = {4800, 9600, 19200, 38400, 57600, 115200};
const std::array<int, 4> Periods = {1000, 333, 200, 100};
// An output period the console once stored for 7 Hz, now offered as 10 Hz.
constexpr int FormerSevenHertzPeriod = 143;

} // namespace

TGPSOutput::TGPSOutput(QWidget *parent)
    : TInlineTableEdit(parent, false, true, 27)
    , m_sentenceNames({QStringLiteral("GGA"), QStringLiteral("GSV"), QStringLiteral("VTG"), QStringLiteral("GSA"),
                       QStringLiteral("ZDA"), QStringLiteral("RMC")})
{
    m_baudRateWarning = new TMessageDialog(
        MainScreen, tr("Warning"),
        tr("Selected Baud rate is not high enough to achieve Output rate. Please reset the values."),
        TMessageDialog::OkDialog, false, QPixmap());
}

TGPSOutput::~TGPSOutput()
{
    // If the main screen has already deleted the dialog, the QPointer is null and this does
    // nothing.
    delete m_baudRateWarning;
}

void TGPSOutput::Setup()
{
    TInlineTableEdit::Setup();
    setWindowTitle(tr("GPS Output Settings"));
    SetShowIconForItem(true);
    SetTableSize(SentenceCount, 1);
    SetCornerButtonLabel(tr("Sentence"));
    SetRowTitles(m_sentenceNames);
    SetTableColumnEnabled(0, true);
    // The column needs no edit widget, as a click on a cell toggles the sentence in OnItemClicked.
    SetUseEditWidget(0, false);
}

void TGPSOutput::setProperties()
{
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    // ERow starts at 1, so entry 0 belongs to no setting and is hidden, yet it still counts in the
    // array handed to the base class.
    m_rows[0].Shown = false;
    GPSSetupRows::MakeChoice(m_rows[OutputRow], tr("GPS Output"), {tr("Disabled"), tr("Enabled")},
               {QStringLiteral("nmea_disabled"), QStringLiteral("nmea_enabled")});
    QStringList bauds;
    for (int rate : BaudRates)
        bauds.append(QStringLiteral("%1").arg(rate));
    GPSSetupRows::MakeChoice(m_rows[BaudRow], tr("Baud Rate"), bauds, {QStringLiteral("Baud")});
    QStringList rates;
    // Whole-number division turns the periods into 1, 3, 5 and 10 Hz; 1000 / 333 gives exactly 3.
    for (int period : Periods)
        rates.append(QString::number(1000 / period) + QLatin1Char(' ') + TUnitAbbreviations::UnitAbbreviations[HertzUnits]);
    GPSSetupRows::MakeChoice(m_rows[RateRow], tr("Maximum Rate"), rates, {QStringLiteral("RTKChannel")});
    GPSSetupRows::MakeChoice(m_rows[PrecisionRow], tr("Output Precision"), {tr("Low Precision"), tr("High Precision")},
               {QStringLiteral("GPSOutputPrecision")});
    GPSSetupRows::MakeChoice(m_rows[VTGLegacyRow], tr("VTG Legacy Mode"), {tr("Disabled"), tr("Enabled")},
               {QStringLiteral("VTGLegacyModeDisabled"), QStringLiteral("VTGLegacyModeEnabled")});

    m_stateColumn = TEditProperty();
    m_stateColumn.Title = tr("State");
    m_stateColumn.Label = m_stateColumn.Title;
    m_stateColumn.Kind = TEditItem::ChoiceKind;
    m_stateColumn.Numeric = false;
    TInlineEdit::setProperties(m_rows.data(), RowCount);
    SetTableColumns(&m_stateColumn, 1);
    TInlineTableEdit::setProperties();
}

// Everything is read again on each show, so edits that were never stored do not survive to the
// next visit.
void TGPSOutput::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    m_rows[OutputRow].Value = IsFeatureEnabled(GPSOutputFeature) ? 1 : 0;
    // A rate or baud rate the lists do not hold shows as their first entry.
    m_rows[BaudRow].Value = GPSSetupRows::IndexOf(BaudRates, GPSSetupRows::Param(BaudParam).toInt());
    const int period = GPSSetupRows::Param(PeriodParam).toInt();
    // A stored 143 is looked up as 100 and selects the last entry. Without this it would not be
    // found and would show as the first, 1 Hz.
    m_rows[RateRow].Value = GPSSetupRows::IndexOf(Periods, period == FormerSevenHertzPeriod ? 100 : period);
    m_rows[PrecisionRow].Value = GPSSetupRows::Param(HighPrecisionParam).toBool() ? 1 : 0;
    m_rows[VTGLegacyRow].Value = GPSSetupRows::Param(VTGLegacyParam).toBool() ? 1 : 0;
    for (int sentence = 0; sentence < SentenceCount; ++sentence) {
        m_sentenceEnabled[std::size_t(sentence)] = GPSSetupRows::Param(FirstSentenceParam + sentence).toBool();
        ShowSentence(sentence);
    }
    RefreshProperties();
    TInlineTableEdit::showEvent(event);
}

void TGPSOutput::ShowSentence(int sentence)
{
    const bool enabled = m_sentenceEnabled[std::size_t(sentence)];
    SetTableStringValue(sentence, 0, enabled ? tr("Enabled") : tr("Disabled"));
    SetIconForItem(sentence, 0, enabled);
}

// Changes the flag and its cell together, in memory only; an index outside the table is ignored.
void TGPSOutput::SetSentenceEnabled(int sentence, bool enabled)
{
    if (sentence < 0 || sentence >= SentenceCount)
        return;
    m_sentenceEnabled[std::size_t(sentence)] = enabled;
    ShowSentence(sentence);
}

void TGPSOutput::OnItemClicked(int row, int)
{
    if (row < 0 || row >= SentenceCount)
        return;
    SetSentenceEnabled(row, !m_sentenceEnabled[std::size_t(row)]);
}

// A baud rate of zero or less is refused before it can become a divisor. With no sentence enabled
// the time is 0, so any positive period is enough.
bool TGPSOutput::IsBaudRateSufficient(int baudRate, int periodMs) const
{
    if (baudRate <= 0)
        return false;
    float bytes = 0.0f;
    for (int sentence = 0; sentence < SentenceCount; ++sentence)
        if (m_sentenceEnabled[std::size_t(sentence)])
            bytes += float(SentenceBytes[sentence]);
    // GGA and VTG take 92 + 42 = 134 characters, or 1340 bits, which at 9600 baud need about 140
    // ms: enough for a period of 200 but not for 100. The comparison is strict, so a time equal to
    // the period fails.
    const float transmitMs = (bytes * 10.0f) / float(baudRate) * 1000.0f;
    return float(periodMs) > transmitMs;
}

// The check comes before the first write, so a refused combination leaves every stored setting as
// it was. It is made even when the output is set to disabled.
bool TGPSOutput::SafeToCloseWindow()
{
    // The row's value is a position held as a double; it is clamped so that it cannot index
    // outside the list.
    const int baud = BaudRates[std::size_t(qBound(0, int(m_rows[BaudRow].Value), int(BaudRates.size()) - 1))];
    const int period = Periods[std::size_t(qBound(0, int(m_rows[RateRow].Value), int(Periods.size()) - 1))];
    if (!IsBaudRateSufficient(baud, period)) {
        m_baudRateWarning->ShowWindow(true);
        return false;
    }
    const bool high = m_rows[PrecisionRow].Value != 0.0;
    GPSSetupRows::SetParam(BaudParam, baud);
    GPSSetupRows::SetParam(PeriodParam, period);
    SetFeatureEnabled(GPSOutputFeature, m_rows[OutputRow].Value != 0.0);
    GPSSetupRows::SetParam(HighPrecisionParam, high);
    // The single precision choice sets three decimal counts: 4, 2 and 7 for high, 1, 1 and 4 for
    // low. They are stored along with it so that they cannot drift apart.
    GPSSetupRows::SetParam(AltitudeDecimalsParam, high ? 4 : 1);
    GPSSetupRows::SetParam(TimeDecimalsParam, high ? 2 : 1);
    GPSSetupRows::SetParam(MinutesDecimalsParam, high ? 7 : 4);
    GPSSetupRows::SetParam(VTGLegacyParam, m_rows[VTGLegacyRow].Value != 0.0);
    for (int sentence = 0; sentence < SentenceCount; ++sentence)
        GPSSetupRows::SetParam(FirstSentenceParam + sentence, m_sentenceEnabled[std::size_t(sentence)]);
    // The call passes no settings, so it has to follow the writes above.
    if (VerdaControllerPtr)
        VerdaControllerPtr->ApplySteeringGPSOutputSettings();
    return true;
}
