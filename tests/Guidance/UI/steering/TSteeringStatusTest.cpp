/*
 * Checks the steering status window: which trouble codes count as steering alarms, how the count
 * reaches the alarms button, when the window closes by itself, and how its rows and bars are laid
 * out and coloured. Build() puts the window into the screen navigator and sets it up, so a test
 * sets panel height, feature and language before calling it. Later changes go in through the fake
 * link or the proxies and reach the bars and the button at the next refresh. The proxies keep
 * their state outside the object, so it outlives the temporary that set it.
 */
#include "SteeringScreenConsole.h"

#include "TGPSInfoProxy.h"
#include "TLabel.h"
#include "TSteeringStatus.h"
#include "TSteeringStatusWidget.h"

#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

class TSteeringStatusTest : public SteeringScreenConsole
{
protected:
    void SetUp() override
    {
        SteeringScreenConsole::SetUp();
        SCREEN_HEIGHT = 480;
        // The alarms button opens this screen and a fresh showing of the status hides it, so a
        // plain window is enough under its id.
        TScreenNavigator::AddScreen<TWindow>(TSteeringStatus::AlarmsScreen, &m_Background);
    }

    TSteeringStatus *Build()
    {
        TScreenNavigator::AddScreen<TSteeringStatus>(TSteeringStatus::ScreenId, &m_Background);
        auto *status = static_cast<TSteeringStatus *>(TScreenNavigator::GetScreen(TSteeringStatus::ScreenId));
        status->Setup();
        return status;
    }

    TComponentCodePair Code(int code, int alarmClass)
    {
        m_Codes.RegisterTroubleCode(EDiagnosticComponent(2), code, EDTCSeverity(0), QStringLiteral("Steering"),
                                    QStringLiteral("Code %1").arg(code), alarmClass, 0);
        return {2, code};
    }
};

TEST_F(TSteeringStatusTest, SteeringAlarmFilterByClassCodeAndController)
{
    struct SCase
    {
        int code;
        int alarmClass;
        const char *controller; // null: no steering interface
        bool counted;
    };
    // Class 1 is required and 8500 to 8509 are left out, with 8499 and 8510 just outside the
    // range. Code 1055 counts only when the name is exactly PVED, or when there is no interface to
    // ask.
    const SCase cases[] = {
        {1055, 1, "PVED", true},    {1055, 1, "PVEDX", false}, {1055, 1, "HMV-7", false},
        {1055, 1, nullptr, true},   {8499, 1, "PVED", true},   {8500, 1, "PVED", false},
        {8509, 1, nullptr, false},  {8510, 1, "HMV-7", true},  {1200, 2, "PVED", false},
        {1055, 2, "PVED", false},
    };
    for (const SCase &c : cases) {
        // Nulling the pointer only unhooks the link; m_Link still holds it for the next case.
        m_Controller->m_steeringAPI = c.controller ? m_Link.get() : nullptr;
        m_Fake->controllerModel = QLatin1String(c.controller ? c.controller : "");
        EXPECT_EQ(TSteeringStatus::IsSteeringAlarm(Code(c.code, c.alarmClass)), c.counted)
            << c.code << " class " << c.alarmClass << " " << (c.controller ? c.controller : "(none)");
    }
}

