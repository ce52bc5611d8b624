/*
 * Edits the settings of one bin at a time, with a tab per bin when there are two or more.
 * RestoreSettings reads the active bin into the members, finished edits change the members, and
 * RefreshProperties copies them to the rows. Leaving a tab or hiding the page runs validate first
 * and stores only if it passes, so nothing from a refused bin is written. Storing also touches
 * running logic: it can lower a channel's tank contents and tell the device that a sensor was
 * reassigned. The choice to use the product as the bin name is one setting shared by all bins.
 */
#include "TSpreaderSettingsBin.h"

#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SetupShared.h"
#include "SpreaderBinTabs.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TSetupManager.h"
#include "TUnits.h"

#include <QHideEvent>
#include <QPixmap>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

namespace {

// The per-bin ids here are bases to which the bin index is added. Several lie nine apart: roller
// diameter starts at 8180 and pulses per revolution at 8189, so index 9 of the first would be bin
// 0 of the second.
constexpr int DensityParam = 7005;
constexpr int ProductKeyParam = 7014;
constexpr int GateWidthParam = 8162;
constexpr int RollerDiameterParam = 8180;
constexpr int BinPulsesPerRevParam = 8189;
constexpr int BinMinimumRpmParam = 8198;
constexpr int BinMaximumRpmParam = 8207;
constexpr int BinLowSensorParam = 8234;
constexpr EParamID ActiveBinParam = EParamID(12098);
constexpr EUnitsType Length = EUnitsType(1);
constexpr EUnitsContext CapacityContext = EUnitsContext(1);

int BinCount()
{
    // The configured count is capped, so that no loop or tab goes past the ids a setting has. A
    // count of zero makes the loops run no times and hides the tab bar.
    return std::min(SeederChannelRows::IntParam(BinCountParam), int(TSpreaderSettingsBin::MaxBins));
}

} // namespace

TSpreaderSettingsBin::TSpreaderSettingsBin(QWidget *parent)
    : TInlineEdit(parent, true)
    , m_invalidSettingsDialog(new TMessageDialog(MainScreen, tr("Invalid Settings"), QString(),
                                                 TMessageDialog::OkDialog, false, QPixmap()))
{
}

TSpreaderSettingsBin::~TSpreaderSettingsBin()
{
    delete m_invalidSettingsDialog.data();
}

void TSpreaderSettingsBin::Setup()
{
    TInlineEdit::Setup();
    if (m_invalidSettingsDialog)
        m_invalidSettingsDialog->Setup();
}

void TSpreaderSettingsBin::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    // This loads the active bin, so it must come before RestoreSettings, which reads the
    // parameters of that bin.
    UpdateTabBar();
    UpdateTabBarTooltips();
    setProperties();
    // The rows exist by now but were filled from whatever the members held before; this reads the
    // bin and refreshes them. The title comes after it, as it depends on m_useProductAsBinName.
    RestoreSettings();
    setWindowTitle(GetScreenTitle(QString()));
    TInlineEdit::showEvent(event);
}

void TSpreaderSettingsBin::hideEvent(QHideEvent *event)
{
    // Edits that fail are not written, and the next showing reads the stored values over them.
    if (validate())
        StoreSettings();
    TInlineEdit::hideEvent(event);
}

