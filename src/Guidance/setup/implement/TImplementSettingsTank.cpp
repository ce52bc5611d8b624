/*
 * Edits the settings of one tank, or on a general tab (page index below 0) those the tanks share.
 * RestoreSettings loads the members for the active page, RefreshProperties decides from them and
 * from the console parameters which rows appear and how, OnFinishedEditing takes a finished edit
 * into a member, and validate and StoreSettings check and write the result. A few rows write their
 * parameter as soon as the edit ends, because other values depend on it. Seeders use nearly all
 * the rows, other controllers only name, capacity, product naming and location.
 */
#include "TImplementSettingsTank.h"

#include "ConsoleAccess.h"
#include "GPSSetupRows.h"
#include "SetupShared.h"
#include "TApplicationServices.h"
#include "TAppUserLevels.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TSetupManager.h"
#include "TSteeringEngageRestrictions.h"
#include "TTankMapping.h"
#include "TUnits.h"
#include "TVerdaController.h"

#include <QPixmap>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

// A parameter that is used with an added index is the first of a block with one entry per tank, so
// an index outside 0 to MaxTanks - 1 would land in some other setting. The parameters used without
// an index are shared by all tanks.
constexpr int SectionBoomParam = 6843;
constexpr int NozzleCountParam = 6879;
constexpr int OwnCapacityParam = 6897;
constexpr int EmptySensorParam = 6933;
constexpr int OnTimeParam = 6942;
constexpr int OffTimeParam = 6951;
constexpr int TankStatusParam = 7023;
constexpr int EmptySensorPolarityParam = 7032;
constexpr int PumpAssignedParam = 7208;
constexpr int DriveTypeParam = 7343;
constexpr int DriveModulesParam = 9185;
constexpr int PumpIndexParam = 9223;
constexpr int FanSensingParams[2] = {9448, 9449};
constexpr int GroupingStatusParam = 9556;
constexpr int MeteredTankParam = 9565;
constexpr int FlexLocationParam = 9579;
constexpr int FanSpeedToStartParam = 9631;
constexpr int PreloadTimeParam = 12123;
constexpr int BinNamingParam = 12147;
constexpr int MasterClutchParam = 12148;
constexpr int CalibrationDriveParam = 12150;
constexpr int ScalesModeParam = 12160;
constexpr int ScalesParam = 12161;
// Stored as the pump index of a tank without a pump. Real indexes count from 0 and end at 253 with
// MaxPumps at 254, so they cannot collide with it.
constexpr int NoPump = 255;
constexpr int MaxPumps = 254;

constexpr int ScalesMaker = 3;
constexpr int OtherMaker = 1;
constexpr int GranularChannel = 6;
constexpr int MeteredInGroup = 1;
constexpr int GroupedMember = 2;
constexpr int SingleScalesMode = 1;
constexpr int MultipleScalesMode = 2;
constexpr int TankEmptySensorControl = 97;

constexpr int GranularKind = 2;

constexpr int CapacityUnits = 20;
constexpr int TimingUnits = 128;
constexpr int NH3CapacityUnits = 95;

int TankCount()
{
    // The stored count is clamped because callers use it as a loop limit over per-tank parameter
    // blocks; a damaged value must not carry them past the last tank.
    return std::clamp(ConsoleParam(TankCountParam).toInt(), 0, MaxTanks);
}

int SeederBinCount()
{
    return std::clamp(ConsoleParam(SeederTankCountParam).toInt(), 0, MaxTanks);
}

// The scales are offered for the makers' own seeder ECU with the scales maker's bins.
bool ScalesConfiguration()
{
    return ConsoleParam(SeederMakerParam).toInt() == ScalesMaker && ConsoleParam(ControllerTypeParam).toInt() == SeederECUController
        && ConsoleParam(SeederModelParam).toInt() == 0;
}

// Gives null when there is no feature manager, so callers test the result before using it.
TBaseECURateLogic *ChannelLogic(int channel)
{
    TFeatureManager *features = ConsoleFeatures();
    return features ? features->GetRateLogic(channel) : nullptr;
}

void SetChoices(TEditProperty &row, const QStringList &options)
{
    row.Options.clear();
    for (const QString &option : options)
        row.Options.append(option);
    // For a choice row Maximum is the highest option index, not the count: three options give 2,
    // and an empty list gives 0 instead of -1.
    row.Maximum = std::max(0, options.size() - 1);
}

void MakeTime(TEditProperty &row, const QString &label, double maximum, const QString &icon)
{
    GPSSetupRows::MakeNumber(row, label, 0, maximum, icon);
    row.Step = 0.1;
    row.Precision = 1;
    row.UnitsType = EUnitsType(TimingUnits);
}

} // namespace

TImplementSettingsTank::TImplementSettingsTank(QWidget *parent, TAppUserLevels *userLevels)
    : TImplementInlineEdit(parent, 0)
    , m_userLevels(userLevels)
{
    // The dialogs belong to the main screen when there is one, and to this page otherwise.
    QWidget *owner = MainScreen ? static_cast<QWidget *>(MainScreen) : static_cast<QWidget *>(this);
    m_invalidSettingsDialog =
        new TMessageDialog(owner, tr("Invalid Settings"), QString(), TMessageDialog::OkDialog, false, QPixmap());
    m_tankStatusDialog = new TMessageDialog(
        owner, tr("Tank Status"),
        tr("The Master Switch and Tank Switch must be off before the Tank Status can be changed"),
        TMessageDialog::OkDialog, false, QPixmap());
}

TImplementSettingsTank::~TImplementSettingsTank()
{
    // The dialogs may have been given to the main screen as their parent, so the deletion of this
    // page's own children would not reach them.
    delete m_invalidSettingsDialog;
    delete m_tankStatusDialog;
}

// Settles whether each tank has its own on and off times or all share one pair. Liquid and NH3
// tanks get their own when a boom of type 2 exists, granular ones when a boom of type 1 exists;
// any other product kind shares. The flags are set before the base Setup because setProperties,
// RestoreSettings and RefreshProperties depend on them.
void TImplementSettingsTank::Setup()
{
    bool granularBoom = false;
    bool liquidBoom = false;
    if (TFeatureManager *features = ConsoleFeatures()) {
        granularBoom = !features->GetBoomsOfTypes({EImplementBoomType(1)}).isEmpty();
        liquidBoom = !features->GetBoomsOfTypes({EImplementBoomType(2)}).isEmpty();
    }
    if (m_productKind == LiquidKind || m_productKind == NH3Kind)
        m_perTankTimes = liquidBoom;
    else if (m_productKind == GranularKind)
        m_perTankTimes = granularBoom;
    else
        m_perTankTimes = false;
    m_onOffTimesUsed = IsSeeder();
    TImplementInlineEdit::Setup();
    m_invalidSettingsDialog->Setup();
    // RefreshProperties uses this mapping to turn the index of a metered tank into the number
    // shown to the user.
    TTankMapping::GetInstance()->UpdateMapping();
}

