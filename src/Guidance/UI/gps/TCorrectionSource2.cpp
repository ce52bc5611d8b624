/*
 * Turns the stored parameters into the page's rows and writes finished edits back to them.
 * setProperties picks the rows from the receiver type and source, BuildRow fills them, and
 * OnFinishedEditing stores a value and rebuilds the rows, since a new source can bring other rows
 * with it. m_offered ties a position in the source list to a source id. A source the receiver does
 * not accept as repeatable waits in m_pendingSource until the warning dialog is answered. While an
 * NTRIP source is stored, the modem wizard has to complete before the source list opens.
 */
#include "TCorrectionSource2.h"

#include "ConsoleNumbers.h"
#include "CorrectionRegionTable.h"
#include "CorrectionSourceNames.h"
#include "GPSSetupRows.h"
#include "TApplicationServices.h"
#include "TConfigManager.h"
#include "TGPSAPI.h"
#include "TGuidanceInfoProxy.h"
#include "TMessageDialog.h"
#include "TModemWizard.h"
#include "TScreen.h"
#include "TSetupManager.h"
#include "TSteeringEngageRestrictions.h"
#include "TVerdaController.h"

#include <QPixmap>

#include <cmath>

namespace {

constexpr int SourceParam = 12571;
constexpr int ModemBaudParam = 12575;
constexpr int LBandDataRateParam = 12598;
constexpr int ServiceIdParam = 12599;
constexpr int ScramblerVectorParam = 12600;
constexpr int GGAOutputParam = 12602;
constexpr int CDGPSSource = 10;
constexpr int CustomLBandRegion = 14;
constexpr int CustomCDGPSRegion = 4;
constexpr int CDGPSBaudRate = 4800;

// Indexed by L-band region and kept in hertz: the entry for region 0, 1539962500, appears in the
// row as 1539962.5 kHz. OnFinishedEditing copies an entry to the stored frequency only for
// receivers that do not use the HP region codes.
const std::array<int, CorrectionRegionCount> LBandFrequencies = {
    1539962500, 1539912500, 1539922500, 1539932500, 1557845000, 1557835000, 1557855000, 0, 0, 0, 0, 0, 0, 0, 0,
};
// The row's value is a position in this table, not a rate: position 2 stands for 2438. Reordering
// the entries changes what a choice means.
const std::array<int, 5> LBandDataRates = {609, 1219, 2438, 4876, 9752};
const std::array<int, 6> ModemBaudRates = {4800, 9600, 19200, 38400, 57600, 115200};

// Maps a source id to the parameter with its GLONASS switch, so each source keeps its own setting.
// OnFinishedEditing looks up only ids that have an entry here, because QMap::value would give
// parameter 0 for any other.
const QMap<int, int> GlonassParams = {
    {0, 12551},  {1, 12552},  {3, 12553},  {4, 12554},  {6, 12555},  {7, 12556},  {8, 12557},  {9, 12558},  {14, 12559},
    {15, 12560}, {16, 12561}, {17, 12562}, {18, 12563}, {19, 12564}, {20, 12565}, {21, 12566}, {22, 12567},
};
// Also serves as the list of sources that have this switch: BuildRow enables the row and
// OnFinishedEditing stores it only for ids found here.
const QMap<int, int> VelarinParams = {
    {0, 12544}, {4, 12545}, {3, 12546}, {6, 12547}, {7, 12548}, {20, 12549}, {21, 12550},
};
// Indexed directly by source id, 0 to 22, so an inserted entry would shift the sources behind it.
// Some sources share a parameter: 4 and 5 both use 12582, and 9 and 17 both use 12586, so changing
// the fallback for one changes it for the other.
const std::array<int, 23> FallbackParams = {
    12578, 12579, 12580, 12581, 12582, 12582, 12583, 12584, 12585, 12586, 12587, 12588,
    12588, 12589, 12590, 12591, 12592, 12586, 12593, 12593, 12594, 12595, 12596,
};

// Decides both which rows setProperties builds and which fields BuildCorrectionSettings fills, so
// the two stay in step. TGPS::UpdateDiagnosticsButtons keeps the same ids in a list of its own.
bool IsLBandSource(int source)
{
    return QList<int>{7, 8, 9, 17, 18, 19, 22}.contains(source);
}

bool IsNtripSource(int source)
{
    return source == 16 || source == 21;
}

// The two types share their source list and the GLONASS, Velarin and fallback rows.
// GetAvailableSources and the GLONASS test in setProperties name the types themselves, so a
// further type has to be added there too.
bool IsIntegratedReceiver(int type)
{
    return type == 2 || type == 5;
}

// Whether the receiver takes the L-band service codes, data rate and vectors itself.
bool TakesLBandServiceSettings()
{
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    // No receiver counts as no. The L-band frequency can then be edited in any region, and the
    // data rate, service id and scrambler vector rows stay hidden.
    return receiver && receiver->UsesHPRegionCodes();
}

// Makes the row visible whatever it was before, so a caller that wants it hidden has to clear
// Shown after this call. Value and ReferenceValue start out equal, so a freshly built row carries
// no difference between them.
void Show(TEditProperty &row, double value, bool editable)
{
    row.Shown = true;
    row.Value = value;
    row.ReferenceValue = value;
    row.Enabled = editable;
}

QStringList CorrectionSource2DisabledEnabled()
{
    return {TCorrectionSource2::tr("Disabled"), TCorrectionSource2::tr("Enabled")};
}

// A service id or scrambler vector as the receiver takes it: four characters, padded
// with leading zeros.
QString FourCharacters(const QString &text)
{
    // Three zeros are enough for a text of at least one character: 7 becomes 0007 and 12 becomes
    // 0012. A longer text keeps its last four characters.
    return (QStringLiteral("000") + text).right(4);
}

} // namespace