TEST_F(TSteeringStatusTest, AlarmCountReachesTheButtonAtTheNextRefresh)
{
    TSteeringStatus *status = Build();
    QPushButton *alarms = status->GetButton(1);
    // 1201 fails on its class and 8505 on its range, which leaves 1200 and 1202.
    status->UpdateNumErrors({Code(1200, 1), Code(1201, 2), Code(8505, 1), Code(1202, 1)});
    EXPECT_EQ(status->GetAlarmCount(), 2);
    EXPECT_TRUE(alarms->text().isEmpty());
    status->OnRefresh();
    EXPECT_EQ(alarms->text(), QStringLiteral("2"));
    EXPECT_TRUE(alarms->isEnabled());

    // The manager's own announcement reaches the pop-up too.
    m_Codes.ActivateTroubleCode(EDiagnosticComponent(2), 1201);
    // 1201 was registered above with class 2, so a list holding it alone brings the count from 2
    // to 0, while the button stays enabled until it is refreshed or pressed.
    m_Codes.EmitActiveTroubleCodes();
    EXPECT_EQ(status->GetAlarmCount(), 0);
    // Pressed before the refresh, the still enabled button only disables itself.
    alarms->click();
    EXPECT_FALSE(alarms->isEnabled());
    EXPECT_TRUE(TScreenNavigator::GetScreen(TSteeringStatus::AlarmsScreen)->isHidden());

    status->UpdateNumErrors({Code(1200, 1)});
    // The refresh enables the button again; click() on a disabled button does nothing.
    status->OnRefresh();
    alarms->click();
    EXPECT_TRUE(TScreenNavigator::GetScreen(TSteeringStatus::AlarmsScreen)->isVisible());
    // A fresh showing of the status takes the list down again.
    status->ShowWindow(false);
    EXPECT_TRUE(TScreenNavigator::GetScreen(TSteeringStatus::AlarmsScreen)->isHidden());
}

TEST_F(TSteeringStatusTest, AutomaticCloseOnlyOnceSteeringIsReadyOrEngaged)
{
    TSteeringStatus *status = Build();
    for (int state : {1, 2, 3, 4}) {
        // Each round shows the window in state 1, which does not close it, so that the refresh
        // after the change to the tested state is what decides.
        SetEngageState(1);
        status->SetAutomaticPopupEnabled(true);
        status->ShowWindow(false);
        ASSERT_TRUE(status->isVisible());
        SetEngageState(state);
        status->OnRefresh();
        EXPECT_EQ(status->isVisible(), state == 1) << state;

        // Opened from the menu it stays in any state.
        status->SetAutomaticPopupEnabled(false);
        status->ShowWindow(false);
        status->OnRefresh();
        EXPECT_TRUE(status->isVisible()) << state;
        status->HideWindow();
    }
}

TEST_F(TSteeringStatusTest, RowsStandInColumnsByPanelAndFeature)
{
    struct SCase
    {
        int height;
        bool onRoad;
        int left;
        int right;
        int width;
    };
    // The on-road row makes 19 rows instead of 18. Heights 272 and 600 split them into two
    // columns, 9 + 10 or 9 + 9, while 480 keeps them in one. A width of 0 means the width is not
    // checked and the height must be 269 instead.
    const SCase cases[] = {
        {272, true, 9, 10, 0},  {272, false, 9, 9, 0},   {600, true, 9, 10, 375},
        {600, false, 9, 9, 375}, {480, true, 19, 0, 260}, {480, false, 18, 0, 260},
    };
    for (const SCase &c : cases) {
        SCREEN_HEIGHT = c.height;
        SetFeatureAvailable(75, c.onRoad);
        TSteeringStatus *status = Build();
        const TSteeringStatusWidget *widget = status->GetStatusWidget();
        EXPECT_EQ(widget->GetColumn(0).size(), c.left) << c.height << " " << c.onRoad;
        EXPECT_EQ(widget->GetColumn(1).size(), c.right) << c.height << " " << c.onRoad;
        EXPECT_EQ(widget->GetBar(TSteeringStatusWidget::OnRoadRow) != nullptr, c.onRoad);
        EXPECT_EQ(widget->GetBar(TSteeringStatusWidget::ControllerRow), nullptr);
        if (c.width) {
            EXPECT_EQ(status->width(), c.width) << c.height;
            // Every row fits without scrolling.
            EXPECT_GE(widget->height(), widget->GetInnerWidget()->sizeHint().height()) << c.height;
        } else
            EXPECT_EQ(status->height(), 269);
    }
}

