/*
 * Switches drill control on and off and sets its lift and lower times, relay mode and outputs. The
 * switch, the relay mode and the outputs are written as soon as they are edited, while the two
 * times stay in members until the page closes and are then kept as section times of the down force
 * boom. RefreshProperties decides which rows show, from the switch, the seeder maker, the user
 * level and the device logic, and it also fills the output lists that turn a chosen row index into
 * an output number. SwitchDrillControl carries the side effects on booms, outputs and master
 * switch.
 */
#include "TSeederSettingsDrillControl.h"

#include "EImplementBoomType.h"
#include "GPSSetupRows.h"
#include "SeederChannelRows.h"
#include "SeederOutputs.h"
#include "SetupShared.h"
#include "TAppUserLevels.h"
#include "TBaseECUDeviceLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TMessageDialog.h"
#include "TVerdaController.h"

#include <QPixmap>

namespace {

constexpr int RelayOutputCheckParam = 9582;
constexpr int SingleRelayOutputParam = 9584;
constexpr int GangedRelayOutputParam = 9585;
constexpr int RelayModeParam = 9586;
constexpr int DownForceChannelsParam = 9589;
constexpr int BoomEnabledParam = 66;
constexpr int DownForceSettingParam = 6824;
constexpr int DownForceNameParam = 6833;
constexpr int DownForceBoomParam = 6851;
constexpr int FirstRelayModuleParam = 6639;
constexpr int RelayModuleCount = 6;
constexpr int DrillMasterSwitchEnabledParam = 9635;
constexpr int QuickDepthParam = 12179;
constexpr int VirtualMasterSwitch = 0;

constexpr int QuickDepthControl = 102;

// Without a configuration manager the result is an invalid QVariant, which reads as 0 when
// converted to a number.
QVariant Indexed(int id, int boom)
{
    return ConfigManager ? ConfigManager->GetParamIndexed2(EParamID(id), boom, 0) : QVariant();
}

void SetIndexed(int id, int boom, const QVariant &value)
{
    if (ConfigManager)
        ConfigManager->SetParamIndexed(EParamID(id), boom, 0, value, true);
}

// The module flags are six consecutive parameters, 6639 to 6644; one that is set is enough.
bool AnyRelayModule()
{
    for (int module = 0; module < RelayModuleCount; ++module) {
        if (SeederChannelRows::BoolParam(FirstRelayModuleParam + module))
            return true;
    }
    return false;
}

// Single and ganged mode each remember their own lift/lower output. The answer follows the mode
// stored at the time of the call, so saving an output has to come before a mode change to land
// with the old mode.
int RelayOutputParam()
{
    return SeederChannelRows::IntParam(RelayModeParam) != 0 ? GangedRelayOutputParam : SingleRelayOutputParam;
}

} // namespace

TSeederSettingsDrillControl::TSeederSettingsDrillControl(QWidget *parent, TAppUserLevels *userLevels)
    : TInlineEdit(parent, true)
    , m_UserLevels(userLevels)
{
}

void TSeederSettingsDrillControl::Setup()
{
    // Made without a text; SwitchDrillControl sets one each time before showing it.
    m_MasterSwitchDialog =
        new TMessageDialog(this, tr("Master Switch Updated"), QString(), TMessageDialog::OkDialog, false, QPixmap());
    TInlineEdit::Setup();
}

void TSeederSettingsDrillControl::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    setWindowTitle(SeederOutputs::Title(tr("Drill Control Setup")));
    if (!m_RowsBuilt) {
        m_RowsBuilt = true;
        setProperties();
    }
    RestoreSettings();
    TInlineEdit::showEvent(event);
}

