/*
 * Checks the list of conditions that keep steering from engaging, the pop-up around it and the
 * engage status line. The list is fed by making trouble codes with Code() and passing the pairs to
 * UpdateErrors(); rows, bullets, header and width are then read back from the widget. The
 * controller model and the fault key come from the fake link, so they are set before the update
 * that has to see them. SCREEN_HEIGHT is global and is set before the windows that depend on it
 * are built.
 */
#include "SteeringScreenConsole.h"

#include "TLabel.h"
#include "TScrollArea.h"
#include "TSteeringAlarms.h"
#include "TSteeringAlarmsWidget.h"
#include "TSteeringEngageStatusWidget.h"
#include "TestSupport.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "PopupWindowGlobals.h"

namespace {

const QString Preventing = QStringLiteral("The following conditions are preventing steering from being engaged:");
const QString NoErrors = QStringLiteral("No error conditions to display.");

class TSteeringAlarmsTest : public SteeringScreenConsole
{
protected:
    void SetUp() override
    {
        SteeringScreenConsole::SetUp();
        m_Widget = new TSteeringAlarmsWidget(&m_Background);
    }

    void TearDown() override
    {
        // Goes before the base class's TearDown(), while m_Background, on which the widget was
        // built, is still in use.
        delete m_Widget;
        SteeringScreenConsole::TearDown();
    }

    // A registered steering code; class 1 passes the alarm filter.
    TComponentCodePair Code(int code, int alarmClass = 1, int severity = 0, const QString &text = QString())
    {
        m_Codes.RegisterTroubleCode(EDiagnosticComponent(2), code, EDTCSeverity(severity), QStringLiteral("Steering"),
                                    text.isEmpty() ? QStringLiteral("Code %1").arg(code) : text, alarmClass, 0);
        return {2, code};
    }

    QStringList ShownTexts() const
    {
        QStringList texts;
        for (int row = 0; row < m_Widget->GetRowCount(); ++row) {
            // isHidden() tells whether the row itself is hidden; isVisible() would also be false
            // whenever a parent is not on screen.
            if (!m_Widget->GetTextLabel(row)->isHidden())
                texts << m_Widget->GetTextLabel(row)->text();
        }
        return texts;
    }