TCorrectionSource2::TCorrectionSource2(QWidget *parent)
    : TInlineEdit(parent, false)
    , m_warning(new TMessageDialog(MainScreen, tr("Warning"),
                                   tr("The selected correction source is not supported by the current receiver "
                                      "configuration.")
                                       + QLatin1Char(' ') + tr("Do you still want to select this correction source?"),
                                   TMessageDialog::YesNoDialog, false, QPixmap()))
    , m_wizard(new TModemWizard(MainScreen))
{
    // m_sourceNames has 23 places, so CorrectionSourceCount must not exceed that. The names for 0
    // and 1 are replaced after the loop, which would otherwise overwrite them.
    for (int id = 0; id < CorrectionSourceCount; ++id)
        m_sourceNames[std::size_t(id)] = CorrectionSourceTranslatedStrArray[std::size_t(id)];
    m_sourceNames[0] = tr("Autonomous");
    m_sourceNames[1] = tr("Automatic");
    m_protocolNames = QStringList{tr("CMR"), tr("RTCM 2.x"), tr("RTCM 3.x")};
    // The first four frequencies follow the order of the names in CDGPSRegionRow. The fifth
    // belongs to CustomCDGPSRegion and is read from its parameter only here, so a later edit has
    // to change this array as well as the parameter.
    m_cdgpsFrequencies = {1547646000, 1557897000, 1557571000, 1547547000, GPSSetupRows::Param(CDGPSFrequencyParam).toInt()};
    connect(m_warning, &TMessageDialog::Yes, this, &TCorrectionSource2::OnApplyCorrectionSourceSelection);
    connect(m_warning, &TMessageDialog::No, this, &TCorrectionSource2::OnAbortCorrectionSourceSelection);
    connect(m_wizard, &TModemWizard::ModemWizardCompleted, this, &TCorrectionSource2::OnModemWizardCompleted);
    m_wizard->MakeSystemConnections();
}

TCorrectionSource2::~TCorrectionSource2()
{
    // Both are QPointers, which turn null when the main screen has already destroyed its children.
    // Deleting null does nothing, so neither is destroyed twice.
    delete m_warning;
    delete m_wizard;
}

void TCorrectionSource2::Setup()
{
    TInlineEdit::Setup();
    setWindowTitle(tr("GPS Correction Source"));
    m_wizard->SetupIfRequired();
}

void TCorrectionSource2::MakeSystemConnections()
{
    TInlineEdit::MakeSystemConnections();
    if (VerdaControllerPtr)
        connect(this, &TCorrectionSource2::NewCorrectionSourceSelected, VerdaControllerPtr,
                &TVerdaController::OnNewCorrectionSourceSelected);
}