void TSeederSettingsDrillControl::setProperties()
{
    GPSSetupRows::MakeChoice(m_Rows[DrillControlRow], tr("Drill Control"), {tr("Disabled"), tr("Enabled")},
                             {QStringLiteral("DrillControl-disabled"), QStringLiteral("DrillControl-enabled")});
    SeederChannelRows::Show(m_Rows[DrillControlRow], m_DrillControlEnabled);
    TEditProperty &lift = m_Rows[LiftTimeRow];
    GPSSetupRows::MakeNumber(lift, tr("Lift Time"), 0, 10.0, QStringLiteral("DrillLiftTime"));
    lift.Step = 0.1;
    lift.Precision = 1;
    SeederChannelRows::Show(lift, m_LiftTime);
    // Copies the finished lift row, so that step and precision carry over; only the label, the
    // upper limit, the icon and the value differ. Anything set on the lift row after this line is
    // not shared.
    m_Rows[LowerTimeRow] = lift;
    m_Rows[LowerTimeRow].Label = tr("Lower Time");
    m_Rows[LowerTimeRow].Maximum = 15.0;
    GPSSetupRows::SetIcons(m_Rows[LowerTimeRow], {QStringLiteral("DrillLowerTime")});
    SeederChannelRows::Show(m_Rows[LowerTimeRow], m_LowerTime);
    GPSSetupRows::MakeChoice(m_Rows[RelayModeRow], tr("PX-47 Relay Mode"), {tr("Single"), tr("Ganged Pair")},
                             {QStringLiteral("ZephonRelayMode")});
    m_Rows[RelayModeRow].Shown = SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam) != VezirorevMaker;
    // The output rows start without options; RefreshProperties fills them from the device logic.
    GPSSetupRows::MakeChoice(m_Rows[LiftLowerRow], tr("Lift/Lower Relay"), {}, {QStringLiteral("LiftLowerRelay")});
    GPSSetupRows::MakeChoice(m_Rows[QuickDepthRow], tr("Quick Depth Adjustment Drive"), {}, {QStringLiteral("QDA")});
    m_Rows[QuickDepthRow].Shown = SeederChannelRows::BoolParam(QuickDepthParam) && m_UserLevels &&
                                  m_UserLevels->IsControlAccessible(EControl(QuickDepthControl));
    TInlineEdit::setProperties(m_Rows.data(), RowCount);
}

// The number of the first down force boom, or -1 when there is none or the feature manager is
// missing. Callers must test for -1 before using it as an index.
int TSeederSettingsDrillControl::DownForceBoom()
{
    TFeatureManager *features = GPSSetupRows::Features();
    if (!features)
        return -1;
    // The leading :: is needed: inside the class the plain name means this method, not the boom
    // type.
    const auto booms = features->GetBoomsOfTypes({::DownForceBoom});
    return booms.isEmpty() ? -1 : booms.first().first;
}

void TSeederSettingsDrillControl::RestoreSettings()
{
    m_DrillControlEnabled = SeederChannelRows::BoolParam(DrillControlParam);
    const int boom = DownForceBoom();
    if (boom >= 0) {
        // The lift time is the boom's section off time and the lower time its section on time.
        // Without a boom both members keep the values they had.
        m_LiftTime = float(Indexed(SectionOffTimeParam, boom).toDouble());
        m_LowerTime = float(Indexed(SectionOnTimeParam, boom).toDouble());
    }
    RefreshProperties();
}

// Only the times are left to store here, since the other rows write their settings when edited.
void TSeederSettingsDrillControl::StoreSettings()
{
    const int boom = DownForceBoom();
    if (boom < 0)
        return;
    SetIndexed(SectionOffTimeParam, boom, double(m_LiftTime));
    SetIndexed(SectionOnTimeParam, boom, double(m_LowerTime));
}

bool TSeederSettingsDrillControl::SafeToCloseWindow()
{
    StoreSettings();
    return TInlineEdit::SafeToCloseWindow();
}