// Gives the rows their fixed parts: labels, ranges, icons and first values. Options, units and
// visibility that depend on the active page or on the configuration are provisional here and are
// replaced by RefreshProperties.
void TImplementSettingsTank::setProperties()
{
    const QStringList disabledEnabled = {tr("Disabled"), tr("Enabled")};

    TEditProperty &name = m_rows[NameRow];
    name.Label = tr("Name:");
    name.Kind = TEditItem::TextKind;
    name.Numeric = false;
    name.KeyboardEntry = true;
    name.Minimum = 1;
    name.Maximum = 0;
    name.Texts.clear();
    name.Texts.append(QString());
    GPSSetupRows::SetIcons(name, {QStringLiteral("EnterName")});

    TEditProperty &capacity = m_rows[CapacityRow];
    GPSSetupRows::MakeNumber(capacity, tr("Capacity:"), 0, 99999, QStringLiteral("TankTotalVolume"));
    capacity.Step = 100;
    capacity.Precision = 2;
    // A starting unit only; on a tank's page RefreshProperties picks the liquid, dry or NH3 unit
    // from the channel type.
    capacity.UnitsType = EUnitsType(CapacityUnits);
    capacity.UnitIncrements = {TUnitIncrement(EUnitsType(24), 0.1), TUnitIncrement(EUnitsType(27), 1),
                               TUnitIncrement(EUnitsType(28), 1),   TUnitIncrement(EUnitsType(21), 20),
                               TUnitIncrement(EUnitsType(25), 1),   TUnitIncrement(EUnitsType(29), 0.1)};
    GPSSetupRows::SetValue(capacity, m_capacity);

    GPSSetupRows::MakeChoice(m_rows[StatusRow], tr("Status"), {tr("Disabled"), tr("Enabled")},
                             {QStringLiteral("TankStatusDisabled"), QStringLiteral("TankStatusEnabled")});
    // Routes the row through OnEditOptionCustom, which can refuse to open the editor while a
    // switch is on.
    m_rows[StatusRow].CustomAction = true;

    GPSSetupRows::MakeChoice(m_rows[EmptySensorRow], tr("Tank Empty Sensor"), {tr("Disabled"), tr("0V Signal"), tr("+V Signal")},
                             {QStringLiteral("REQ_ICON_DISABLED"), QStringLiteral("REQ_ICON_ACTIVE_LOW"),
                              QStringLiteral("REQ_ICON_ACTIVE_HIGH")});

    TEditProperty &boom = m_rows[SectionControlRow];
    GPSSetupRows::MakeChoice(boom, tr("Section Control"), {}, {QStringLiteral("SectionControlBoom")});
    boom.Maximum = std::max(0, ConsoleParam(BoomCountParam).toInt());
    // The check and the notice work as a pair: the boom may be changed only with steering
    // disengaged and no job in progress, and the notice tells the user why an edit was refused.
    boom.EditableCheck = &TSteeringEngageRestrictions::IsSteeringDisengagedAndJobNotInProgress;
    boom.RefusalNotice = &TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedOrJobInProgressMessage;

    GPSSetupRows::MakeChoice(m_rows[BinOrTankRow], tr("Name as Bin or Tank"), {tr("Tank"), tr("Bin")},
                             {QStringLiteral("BinOrTankName")});
    GPSSetupRows::MakeChoice(m_rows[ProductAsNameRow], tr("Use Product as Name"), disabledEnabled,
                             {QStringLiteral("ProductForTankNameDisabled"), QStringLiteral("ProductForTankNameEnabled")});

    // The label is left empty because its wording depends on the number of sections of the chosen
    // boom, which RefreshProperties looks up.
    MakeTime(m_rows[OnTimeRow], QString(), 10, QStringLiteral("TankOnTime"));
    GPSSetupRows::SetValue(m_rows[OnTimeRow], m_onTime);
    m_rows[OnTimeRow].Shown = m_onOffTimesUsed;
    MakeTime(m_rows[OffTimeRow], QString(), 10, QStringLiteral("TankOffTime"));
    GPSSetupRows::SetValue(m_rows[OffTimeRow], m_offTime);
    m_rows[OffTimeRow].Shown = m_onOffTimesUsed;
    MakeTime(m_rows[PreloadTimeRow], tr("Preload Time"), 15, QStringLiteral("PreloadTime"));

    GPSSetupRows::MakeNumber(m_rows[FanSpeedRow], tr("Fan Speed To Start"), 0, 5000, QStringLiteral("FanSpeed"));
    GPSSetupRows::SetValue(m_rows[FanSpeedRow], m_fanSpeedToStart);
    GPSSetupRows::MakeChoice(m_rows[MasterClutchRow], tr("Master Clutch"), disabledEnabled,
                             {QStringLiteral("TankClutchDisabled"), QStringLiteral("TankClutchEnabled")});
    GPSSetupRows::SetValue(m_rows[MasterClutchRow], m_masterClutch);
    // Only the first option is known here; FillCalibrationDrives adds the drives once the seeder's
    // configuration has been read.
    GPSSetupRows::MakeChoice(m_rows[CalibrationDriveRow], tr("Calibration Drive"), {tr("Disabled")},
                             {QStringLiteral("CalibrationDriveDisabled")});
    m_rows[CalibrationDriveRow].IllustrationPerOption = true;
    GPSSetupRows::SetValue(m_rows[CalibrationDriveRow], m_calibrationDrive);
    GPSSetupRows::MakeChoice(m_rows[CalibrationScalesModeRow], tr("Calibration Scales Mode"),
                             {tr("Disabled"), tr("Single"), tr("Multiple")},
                             {QStringLiteral("REQ_ICON_DISABLED"), QStringLiteral("REQ_ICON"), QStringLiteral("REQ_ICON")});
    GPSSetupRows::SetValue(m_rows[CalibrationScalesModeRow], m_calibrationScalesMode);
    GPSSetupRows::MakeChoice(m_rows[CalibrationScalesRow], tr("Calibration Scales"), disabledEnabled,
                             {QStringLiteral("REQ_ICON_DISABLED"), QStringLiteral("REQ_ICON_ENABLED")});
    GPSSetupRows::SetValue(m_rows[CalibrationScalesRow], m_calibrationScales);

    GPSSetupRows::MakeChoice(m_rows[PumpRow], tr("Pump Speed"), {}, {});
    m_rows[PumpRow].Maximum = std::max(0, ConsoleParam(PumpCountParam).toInt());
    GPSSetupRows::MakeNumber(m_rows[NozzleCountRow], tr("Number of Nozzles"), 0, 5000, QStringLiteral("NumNozzles"));
    GPSSetupRows::SetValue(m_rows[NozzleCountRow], m_nozzleCount);
    GPSSetupRows::MakeChoice(m_rows[LocationRow], tr("Location"), {}, {QStringLiteral("FlexTankLocation")});
    m_rows[LocationRow].Maximum = 6;

    TInlineEdit::setProperties(m_rows.data(), RowCount);
    m_tankStatusDialog->Setup();
}