// The order matters as much as the content, because the source row's value is a position in this
// list. For type 4, position 4 is source 6. An unknown type gets an empty list.
QList<int> TCorrectionSource2::GetAvailableSources(int receiverType)
{
    switch (receiverType) {
    case 2:
    case 5:
        return {0, 1, 3, 4, 6, 7, 8, 9, 18, 14, 15, 16, 20, 21, 22};
    case 3:
        return {0};
    case 4:
        return {0, 1, 3, 4, 6, 7};
    case 6:
        return {14};
    default:
        return {};
    }
}

int TCorrectionSource2::CDGPSFrequency(int region) const
{
    // A damaged stored region has no frequency.
    return region >= 0 && region < int(m_cdgpsFrequencies.size()) ? m_cdgpsFrequencies[std::size_t(region)] : 0;
}

void TCorrectionSource2::setProperties()
{
    // All rows keep their place in the array and unused ones are only hidden. The index of an
    // edited row is therefore still its ERow value, which the switch in OnFinishedEditing relies
    // on.
    for (TEditProperty &row : m_rows) {
        row = TEditProperty();
        row.Shown = false;
        row.Enabled = false;
    }
    const int type = GPSSetupRows::Param(ReceiverTypeParam).toInt();
    const int source = GPSSetupRows::Param(SourceParam).toInt();
    BuildRow(SourceRow);
    if (type == 2 || type == 4 || type == 5)
        BuildRow(GlonassRow);
    if (IsIntegratedReceiver(type)) {
        BuildRow(VelarinRow);
        BuildRow(FallbackRow);
    }
    // At most one branch applies, so the order decides. Source 1 has a protocol row only on an
    // integrated receiver, source 21 has it on any type, and sources 14 and 16 have it on any type
    // but 6.
    if (source == 1 && IsIntegratedReceiver(type))
        BuildRow(RTKProtocolRow);
    else if (source == 21)
        BuildRow(RTKProtocolRow);
    else if (IsLBandSource(source)) {
        // Counts through five neighbouring ERow values, from the region to the scrambler vector. A
        // row placed between them in the enum would be built for L-band sources too.
        for (int row = LBandRegionRow; row <= ScramblerVectorRow; ++row)
            BuildRow(row);
    } else if (source == CDGPSSource) {
        BuildRow(CDGPSRegionRow);
        BuildRow(CDGPSFrequencyRow);
    } else if ((source == 14 || source == 16) && type != 6) {
        BuildRow(RTKProtocolRow);
    } else if (source == 15 || source == 20) {
        BuildRow(ModemBaudRow);
        BuildRow(GGAOutputRow);
        BuildRow(RTKProtocolRow);
    }
    TInlineEdit::setProperties(m_rows.data(), RowCount);
}

