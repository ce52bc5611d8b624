/*
 * Builds the rows of the UHF radio page for the modem at hand and keeps them in step with the
 * radio settings. The layout is chosen by the detected model, filled from the settings and then
 * narrowed by rules that depend on the link protocol. A finished edit goes the other way: its
 * value is taken from the row into the settings, snapped or refused where needed, and the rows are
 * refreshed. Frequencies are tied to a grid given by the channel spacing and to the bands the
 * modem reports. Changing the protocol runs the same rules as a fresh layout.
 */
#include "TRTKUHFSetup.h"

#include "GPSSetupRows.h"
#include "TMessageDialog.h"
#include "TUnits.h"

#include <QtGlobal>

namespace {

// The frequency step of each channel spacing, in Hz.
constexpr qint64 SpacingStepHz[] = {6250, 6250, 10000};
// A spacing is an index: 0 is 25 kHz, 1 is 12.5 kHz and 2 is 20 kHz. The step table, the choices
// of the spacing row and the bands' spacingAllowed share this order, so a new spacing has to be
// added to all of them.
constexpr int SpacingCount = 3;
// The step the frequency row keeps while the spacing is not one of the three.
constexpr qint64 DefaultStepHz = 6250;
// Channel 1 lies at 410 MHz on the 6.25 kHz grid.
constexpr qint64 FirstChannelStep = 65600;
// These two only limit the frequency row. IsFrequencyAllowed does not fall back on them: without
// bands it refuses every frequency of a modem whose bands it checks.
constexpr double NoBandsLowest = 390.0;
constexpr double NoBandsHighest = 480.0;

bool IsKnownSpacing(int spacing)
{
    // Has to be asked before a spacing is used as an index, since the settings may carry a value
    // outside 0 to 2.
    return spacing >= 0 && spacing < SpacingCount;
}

double StepMHz(int spacing)
{
    // Spacings 0 and 1 give 0.00625 MHz, spacing 2 gives 0.01 MHz.
    return double(IsKnownSpacing(spacing) ? SpacingStepHz[spacing] : DefaultStepHz) / 1e6;
}

void ShowRow(TEditProperty &row, double value)
{
    // The row is enabled whatever the protocol, so the protocol rules have to run after it to lock
    // what they must.
    row.Shown = true;
    row.Enabled = true;
    GPSSetupRows::SetValue(row, value);
}

} // namespace

void TRTKUHFSetup::ResetRadioSettings()
{
    // The two link rates outlive the reset; the other settings, the bands among them, go back to
    // their defaults.
    const qint32 linkRate = m_radioSettings.linkRateFH915;
    const qint32 linkRatePlus = m_radioSettings.linkRateFH915Plus;
    m_radioSettings = SUHFRadioSettings();
    m_radioSettings.linkRateFH915 = linkRate;
    m_radioSettings.linkRateFH915Plus = linkRatePlus;
}

double TRTKUHFSetup::QuantizeFrequency(double frequency, int channelSpacing)
{
    // A spacing the modem did not report as one of the three has no grid to snap to.
    if (!IsKnownSpacing(channelSpacing))
        return frequency;
    const qint64 step = SpacingStepHz[channelSpacing];
    // Whole hertz keep the grid arithmetic in integers. With spacing 0, 410.004 MHz is about
    // 410004000 Hz: n is 65600 with some 4000 left over, more than half of 6250, so n becomes
    // 65601, the result 410.00625 MHz and the channel 2. A remainder of exactly 3125 leaves n at
    // 65600.
    const qint64 hertz = qint64(frequency * 1000.0 * 1000.0);
    qint64 n = hertz / step;
    if (hertz % step > step / 2)
        ++n;
    // The early return skips this as well, so an unknown spacing leaves the channel alone.
    m_radioSettings.channel = qint32(n - FirstChannelStep + 1);
    return double(n * step) / 1000000.0;
}