// Loads only what the active page edits. Members of the other kind of page keep their earlier
// values, and an index of MaxTanks or more loads no tank values but still refreshes the rows.
void TImplementSettingsTank::RestoreSettings()
{
    const int k = GetActivePropertyPage();
    m_useProductAsName = ConsoleParam(ProductAsNameParam).toBool();
    if (k < 0) {
        if (m_onOffTimesUsed && !m_perTankTimes)
            RestoreCommonOnOffTimes();
        m_preloadTime = ConsoleParam(PreloadTimeParam).toFloat();
        m_binNaming = ConsoleParam(BinNamingParam).toBool();
        m_fanSpeedToStart = ConsoleParam(FanSpeedToStartParam).toInt();
        m_masterClutch = ConsoleParam(MasterClutchParam).toBool();
        // The parameter counts drives from 0 and holds -1 for none, while the row has "Disabled"
        // as option 0. So -1 becomes 0 and drive 2 becomes option 3; the store subtracts 1 again.
        m_calibrationDrive = ConsoleParam(CalibrationDriveParam).toInt() + 1;
        m_calibrationScalesMode = ConsoleParam(ScalesModeParam).toInt();
    } else if (k < MaxTanks) {
        const int type = ConsoleParam(ChannelTypeParam + k).toInt();
        m_name = ConsoleParam(TankNameParam + k).toString();
        // The metered tank of a group keeps the whole group's total in CapacityParam and its own
        // share in OwnCapacityParam. The page edits the share, so that is what must be loaded;
        // StoreSettings makes the same distinction.
        const bool metered = type == GranularChannel && ConsoleParam(GroupingStatusParam + k).toInt() == MeteredInGroup;
        m_capacity = ConsoleParam((metered ? OwnCapacityParam : CapacityParam) + k).toFloat();
        m_tankEnabled = ConsoleParam(TankEnabledParam + k).toBool();
        m_emptySensorPolarity = ConsoleParam(EmptySensorPolarityParam + k).toInt();
        m_emptySensorEnabled = ConsoleParam(EmptySensorParam + k).toBool();
        m_sectionControlBoom = ConsoleParam(SectionBoomParam + k).toInt();
        m_nozzleCount = ConsoleParam(NozzleCountParam + k).toInt();
        // Folds the assigned flag and the zero-based index into one row value: 0 for no pump, 1
        // for index 0, 2 for index 1. The index is ignored when the flag is off.
        m_pump = ConsoleParam(PumpAssignedParam + k).toBool() ? ConsoleParam(PumpIndexParam + k).toInt() + 1 : 0;
        // Bin wording applies to granular channels only. This changes just the member, not the
        // stored choice.
        if (type != GranularChannel)
            m_binNaming = false;
        if (m_productKind == GranularKind && ConsoleParam(ScalesModeParam).toInt() == MultipleScalesMode)
            m_calibrationScales = ConsoleParam(ScalesParam + k).toBool();
        if (m_onOffTimesUsed && m_perTankTimes) {
            m_onTime = ConsoleParam(OnTimeParam + k).toFloat();
            m_offTime = ConsoleParam(OffTimeParam + k).toFloat();
        }
    }
    RefreshProperties();
}

// Lists the tanks whose tabs the user can see, at most MaxTanks of them. Without a feature manager
// the list is empty, and the shared times are then neither read nor written.
QList<int> TImplementSettingsTank::TanksWithShownTabs() const
{
    QList<int> tanks;
    TFeatureManager *features = ConsoleFeatures();
    const int count = features ? std::min(features->GetRateChannelCount(), MaxTanks) : 0;
    for (int tank = 0; tank < count; ++tank) {
        if (IsChannelTabVisible(tank))
            tanks << tank;
    }
    return tanks;
}

void TImplementSettingsTank::RestoreCommonOnOffTimes()
{
    const QList<int> tanks = TanksWithShownTabs();
    if (tanks.isEmpty())
        return;
    // The first visible tank speaks for all, since StoreCommonOnOffTimes writes the same pair to
    // each. If tanks 0 and 2 have tabs, the pair is read from 0 and written to 0 and 2, and tank 1
    // is left alone.
    m_onTime = ConsoleParam(OnTimeParam + tanks.first()).toFloat();
    m_offTime = ConsoleParam(OffTimeParam + tanks.first()).toFloat();
}

void TImplementSettingsTank::StoreCommonOnOffTimes()
{
    for (const int tank : TanksWithShownTabs()) {
        GPSSetupRows::SetParam(OnTimeParam + tank, double(m_onTime));
        GPSSetupRows::SetParam(OffTimeParam + tank, double(m_offTime));
    }
}

