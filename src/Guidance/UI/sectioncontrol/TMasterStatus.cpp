#include "TMasterStatus.h"

#include "ConsoleAccess.h"
#include "ConsoleNumbers.h"
#include "ControllersNumbers.h"
#include "FeatureQueries.h"
#include "PopupWindowGlobals.h"
#include "ScreenGlobals.h"
#include "TBaseECUDeviceLogic.h"
#include "TBaseECULogic.h"
#include "TBaseECURateLogic.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TLabel.h"
#include "TMasterSwitchAlarmsWindow.h"
#include "TScreen.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QFont>
#include <QGridLayout>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr EParamID MasterStatusControllerTypeParam = EParamID(6565);
constexpr EParamID DrillChannelCountParam = EParamID(9589);
constexpr EParamID ReadyComponentsParam = EParamID(6568);
constexpr EParamID DownForceDriveParam = EParamID(9588);

constexpr EFeature TaskStartFeature = EFeature(104);

constexpr int IsobusController = 1;
constexpr int FirstDrillChannel = 8;

enum EMasterStatusRow
{
    GPSRow = 0,
    JobRow = 1,
    ConsoleRow = 2,
    ImplementRow = 3,
    VehicleRow = 4,
    OnRoadRow = 5,
    SynchronizedRow = 6,
    CalibratedRow = 7,
    FanSpeedRow = 8,
    NH3Row = 9,
    DownForceRow = 10,
};

} // namespace

TMasterStatus::TMasterStatus(QWidget *parent)
    : TPopupWindow(parent)
    , m_RedBar(QStringLiteral(":/Images/Resources/popup_window_redbar.png"))
    , m_GreenBar(QStringLiteral(":/Images/Resources/popup_window_greenbar.png"))
    , m_GreyBar(QStringLiteral(":/Images/Resources/popup_window_greybar.png"))
{
    m_RowContainer.setParent(this);
    GetContentLayout()->addWidget(&m_RowContainer);
    // Stays up on its own while the canvases change under it.
    SetFollowCanvasVisibility(false);
}

TMasterStatus::~TMasterStatus()
{
    delete m_AlarmsWindow;
}

void TMasterStatus::Setup()
{
    SetTitle(tr("Master Switch Status"));
    TPopupWindow::Setup();
    if (SCREEN_HEIGHT == 272) {
        setFixedSize(SCREEN_WIDTH - WINDOW_TOOLBAR_WIDTH - 3, 269);
        move(3, std::max(3, (272 - height()) / 2));
    } else {
        setFixedWidth(300);
    }

    QPushButton *ok = AddButton(QString());
    SetIcon(0, QStringLiteral("icon-tick-larger"), SharedPixmapId(5), SharedPixmapId(6));
    // Where the tick is not among the resources, the face says what it does.
    if (ok->icon().isNull())
        ok->setText(tr("OK"));
    connect(ok, &QPushButton::clicked, this, &TWindow::HideWindow);
    QPushButton *alarms = AddButton(QString());
    SetIcon(1, QStringLiteral("MasterSwitchAlarms"), SharedPixmapId(7), SharedPixmapId(8));
    connect(alarms, &QPushButton::clicked, this, &TMasterStatus::OnMasterSwitchShowAlarms);
    SetButtonVisibility(1, true);
    alarms->setToolTip(tr("Number of active alarms"));

    // White rows need the status windows' dark face under them: the pop-up's own face is
    // light.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, 255));
    palette.setColor(QPalette::Window, statusWindowColor);
    setPalette(palette);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    font.setWeight(QFont::Normal);
    auto *grid = new QGridLayout(&m_RowContainer);
    grid->setSpacing(3);
    for (int row = 0; row < RowCount; ++row) {
        m_BarLabels[row] = new TLabel(&m_RowContainer);
        m_BarLabels[row]->setPixmap(m_GreyBar);
        m_BarLabels[row]->setContentsMargins(0, 0, 0, 0);
        m_BarLabels[row]->setFixedSize(32, 14);
        grid->addWidget(m_BarLabels[row], row, 0);
        m_TextLabels[row] = new TLabel(&m_RowContainer);
        m_TextLabels[row]->setFont(font);
        m_TextLabels[row]->setWordWrap(true);
        m_TextLabels[row]->setContentsMargins(0, 0, 0, 0);
        grid->addWidget(m_TextLabels[row], row, 1);
        m_RowEnabled[row] = true;
        m_Bars[row] = GreyBar;
        SetIndicatorState(row, false);
    }

    const struct
    {
        int row;
        const char *text;
    } texts[] = {
        {GPSRow, QT_TR_NOOP("GPS Received")},
        {ConsoleRow, QT_TR_NOOP("Console Ready")},
        {ImplementRow, QT_TR_NOOP("Implement Loaded")},
        {VehicleRow, QT_TR_NOOP("Vehicle Loaded")},
        {OnRoadRow, QT_TR_NOOP("On Road")},
        {SynchronizedRow, QT_TR_NOOP("ECU Synchronized")},
        {CalibratedRow, QT_TR_NOOP("Implement Calibrated")},
        {FanSpeedRow, QT_TR_NOOP("Fan Speed To Start")},
        {NH3Row, QT_TR_NOOP("NH3 Warning Acknowledged")},
        {DownForceRow, QT_TR_NOOP("Down Force Drive Set")},
        {TaskStartedRow, QT_TR_NOOP("Task Started")},
    };
    for (const auto &text : texts)
        m_TextLabels[text.row]->setText(tr(text.text));

    for (int row = GPSRow; row <= VehicleRow; ++row)
        SetIndicatorState(row, true);
    SetIndicatorState(OnRoadRow, IsFeatureAvailable(OnRoadFeature));

    UseTimer(100);
    connect(GetTimer(), &QTimer::timeout, this, &TMasterStatus::OnRefresh);
    UpdateAlarmButton();
}