TEST_F(TSteeringStatusTest, SmallPanelSpacingFollowsTheLanguage)
{
    SCREEN_HEIGHT = 272;
    for (const auto &[language, spacing, policy] :
         {std::tuple<int, int, Qt::ScrollBarPolicy> {0, 0, Qt::ScrollBarAlwaysOff}, {3, 3, Qt::ScrollBarAsNeeded}}) {
        // Set before Build(), which lays out the columns: language 0 leaves no gap and no scroll
        // bar, 3 gives a gap of 3 and a scroll bar when needed.
        m_Config.SetParam(EParamID(12823), language, false);
        const TSteeringStatusWidget *widget = Build()->GetStatusWidget();
        const auto *columns = widget->GetInnerWidget()->layout();
        const auto *left = static_cast<QBoxLayout *>(columns->itemAt(0)->layout());
        EXPECT_EQ(left->spacing(), spacing) << language;
        EXPECT_EQ(widget->verticalScrollBarPolicy(), policy) << language;
    }
}

TEST_F(TSteeringStatusTest, BarsFollowTheEngageConditions)
{
    TSteeringStatusWidget widget(false, false, false, &m_Background);
    // Position accuracy bad, steering wheel held ('c' at 9 would also fail the wheel):
    // rows 3 and 14 go red through flags 0 and 3.
    m_Fake->status[0] = 'b';
    m_Fake->status[9] = 'c';
    m_Fake->answers[QStringLiteral("IsReady")] = true;
    widget.Refresh();
    auto green = [&](int row) { return widget.GetBar(row)->pixmap()->toImage() == widget.GetGreenBar().toImage(); };
    EXPECT_FALSE(green(3));
    EXPECT_FALSE(green(14));
    EXPECT_TRUE(green(1));
    EXPECT_TRUE(green(2));
    EXPECT_TRUE(green(4));
    EXPECT_TRUE(green(9));
    // Set-up windows clear the engage permission.
    TGuidanceInfoProxy().SetEngageAllowed(false);
    widget.Refresh();
    EXPECT_FALSE(green(12));
    TGuidanceInfoProxy().SetEngageAllowed(true);
    widget.Refresh();
    EXPECT_TRUE(green(12));

    // The console's own GPS: red while lost or only just found, with or without an
    // interface.
    TGPSInfoProxy gps;
    gps.SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
    widget.Refresh();
    EXPECT_TRUE(green(TSteeringStatusWidget::GPSRow));
    gps.SetGPSLost(true);
    widget.Refresh();
    EXPECT_FALSE(green(TSteeringStatusWidget::GPSRow));
    // Without a time the fix counts as new, unlike the one above that has held for FixSettleTime.
    gps.SetGPSLost(false);
    widget.Refresh();
    EXPECT_FALSE(green(TSteeringStatusWidget::GPSRow)) << "a fix only just returned";

    // Without an interface the bars keep what they showed.
    DropSteeringInterface();
    // This value would turn row 3 green if the widget still read the link; the bar stays as the
    // earlier 'b' left it, while the GPS row follows the console's own data.
    m_Fake->status[0] = 'g';
    gps.SetGPSLost(false, TGPSInfoProxy::FixSettleTime);
    widget.Refresh();
    EXPECT_FALSE(green(3));
    EXPECT_TRUE(green(TSteeringStatusWidget::GPSRow));
    gps.Reset();
}

TEST_F(TSteeringStatusTest, ControllerNameStandsInParentheses)
{
    TSteeringStatusWidget widget(true, false, false, &m_Background);
    const std::pair<const char *, const char *> cases[] = {
        {"n/a", "(Detecting...)"}, {"Not detected", "(No Controller)"}, {"", "()"}, {"PVED", "(PVED)"}};
    // One widget goes through all the cases, so each refresh has to replace the name before. The
    // first two reports are reworded; the empty one and PVED are put in parentheses as they are.
    for (const auto &[reported, shown] : cases) {
        m_Fake->controllerModel = QLatin1String(reported);
        widget.Refresh();
        EXPECT_EQ(widget.GetControllerNameLabel()->text(), QLatin1String(shown)) << reported;
    }
    // The fake still reports PVED from the last case, so the text comes from the missing
    // interface.
    DropSteeringInterface();
    widget.Refresh();
    EXPECT_EQ(widget.GetControllerNameLabel()->text(), QStringLiteral("(No Controller)"));
}

} // namespace