// Rebuilds the rows from the members, in an order that matters: general defaults come first, then
// the seeder or non-seeder branch overrides the visibility, then units and location are set, and
// the base refresh runs last on the finished rows.
void TImplementSettingsTank::RefreshProperties()
{
    const int k = GetActivePropertyPage();
    const bool tankTab = k >= 0 && k < MaxTanks;
    const bool seeder = IsSeeder();

    m_rows[ProductAsNameRow].Value = m_useProductAsName;
    m_rows[NameRow].Texts.clear();
    m_rows[NameRow].Texts.append(m_name);
    m_rows[NameRow].Shown = true;
    GPSSetupRows::SetValue(m_rows[CapacityRow], m_capacity);
    m_rows[CapacityRow].Shown = true;

    // On the general tab the type is -1, which equals no channel type, so the type tests below
    // fail without a separate check of the page.
    const int type = tankTab ? ConsoleParam(ChannelTypeParam + k).toInt() : -1;

    // The booms whose sections may switch the tank.
    TEditProperty &boomRow = m_rows[SectionControlRow];
    // Booms that do not suit the tank are skipped, so an option's position is not the boom's
    // index; m_boomOptions keeps the link. With booms 0 and 2 offered it holds {0, 2}: boom 2
    // shows as option 1, and OnFinishedEditing turns 1 back into 2.
    m_boomOptions.clear();
    boomRow.Options.clear();
    boomRow.Value = 0;
    const int booms = std::clamp(ConsoleParam(BoomCountParam).toInt(), 0, MaxBooms);
    for (int boom = 0; boom < booms; ++boom) {
        const int boomType = ConsoleParam(BoomTypeParam + boom).toInt();
        // A boom of type 0 suits any channel, type 1 only granular channels, and type 2 only
        // channel types 7 and 8.
        const bool offered = boomType == 0 || (boomType == 1 && type == GranularChannel)
                             || (boomType == 2 && (type == 7 || type == 8));
        if (!offered)
            continue;
        // The size is read before the append, so it is the position the boom is about to take. If
        // the tank's boom is not offered, the row shows the first option while the member keeps
        // its value.
        if (boom == m_sectionControlBoom)
            boomRow.Value = m_boomOptions.size();
        boomRow.Options.append(ConsoleParam(BoomNameParam + boom).toString());
        m_boomOptions.append(boom);
    }
    boomRow.Maximum = std::max(0, m_boomOptions.size() - 1);
    boomRow.ReferenceValue = boomRow.Value;
    // With fewer than two suitable booms there is nothing to choose.
    boomRow.Shown = m_boomOptions.size() >= 2 && m_tankEnabled;

    m_rows[PumpRow].Shown = false;

    // The boom index comes from a stored parameter, so it is checked before it is used as an
    // offset. An index out of range counts as 0 sections, which hides the nozzle row and gives the
    // "to Ground" labels.
    const int sections = m_sectionControlBoom >= 0 && m_sectionControlBoom < MaxBooms
                             ? ConsoleParam(BoomSectionsParam + m_sectionControlBoom).toInt()
                             : 0;
    m_rows[NozzleCountRow].Shown =
        tankTab && sections == 1 && (m_productKind == LiquidKind || m_productKind == NH3Kind);
    GPSSetupRows::SetValue(m_rows[NozzleCountRow], m_nozzleCount);
    GPSSetupRows::SetValue(m_rows[OnTimeRow], m_onTime);
    GPSSetupRows::SetValue(m_rows[OffTimeRow], m_offTime);
    // A boom with one section or none is timed to the ground, one with several to its section
    // control location; the values are the same two members either way.
    if (sections <= 1) {
        m_rows[OnTimeRow].Label = tr("On Time to Ground");
        m_rows[OffTimeRow].Label = tr("Off Time to Ground");
    } else {
        m_rows[OnTimeRow].Label = tr("On Time to SC Location");
        m_rows[OffTimeRow].Label = tr("Off Time to SC Location");
    }

    if (seeder) {
        m_rows[CapacityRow].IllustrationKeys = QStringList {QStringLiteral("SeederBinCapacity")};
        TEditProperty &status = m_rows[StatusRow];
        // With a single bin there is no status to choose: the row is hidden here, StoreSettings
        // leaves the enabled flag alone, and SafeToCloseWindow skips its check.
        if (ConsoleParam(SeederTankCountParam).toInt() < 2) {
            status.Shown = false;
        } else {
            GPSSetupRows::SetValue(status, m_tankEnabled);
            status.Shown = tankTab && ConsoleParam(TankDriveParam + k).toInt() >= 0;
            // A grouped member cannot be switched by itself. Its row is locked, and the "Disabled"
            // option names the metered tank it is grouped with.
            if (tankTab && ConsoleParam(GroupingStatusParam + k).toInt() == GroupedMember) {
                const int metered = ConsoleParam(MeteredTankParam + k).toInt();
                const QString text = m_binNaming ? tr("Disabled (Grouped With Bin %1)")
                                                 : tr("Disabled (Grouped With Tank %1)");
                status.Options.setAt(0, text.arg(TTankMapping::GetInstance()->GetTankIDFromTankIndex(metered)));
                status.Enabled = false;
            } else {
                // The same row serves every tab, so the plain text and the enabled state must be
                // put back after a grouped tank has been shown.
                status.Options.setAt(0, tr("Disabled"));
                status.Enabled = true;
            }
        }
        // One row stands for two settings: 0 is no sensor, 1 is polarity 0 (0V signal) and 2 is
        // polarity 1 (+V signal). OnFinishedEditing takes them apart again.
        GPSSetupRows::SetValue(m_rows[EmptySensorRow], m_emptySensorEnabled ? 1 + m_emptySensorPolarity : 0);
        const bool sensorChannel = type == GranularChannel || (type == 7 && ConsoleParam(SeederMakerParam).toInt() != OtherMaker);
        // Every condition has to hold, among them access at the current user level; without a user
        // level object the row stays hidden. A negative drive parameter hides it as well.
        m_rows[EmptySensorRow].Shown =
            tankTab && m_tankEnabled && m_userLevels
            && m_userLevels->IsControlAccessible(EControl(TankEmptySensorControl))
            && ConsoleParam(SeederModelParam).toInt() == ZephonModel && sensorChannel && ConsoleParam(TankDriveParam + k).toInt() >= 0;

        if (!tankTab) {
            RefreshGeneralTabRows();
            // These rows belong to a single tank. They are hidden after the general rows have been
            // set up, because the shared code above has already turned on name and capacity.
            for (const ERow row : {NameRow, CapacityRow, StatusRow, EmptySensorRow, SectionControlRow,
                                  CalibrationScalesRow})
                m_rows[std::size_t(row)].Shown = false;
        } else {
            // A tank's page shows the times only when tanks have their own pair; a shared pair is
            // on the general tab instead. A disabled tank shows none.
            const bool times = m_onOffTimesUsed && m_perTankTimes && m_tankEnabled;
            m_rows[OnTimeRow].Shown = times;
            m_rows[OffTimeRow].Shown = times;
            const bool scales = m_productKind == GranularKind && ConsoleParam(ScalesModeParam).toInt() == MultipleScalesMode
                                && ScalesConfiguration();
            GPSSetupRows::SetValue(m_rows[CalibrationScalesRow], m_calibrationScales);
            m_rows[CalibrationScalesRow].Shown = scales;
            for (const ERow row : {BinOrTankRow, ProductAsNameRow, PreloadTimeRow, FanSpeedRow, MasterClutchRow,
                                  CalibrationDriveRow, CalibrationScalesModeRow})
                m_rows[std::size_t(row)].Shown = false;
        }

        // The pumps a liquid or NH3 tank may take.
        TEditProperty &pump = m_rows[PumpRow];
        // Limited so that the highest index that can be stored stays below the NoPump value.
        const int pumps = std::min(ConsoleParam(PumpCountParam).toInt(), MaxPumps);
        if (!tankTab || pumps < 1 || (m_productKind != LiquidKind && m_productKind != NH3Kind)) {
            pump.Shown = false;
        } else {
            QStringList options = {tr("None")};
            QStringList icons = {QStringLiteral("pumpSpeed_disabled")};
            for (int number = 1; number <= pumps; ++number) {
                options << tr("Pump %1").arg(number);
                icons << QStringLiteral("pumpSpeed_enabled");
            }
            SetChoices(pump, options);
            GPSSetupRows::SetIcons(pump, icons);
            // A pump number beyond the present count shows as "None": with two pumps and m_pump at
            // 4 the row reads 0. The member itself is not changed by this.
            GPSSetupRows::SetValue(pump, m_pump >= 0 && m_pump <= pumps ? m_pump : 0);
            pump.Shown = true;
        }
    } else {
        if (!tankTab) {
            m_rows[NameRow].Shown = false;
            m_rows[CapacityRow].Shown = false;
            m_rows[ProductAsNameRow].Shown = true;
        } else {
            m_rows[NameRow].Shown = true;
            m_rows[CapacityRow].Shown = true;
            // The naming choice is offered once: on the general tab where there is one, otherwise
            // on the tank's own page.
            m_rows[ProductAsNameRow].Shown = !m_hasGeneralTab;
        }
        m_rows[CapacityRow].IllustrationKeys = QStringList {QStringLiteral("TankTotalVolume")};
        for (const ERow row : {StatusRow, EmptySensorRow, SectionControlRow, BinOrTankRow, OnTimeRow, OffTimeRow,
                              PreloadTimeRow, FanSpeedRow, MasterClutchRow, CalibrationDriveRow,
                              CalibrationScalesModeRow, CalibrationScalesRow})
            m_rows[std::size_t(row)].Shown = false;
    }

    if (tankTab) {
        TEditProperty &capacity = m_rows[CapacityRow];
        // Channel types 0, 1 and 7 take the liquid unit, granular ones the dry unit and type 8 a
        // fixed NH3 unit. For any other type only the context is reset.
        if (type == 0 || type == 1 || type == 7) {
            capacity.UnitsType = TUnits::GetLiquidCapacityUnits();
            capacity.UnitsContext = EUnitsContext(2);
        } else if (type == GranularChannel) {
            capacity.UnitsType = TUnits::GetDryCapacityUnits();
            capacity.UnitsContext = EUnitsContext(1);
        } else if (type == 8) {
            capacity.UnitsType = EUnitsType(NH3CapacityUnits);
            capacity.UnitsContext = EUnitsContext(0);
        } else {
            capacity.UnitsContext = EUnitsContext(0);
        }
    }

    RefreshLocationRow();
    TImplementInlineEdit::RefreshProperties();
}