void TCorrectionSource2::BuildRow(int index)
{
    TEditProperty &row = m_rows[std::size_t(index)];
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    const int type = GPSSetupRows::Param(ReceiverTypeParam).toInt();
    const int source = GPSSetupRows::Param(SourceParam).toInt();
    const int lbandRegion = GPSSetupRows::Param(LBandRegionParam).toInt();
    const bool lbandService = TakesLBandServiceSettings();
    switch (index) {
    case SourceRow: {
        // Kept for later, since OnFinishedEditing turns the chosen position back into a source id
        // with this same list.
        m_offered = GetAvailableSources(type);
        QStringList names;
        for (int id : qAsConst(m_offered))
            names.append(m_sourceNames[std::size_t(id)]);
        GPSSetupRows::MakeChoice(row, tr("Correction Source:"), names);
        // Only source 0 is marked available at first. OnEditOption replaces these marks with the
        // receiver's own answers just before the list opens.
        for (int id : qAsConst(m_offered))
            row.OptionAvailable.append(id == 0);
        GPSSetupRows::SetIcons(row, {QStringLiteral("GPSSettings")});
        GPSSetupRows::Guard(row);
        // With type 4 and stored source 7, indexOf gives 5. A stored source that the type does not
        // offer gives -1, which qMax turns into 0, so the first entry is shown without changing
        // the parameter.
        Show(row, qMax(0, m_offered.indexOf(source)), true);
        break;
    }
    case GlonassRow:
        GPSSetupRows::MakeChoice(row, tr("GLONASS:"), CorrectionSource2DisabledEnabled());
        GPSSetupRows::SetIcons(row, {QStringLiteral("GlonassDisabled"), QStringLiteral("GlonassEnabled")});
        GPSSetupRows::Guard(row);
        // The state shown is the receiver's, while an edit goes to the parameter of the current
        // source. On types 2 and 5 the row is locked for sources 3 to 7; on type 4 it can be
        // edited for any source.
        Show(row, receiver && receiver->IsGlonassEnabled() ? 1 : 0, type == 4 || source < 3 || source > 7);
        break;
    case VelarinRow:
        GPSSetupRows::MakeChoice(row, tr("Velarin") + QChar(0x2122), CorrectionSource2DisabledEnabled());
        GPSSetupRows::SetIcons(row, {QStringLiteral("VornetDisabled"), QStringLiteral("VornetEnabled")});
        GPSSetupRows::Guard(row);
        Show(row, receiver && receiver->GetSettingFlagA() ? 1 : 0, receiver && VelarinParams.contains(source));
        break;
    case CDGPSRegionRow: {
        GPSSetupRows::MakeChoice(row, tr("Region:"), {tr("East"), tr("East-Central"), tr("West-Central"), tr("West")});
        GPSSetupRows::SetIcons(row, {QStringLiteral("Region")});
        GPSSetupRows::Guard(row);
        // The range test reads row.Maximum and so has to come after MakeChoice has set up the row.
        // A stored region outside the list shows as the first one.
        const int region = GPSSetupRows::Param(CDGPSRegionParam).toInt();
        Show(row, region >= 0 && region <= row.Maximum ? region : 0, true);
        break;
    }
    case CDGPSFrequencyRow:
    case LBandFrequencyRow: {
        row.Label = tr("Frequency:");
        row.UnitText = QLatin1Char(' ') + (index == CDGPSFrequencyRow ? tr("KHz") : tr("kHz"));
        row.Kind = TEditItem::NumberKind;
        row.Minimum = 1525000;
        row.Maximum = 1560000;
        row.Step = 0.5;
        row.Precision = 3;
        GPSSetupRows::SetIcons(row, {QStringLiteral("Frequency")});
        GPSSetupRows::Guard(row);
        if (index == CDGPSFrequencyRow) {
            const int region = GPSSetupRows::Param(CDGPSRegionParam).toInt();
            Show(row, CDGPSFrequency(region) / 1000.0, region == CustomCDGPSRegion);
        } else {
            // The parameter is in hertz and the row in kilohertz, hence the division. With the
            // service settings in use, the frequency is open only in the custom region; otherwise
            // it is open in every region.
            Show(row, GPSSetupRows::Param(LBandFrequencyParam).toInt() / 1000.0,
                 lbandRegion == CustomLBandRegion || !lbandService);
        }
        break;
    }
    case LBandRegionRow: {
        QStringList names;
        for (const QString &name : RegionNameStrArray)
            names.append(tr(qPrintable(name)));
        GPSSetupRows::MakeChoice(row, tr("Region:"), names);
        for (int region = 0; region < CorrectionRegionCount; ++region) {
            const std::size_t r = std::size_t(region);
            // Which table tells whether a region can be chosen depends on the receiver and then on
            // the source: source 22 has its own codes, the other L-band sources share the HP ones,
            // and a receiver without HP codes uses the VBS strings.
            const bool coded = lbandService
                ? !(source == 22 ? RegionTerraSTARCodeArray[r] : RegionHPCodeArray[r]).isNull()
                : !RegionVBSCodeStrArray[r].isNull();
            row.OptionAvailable.append(coded);
        }
        GPSSetupRows::SetIcons(row, {QStringLiteral("Region")});
        GPSSetupRows::Guard(row);
        Show(row, lbandRegion >= 0 && lbandRegion < CorrectionRegionCount ? lbandRegion : 0, true);
        break;
    }
    case LBandDataRateRow: {
        QStringList rates;
        for (int rate : LBandDataRates)
            rates.append(QString::number(rate));
        GPSSetupRows::MakeChoice(row, tr("Baud Rate"), rates);
        GPSSetupRows::SetIcons(row, {QStringLiteral("Baud")});
        GPSSetupRows::Guard(row);
        Show(row, GPSSetupRows::IndexOf(LBandDataRates, GPSSetupRows::Param(LBandDataRateParam).toInt()), lbandRegion == CustomLBandRegion);
        // Has to follow Show, which sets Shown to true.
        row.Shown = lbandService;
        break;
    }
    case ServiceIdRow:
    case ScramblerVectorRow:
        row.Label = index == ServiceIdRow ? tr("Service ID") : tr("Scrambler Vector");
        row.Kind = TEditItem::TextKind;
        row.Numeric = false;
        row.Minimum = 1;
        row.Maximum = 4;
        row.Texts.append(GPSSetupRows::Param(index == ServiceIdRow ? ServiceIdParam : ScramblerVectorParam).toString());
        GPSSetupRows::SetIcons(row, {QStringLiteral("REQ_ICON")});
        GPSSetupRows::Guard(row);
        // A text row carries its content in Texts, so the numeric value is only a filler.
        Show(row, 0, lbandRegion == CustomLBandRegion);
        row.Shown = lbandService;
        break;
    case RTKProtocolRow: {
        GPSSetupRows::MakeChoice(row, tr("RTK Protocol:"), m_protocolNames);
        GPSSetupRows::SetIcons(row, {QStringLiteral("RTKProtocol")});
        GPSSetupRows::Guard(row);
        const int protocol = GPSSetupRows::Param(RTKProtocolParam).toInt();
        Show(row, protocol >= 0 && protocol <= row.Maximum ? protocol : 0, true);
        break;
    }
    case ModemBaudRow: {
        QStringList rates;
        for (int rate : ModemBaudRates)
            rates.append(QString::number(rate));
        GPSSetupRows::MakeChoice(row, tr("Baud Rate"), rates);
        GPSSetupRows::SetIcons(row, {QStringLiteral("Baud")});
        // An unlisted stored rate shows the first one.
        Show(row, GPSSetupRows::IndexOf(ModemBaudRates, GPSSetupRows::Param(ModemBaudParam).toInt()), true);
        break;
    }
    case FallbackRow:
        GPSSetupRows::MakeChoice(row, tr("Fallback"), CorrectionSource2DisabledEnabled());
        GPSSetupRows::SetIcons(row, {QStringLiteral("FallbackDisabled"), QStringLiteral("FallbackEnabled")});
        GPSSetupRows::Guard(row);
        Show(row,
             source >= 0 && source < int(FallbackParams.size())
                 && GPSSetupRows::Param(FallbackParams[std::size_t(source)]).toBool() ? 1 : 0,
             true);
        break;
    case GGAOutputRow:
        GPSSetupRows::MakeChoice(row, tr("GGA Output"), CorrectionSource2DisabledEnabled());
        GPSSetupRows::SetIcons(row, {QStringLiteral("GGAOutput-disabled"), QStringLiteral("GGAOutput-enabled")});
        Show(row, GPSSetupRows::Param(GGAOutputParam).toBool() ? 1 : 0, true);
        break;
    default:
        break;
    }
}