void TMasterStatus::SetIndicatorEnabled(int row, bool enabled)
{
    SetupIfRequired();
    if (row >= 0 && row < RowCount)
        m_RowEnabled[row] = enabled;
}

void TMasterStatus::SetIndicatorState(int row, bool on)
{
    if (row < 0 || row >= RowCount || !m_BarLabels[row])
        return;
    const bool shown = m_RowEnabled[row] && on;
    m_BarLabels[row]->setVisible(shown);
    m_TextLabels[row]->setVisible(shown);
}

QString TMasterStatus::GetIndicatorText(int row) const
{
    return row >= 0 && row < RowCount && m_TextLabels[row] ? m_TextLabels[row]->text() : QString();
}

bool TMasterStatus::IsIndicatorShown(int row) const
{
    return row >= 0 && row < RowCount && m_TextLabels[row] && !m_TextLabels[row]->isHidden();
}

int TMasterStatus::GetIndicatorColour(int row) const
{
    return row >= 0 && row < RowCount ? m_Bars[row] : GreyBar;
}

void TMasterStatus::SetBar(int row, EBar bar)
{
    m_Bars[row] = bar;
    m_BarLabels[row]->setPixmap(bar == GreenBar ? m_GreenBar : bar == RedBar ? m_RedBar : m_GreyBar);
}

void TMasterStatus::showEvent(QShowEvent *event)
{
    OnRefresh();
    UpdateIndicatorVisibility();
    const QSize content = GetContentSizeForWindowSize(size());
    m_RowContainer.setFixedWidth(content.width());
    const int rowsHeight = m_RowContainer.heightForWidth(content.width());
    m_RowContainer.setFixedHeight(rowsHeight > 0 ? rowsHeight : m_RowContainer.sizeHint().height());
    setFixedHeight(std::min(WINDOW_MAX_HEIGHT, POPUP_WINDOW_TITLEBAR_HEIGHT + STANDARD_BUTTON_HEIGHT
                                                   + m_RowContainer.height() + 2 * POPUP_WINDOW_FRAME_BORDER_HEIGHT));
    // A window of its own would open in the panel's corner, over the navigation buttons:
    // it stands in the middle of the screen instead.
    if (SCREEN_HEIGHT != 272 && isWindow() && MainScreen)
        ReCentre(MainScreen);
    TPopupWindow::showEvent(event);
}

void TMasterStatus::UpdateIndicatorVisibility()
{
    if (!m_BarLabels[0])
        return;
    const int type = ConsoleParam(MasterStatusControllerTypeParam).toInt();
    const int kind = ConsoleParam(ImplementKindParam).toInt();
    SetIndicatorState(SynchronizedRow, type == IsobusController);
    if (type == 0) {
        SetIndicatorState(CalibratedRow, true);
        SetIndicatorState(FanSpeedRow, false);
        SetIndicatorState(NH3Row, false);
    } else if (type == SeederController) {
        SetIndicatorState(CalibratedRow, true);
        const bool nh3 = VerdaControllerPtr && VerdaControllerPtr->HasRateChannelOfType();
        SetIndicatorState(FanSpeedRow, kind == SeederKind);
        SetIndicatorState(NH3Row, kind == SeederKind && nh3);
    } else {
        SetIndicatorState(CalibratedRow, false);
        SetIndicatorState(FanSpeedRow, false);
        SetIndicatorState(NH3Row, false);
    }
    const int shown = std::min(int(m_ComponentStates.size()), MaxComponentRows);
    for (int i = 0; i < MaxComponentRows; ++i)
        SetIndicatorState(FirstComponentRow + i, i < shown && type != NoController);
}