// The general tab of a seeder: what the product's tanks share.
void TImplementSettingsTank::RefreshGeneralTabRows()
{
    // Shown here only when the tanks share one pair, the counterpart of the test on a tank's page.
    const bool times = m_onOffTimesUsed && !m_perTankTimes && m_tankEnabled;
    m_rows[OnTimeRow].Shown = times;
    m_rows[OffTimeRow].Shown = times;
    if (m_productKind == LiquidKind || m_productKind == NH3Kind) {
        m_rows[ProductAsNameRow].Shown = true;
        for (const ERow row : {BinOrTankRow, PreloadTimeRow, FanSpeedRow, MasterClutchRow, CalibrationDriveRow,
                              CalibrationScalesModeRow})
            m_rows[std::size_t(row)].Shown = false;
        return;
    }
    // A kind that is not liquid, NH3 or granular has only its time rows set by this method.
    if (m_productKind != GranularKind)
        return;

    m_rows[ProductAsNameRow].Shown = true;
    GPSSetupRows::SetValue(m_rows[BinOrTankRow], m_binNaming);
    m_rows[BinOrTankRow].Shown = true;
    bool preload = false;
    bool clutch = false;
    // One suitable bin is enough to show a shared row. Preload needs a granular bin with drive
    // type 1 or 3, the clutch a bin with drive type 2 or 4, so a seeder with both sorts of drive
    // shows both rows.
    for (int bin = 0; bin < SeederBinCount(); ++bin) {
        const int drive = ConsoleParam(DriveTypeParam + bin).toInt();
        preload = preload || (ConsoleParam(ChannelTypeParam + bin).toInt() == GranularChannel && (drive == 1 || drive == 3));
        clutch = clutch || drive == 2 || drive == 4;
    }
    GPSSetupRows::SetValue(m_rows[PreloadTimeRow], m_preloadTime);
    m_rows[PreloadTimeRow].Shown = preload;
    if (clutch) {
        GPSSetupRows::SetValue(m_rows[MasterClutchRow], m_masterClutch);
        m_rows[MasterClutchRow].Shown = true;
        // The list is rebuilt before the value is set, so that the value is an index into the
        // drives now on offer.
        FillCalibrationDrives();
        GPSSetupRows::SetValue(m_rows[CalibrationDriveRow], m_calibrationDrive);
        m_rows[CalibrationDriveRow].Shown = ConsoleParam(SeederMakerParam).toInt() != OtherMaker;
    } else {
        m_rows[MasterClutchRow].Shown = false;
        m_rows[CalibrationDriveRow].Shown = false;
    }
    const bool fanSensing = ConsoleParam(FanSensingParams[0]).toBool() || ConsoleParam(FanSensingParams[1]).toBool();
    GPSSetupRows::SetValue(m_rows[FanSpeedRow], m_fanSpeedToStart);
    m_rows[FanSpeedRow].Shown = fanSensing;

    TEditProperty &mode = m_rows[CalibrationScalesModeRow];
    mode.Shown = ScalesConfiguration();
    TFeatureManager *features = ConsoleFeatures();
    // With a count of one, single and multiple scales would mean the same, so the list shrinks to
    // off and on. A stored mode of 2 is then clamped and shows as 1, while m_calibrationScalesMode
    // remains 2.
    if (features && features->CountChannelsOfKinds46(false) == 1) {
        SetChoices(mode, {tr("Disabled"), tr("Enabled")});
        GPSSetupRows::SetIcons(mode, {QStringLiteral("REQ_ICON_DISABLED"), QStringLiteral("REQ_ICON_ENABLED")});
    } else {
        SetChoices(mode, {tr("Disabled"), tr("Single"), tr("Multiple")});
        GPSSetupRows::SetIcons(mode, {QStringLiteral("REQ_ICON_DISABLED"), QStringLiteral("REQ_ICON"), QStringLiteral("REQ_ICON")});
    }
    GPSSetupRows::SetValue(mode, std::clamp(m_calibrationScalesMode, 0, int(mode.Maximum)));
}