void TCorrectionSource2::showEvent(QShowEvent *event)
{
    // Steering may not be engaged while the page is open. hideEvent lifts this again, so the two
    // calls have to stay paired.
    TGuidanceInfoProxy().SetEngageAllowed(false);
    // Each visit starts with nothing to send. SafeToCloseWindow then reaches the receiver only if
    // an edit during this visit has set the flag.
    m_settingsChanged = false;
    if (GetPropertyCount() == 0)
        setProperties();
    TInlineEdit::showEvent(event);
}

void TCorrectionSource2::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TInlineEdit::hideEvent(event);
}

void TCorrectionSource2::OnEditOption(int row)
{
    if (row != SourceRow) {
        TInlineEdit::OnEditOption(row);
        return;
    }
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    if (IsNtripSource(GPSSetupRows::Param(SourceParam).toInt())) {
        // The running link is stopped first; the list opens once the wizard is done.
        if (receiver)
            receiver->SetModemSetupActive(true);
        m_wizard->SetMode(0);
        m_wizard->ShowWindow(true);
        return;
    }
    if (receiver) {
        TEditProperty &sources = m_rows[SourceRow];
        // One answer for each entry of m_offered, in the same order, so that the marks line up
        // with the names in the row.
        sources.OptionAvailable.clear();
        for (int id : qAsConst(m_offered))
            sources.OptionAvailable.append(receiver->IsCorrectionRepeatable(id));
        RefreshProperties();
    }
    // Opens the list through the base class, as this class's own version would come back here.
    TInlineEdit::OnEditOption(SourceRow);
}