void TSpreaderSettingsBin::setProperties()
{
    for (TEditProperty &row : m_rows)
        row = TEditProperty();
    const QStringList onOff = {tr("Disabled"), tr("Enabled")};

    TEditProperty &name = m_rows[NameRow];
    name.Label = tr("Name");
    name.Kind = TEditItem::TextKind;
    name.Numeric = false;
    name.SetText(m_name);
    GPSSetupRows::SetIcons(name, {QStringLiteral("EnterName")});

    TEditProperty &capacity = m_rows[CapacityRow];
    GPSSetupRows::MakeNumber(capacity, tr("Capacity"), 0, 99999, QStringLiteral("BinCapacity"));
    capacity.Step = 100;
    capacity.Precision = 2;
    capacity.UnitIncrements = {TUnitIncrement(EUnitsType(24), 0.1), TUnitIncrement(EUnitsType(27), 1),
                               TUnitIncrement(EUnitsType(28), 1),   TUnitIncrement(EUnitsType(21), 20),
                               TUnitIncrement(EUnitsType(25), 1),   TUnitIncrement(EUnitsType(29), 0.1)};

    GPSSetupRows::MakeChoice(m_rows[ProductNameRow], tr("Use Product As Bin Name (All Bins)"), onOff,
                             {QStringLiteral("ProductForTankNameDisabled"), QStringLiteral("ProductForTankNameEnabled")});

    const double fineStep = double(0.001f);
    // Only the label changes with split belts. The tabs here follow the bin count, so one width is
    // kept for the whole bin.
    GPSSetupRows::MakeNumber(m_rows[GateWidthRow], SeederChannelRows::BoolParam(SpreaderBinTabs::SplitBeltParam) ? tr("Total Gate Width") : tr("Gate Width"),
                             0, 10, QStringLiteral("GateWidth"));
    GPSSetupRows::MakeNumber(m_rows[RollerDiameterRow], tr("Roller Diameter"), 0, 1, QStringLiteral("RollerDiameter"));
    for (int row : {int(GateWidthRow), int(RollerDiameterRow)}) {
        m_rows[row].Step = fineStep;
        m_rows[row].UnitsType = Length;
        m_rows[row].Precision = 3;
    }
    GPSSetupRows::MakeNumber(m_rows[PulsesPerRevRow], tr("Pulses/Revolution"), 1, 999, QStringLiteral("PulsesPerRev"));
    GPSSetupRows::MakeNumber(m_rows[MinimumRpmRow], tr("Minimum RPM"), 0, 1000, QStringLiteral("MinimumRollerRPM"));
    GPSSetupRows::MakeNumber(m_rows[MaximumRpmRow], tr("Maximum RPM"), 0, 1000, QStringLiteral("MaximumRollerRPM"));
    m_rows[MinimumRpmRow].Precision = 1;
    m_rows[MaximumRpmRow].Precision = 1;
    // The option's position is the input number that is kept: 0 for no sensor, then 1 and 2.
    GPSSetupRows::MakeChoice(m_rows[BinLowSensorRow], tr("Bin Low Sensor"),
                             {tr("Disabled"), tr("Input %1").arg(1), tr("Input %1").arg(2)}, {QStringLiteral("REQ_ICON")});

    // Gate spreaders have no roller, so the rows from gate width to maximum RPM are shown only for
    // the other kind.
    const bool rollers = !SeederChannelRows::BoolParam(GateSpreaderParam);
    for (int row = GateWidthRow; row <= MaximumRpmRow; ++row)
        m_rows[row].Shown = rollers;
    // The panel checks only clear Shown and so must follow the loop above, which would otherwise
    // turn the roller rows back on.
    if (TFeatureManager *features = GPSSetupRows::Features()) {
        if (features->UsesKinletPanel()) {
            for (int row = GateWidthRow; row <= BinLowSensorRow; ++row)
                m_rows[row].Shown = false;
        } else if (features->UsesYieldMonitorPanel()) {
            for (int row : {int(NameRow), int(ProductNameRow)})
                m_rows[row].Shown = false;
            for (int row = GateWidthRow; row <= BinLowSensorRow; ++row)
                m_rows[row].Shown = false;
        }
    }
    TInlineEdit::setProperties(m_rows, RowCount);
    RefreshProperties();
}

void TSpreaderSettingsBin::RefreshProperties()
{
    const int bin = GetActivePropertyPage();
    TEditProperty &name = m_rows[NameRow];
    name.Texts.clear();
    name.SetText(m_name);
    // The order is that of ERow. The first entry only fills the place of the name row, which holds
    // text and is skipped by the loop below.
    const double values[RowCount] = {0.0,
                                     double(m_capacity),
                                     m_useProductAsBinName ? 1.0 : 0.0,
                                     double(m_gateWidth),
                                     double(m_rollerDiameter),
                                     double(m_pulsesPerRev),
                                     double(m_minimumRollerRpm),
                                     double(m_maximumRollerRpm),
                                     double(m_binLowSensorInput)};
    for (int row = CapacityRow; row < RowCount; ++row)
        GPSSetupRows::SetValue(m_rows[row], values[row]);
    // The capacity is kept in the dry capacity unit; the density only caps the contents.
    m_rows[CapacityRow].UnitsType = TUnits::GetDryCapacityUnits();
    m_rows[CapacityRow].UnitsContext = CapacityContext;
    m_rows[BinLowSensorRow].Shown = SeederChannelRows::IntParam(ControlModeParam) == 0;
    // An input another bin uses is offered as taken, the bin's own as free.
    TEditProperty &sensor = m_rows[BinLowSensorRow];
    // With bin 0 shown, bin 0 on input 1 and bin 1 on input 2, input 1 stays open and input 2 is
    // closed. Position 0 is never touched, so any number of bins can go without a sensor. The
    // stored assignments are used, not the edit in progress.
    for (int other = 0; other < BinCount(); ++other) {
        const int input = SeederChannelRows::IntParam(BinLowSensorParam + other);
        if (input > 0 && input <= 2)
            sensor.OptionsAvailable.setAt(input, other == bin);
    }
    TInlineEdit::RefreshProperties();
}