// Offers "Disabled" followed by eight or four drives, depending on the drive modules and the
// seeder model. A drive that is not allowed keeps its place with an empty text, so option n stands
// for drive n - 1 throughout.
void TImplementSettingsTank::FillCalibrationDrives()
{
    const int modules = ConsoleParam(DriveModulesParam).toInt();
    const bool zephon = ConsoleParam(SeederModelParam).toInt() == ZephonModel;
    const int count = modules == 1 || modules == 4 || zephon ? 8 : 4;
    TEditProperty &row = m_rows[CalibrationDriveRow];
    TFeatureManager *features = ConsoleFeatures();
    QStringList options = {tr("Disabled")};
    QStringList icons = {QStringLiteral("CalibrationDriveDisabled")};
    // Starts with the entry for "Disabled", which can be chosen at any time. The list must stay in
    // step with the options, because OnFinishedEditing looks up availability by option index.
    row.OptionAvailable = {true};
    for (int drive = 0; drive < count; ++drive) {
        const bool available = features && features->IsCalibrationDriveAllowed(drive);
        options << (available ? (zephon ? features->GetZephonDriveName(drive) : features->GetDriveName(drive))
                              : QString());
        icons << QStringLiteral("CalibrationDriveEnabled");
        row.OptionAvailable << available;
    }
    row.Options.clear();
    for (const QString &option : options)
        row.Options.append(option);
    // The extra "Disabled" option makes the highest index equal to the number of drives: eight
    // drives give options 0 to 8.
    row.Maximum = count;
    row.IllustrationKeys = icons;
    row.IllustrationPerOption = true;
}

void TImplementSettingsTank::RefreshLocationRow()
{
    const int count = TankCount();
    TEditProperty &row = m_rows[LocationRow];
    // The location is that of the last tank, so the row appears only on that tank's tab and only
    // while the flex tank setting is on.
    row.Shown = ConsoleParam(FlexTankParam).toBool() && count > 0 && GetActivePropertyPage() == count - 1;
    if (!row.Shown)
        return;
    // Options are left out where the neighbours do not fit, so each option's stored value is kept
    // beside it for OnFinishedEditing.
    m_locationValues.clear();
    const int stored = ConsoleParam(FlexLocationParam).toInt();
    int selected = -1;
    QStringList options;
    // Value i means between tanks i - 1 and i, and the last tank itself is no neighbour. With five
    // tanks i runs from 1 to 3, covering the pairs 0-1, 1-2 and 2-3, and "The last" is stored as
    // 4. Both neighbours must be granular. With fewer than three tanks only "The last" remains.
    for (int i = 1; i <= count - 2; ++i) {
        if (ConsoleParam(ChannelTypeParam + i - 1).toInt() != GranularChannel || ConsoleParam(ChannelTypeParam + i).toInt() != GranularChannel)
            continue;
        options << tr("Between %1 and %2")
                       .arg(ConsoleParam(TankNameParam + i - 1).toString(), ConsoleParam(TankNameParam + i).toString());
        if (i == stored)
            selected = options.size() - 1;
        m_locationValues.append(i);
    }
    options << tr("The last");
    m_locationValues.append(count - 1);
    // A stored position that is no longer offered shows as "The last"; the parameter changes only
    // when the user makes a choice.
    if (selected < 0)
        selected = options.size() - 1;
    SetChoices(row, options);
    GPSSetupRows::SetValue(row, selected);
}

// Opens the editor at once for every row but the status. A tank's status can be changed only while
// the master switch and its tank switch are off.
void TImplementSettingsTank::OnEditOptionCustom(int row)
{
    if (row != StatusRow) {
        OpenEditor(row);
        return;
    }
    const int k = GetActivePropertyPage();
    TFeatureManager *features = ConsoleFeatures();
    // Without a feature manager the switches cannot be asked, and the general tab has no status,
    // so the editor stays closed.
    if (!features || k < 0)
        return;
    const TBaseECUDeviceLogic *device = features->GetDeviceLogic();
    const TBaseECURateLogic *logic = features->GetRateLogic(k);
    // A missing device or channel logic counts as a switch that is off; one switch that is on is
    // enough to refuse.
    if ((device && device->IsMasterSwitchOn()) || (logic && logic->IsTankSwitchOn(k))) {
        m_tankStatusDialog->ShowWindow(false);
        return;
    }
    OpenEditor(row);
}

