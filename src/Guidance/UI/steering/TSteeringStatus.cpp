/*
 * Runs the pop-up that explains why steering will not engage and counts the active alarms. Two
 * flows meet in it: the trouble-code signal updates m_AlarmCount, and a timer tick or a show runs
 * OnRefresh, which carries the count to the alarms button and has the status widget redraw its
 * conditions. The button opens the alarms list, and showing this window hides that list again.
 */
#include "TSteeringStatus.h"

#include "ConsoleNumbers.h"
#include "PopupWindowGlobals.h"
#include "ScreenGlobals.h"
#include "SteeringScreens.h"
#include "TConfigManager.h"
#include "TGuidanceInfoProxy.h"
#include "TScreenNavigator.h"
#include "TSteeringAPI.h"
#include "TSteeringStatusWidget.h"
#include "TVerdaController.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr int SteeringAlarmClass = 1;
constexpr int PvedCode = 1055;

// Engage states in which the status has nothing more to tell: ready, engaged, or the
// link's own state.
bool IsReadyOrEngaged(int state)
{
    return state == 2 || state == 3 || state == 4;
}

} // namespace

TSteeringStatus::TSteeringStatus(QWidget *parent)
    : TPopupWindow(parent)
{
    SteeringScreens::SetWhiteText(this, true);
}

TSteeringStatus::~TSteeringStatus() = default;

// The class test comes first and also rejects every code while there is no manager. With an
// interface, code 1055 is decided by the controller name alone; without one it falls through to
// the range test and passes, since 1055 is below 8500.
bool TSteeringStatus::IsSteeringAlarm(const TComponentCodePair &pair)
{
    if (!TroubleCodeManager || TroubleCodeManager->GetTroubleCodeClass(pair.component, pair.code) != SteeringAlarmClass)
        return false;
    if (pair.code == PvedCode) {
        if (const TSteeringAPI *steering = SteeringScreens::SteeringInterface())
            return steering->GetControllerName() == QLatin1String("PVED");
    }
    return pair.code < 8500 || pair.code > 8509;
}

void TSteeringStatus::Setup()
{
    TPopupWindow::Setup();
    SetTitle(tr("Steering Status"));
    AddButton(QString());
    AddButton(QString());
    SetIcon(0, QStringLiteral("icon-tick-larger"), SharedPixmapId(5), SharedPixmapId(6));
    connect(GetButton(0), &QPushButton::clicked, this, &TSteeringStatus::OnOK);
    SetIcon(1, QStringLiteral("SteeringAlarms"), SharedPixmapId(7), SharedPixmapId(8));
    QPushButton *alarms = GetButton(1);
    alarms->setToolTip(tr("Number of active steering alarms", "ToolTip"));
    connect(alarms, &QPushButton::clicked, this, &TSteeringStatus::OnAlarms);
    SetButtonVisibility(1, true);

    const int language = ConfigManager ? ConfigManager->GetParam(LanguageParam).toInt() : 0;
    const bool smallPanel = SCREEN_HEIGHT == 272;
    // Height 272 gives two compact columns, roomy when the language is not 0; height 600 gives two
    // columns with normal spacing; other heights give a single column.
    m_StatusWidget = new TSteeringStatusWidget(smallPanel || SCREEN_HEIGHT == 600, smallPanel,
                                               language != 0 && smallPanel, this);
    GetContentLayout()->addWidget(m_StatusWidget);

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    m_StatusWidget->setFont(font);
    m_StatusWidget->setVisible(true);
    // The fonts go on before the sizes below are worked out, because text and button heights
    // depend on them.
    for (QWidget *child : findChildren<QWidget *>())
        child->setFont(font);

    UseTimer(2000);
    connect(GetTimer(), &QTimer::timeout, this, &TSteeringStatus::OnRefresh);
    if (TroubleCodeManager)
        connect(TroubleCodeManager, &TTroubleCodeManager::activeTroubleCodes, this,
                &TSteeringStatus::UpdateNumErrors);

    if (smallPanel) {
        setFixedSize(SCREEN_WIDTH - WINDOW_TOOLBAR_WIDTH - 3, 269);
        m_StatusWidget->setFixedSize(GetContentSizeForWindowSize(size()));
        move(3, qMax(3, (272 - height()) / 2));
    } else {
        setFixedWidth(SCREEN_HEIGHT == 600 ? 375 : 260);
        const QSize content = GetContentSizeForWindowSize(size());
        // The height is built from the inside out: the window's fixed width gives the content
        // width, that less the margins gives the height of the rows, and the frame, the title bar
        // and the taller of the two buttons are added. The width must therefore be fixed first.
        const QMargins margins = m_StatusWidget->GetInnerWidget()->layout()->contentsMargins();
        const int height = m_StatusWidget->heightForWidth(content.width() - margins.left() - margins.right())
                           + margins.top() + margins.bottom();
        m_StatusWidget->setFixedHeight(height);
        int buttons = 0;
        for (int index = 0; index < 2; ++index)
            buttons = qMax(buttons, GetButton(index)->sizeHint().height());
        setFixedHeight(height + POPUP_WINDOW_FRAME_BORDER_HEIGHT + POPUP_WINDOW_TITLEBAR_HEIGHT + buttons);
    }
}

void TSteeringStatus::OnOK()
{
    HideWindow();
}

void TSteeringStatus::OnRefresh()
{
    const int state = TGuidanceInfoProxy().GetSteeringEngageState();
    // A showing without automatic closing stays open whatever the state.
    if (m_AutomaticPopup && IsReadyOrEngaged(state))
        HideWindow();
    if (m_StatusWidget)
        m_StatusWidget->Refresh();
    if (QPushButton *alarms = GetButton(1)) {
        SetText(1, tr("%1").arg(m_AlarmCount, 0, 10, QLatin1Char(' ')));
        alarms->setEnabled(m_AlarmCount > 0);
    }
}

void TSteeringStatus::OnAlarms()
{
    // The button can be one tick behind the count: if the last alarm clears just after a tick, it
    // still looks enabled. Such a click opens nothing and only disables the button.
    if (m_AlarmCount <= 0) {
        if (QPushButton *alarms = GetButton(1))
            alarms->setEnabled(false);
        return;
    }
    if (TWindow *list = TScreenNavigator::GetScreen(AlarmsScreen))
        list->ShowWindow(false);
}

void TSteeringStatus::UpdateNumErrors(QVector<TComponentCodePair> newErrorCodes)
{
    // Stores the number only; the button's text and enabled state follow at the next OnRefresh.
    m_AlarmCount = int(std::count_if(newErrorCodes.cbegin(), newErrorCodes.cend(), &TSteeringStatus::IsSteeringAlarm));
}

void TSteeringStatus::resizeEvent(QResizeEvent *event)
{
    TPopupWindow::resizeEvent(event);
    if (m_StatusWidget)
        m_StatusWidget->setFixedWidth(GetContentSizeForWindowSize(size()).width());
}

void TSteeringStatus::showEvent(QShowEvent *event)
{
    TPopupWindow::showEvent(event);
    // Refreshes at once, so the window does not open with the values of its last showing and keep
    // them until the next tick.
    OnRefresh();
    if (TWindow *list = TScreenNavigator::GetScreen(AlarmsScreen))
        list->HideWindow();
}