void TSpreaderSettingsBin::RestoreSettings()
{
    const int bin = GetActivePropertyPage();
    m_name = GPSSetupRows::Param(TankNameParam + bin).toString();
    m_capacity = float(SeederChannelRows::DoubleParam(CapacityParam + bin));
    // No bin index is added here, unlike the lines around it: every tab reads and writes the same
    // flag.
    m_useProductAsBinName = SeederChannelRows::BoolParam(ProductAsNameParam);
    m_gateWidth = float(SeederChannelRows::DoubleParam(GateWidthParam + bin));
    m_rollerDiameter = float(SeederChannelRows::DoubleParam(RollerDiameterParam + bin));
    m_pulsesPerRev = SeederChannelRows::IntParam(BinPulsesPerRevParam + bin);
    m_minimumRollerRpm = float(SeederChannelRows::DoubleParam(BinMinimumRpmParam + bin));
    m_maximumRollerRpm = float(SeederChannelRows::DoubleParam(BinMaximumRpmParam + bin));
    m_binLowSensorInput = SeederChannelRows::IntParam(BinLowSensorParam + bin);
    RefreshProperties();
}

double TSpreaderSettingsBin::OnFinishedEditing()
{
    // The rows are refreshed from the members while the edit finishes: the name first.
    const bool naming = IsEditing() && GetEditedRow() == NameRow;
    if (naming)
        m_name = GetEditedText();
    const double value = TInlineEdit::OnFinishedEditing();
    const int bin = GetActivePropertyPage();
    switch (GetEditedRow()) {
    case NameRow:
        if (!naming)
            break;
        UpdateTitle(m_name);
        break;
    case CapacityRow: m_capacity = float(value); break;
    case ProductNameRow: {
        // The flag is set before the title and tooltips are renewed, since both are built with it.
        m_useProductAsBinName = value != 0.0;
        QString text;
        if (m_useProductAsBinName) {
            const QString key = GPSSetupRows::Param(ProductKeyParam + bin).toString();
            // The bin holds only the product's key; the name is looked up with it. A missing
            // configuration or an empty name shows as "Empty".
            text = ConfigManager ? ConfigManager->GetProductParam(key, 0).toString() : QString();
            if (text.isEmpty())
                text = tr("Empty");
        } else {
            text = GPSSetupRows::Param(TankNameParam + bin).toString();
        }
        UpdateTitle(text);
        // The flag counts for all bins, so every tab's tooltip can change, not just the shown one.
        UpdateTabBarTooltips();
        break;
    }
    case GateWidthRow: m_gateWidth = float(value); break;
    case RollerDiameterRow: m_rollerDiameter = float(value); break;
    case PulsesPerRevRow: m_pulsesPerRev = Truncated(value); break;
    case MinimumRpmRow: m_minimumRollerRpm = float(value); break;
    case MaximumRpmRow: m_maximumRollerRpm = float(value); break;
    case BinLowSensorRow: m_binLowSensorInput = Truncated(value); break;
    default: break;
    }
    RefreshProperties();
    return 0.0;
}

void TSpreaderSettingsBin::Refuse(const QString &message)
{
    if (!m_invalidSettingsDialog)
        return;
    m_invalidSettingsDialog->SetMessage(message);
    m_invalidSettingsDialog->ShowWindow(true);
}

// Checks the members of the active bin and shows a message for what fails, without changing any
// setting. Both checks run each time, so if both fail the RPM message is set last.
bool TSpreaderSettingsBin::validate()
{
    const int bin = GetActivePropertyPage();
    bool valid = true;
    TFeatureManager *features = GPSSetupRows::Features();
    // Only a changed name is checked. The list below includes this bin's own stored name, so an
    // unchanged one would clash with itself.
    if (features && m_name != GPSSetupRows::Param(TankNameParam + bin).toString()) {
        // The clamp keeps the loop inside the fixed array, whatever count is configured.
        const int tanks = std::clamp(SeederChannelRows::IntParam(TankCountParam), 0, int(MaxBins));
        QString used[MaxBins];
        for (int tank = 0; tank < tanks; ++tank)
            used[tank] = GPSSetupRows::Param(TankNameParam + tank).toString();
        QString error;
        // Despite its name, the function is taken here to return true when the name is refused,
        // with the reason in error.
        if (TFeatureManager::CheckNameNotUsed(&error, m_name, used, tanks)) {
            Refuse(error + QLatin1Char(' ') + tr("Please enter a different name for this bin."));
            valid = false;
        }
    }
    // A minimum of 0 means no lower limit and skips the check. Otherwise the maximum must be
    // strictly higher: 50 and 50 is refused, 50 and 51 passes.
    if (m_minimumRollerRpm != 0.0f && m_minimumRollerRpm >= m_maximumRollerRpm) {
        Refuse(tr("Maximum RPM should be greater than Minimum RPM. Please enter a different value."));
        valid = false;
    }
    return valid;
}