void TMasterStatus::OnRefresh()
{
    SetupIfRequired();
    TVerdaController *controller = VerdaControllerPtr;
    if (!controller)
        return;
    TFeatureManager *features = controller->GetFeatureManager();
    TBaseECUDeviceLogic *sectionControl = features ? features->GetDeviceLogic() : nullptr;

    const bool taskData = controller->IsTaskDataEnabled();
    m_TextLabels[JobRow]->setText(taskData ? tr("Task Selected") : tr("Job Loaded"));
    const bool taskRowWanted = taskData && !IsFeatureEnabled(TaskStartFeature);
    SetIndicatorState(TaskStartedRow, taskRowWanted);

    const bool gps = controller->IsGPSTimeValid();
    const bool job = controller->IsJobActive();
    SetBar(GPSRow, gps ? GreenBar : GreyBar);
    SetBar(JobRow, job ? GreenBar : gps ? RedBar : GreyBar);
    if (taskRowWanted)
        SetBar(TaskStartedRow, job ? (controller->IsTaskActive() ? GreenBar : RedBar) : GreyBar);

    // The readiness check gives no reason text of its own.
    const QString reason;
    SetBar(ConsoleRow, controller->IsSectionControlPermitted(0));
    SetBar(ImplementRow, controller->HasImplementProfile());
    SetBar(VehicleRow, controller->HasVehicleProfile());
    SetBar(OnRoadRow, !controller->IsOnRoadMode());

    const int type = ConsoleParam(MasterStatusControllerTypeParam).toInt();
    if (type == IsobusController) {
        SetBar(SynchronizedRow, features && features->IsControllerReady());
    } else if (type != NoController) {
        SetBar(CalibratedRow, controller->IsImplementCalibrated());
        if (ConsoleParam(ImplementKindParam).toInt() == SeederKind) {
            SetBar(FanSpeedRow, controller->IsFanSpeedSufficient());
            SetBar(NH3Row, controller->IsPending());
            if (ConsoleParam(DownForceDriveParam).toBool() && sectionControl) {
                SetIndicatorState(DownForceRow, true);
                SetBar(DownForceRow, sectionControl->GetDriveAssignment(1) >= 0);
            } else {
                SetIndicatorState(DownForceRow, false);
            }
        }
        RefreshComponents(type);
    }
    SetAlarmList(reason.isEmpty() ? QStringList() : QStringList(reason));
}

void TMasterStatus::RefreshComponents(int type)
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    m_ComponentNames.clear();
    m_ComponentStates.clear();
    const auto merge = [this](const QStringList &names, const QList<bool> &states) {
        for (int i = 0; i < names.size() && i < states.size(); ++i) {
            if (!m_ComponentNames.contains(names.at(i))) {
                m_ComponentNames.append(names.at(i));
                m_ComponentStates.append(states.at(i));
            }
        }
    };
    if (features) {
        const int tanks = ConsoleParam(TankCountParam).toInt();
        for (int tank = 0; tank < tanks; ++tank) {
            TBaseECURateLogic *channel = features->GetRateLogic(tank);
            if (channel && ConsoleParam(ChannelEnabledParam + tank).toBool())
                merge(channel->GetComponentNames(true), channel->GetComponentStates());
        }
        if (ConsoleParam(DrillControlParam).toBool()) {
            const int drills = ConsoleParam(DrillChannelCountParam).toInt();
            for (int drill = 0; drill < drills; ++drill) {
                if (TBaseECURateLogic *channel = features->GetRateLogic(drill + FirstDrillChannel))
                    merge(channel->GetComponentNames(true), channel->GetComponentStates());
            }
        }
        const int booms = ConsoleParam(BoomCountParam).toInt();
        for (int boom = 0; boom < booms; ++boom) {
            if (TBaseECULogic *logic = features->GetECULogic(boom))
                merge(logic->GetComponentNames(true), logic->GetComponentStates());
        }
    }

    const bool readyWord = type == SeederController && ConsoleParam(ReadyComponentsParam).toInt() == 1;
    const QString suffix = readyWord ? tr("Ready") : tr("Connected");
    if (type == SeederController && ConsoleParam(ReadyComponentsParam).toInt() == 0 && features && !m_ComponentStates.isEmpty())
        m_ComponentStates[0] = features->IsControllerReady();
    for (int i = 0; i < m_ComponentNames.size() && i < MaxComponentRows; ++i) {
        m_TextLabels[FirstComponentRow + i]->setText(m_ComponentNames.at(i) + QLatin1Char(' ') + suffix);
        SetBar(FirstComponentRow + i, m_ComponentStates.at(i));
    }
}

void TMasterStatus::SetAlarmList(const QStringList &alarms)
{
    m_AlarmList = alarms;
    UpdateAlarmButton();
}

void TMasterStatus::SetAlarm(const QString &alarm)
{
    SetAlarmList(QStringList(alarm));
}

void TMasterStatus::UpdateAlarmButton()
{
    if (QPushButton *button = GetAlarmsButton()) {
        // Beside its icon the count says enough; where the icon is not among the
        // resources, a bare number would not say what it counts.
        if (button->icon().isNull())
            button->setText(tr("Alarms: %1").arg(m_AlarmList.size()));
        else
            button->setText(tr("%1").arg(m_AlarmList.size()));
        button->setEnabled(!m_AlarmList.isEmpty());
    }
}

void TMasterStatus::OnMasterSwitchShowAlarms()
{
    if (!m_AlarmsWindow)
        m_AlarmsWindow = new TMasterSwitchAlarmsWindow(nullptr);
    m_AlarmsWindow->SetAlarms(m_AlarmList);
    m_AlarmsWindow->ShowWindow(false);
}