bool TRTKUHFSetup::IsChannelSpacingAllowed(int channelSpacing) const
{
    if (!IsKnownSpacing(channelSpacing))
        return false;
    // The cap keeps the index below MaxBands whatever count the settings carry.
    const int count = qMin(m_radioSettings.bandCount, int(SUHFRadioSettings::MaxBands));
    for (int band = 0; band < count; ++band) {
        // One band is enough, whether or not the current frequency lies in it. Without bands no
        // spacing is allowed, so a change of spacing is refused.
        if (m_radioSettings.bands[band].spacingAllowed[channelSpacing])
            return true;
    }
    return false;
}

double TRTKUHFSetup::LowestBandStart() const
{
    const int count = qMin(m_radioSettings.bandCount, int(SUHFRadioSettings::MaxBands));
    if (count < 1)
        return NoBandsLowest;
    // The row limits span the gaps between bands: with bands of 403 to 430 and 450 to 470 the
    // row's range includes 440, and it is IsFrequencyAllowed that turns it down.
    double lowest = m_radioSettings.bands[0].minimum;
    for (int band = 1; band < count; ++band)
        lowest = qMin(lowest, m_radioSettings.bands[band].minimum);
    return lowest;
}

double TRTKUHFSetup::HighestBandEnd() const
{
    const int count = qMin(m_radioSettings.bandCount, int(SUHFRadioSettings::MaxBands));
    if (count < 1)
        return NoBandsHighest;
    // Starts from a real band and not from the 480 MHz fallback, which would hide a highest end
    // of, say, 470.
    double highest = m_radioSettings.bands[0].maximum;
    for (int band = 1; band < count; ++band)
        highest = qMax(highest, m_radioSettings.bands[band].maximum);
    return highest;
}

bool TRTKUHFSetup::IsFrequencyAllowed(double frequency) const
{
    // The layouts of these two modems have no frequency row, so there is nothing to check.
    if (m_radioSettings.modemType == QLatin1String("fh915") || m_radioSettings.modemType == QLatin1String("freewave"))
        return true;
    const int spacing = m_radioSettings.channelSpacing;
    if (!IsKnownSpacing(spacing))
        return false;
    const int count = qMin(m_radioSettings.bandCount, int(SUHFRadioSettings::MaxBands));
    for (int band = 0; band < count; ++band) {
        const SUHFFrequencyBand &range = m_radioSettings.bands[band];
        // Both ends belong to the band. Spacing and range must fit in the same band: a frequency
        // inside a band that forbids the spacing fails even if another band permits that spacing.
        if (range.spacingAllowed[spacing] && range.minimum <= frequency && frequency <= range.maximum)
            return true;
    }
    return false;
}

QString TRTKUHFSetup::AllowedRangesText() const
{
    QString text;
    const int spacing = m_radioSettings.channelSpacing;
    const int count = qMin(m_radioSettings.bandCount, int(SUHFRadioSettings::MaxBands));
    // With an unknown spacing the loop does not run and the text is empty.
    for (int band = 0; IsKnownSpacing(spacing) && band < count; ++band) {
        const SUHFFrequencyBand &range = m_radioSettings.bands[band];
        if (!range.spacingAllowed[spacing])
            continue;
        // A band of 403 to 430 gives "[403.0000 .. 430.0000 MHz]" before the text is passed on for
        // display. The first newline and the last blanks are trimmed off at the end.
        const QString line = QStringLiteral("[%1 .. %2 MHz]  ")
                                 .arg(QString::number(range.minimum, 'f', 4), QString::number(range.maximum, 'f', 4));
        text += QLatin1Char('\n') + TUnits::InternalToDisplayableFloatStr(line);
    }
    return text.trimmed();
}

void TRTKUHFSetup::BuildRows()
{
    // Every row is wiped and hidden first, so that no row of another modem's layout stays behind.
    for (TEditProperty &row : m_rows) {
        row = TEditProperty();
        row.Shown = false;
        row.Enabled = false;
    }
    if (m_modemType == QLatin1String("fh915"))
        BuildFH915Rows();
    else if (m_modemType == QLatin1String("freewave"))
        BuildFreewaveRows();
    else
        BuildFrequencyRows();
    // Comes last, because the rules read the link protocol row and lock rows that the builders
    // have just enabled.
    ApplyProtocolRules();
}