// Moves the finished value into the member behind the row and then refreshes, since one value can
// change which other rows are shown. Most rows wait for StoreSettings; status, bin naming, clutch,
// calibration drive and location are written here.
double TImplementSettingsTank::OnFinishedEditing()
{
    // Noted before the base ends the edit. With no open editor it is -1, which falls to the
    // default case and returns without a refresh.
    const int row = IsEditing() ? GetEditedRow() : -1;
    const double value = TImplementInlineEdit::OnFinishedEditing();
    const int whole = int(std::trunc(value));
    const int k = GetActivePropertyPage();
    switch (row) {
    case NameRow:
        // The base's refresh has shown the member again by now: the editor keeps the text.
        m_name = GetEditedText();
        UpdateTitle(m_name);
        break;
    case CapacityRow: m_capacity = float(value); break;
    case StatusRow:
        m_tankEnabled = whole != 0;
        // The status goes to TankStatusParam straight away; StoreSettings writes the same member
        // to TankEnabledParam.
        if (k >= 0 && k < MaxTanks)
            GPSSetupRows::SetParam(TankStatusParam + k, m_tankEnabled);
        break;
    case EmptySensorRow:
        // Choosing "Disabled" leaves the polarity as it was; options 1 and 2 give polarity 0 and
        // 1.
        if (whole < 1) {
            m_emptySensorEnabled = false;
        } else {
            m_emptySensorPolarity = whole - 1;
            m_emptySensorEnabled = true;
        }
        break;
    case SectionControlRow:
        if (whole >= 0 && whole < m_boomOptions.size())
            m_sectionControlBoom = m_boomOptions[whole];
        break;
    case BinOrTankRow:
        SetBinNaming(whole != 0);
        UpdateTitle(QString());
        UpdateTabBarTooltips();
        break;
    case ProductAsNameRow:
        m_useProductAsName = whole != 0;
        UpdateTabBarTooltips();
        break;
    case OnTimeRow: m_onTime = float(value); break;
    case OffTimeRow: m_offTime = float(value); break;
    case PreloadTimeRow: m_preloadTime = float(value); break;
    case FanSpeedRow: m_fanSpeedToStart = whole; break;
    case MasterClutchRow:
        m_masterClutch = whole != 0;
        // The clutch is stored before the drive check runs, and the drive is read back after it,
        // so that the member matches whatever the parameter holds once the check is done.
        GPSSetupRows::SetParam(MasterClutchParam, m_masterClutch);
        if (TFeatureManager *features = ConsoleFeatures())
            features->CheckCalibrationDrive();
        m_calibrationDrive = ConsoleParam(CalibrationDriveParam).toInt() + 1;
        break;
    case CalibrationDriveRow:
        // The editor offers the disabled drives too; one of them is not taken.
        if (m_rows[CalibrationDriveRow].OptionAvailable.value(whole, true)) {
            m_calibrationDrive = whole;
            GPSSetupRows::SetParam(CalibrationDriveParam, m_calibrationDrive - 1);
        }
        break;
    case CalibrationScalesModeRow: m_calibrationScalesMode = whole; break;
    case CalibrationScalesRow: m_calibrationScales = whole != 0; break;
    case PumpRow: m_pump = whole; break;
    case NozzleCountRow: m_nozzleCount = whole; break;
    case LocationRow:
        // The location has no member of its own: the chosen option's value is stored here, and
        // RefreshLocationRow reads it back in the refresh below.
        if (whole >= 0 && whole < m_locationValues.size())
            GPSSetupRows::SetParam(FlexLocationParam, m_locationValues[whole]);
        break;
    default: return value;
    }
    RefreshProperties();
    return value;
}

// Switches the wording and renames the granular tanks that still carry a default name: tank 2 goes
// from "Tank 3" to "Bin 3" and back. Names typed by the user stay. The defaults are compared in
// the current language, so one stored in another language counts as typed. All of this is written
// at once, before StoreSettings.
void TImplementSettingsTank::SetBinNaming(bool bins)
{
    if (m_binNaming == bins)
        return;
    m_binNaming = bins;
    GPSSetupRows::SetParam(BinNamingParam, bins);
    for (int tank = 0; tank < TankCount(); ++tank) {
        if (ConsoleParam(ChannelTypeParam + tank).toInt() != GranularChannel)
            continue;
        const QString tankText = tr("Tank %1").arg(tank + 1);
        const QString binText = tr("Bin %1").arg(tank + 1);
        const QString name = ConsoleParam(TankNameParam + tank).toString();
        if (bins && name == tankText)
            GPSSetupRows::SetParam(TankNameParam + tank, binText);
        else if (!bins && name == binText)
            GPSSetupRows::SetParam(TankNameParam + tank, tankText);
    }
    RefreshProperties();
    TApplicationServices *application = TApplicationServices::Instance();
    // The application services or the setup manager may be absent; the menus are then simply not
    // updated.
    if (TSetupManager *setup = application ? application->GetSetupManager() : nullptr)
        setup->UpdateMenus();
}

QStringList TImplementSettingsTank::StoredTankNames() const
{
    QStringList names;
    for (int tank = 0; tank < TankCount(); ++tank)
        names << ConsoleParam(TankNameParam + tank).toString();
    return names;
}

// Refuses a changed name that is already in use and tells the user. The general tab, an index out
// of range and a missing feature manager all pass without a check.
bool TImplementSettingsTank::validate()
{
    const int k = GetActivePropertyPage();
    // An unchanged name must pass here, because the list below includes this tank's own stored
    // name and would report it as used.
    if (k < 0 || k >= MaxTanks || m_name == ConsoleParam(TankNameParam + k).toString())
        return true;
    TFeatureManager *features = ConsoleFeatures();
    if (!features)
        return true;
    const QStringList names = StoredTankNames();
    // The name check takes a pointer and a length, so the names are copied into a vector, which is
    // contiguous.
    const QVector<QString> used(names.begin(), names.end());
    QString message;
    // A false result means the name is free; otherwise the message is shown with the request for a
    // different name.
    if (!TFeatureManager::CheckNameNotUsed(&message, m_name, used.constData(), used.size()))
        return true;
    m_invalidSettingsDialog->SetMessage(message + QLatin1Char(' ') + tr("Please enter a different name."));
    m_invalidSettingsDialog->ShowWindow(false);
    return false;
}