bool TSpreaderSettingsBin::SafeToCloseWindow()
{
    // This only gives the answer; the storing is left to hideEvent, which validates again.
    return validate();
}

// Writes the members to the active bin without checking them, so callers run validate first.
void TSpreaderSettingsBin::StoreSettings()
{
    const int bin = GetActivePropertyPage();
    GPSSetupRows::SetParam(TankNameParam + bin, m_name);
    GPSSetupRows::SetParam(CapacityParam + bin, double(m_capacity));
    GPSSetupRows::SetParam(ProductAsNameParam, m_useProductAsBinName);
    TFeatureManager *features = GPSSetupRows::Features();
    TBaseECULogic *device = features ? features->GetECULogic(0) : nullptr;
    if (TBaseECURateLogic *channel = features ? features->GetRateLogic(bin) : nullptr) {
        // The contents are compared with capacity times density. A capacity of 100 and a density
        // of 60 give 6000: contents of 6500 are cut to 6000, while 5000 stays. Contents are never
        // raised.
        const double full = double(m_capacity) * SeederChannelRows::DoubleParam(DensityParam + bin);
        if (double(channel->GetChannelStatus(0).TankContents) > full)
            channel->SetTankContents(float(full));
    }
    GPSSetupRows::SetParam(GateWidthParam + bin, double(m_gateWidth));
    GPSSetupRows::SetParam(RollerDiameterParam + bin, double(m_rollerDiameter));
    GPSSetupRows::SetParam(BinPulsesPerRevParam + bin, m_pulsesPerRev);
    GPSSetupRows::SetParam(BinMinimumRpmParam + bin, double(m_minimumRollerRpm));
    GPSSetupRows::SetParam(BinMaximumRpmParam + bin, double(m_maximumRollerRpm));
    // In other control modes the sensor row is not shown, so its value is not stored. Anything
    // added below this return would be skipped in those modes too.
    if (SeederChannelRows::IntParam(ControlModeParam) != 0)
        return;
    // The device is told only of a real change, and only after the new input has been stored.
    if (SeederChannelRows::IntParam(BinLowSensorParam + bin) == m_binLowSensorInput)
        return;
    GPSSetupRows::SetParam(BinLowSensorParam + bin, m_binLowSensorInput);
    if (device)
        device->OnSensorAssignmentChanged();
}

void TSpreaderSettingsBin::UpdateTabBar()
{
    const int bins = BinCount();
    if (bins >= 2) {
        SetNumberOfTabBarButtons(bins);
        SetTabBarVisibility(true);
    } else {
        SetTabBarVisibility(false);
    }
    // The active bin is kept in a parameter and loaded once the number of tabs is set.
    LoadActivePropertyPage(GetActivePropertyPageParameter());
    TInlineEdit::UpdateTabBar();
}

bool TSpreaderSettingsBin::HasActivePropertyPageParameter()
{
    return true;
}

EParamID TSpreaderSettingsBin::GetActivePropertyPageParameter()
{
    return ActiveBinParam;
}

// The shown bin's edits are kept, when they pass, before another bin is read over them.
void TSpreaderSettingsBin::OnActivePropertyPageLeaving()
{
    if (validate())
        StoreSettings();
}

void TSpreaderSettingsBin::OnActivePropertyPageChanged()
{
    setWindowTitle(GetScreenTitle(QString()));
}

QString TSpreaderSettingsBin::GetScreenTitle(const QString &suffix)
{
    // A given suffix names the screen by itself, so -1 is passed in place of a bin. With no suffix
    // the active bin is used.
    const int bin = suffix.isEmpty() ? GetActivePropertyPage() : -1;
    return TSetupManager::GetScreenTitle(tr("Bin Setup"), bin, SpreaderBinTabs::TitleFlags, m_useProductAsBinName, suffix);
}

QString TSpreaderSettingsBin::GetIndexedButtonTooltip(int index, const QString &suffix)
{
    return TSetupManager::GetScreenTitle(tr("Bin Setup"), index, SpreaderBinTabs::TooltipFlags, m_useProductAsBinName, suffix);
}