void TRTKUHFSetup::BuildFreewaveRows()
{
    // There is no link protocol here and no rule for this type, so the three rows stay as they are
    // built.
    GPSSetupRows::MakeNumber(RowAt(ChannelRow), tr("Channel:"), 0, 15, QStringLiteral("RTKChannel"));
    ShowRow(RowAt(ChannelRow), m_radioSettings.channel);
    GPSSetupRows::MakeNumber(RowAt(NetIdRow), tr("Net ID:"), 0, 4095, QStringLiteral("RTKNetwork"));
    ShowRow(RowAt(NetIdRow), m_radioSettings.netId);
    GPSSetupRows::MakeChoice(RowAt(LocationRow), tr("Location:"),
               {tr("America"), tr("Australia"), tr("International"), tr("Taiwan"), tr("New Zealand"), tr("Notch"),
                tr("Brazil")},
               {QStringLiteral("RTKRegion")});
    ShowRow(RowAt(LocationRow), m_radioSettings.location);
}

void TRTKUHFSetup::BuildFH915Rows()
{
    // Protocol 1 has ten channels, the others five. ApplyFH915Rules moves this limit when the
    // protocol is changed later.
    GPSSetupRows::MakeNumber(RowAt(ChannelRow), tr("Channel:"), 1, m_radioSettings.linkProtocol == 1 ? 10 : 5,
               QStringLiteral("RTKChannel"));
    ShowRow(RowAt(ChannelRow), m_radioSettings.channel);
    GPSSetupRows::MakeNumber(RowAt(NetIdRow), tr("Net ID:"), 0, 255, QStringLiteral("RTKNetwork"));
    ShowRow(RowAt(NetIdRow), m_radioSettings.netId);
    GPSSetupRows::MakeChoice(RowAt(LocationRow), tr("Location:"), {tr("North America"), tr("Australia"), tr("New Zealand")},
               {QStringLiteral("RTKRegion")});
    ShowRow(RowAt(LocationRow), m_radioSettings.location);
    GPSSetupRows::MakeChoice(RowAt(LinkProtocolRow), tr("Link Protocol:"), m_radioSettings.protocolNames,
               {QStringLiteral("ModemProtocol")});
    // The names come with the settings, so the last valid index depends on how many there are:
    // three names give 2.
    RowAt(LinkProtocolRow).Maximum = m_radioSettings.protocolNames.size() - 1;
    ShowRow(RowAt(LinkProtocolRow), m_radioSettings.linkProtocol);
    GPSSetupRows::MakeChoice(RowAt(LinkRateFH915Row), tr("LinkRate FH915:", "FH915 is a model number"),
               {QStringLiteral("9600"), QStringLiteral("12000"), QStringLiteral("17000"), QStringLiteral("24000"),
                QStringLiteral("51000")},
               {QStringLiteral("LinkRate")});
    // Both link rate rows are shown whatever the protocol; ApplyFH915Rules leaves just one of them
    // enabled.
    ShowRow(RowAt(LinkRateFH915Row), m_radioSettings.linkRateFH915);
    GPSSetupRows::MakeChoice(RowAt(LinkRateFH915PlusRow), tr("LinkRate FH915+:", "FH915+ is a model number"),
               {QStringLiteral("3600"), QStringLiteral("4800"), QStringLiteral("6600"), QStringLiteral("9600"),
                QStringLiteral("19200")},
               {QStringLiteral("LinkRate")});
    ShowRow(RowAt(LinkRateFH915PlusRow), m_radioSettings.linkRateFH915Plus);
}