    TSteeringAlarmsWidget *m_Widget = nullptr;
};

TEST_F(TSteeringAlarmsTest, SetupListsTheCodesActiveAtThatMoment)
{
    Code(1200);
    m_Codes.ActivateTroubleCode(EDiagnosticComponent(2), 1200);
    // No UpdateErrors() follows, so the row has to come from the codes Setup() itself finds
    // active; activation therefore precedes it.
    m_Widget->Setup();
    EXPECT_EQ(ShownTexts(), QStringList {"Code 1200"});
    EXPECT_EQ(m_Widget->GetHeaderLabel()->text(), Preventing);
}

TEST_F(TSteeringAlarmsTest, RowsGrowOnDemandAndThoseBeyondTheAlarmsAreHidden)
{
    m_Widget->Setup();
    EXPECT_EQ(m_Widget->GetHeaderLabel()->text(), NoErrors);
    const QVector<TComponentCodePair> five = {Code(1200), Code(8501), Code(1201, 2), Code(1202), Code(8509)};
    // A row is made for each of the five codes, but only two are shown: 8501 and 8509 fall in the
    // excluded range 8500 to 8509, and 1201 has class 2.
    m_Widget->UpdateErrors(five);
    EXPECT_EQ(m_Widget->GetRowCount(), 5);
    EXPECT_EQ(m_Widget->GetShownRowCount(), 2);
    EXPECT_EQ(ShownTexts(), (QStringList {"Code 1200", "Code 1202"}));
    EXPECT_EQ(m_Widget->GetHeaderLabel()->text(), Preventing);

    QLabel *firstBullet = m_Widget->GetBulletLabel(0);
    m_Widget->UpdateErrors({Code(1202)});
    EXPECT_EQ(m_Widget->GetRowCount(), 5);
    // Rows are reused, not rebuilt: 1202 moves up to row 0 with the same bullet label, and rows 1
    // to 4 stay behind hidden.
    EXPECT_EQ(m_Widget->GetBulletLabel(0), firstBullet);
    EXPECT_EQ(ShownTexts(), QStringList {"Code 1202"});
    for (int row = 1; row < 5; ++row) {
        EXPECT_TRUE(m_Widget->GetTextLabel(row)->isHidden()) << row;
        EXPECT_TRUE(m_Widget->GetBulletLabel(row)->isHidden()) << row;
    }

    m_Widget->UpdateErrors({});
    EXPECT_TRUE(ShownTexts().isEmpty());
    EXPECT_EQ(m_Widget->GetHeaderLabel()->text(), NoErrors);
}

TEST_F(TSteeringAlarmsTest, BulletsBySeverityAndAnUnknownSeverityKeepsTheLastOne)
{
    m_Widget->Setup();
    auto bullet = [&](int row) { return m_Widget->GetBulletLabel(row)->pixmap()->toImage(); };
    // Severities 0, 1 and 2 land in rows 0, 1 and 2, so the row number also picks the expected
    // bullet.
    m_Widget->UpdateErrors({Code(1200, 1, 0), Code(1201, 1, 1), Code(1202, 1, 2)});
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(bullet(row), m_Widget->GetBullet(row).toImage()) << row;
    // Severities 7 and 9 have no bullet of their own, so rows 0 and 1 keep the pixmaps from the
    // update before.
    m_Widget->UpdateErrors({Code(1203, 1, 7), Code(1204, 1, 9)});
    EXPECT_EQ(bullet(0), m_Widget->GetBullet(0).toImage());
    EXPECT_EQ(bullet(1), m_Widget->GetBullet(1).toImage());
}

TEST_F(TSteeringAlarmsTest, FaultTextFollowsCode1073)
{
    m_Widget->Setup();
    m_Widget->UpdateErrors({Code(1073, 1, 0, QStringLiteral("Steering fault:"))});
    // The link reports no fault: the text is followed by a single space.
    EXPECT_EQ(ShownTexts(), QStringList {"Steering fault: "});

    m_Fake->brenvikActive = true;
    // The key is 12 characters padded with zero bytes to 15; the explicit length keeps the
    // padding, which must not spoil the lookup.
    m_Fake->brenvikKey = QByteArray("over_current\0\0\0", 15);
    m_Widget->UpdateErrors({Code(1073, 1, 0, QStringLiteral("Steering fault:"))});
    EXPECT_EQ(ShownTexts(), QStringList {"Steering fault: Current exceeds threshold of 50A"});
}

TEST_F(TSteeringAlarmsTest, PvedCodeIsListedOnlyForThatController)
{
    m_Widget->Setup();
    m_Fake->controllerModel = QStringLiteral("HMV-7");
    m_Widget->UpdateErrors({Code(1055)});
    EXPECT_TRUE(ShownTexts().isEmpty());
    m_Fake->controllerModel = QStringLiteral("PVED");
    m_Widget->UpdateErrors({Code(1055)});
    EXPECT_EQ(ShownTexts(), QStringList {"Code 1055"});
}

TEST_F(TSteeringAlarmsTest, LongestWordWidensTheMinimumWidth)
{
    m_Widget->Setup();
    const QString word = QString(80, QLatin1Char('W'));
    m_Widget->UpdateErrors({Code(1200, 1, 0, QStringLiteral("short ") + word + QStringLiteral(" end"))});
    // Only the longest word counts, not the whole text: its width, the scroll area's frame on both
    // sides and a fixed 36.
    const int expected = QFontMetrics(m_Widget->font()).boundingRect(word).width()
                         + 2 * m_Widget->GetScrollArea()->frameWidth() + 36;
    EXPECT_EQ(m_Widget->minimumWidth(), expected);
    EXPECT_GT(m_Widget->minimumWidth(), 300);
}

TEST_F(TSteeringAlarmsTest, PopupSizesItselfByThePanel)
{
    for (int height : {480, 272}) {
        SCREEN_HEIGHT = height;
        TSteeringAlarms alarms(&m_Background);
        alarms.ShowWindow(false);
        EXPECT_EQ(alarms.GetAdjustOnShow(), height != 272);
        if (height == 272) {
            // On the 272 panel the size is fixed: 272 - 3 = 269 high, and the screen width less
            // the toolbar and the same 3.
            EXPECT_EQ(alarms.size(), QSize(SCREEN_WIDTH - WINDOW_TOOLBAR_WIDTH - 3, 269));
        }
        EXPECT_EQ(alarms.GetAlarmsWidget()->pos(), QPoint(POPUP_WINDOW_CONTENT_X_OFFSET, POPUP_WINDOW_CONTENT_Y_OFFSET));
        alarms.GetButton(0)->click();
        EXPECT_TRUE(alarms.isHidden());
    }
}

TEST_F(TSteeringAlarmsTest, EngageStatusReadsTheEngageStateOnItsOwnTimer)
{
    for (int height : {480, 272}) {
        SCREEN_HEIGHT = height;
        TSteeringEngageStatusWidget widget(&m_Background);
        widget.Setup();
        const QString prefix = height == 272 ? QStringLiteral("STEERING: ") : QStringLiteral("Steering: ");
        EXPECT_EQ(widget.GetLabel()->text(), prefix);
        for (int state : {1, 2, 3, 4}) {
            SetEngageState(state);
            const QString expected = prefix + (state == 3 ? "ENGAGED" : "DISENGAGED");
            // Nothing here refreshes the widget, so a changed text can only come from its own
            // timer; the wait allows it 20 seconds.
            EXPECT_TRUE(TestSupport::WaitUntil([&] { return widget.GetLabel()->text() == expected; }, 20000))
                << state << ' ' << qPrintable(widget.GetLabel()->text());
        }
    }
}

} // namespace