void TSeederSettingsDrillControl::RefreshProperties()
{
    // Until setProperties has registered the rows there is nothing to fill, so only the base class
    // refreshes.
    if (GetPropertyCount() != RowCount) {
        TInlineEdit::RefreshProperties();
        return;
    }
    TBaseECUDeviceLogic *logic = SeederOutputs::OutputLogic();
    SeederChannelRows::Show(m_Rows[DrillControlRow], m_DrillControlEnabled);
    // The times are the down-force boom's: without one a time typed here would be kept
    // nowhere, so neither is offered.
    const bool timesKept = DownForceBoom() >= 0;
    if (m_DrillControlEnabled && timesKept) {
        SeederChannelRows::Show(m_Rows[LowerTimeRow], m_LowerTime);
    } else {
        m_Rows[LiftTimeRow].Shown = false;
        m_Rows[LowerTimeRow].Shown = false;
    }
    if (m_DrillControlEnabled && logic) {
        const bool vezirorev = SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam) == VezirorevMaker;
        // The relay mode is offered only when a relay module is present and the maker is not
        // VezirorevMaker.
        if (!vezirorev && AnyRelayModule())
            SeederChannelRows::Show(m_Rows[RelayModeRow], SeederChannelRows::IntParam(RelayModeParam));
        else
            m_Rows[RelayModeRow].Shown = false;
        const int level = m_UserLevels ? m_UserLevels->GetUserLevel() : 0;
        const bool dealer = level == 3 || level == 4;
        // The lift time needs user level 3 or 4 as well as a boom to keep it; the lower time above
        // needs only the boom.
        SeederChannelRows::Show(m_Rows[LiftTimeRow], m_LiftTime, dealer && timesKept);
        // The returned list runs parallel to the row's options, so OnFinishedEditing can look up
        // the output by the chosen index.
        m_LiftLowerOutputs = SeederOutputs::ShowOutputs(m_Rows[LiftLowerRow], *logic, SeederOutputs::LiftLowerFunction);
        // Set after ShowOutputs so that this condition has the last word on whether the row shows.
        m_Rows[LiftLowerRow].Shown = !vezirorev || dealer;
        if (vezirorev) {
            m_QdaOutputs = SeederOutputs::ShowOutputs(m_Rows[QuickDepthRow], *logic, SeederOutputs::QuickDepthFunction);
            m_Rows[QuickDepthRow].Shown = SeederChannelRows::BoolParam(QuickDepthParam) && m_UserLevels &&
                                          m_UserLevels->IsControlAccessible(EControl(QuickDepthControl));
        } else {
            m_Rows[QuickDepthRow].Shown = false;
        }
    } else {
        for (int row : {RelayModeRow, LiftLowerRow, QuickDepthRow})
            m_Rows[std::size_t(row)].Shown = false;
    }
    TInlineEdit::RefreshProperties();
}

// The parameter is written first, then the down force boom is enabled or disabled with it.
// Switching on also sets up that boom and brings back the remembered lift/lower output; switching
// off remembers the output and releases it.
void TSeederSettingsDrillControl::SwitchDrillControl(bool on)
{
    TBaseECUDeviceLogic *logic = SeederOutputs::OutputLogic();
    m_DrillControlEnabled = on;
    GPSSetupRows::SetParam(DrillControlParam, on);
    const int booms = SeederChannelRows::IntParam(BoomCountParam);
    // Only the first down-force channel has parameters of its own: the next numbers
    // belong to the rate channels (channel 0's name, input block and so on).
    const int channels = qMin(SeederChannelRows::IntParam(DownForceChannelsParam), 1);
    for (int k = 0; k < channels; ++k) {
        const int boom = SeederChannelRows::IntParam(DownForceBoomParam + k);
        // The boom number is added to the parameter number, so one outside 0 to the boom count
        // would write to a parameter that is not a boom's.
        if (boom >= 0 && boom < booms)
            GPSSetupRows::SetParam(BoomEnabledParam + boom, on);
    }
    if (on) {
        // The down force boom takes over the width of boom 0's first section.
        const double width = ConfigManager ? ConfigManager->GetParamIndexed2(EParamID(SectionWidthParam), 0, 0).toDouble()
                                           : 0.0;
        // The full count serves only the name: with 1 channel it is "Down Force", with 3 the first
        // becomes "Down Force 1". The loop itself still handles one channel at most.
        const int count = SeederChannelRows::IntParam(DownForceChannelsParam);
        for (int k = 0; k < channels; ++k) {
            GPSSetupRows::SetParam(DownForceSettingParam + k, 10);
            GPSSetupRows::SetParam(DownForceNameParam + k, count == 1 ? tr("Down Force") : tr("Down Force %1").arg(k + 1));
            const int boom = SeederChannelRows::IntParam(DownForceBoomParam + k);
            if (boom < 0 || boom >= booms)
                continue;
            SetIndexed(SectionWidthParam, boom, width);
            // The running controller is told as well as the configuration, so that both hold the
            // same width.
            if (VerdaControllerPtr)
                VerdaControllerPtr->UpdateSwathWidth(boom, width);
        }
        const int output = SeederChannelRows::IntParam(RelayOutputParam());
        // RefreshProperties fills this list only while drill control is on, so at the moment of
        // switching on it may be empty or old and is fetched again.
        if (logic)
            m_LiftLowerOutputs = logic->GetSettingValues(SeederOutputs::LiftLowerFunction);
        // -1 when the remembered output is no longer on offer; the row then has no choice and the
        // device setting is left alone.
        const int index = m_LiftLowerOutputs.indexOf(output);
        GPSSetupRows::SetValue(m_Rows[LiftLowerRow], index);
        if (index >= 0 && logic)
            logic->SetSetting(SeederOutputs::LiftLowerFunction, output);
        if (SeederChannelRows::IntParam(SeederChannelRows::SeederMakerParam) == VezirorevMaker) {
            // The drill's lift and lower now does what the implement's master switch did.
            QString message;
            // Both changes can apply at once, so their sentences are joined into one message. When
            // neither applies, no dialog appears.
            if (SeederChannelRows::BoolParam(DrillMasterSwitchEnabledParam)) {
                GPSSetupRows::SetParam(DrillMasterSwitchEnabledParam, false);
                message += tr("Implement Master Switch has been disabled. ");
            }
            if (SeederChannelRows::IntParam(MasterSwitchSourceParam) == ImplementMasterSwitch) {
                GPSSetupRows::SetParam(MasterSwitchSourceParam, VirtualMasterSwitch);
                if (GPSSetupRows::Features() && logic)
                    logic->SetMasterSwitchOn(false);
                message += tr("Master Switch Source has been changed to Virtual.");
            }
            if (!message.isEmpty() && m_MasterSwitchDialog) {
                m_MasterSwitchDialog->SetMessage(message);
                m_MasterSwitchDialog->ShowWindow(false);
            }
        }
    } else if (logic) {
        // Kept for the mode in force, so that switching on again restores it.
        const int output = logic->GetSetting(SeederOutputs::LiftLowerFunction);
        // An output of -1 means none was assigned, and the one remembered earlier is kept. The
        // reading has to come before the next step, which sets the device to -1.
        if (output >= 0)
            GPSSetupRows::SetParam(RelayOutputParam(), output);
        logic->SetSetting(SeederOutputs::LiftLowerFunction, -1);
    }
    // Called last, so the menus are updated after the parameters have their new values.
    UpdateSetupMenus();
}