void TRTKUHFSetup::BuildFrequencyRows()
{
    // The lists below follow the type inside the settings; the 20 kHz spacing alone depends on the
    // detected model.
    const QString &settingsType = m_radioSettings.modemType;
    const bool arwest = settingsType == QLatin1String("arwest");
    const bool duhf2 = settingsType == QLatin1String("duhf2");
    const bool satel = settingsType == QLatin1String("satel");

    TEditProperty &frequency = RowAt(FrequencyRow);
    GPSSetupRows::MakeNumber(frequency, tr("Frequency:"), LowestBandStart(), HighestBandEnd(), QStringLiteral("RTKChannel"));
    frequency.Step = StepMHz(m_radioSettings.channelSpacing);
    // A step of 0.00625 needs five decimals; with fewer, a snapped frequency would be shown
    // rounded.
    frequency.Precision = 5;
    // The row puts the blank between the value and its unit.
    frequency.UnitText = tr("MHz");
    ShowRow(frequency, m_radioSettings.frequency);

    // The chosen index is stored as the channel spacing, so the order must match the step table.
    // An arwest modem gets no third entry.
    QStringList spacings = {tr("25 kHz"), tr("12.5 kHz")};
    if (m_modemType != QLatin1String("arwest"))
        spacings << tr("20 kHz");
    GPSSetupRows::MakeChoice(RowAt(ChannelSpacingRow), tr("Channel Spacing:"), spacings, {QStringLiteral("ChannelSpacing")});
    ShowRow(RowAt(ChannelSpacingRow), m_radioSettings.channelSpacing);

    // A type that is none of the three gets a plain number from 0 to 4 in place of named
    // protocols.
    TEditProperty &protocol = RowAt(LinkProtocolRow);
    if (arwest)
        GPSSetupRows::MakeChoice(protocol, tr("Link Protocol:"), {tr("Simplex"), QStringLiteral("Trimble"), QStringLiteral("PDL")});
    else if (duhf2)
        GPSSetupRows::MakeChoice(protocol, tr("Link Protocol:"),
                   {QStringLiteral("Trimble"), QStringLiteral("PDL"), tr("Satel (FCS Disabled)"),
                    tr("Satel (FCS Enabled)")});
    else if (satel)
        GPSSetupRows::MakeChoice(protocol, tr("Link Protocol:"), m_radioSettings.protocolNames);
    else
        GPSSetupRows::MakeNumber(protocol, tr("Link Protocol:"), 0, 4, QString());
    if (satel)
        protocol.Maximum = m_radioSettings.protocolNames.size() - 1;
    GPSSetupRows::SetIcons(protocol, {QStringLiteral("ModemProtocol")});
    ShowRow(protocol, m_radioSettings.linkProtocol);

    // A satel modem has neither a net ID nor a modulation row; both stay hidden from the wipe in
    // BuildRows.
    if (!satel) {
        TEditProperty &netId = RowAt(NetIdRow);
        GPSSetupRows::MakeNumber(netId, tr("Net ID:"), 0, 255, QStringLiteral("RTKNetwork"));
        netId.OptionKeys.clear();
        netId.OptionKeys.append(QStringLiteral("RTKNetwork"));
        ShowRow(netId, m_radioSettings.netId);
    }

    GPSSetupRows::MakeChoice(RowAt(FECRow), tr("FEC:"),
               {tr("FEC Disabled", "FEC is an acronym: Forward error correction"),
                tr("FEC Enabled", "FEC is an acronym: Forward error correction")},
               {QStringLiteral("ModemFECDisabled"), QStringLiteral("ModemFECEnabled")});
    ShowRow(RowAt(FECRow), m_radioSettings.fec ? 1 : 0);

    if (!satel) {
        TEditProperty &modulation = RowAt(ModulationRow);
        if (arwest)
            GPSSetupRows::MakeChoice(modulation, tr("Modulation:"),
                       {QStringLiteral("DBPSK"), QStringLiteral("DQPSK"), QStringLiteral("D8PSK"),
                        QStringLiteral("D16QAM"), QStringLiteral("4FSK"), QStringLiteral("GMSK")});
        else if (duhf2)
            GPSSetupRows::MakeChoice(modulation, tr("Modulation:"), {QStringLiteral("GMSK"), QStringLiteral("4LFSK")});
        else
            GPSSetupRows::MakeNumber(modulation, tr("Modulation:"), 0, 0, QString());
        GPSSetupRows::SetIcons(modulation, {QStringLiteral("ModemModulation")});
        ShowRow(modulation, m_radioSettings.modulation);
        // The same condition as in ApplyDUHF2Rules, where only PDL leaves the modulation open.
        if (duhf2)
            modulation.Enabled = m_radioSettings.linkProtocol == 1;
    }
}