// Writes the active page's members. The general tab stores the shared settings and returns; a
// tank's page stores its own block, keeps the group's capacity total in step and then tells the
// channel's logic.
void TImplementSettingsTank::StoreSettings()
{
    const int k = GetActivePropertyPage();
    const bool seeder = IsSeeder();
    if (k < 0) {
        GPSSetupRows::SetParam(ProductAsNameParam, m_useProductAsName);
        if (seeder) {
            GPSSetupRows::SetParam(MasterClutchParam, m_masterClutch);
            GPSSetupRows::SetParam(CalibrationDriveParam, m_calibrationDrive - 1);
            GPSSetupRows::SetParam(PreloadTimeParam, double(m_preloadTime));
            GPSSetupRows::SetParam(BinNamingParam, m_binNaming);
            GPSSetupRows::SetParam(FanSpeedToStartParam, m_fanSpeedToStart);
            // The mode is written only where its row can be offered, so a seeder without scales
            // keeps its stored value.
            if (m_productKind == GranularKind && ScalesConfiguration())
                GPSSetupRows::SetParam(ScalesModeParam, m_calibrationScalesMode);
        }
        if (m_onOffTimesUsed && !m_perTankTimes)
            StoreCommonOnOffTimes();
        return;
    }
    if (k >= MaxTanks)
        return;
    // Without a general tab the tank's page shows the product-as-name row itself.
    if (!m_hasGeneralTab)
        GPSSetupRows::SetParam(ProductAsNameParam, m_useProductAsName);

    GPSSetupRows::SetParam(TankNameParam + k, m_name);
    GPSSetupRows::SetParam(SectionBoomParam + k, m_sectionControlBoom);
    GPSSetupRows::SetParam(NozzleCountParam + k, m_nozzleCount);

    // Anything but a granular seeder channel counts as ungrouped, whatever its grouping parameter
    // holds.
    const int grouping = seeder && ConsoleParam(ChannelTypeParam + k).toInt() == GranularChannel
                             ? ConsoleParam(GroupingStatusParam + k).toInt()
                             : 0;
    // The total keeps the other members' share while this tank's own part is replaced. With a
    // total of 500 and an own part of 200, entering 250 stores 250 + (500 - 200) = 550 as the
    // total and 250 as the own part. Both old values must be read before either is written.
    if (grouping == MeteredInGroup) {
        const double total = ConsoleParam(CapacityParam + k).toDouble();
        const double own = ConsoleParam(OwnCapacityParam + k).toDouble();
        GPSSetupRows::SetParam(CapacityParam + k, double(m_capacity) + (total - own));
        GPSSetupRows::SetParam(OwnCapacityParam + k, double(m_capacity));
    } else if (grouping == GroupedMember) {
        // Read before it is overwritten, because only the difference goes to the group's total: a
        // member raised from 100 to 120 adds 20 to the metered tank.
        const double old = ConsoleParam(CapacityParam + k).toDouble();
        GPSSetupRows::SetParam(CapacityParam + k, double(m_capacity));
        // The group's metered tank carries the group's total; a damaged index would
        // write into another tank block, so it is left alone.
        const int metered = ConsoleParam(MeteredTankParam + k).toInt();
        if (metered >= 0 && metered < MaxTanks) {
            const double meteredTotal = ConsoleParam(CapacityParam + metered).toDouble();
            GPSSetupRows::SetParam(CapacityParam + metered, meteredTotal + (double(m_capacity) - old));
            // The metered tank's total has changed too, and the notice further down reaches only
            // the active tank's channel.
            if (TBaseECURateLogic *logic = ChannelLogic(metered))
                logic->OnSettingsChanged();
        }
    } else {
        GPSSetupRows::SetParam(CapacityParam + k, double(m_capacity));
    }

    if (seeder) {
        if (m_productKind == LiquidKind || m_productKind == NH3Kind) {
            // Both parameters are written in either case, so a tank set to "None" does not keep
            // the index of its former pump.
            if (m_pump < 1) {
                GPSSetupRows::SetParam(PumpAssignedParam + k, false);
                GPSSetupRows::SetParam(PumpIndexParam + k, NoPump);
            } else {
                GPSSetupRows::SetParam(PumpAssignedParam + k, true);
                GPSSetupRows::SetParam(PumpIndexParam + k, m_pump - 1);
            }
        } else if (m_productKind == GranularKind && ScalesConfiguration()
                   && ConsoleParam(ScalesModeParam).toInt() == MultipleScalesMode) {
            GPSSetupRows::SetParam(ScalesParam + k, m_calibrationScales);
        }
        if (ConsoleParam(SeederTankCountParam).toInt() > 1)
            GPSSetupRows::SetParam(TankEnabledParam + k, m_tankEnabled);
        GPSSetupRows::SetParam(EmptySensorPolarityParam + k, m_emptySensorPolarity);
        GPSSetupRows::SetParam(EmptySensorParam + k, m_emptySensorEnabled);
    }
    if (TBaseECURateLogic *logic = ChannelLogic(k))
        logic->OnSettingsChanged();
    if (m_onOffTimesUsed && m_perTankTimes) {
        GPSSetupRows::SetParam(OnTimeParam + k, double(m_onTime));
        GPSSetupRows::SetParam(OffTimeParam + k, double(m_offTime));
    }
}

// Adds to the base's answer that a seeder with several bins must have at least one enabled. It
// reads the stored parameters and not the members, so bins on the other tabs count too.
bool TImplementSettingsTank::SafeToCloseWindow()
{
    const bool ok = TImplementInlineEdit::SafeToCloseWindow();
    if (!ok || !IsSeeder())
        return ok;
    const int bins = ConsoleParam(SeederTankCountParam).toInt();
    if (bins > 1) {
        bool anyEnabled = false;
        for (int bin = 0; bin < std::min(bins, MaxTanks); ++bin)
            anyEnabled = anyEnabled || ConsoleParam(TankEnabledParam + bin).toBool();
        if (!anyEnabled) {
            m_invalidSettingsDialog->SetMessage(
                m_binNaming ? tr("There must be at least 1 bin enabled. Please enable a bin.")
                            : tr("There must be at least 1 tank enabled. Please enable a tank."));
            m_invalidSettingsDialog->ShowWindow(false);
            return false;
        }
    }
    // Reached only when closing is allowed; a refused close leaves the calibration drive
    // unchecked.
    if (TFeatureManager *features = ConsoleFeatures())
        features->CheckCalibrationDrive();
    return ok;
}

// The text passed in is ignored: the title is built from the active page and the naming choices,
// and the tooltip below does the same for its own index.
QString TImplementSettingsTank::GetScreenTitle(const QString &)
{
    return BuildTitle(GetActivePropertyPage(), 3);
}

QString TImplementSettingsTank::GetIndexedButtonTooltip(int index, const QString &)
{
    return BuildTitle(index, 2);
}

// Page -1 is the general tab, which has no tank to name, so it gets the text for all tanks of the
// product kind; other pages pass an empty text.
QString TImplementSettingsTank::BuildTitle(int page, int flags) const
{
    return TSetupManager::GetScreenTitle(GetSetupTitleBase(), page, flags, m_useProductAsName,
                                         page == -1 ? GetAllTanksText() : QString());
}

QString TImplementSettingsTank::GetSetupTitleBase() const
{
    return m_binNaming ? tr("Bin Setup") : tr("Tank Setup");
}

QString TImplementSettingsTank::GetAllTanksText() const
{
    // Only kind 0 and granular follow the bin or tank wording; liquid and NH3 are called tanks
    // whatever was chosen. An unknown kind gives an empty text.
    switch (m_productKind) {
    case 0: return m_binNaming ? tr("All Bins") : tr("All Tanks");
    case LiquidKind: return tr("All Liquid Tanks");
    case GranularKind: return m_binNaming ? tr("All Granular Bins") : tr("All Granular Tanks");
    case NH3Kind: return tr("All NH3 Tanks");
    default: return QString();
    }
}