double TCorrectionSource2::OnFinishedEditing()
{
    // Taken before the base class finishes the edit, so the row is known whatever that does to the
    // editing state.
    const int row = GetEditedRow();
    const double value = TInlineEdit::OnFinishedEditing();
    const int v = int(value);
    const int type = GPSSetupRows::Param(ReceiverTypeParam).toInt();
    const int source = GPSSetupRows::Param(SourceParam).toInt();
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    switch (row) {
    case SourceRow:
        // Translates the list position into a source id; a position outside the list becomes
        // source 0. The id is kept in a member because the warning's answer arrives later, in
        // another slot.
        m_pendingSource = v >= 0 && v < m_offered.size() ? m_offered[v] : 0;
        if (receiver) {
            if (!receiver->IsCorrectionRepeatable(m_pendingSource)) {
                m_warning->ShowWindow(true);
                // Nothing has been stored yet. Yes leads to ApplyCorrectionSource and No to a
                // plain rebuild, and both end in setProperties, so the rebuild below can be
                // skipped here.
                return 0;
            }
            ApplyCorrectionSource(m_pendingSource);
            TCorrectionSettings settings;
            BuildCorrectionSettings(settings);
            SendCorrectionSettings(settings);
        }
        break;
    case GlonassRow: {
        m_settingsChanged = true;
        static const QList<int> integrated = {0, 1, 8, 9, 14, 15, 16, 17, 18, 19, 20, 21, 22};
        static const QList<int> quillon = {0, 1, 3, 4, 6, 7};
        // Each id in the two lists has an entry in GlonassParams, so value() cannot fall back to
        // parameter 0. For other combinations the edit is not stored, and the rebuild shows the
        // receiver's state again.
        if ((IsIntegratedReceiver(type) && integrated.contains(source)) || (type == 4 && quillon.contains(source)))
            GPSSetupRows::SetParam(GlonassParams.value(source), v);
        break;
    }
    case VelarinRow:
        m_settingsChanged = true;
        if (IsIntegratedReceiver(type) && VelarinParams.contains(source))
            GPSSetupRows::SetParam(VelarinParams.value(source), v);
        break;
    case CDGPSRegionRow:
        m_settingsChanged = true;
        GPSSetupRows::SetParam(CDGPSRegionParam, v);
        break;
    case CDGPSFrequencyRow: {
        m_settingsChanged = true;
        // Back from kilohertz to whole hertz: 1547646 becomes 1547646000. The row's upper limit of
        // 1560000 gives 1560000000, which still fits a 32-bit int.
        const int frequency = int(std::trunc(value * 1000.0));
        // BuildRow and BuildCorrectionSettings read the custom frequency from this array, not from
        // the parameter, so both have to change together.
        m_cdgpsFrequencies[CustomCDGPSRegion] = frequency;
        GPSSetupRows::SetParam(CDGPSFrequencyParam, frequency);
        break;
    }
    case LBandRegionRow:
        m_settingsChanged = true;
        GPSSetupRows::SetParam(LBandRegionParam, v);
        // Without HP codes the region itself sets the frequency: region 4 stores 1557845000. With
        // HP codes the stored frequency is left alone.
        if (receiver && !receiver->UsesHPRegionCodes() && v >= 0 && v < CorrectionRegionCount)
            GPSSetupRows::SetParam(LBandFrequencyParam, LBandFrequencies[std::size_t(v)]);
        break;
    case LBandFrequencyRow:
        m_settingsChanged = true;
        GPSSetupRows::SetParam(LBandFrequencyParam, int(std::trunc(value * 1000.0)));
        break;
    case LBandDataRateRow:
        m_settingsChanged = true;
        GPSSetupRows::SetParam(LBandDataRateParam, LBandDataRates[std::size_t(qBound(0, v, int(LBandDataRates.size()) - 1))]);
        break;
    case ServiceIdRow:
    case ScramblerVectorRow:
        m_settingsChanged = true;
        GPSSetupRows::SetParam(row == ServiceIdRow ? ServiceIdParam : ScramblerVectorParam, FourCharacters(GetEditedText()));
        break;
    case RTKProtocolRow: {
        // Has to be set before the settings are sent, because SendCorrectionSettings returns at
        // once while the flag is clear.
        m_settingsChanged = true;
        GPSSetupRows::SetParam(RTKProtocolParam, v);
        TCorrectionSettings settings;
        if (BuildCorrectionSettings(settings))
            SendCorrectionSettings(settings);
        break;
    }
    case ModemBaudRow:
        m_settingsChanged = true;
        GPSSetupRows::SetParam(ModemBaudParam, ModemBaudRates[std::size_t(qBound(0, v, int(ModemBaudRates.size()) - 1))]);
        break;
    case FallbackRow:
        m_settingsChanged = true;
        if (source >= 0 && source < int(FallbackParams.size()))
            GPSSetupRows::SetParam(FallbackParams[std::size_t(source)], v != 0);
        break;
    case GGAOutputRow:
        m_settingsChanged = true;
        GPSSetupRows::SetParam(GGAOutputParam, v != 0);
        break;
    default:
        break;
    }
    setProperties();
    return 0;
}