void TRTKUHFSetup::ApplyProtocolRules()
{
    // Read from the row and not from the settings, so the row must hold the new protocol before
    // the call. Types without a branch, such as satel and freewave, are left as they are.
    const int protocol = int(RowAt(LinkProtocolRow).Value);
    const QString &type = m_radioSettings.modemType;
    if (type == QLatin1String("arwest"))
        ApplyArwestRules(protocol);
    else if (type == QLatin1String("duhf2"))
        ApplyDUHF2Rules(protocol);
    else if (type == QLatin1String("fh915"))
        ApplyFH915Rules(protocol);
}

void TRTKUHFSetup::ApplyArwestRules(int protocol)
{
    // The modulation starts from what the modem reported, not from the last edit. If it reported
    // 2, Trimble puts 5 in its place and a return to Simplex brings back 2; if it reported 5,
    // Simplex takes 4.
    TEditProperty &modulation = RowAt(ModulationRow);
    if (protocol == 1 || protocol == 2) {
        // Trimble and PDL run on GMSK only.
        m_radioSettings.modulation = 5;
        modulation.Maximum = 5;
        modulation.Enabled = false;
    } else {
        // Simplex cannot run GMSK: its nearest is 4FSK.
        m_radioSettings.modulation = m_modemSettings.modulation == 5 ? 4 : m_modemSettings.modulation;
        // Index 5 is GMSK, the last choice, so a maximum of 4 takes just that one out of reach.
        modulation.Maximum = 4;
        modulation.Enabled = true;
    }
    GPSSetupRows::SetValue(modulation, m_radioSettings.modulation);
}

void TRTKUHFSetup::ApplyDUHF2Rules(int protocol)
{
    TEditProperty &netId = RowAt(NetIdRow);
    TEditProperty &fec = RowAt(FECRow);
    TEditProperty &modulation = RowAt(ModulationRow);
    if (protocol == 0) {
        // With Trimble the net ID starts at 1, and a row standing at 0 takes the modem's own net
        // ID. FEC is switched off and locked, and the modulation is locked at the reported one.
        netId.Minimum = 1;
        if (netId.Value == 0)
            GPSSetupRows::SetValue(netId, m_modemSettings.netId);
        netId.Enabled = true;
        GPSSetupRows::SetValue(fec, 0);
        fec.Enabled = false;
        GPSSetupRows::SetValue(modulation, m_modemSettings.modulation);
        modulation.Enabled = false;
    } else if (protocol == 1) {
        // PDL is the open case: net ID 0 is within the range again and all three rows can be
        // edited.
        netId.Minimum = 0;
        netId.Enabled = true;
        fec.Enabled = true;
        modulation.Enabled = true;
    } else {
        // Both Satel protocols lock the net ID and the modulation at what the modem reported and
        // leave only FEC open.
        GPSSetupRows::SetValue(netId, m_modemSettings.netId);
        netId.Enabled = false;
        fec.Enabled = true;
        GPSSetupRows::SetValue(modulation, m_modemSettings.modulation);
        modulation.Enabled = false;
    }
    RefreshProperties();
}

void TRTKUHFSetup::ApplyFH915Rules(int protocol)
{
    TEditProperty &channel = RowAt(ChannelRow);
    TEditProperty &netId = RowAt(NetIdRow);
    // Protocol 1 only widens the choice: the channel and the net ID keep their values, so no
    // setting has to be changed.
    if (protocol == 1) {
        RowAt(LinkRateFH915Row).Enabled = false;
        RowAt(LinkRateFH915PlusRow).Enabled = true;
        channel.Maximum = 10;
        netId.Enabled = true;
        return;
    }
    RowAt(LinkRateFH915Row).Enabled = true;
    RowAt(LinkRateFH915PlusRow).Enabled = false;
    // The channel is moved before the maximum drops to 5: channel 8 becomes 1, channel 4 stays.
    // Row and settings change together, so that what is shown is also what is sent.
    if (channel.Value > 5) {
        m_radioSettings.channel = 1;
        GPSSetupRows::SetValue(channel, 1);
    }
    channel.Maximum = 5;
    // Going back to protocol 1 unlocks the net ID but does not bring the earlier number back.
    m_radioSettings.netId = 0;
    GPSSetupRows::SetValue(netId, 0);
    netId.Enabled = false;
}