double TSeederSettingsDrillControl::OnFinishedEditing()
{
    const float value = float(TInlineEdit::OnFinishedEditing());
    // The list rows use the value as an option index, the time rows as the number itself.
    const int index = SeederChannelRows::Whole(value);
    TBaseECUDeviceLogic *logic = SeederOutputs::OutputLogic();
    switch (GetEditedRow()) {
    case DrillControlRow: SwitchDrillControl(value != 0.0f); break;
    case LiftTimeRow: m_LiftTime = value; break;
    case LowerTimeRow: m_LowerTime = value; break;
    case RelayModeRow:
        // Choosing the mode already in force changes nothing, so the assigned output is not
        // cleared needlessly.
        if (index != SeederChannelRows::IntParam(RelayModeParam)) {
            const int check = SeederChannelRows::IntParam(RelayOutputCheckParam);
            if (check >= 5 && check <= 10 && logic)
                logic->SetSetting(SeederOutputs::LiftLowerFunction, -1);
            GPSSetupRows::SetParam(RelayModeParam, index);
        }
        break;
    case LiftLowerRow:
        // The index is checked against the list because the list can be empty, for example before
        // any refresh with device logic.
        if (index >= 0 && index < m_LiftLowerOutputs.size()) {
            const int output = m_LiftLowerOutputs.at(index);
            if (logic)
                logic->SetSetting(SeederOutputs::LiftLowerFunction, output);
            GPSSetupRows::SetParam(SingleRelayOutputParam, output);
        }
        break;
    case QuickDepthRow:
        // The list is filled only for VezirorevMaker; while it is empty no index passes and
        // nothing is sent.
        if (logic && index >= 0 && index < m_QdaOutputs.size())
            logic->SetSetting(SeederOutputs::QuickDepthFunction, m_QdaOutputs.at(index));
        break;
    default: break;
    }
    // Runs after the switch because an edit, above all of drill control itself, can change which
    // rows show and which outputs they offer.
    RefreshProperties();
    return 0;
}