bool TCorrectionSource2::BuildCorrectionSettings(TCorrectionSettings &settings) const
{
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    if (!receiver)
        return false;
    receiver->LoadCorrectionSettings(settings);
    // The source is the one the receiver has just loaded into the record, not SourceParam. It
    // decides which of the fields below are replaced; for other sources the receiver's values
    // stand.
    const int source = settings.source;
    if (IsLBandSource(source)) {
        settings.region = GPSSetupRows::Param(LBandRegionParam).toInt();
        settings.frequency = GPSSetupRows::Param(LBandFrequencyParam).toInt();
        settings.baudRate = GPSSetupRows::Param(LBandDataRateParam).toInt();
        settings.serviceId = GPSSetupRows::Param(ServiceIdParam).toString().toLatin1();
        settings.scramblerVector = GPSSetupRows::Param(ScramblerVectorParam).toString().toLatin1();
    } else if (source == CDGPSSource) {
        settings.region = GPSSetupRows::Param(CDGPSRegionParam).toInt();
        settings.frequency = CDGPSFrequency(settings.region);
        settings.baudRate = CDGPSBaudRate;
    }
    return true;
}

void TCorrectionSource2::SendCorrectionSettings(const TCorrectionSettings &settings)
{
    TGPSAPI *receiver = GPSSetupRows::ReceiverInterface();
    // When there is no connection the flag stays set, so a later call during the same visit can
    // still deliver the change.
    if (!m_settingsChanged || !VerdaControllerPtr || !VerdaControllerPtr->m_receiverConnection || !receiver)
        return;
    receiver->SetupSBAS(settings);
    m_settingsChanged = false;
}

void TCorrectionSource2::ApplyCorrectionSource(int source)
{
    // Compared before the new value is stored, as afterwards the two would always be equal.
    // Choosing the current source again sets no flag, so by itself it sends nothing.
    if (GPSSetupRows::Param(SourceParam).toInt() != source)
        m_settingsChanged = true;
    // Stored before the signal, the menu update and the rebuild, so that code reading the
    // parameter in any of them finds the new source.
    GPSSetupRows::SetParam(SourceParam, source);
    emit NewCorrectionSourceSelected(source);
    TApplicationServices *application = TApplicationServices::Instance();
    if (TSetupManager *setup = application ? application->GetSetupManager() : nullptr)
        setup->UpdateMenus();
    setProperties();
}

bool TCorrectionSource2::SafeToCloseWindow()
{
    if (TGPSAPI *receiver = GPSSetupRows::ReceiverInterface()) {
        TCorrectionSettings settings;
        BuildCorrectionSettings(settings);
        SendCorrectionSettings(settings);
        // Ends the modem set-up state that OnEditOption may have started for the wizard. It comes
        // after the settings are sent, and the page may close whatever the result.
        receiver->SetModemSetupActive(false);
    }
    return true;
}

void TCorrectionSource2::OnApplyCorrectionSourceSelection()
{
    // Only stores and announces the source. The flag this sets makes a later send, at the latest
    // the one in SafeToCloseWindow, pass the settings on.
    ApplyCorrectionSource(m_pendingSource);
}

void TCorrectionSource2::OnAbortCorrectionSourceSelection()
{
    // The stored source was never changed, so a rebuild is enough to put the old choice back in
    // the row.
    setProperties();
}

void TCorrectionSource2::OnModemWizardCompleted()
{
    // Calls the base class directly. This class's OnEditOption would find the NTRIP source still
    // stored and open the wizard again.
    TInlineEdit::OnEditOption(SourceRow);
}