void TRTKUHFSetup::OnValueChange(double newValue)
{
    // Set whichever row is changed and not taken back if the edit ends on the old value, so the
    // settings are then still sent on confirmation.
    m_settingsModified = true;
    TInlineEdit::OnValueChange(newValue);
}

double TRTKUHFSetup::OnFinishedEditing()
{
    // Asked before the base class finishes the edit, since the row counts as edited only until
    // then. -1 matches no case below.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double v = TInlineEdit::OnFinishedEditing();
    const int value = int(v);
    switch (row) {
    case FrequencyRow:
        if (v != m_radioSettings.frequency) {
            // Renews the channel in the settings as well as the frequency, so the two stay in
            // step.
            const double snapped = QuantizeFrequency(v, m_radioSettings.channelSpacing);
            GPSSetupRows::SetValue(RowAt(FrequencyRow), snapped);
            m_radioSettings.frequency = snapped;
        }
        break;
    case ChannelRow:
        if (value != m_radioSettings.channel) {
            m_radioSettings.channel = value;
            m_settingsModified = true;
        }
        break;
    case ChannelSpacingRow:
        if (value != m_radioSettings.channelSpacing) {
            if (value <= 2 && IsChannelSpacingAllowed(value)) {
                m_radioSettings.channelSpacing = value;
                RowAt(FrequencyRow).Step = StepMHz(value);
                // The old frequency may lie off the new grid. Going to 20 kHz, 410.00625 MHz
                // leaves about 6250 Hz over a multiple of 10000, more than half, and moves up to
                // 410.01 MHz.
                m_radioSettings.frequency = QuantizeFrequency(m_radioSettings.frequency, value);
                GPSSetupRows::SetValue(RowAt(FrequencyRow), m_radioSettings.frequency);
            } else {
                // The settings have not been touched at this point, so only the row has to be put
                // back.
                RowAt(ChannelSpacingRow).Value = RowAt(ChannelSpacingRow).ReferenceValue;
                m_modemSetupDialog->SetMessage(tr("The selected channel spacing is not allowed by the current modem "
                                                  "configuration, please choose again"));
                m_modemSetupDialog->ShowWindow(true);
            }
        }
        m_settingsModified = true;
        break;
    case NetIdRow:
        m_radioSettings.netId = value;
        m_settingsModified = true;
        break;
    case LocationRow:
        m_radioSettings.location = value;
        m_settingsModified = true;
        break;
    case LinkProtocolRow:
        m_settingsModified = true;
        m_radioSettings.linkProtocol = value;
        // The row is written before the rules run, because they take the protocol from it.
        GPSSetupRows::SetValue(RowAt(LinkProtocolRow), value);
        ApplyProtocolRules();
        break;
    case LinkRateFH915Row:
        if (value != m_radioSettings.linkRateFH915) {
            m_radioSettings.linkRateFH915 = value;
            m_settingsModified = true;
        }
        break;
    case LinkRateFH915PlusRow:
        if (value != m_radioSettings.linkRateFH915Plus) {
            m_radioSettings.linkRateFH915Plus = value;
            m_settingsModified = true;
        }
        break;
    case ModulationRow:
        if (value != m_radioSettings.modulation) {
            m_radioSettings.modulation = value;
            m_settingsModified = true;
        }
        break;
    case FECRow:
        // Compared as a switch: any value other than 0 counts as enabled.
        if ((v != 0) != m_radioSettings.fec) {
            m_radioSettings.fec = v != 0;
            m_settingsModified = true;
        }
        break;
    default: break;
    }
    // One refresh serves all cases, since an edit can reach other rows: a spacing moves the
    // frequency, and a protocol locks or unlocks its neighbours.
    RefreshProperties();
    // The row may have been snapped or put back: its value is the answer.
    const TEditProperty *edited = GetProperty(row);
    return edited ? edited->Value : v;
}
