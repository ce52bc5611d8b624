/*
 * Drives the terminal window's handlers for errors, warnings and alarm masks as the server would,
 * and checks the dialogs and alarms that result. The fixture's helpers invoke the handlers by name
 * and synchronously, so the effects can be checked on the next line. Errors open dialogs and
 * warnings raise alarms, both kept per working set and code and reused when the same report
 * returns. Alarm masks instead share three alarms fixed by priority, of which at most one is
 * raised at a time.
 */
#include "IsoBusFixture.h"

#include "Iso_vt_interface.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TMessageDialog.h"
#include "TVerdaController.h"
#include "ScreenGlobals.h"
#include "TPushButton.h"
#include "TVTAlarm.h"
#include "TVTAlarmExtraWidget.h"
#include "TVirtualTerminal.h"
#include "FeatureNumbers.h"

#include <memory>

namespace virtual_terminal_messages_test {

namespace {

// Both values contain enough hexadecimal digits to show how messages print them: sixteen digits in
// upper case, so the second ends in AB.
constexpr Iso::rawname Sprayer = 0xa00e840012345678ULL;
constexpr Iso::rawname Seeder = 0xa00e8400000000abULL;

// The terminal window as the server's reports of errors and warnings reach it.
class VirtualTerminalMessagesTest : public IsoBusFixture
{
protected:
    // The alarm parameters are switched on before the window exists, and the features are in place
    // before it is constructed and set up. Two of the ids reappear below: 13359 belongs to the
    // high priority alarm and 13368 to a warning.
    VirtualTerminalMessagesTest()
    {
        for (int alarm : {13359, 13362, 13365, 13368})
            SetConfig(alarm, true);
        BuildManager({VirtualTerminalFeature}, {VirtualTerminalFeature});
        m_Controller.m_features = m_Features.get();
        m_Terminal = std::make_unique<TVirtualTerminal>(nullptr, nullptr);
        m_Terminal->Setup();
    }
    ~VirtualTerminalMessagesTest() override
    {
        // The window is destroyed while its features are still reachable; the controller's
        // borrowed pointer is cleared afterwards.
        m_Terminal.reset();
        m_Controller.m_features = nullptr;
    }

    void Error(Iso::rawname ws, int error, const QString &description = QStringLiteral("flash full"))
    {
        // The lookup goes by slot name and argument type names, so renaming the slot or respelling
        // a type still compiles but makes invokeMethod return false. The assertion reports that,
        // but it only leaves this helper: the calling test goes on.
        ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnVTError", Qt::DirectConnection,
                                              Q_ARG(Iso::rawname, ws),
                                              Q_ARG(Iso::VT_Interface::vt_error_t, Iso::VT_Interface::vt_error_t(error)),
                                              Q_ARG(QString, description)));
    }
    void Warning(Iso::rawname ws, int warning, const QString &description = QStringLiteral("bus 1"))
    {
        // The cast lets a test pass numbers that have no enumerator, which the unknown-code cases
        // rely on.
        ASSERT_TRUE(QMetaObject::invokeMethod(
            m_Terminal.get(), "OnVTWarning", Qt::DirectConnection, Q_ARG(Iso::rawname, ws),
            Q_ARG(Iso::VT_Interface::vt_warning_t, Iso::VT_Interface::vt_warning_t(warning)),
            Q_ARG(QString, description)));
    }
    // The mask is always reported for Sprayer with the same sound priority, so the alarm priority
    // is the one thing a test varies. A value of -1 stands for no mask.
    void AlarmMask(int priority)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(
            m_Terminal.get(), "OnAlarmMaskVisible", Qt::DirectConnection, Q_ARG(Iso::rawname, Sprayer),
            Q_ARG(Iso::VT_Interface::vt_alarm_prio_t, Iso::VT_Interface::vt_alarm_prio_t(priority)),
            Q_ARG(Iso::VT_Interface::vt_alarm_sound_prio_t, Iso::VT_Interface::vt_sound_high)));
    }
    // Which of the three VT alarms are raised, high to low.
    std::vector<bool> Raised() const
    {
        // The position equals the priority passed to AlarmMask: 0 sets the first entry and 2 the
        // last.
        std::vector<bool> raised;
        for (TVTAlarm *alarm : m_Terminal->GetVTAlarms())
            raised.push_back(alarm->IsAlarmTriggered());
        return raised;
    }
    // Reports that a working set has left, which clears the warnings raised under its name.
    void Disconnected(Iso::rawname ws)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnNotifyWorkingSetDisconnected",
                                              Qt::DirectConnection, Q_ARG(Iso::rawname, ws)));
    }

    TVerdaController m_Controller;
    std::unique_ptr<TVirtualTerminal> m_Terminal;
};

// Codes inside the known range can be unassigned too: 4 and 12 fall back to the same text as 99.
// The description given by the helper is dropped except for code 13, where it follows on a new
// line.
TEST_F(VirtualTerminalMessagesTest, EachErrorCodeShowsItsMessage)
{
    const std::pair<int, QString> cases[] = {
        {0, QStringLiteral("An ECU tried to upload a UT object pool with an error.")},
        {1, QStringLiteral("An ECU shut down unexpectedly.")},
        {2, QStringLiteral("The UT Number of this UT conflicts with another UT on the bus, and this UT has been "
                           "disabled. Please make sure that this UT has a unique UT Number.")},
        {3, QStringLiteral("There is a problem with the auxiliary control configuration.")},
        {4, QStringLiteral("Unknown error.")},
        {5, QStringLiteral("Automatic auxiliary control assignment failed due to a conflict. Please check Auxiliary "
                           "assignments and reassign as necessary.")},
        {6, QStringLiteral("The input type does not match the function type.")},
        {7, QStringLiteral("A non-critical input cannot be assigned to a critical function.")},
        {8, QStringLiteral("The input is already assigned to a function and cannot be assigned to another function "
                           "due to single assignment constraints.")},
        {12, QStringLiteral("Unknown error.")},
        // Only the storage error tells what the server found.
        {13, QStringLiteral("A non-volatile storage error occurred.\nflash full")},
        {99, QStringLiteral("Unknown error.")},
    };
    for (const auto &[code, message] : cases) {
        SCOPED_TRACE(code);
        Error(0, code);
        // The dialog is looked up by the pair of working set and code, so each pass of the loop
        // finds its own and not the one from the pass before.
        TMessageDialog *dialog = m_Terminal->GetErrorDialog(0, code);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetMessage(), message) << "no working set, no NAME";
        EXPECT_EQ(dialog->GetTitle(), QStringLiteral("UT Error"));
        EXPECT_TRUE(dialog->GetPixmap().isNull());
        EXPECT_TRUE(dialog->isVisible());
    }
}

TEST_F(VirtualTerminalMessagesTest, OneDialogPerWorkingSetAndErrorWithTheLatestText)
{
    Error(Sprayer, 13, QStringLiteral("first"));
    TMessageDialog *dialog = m_Terminal->GetErrorDialog(Sprayer, 13);
    ASSERT_NE(dialog, nullptr);
    // Simulates the user closing the dialog. The object has to survive this, because the next
    // report is expected to reuse it.
    dialog->hide();
    Error(Sprayer, 13, QStringLiteral("second"));
    EXPECT_EQ(m_Terminal->GetErrorDialog(Sprayer, 13), dialog);
    EXPECT_TRUE(dialog->isVisible()) << "shown again";
    // The name is added only when the working set is not 0, in brackets after the description. The
    // second text replaces the first; nothing is accumulated.
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("A non-volatile storage error occurred.\nsecond (A00E840012345678)"));

    Error(Seeder, 13, QStringLiteral("third"));
    TMessageDialog *other = m_Terminal->GetErrorDialog(Seeder, 13);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, dialog);
    EXPECT_EQ(other->GetMessage(), QStringLiteral("A non-volatile storage error occurred.\nthird (A00E8400000000AB)"));
    // Checked again after the other working set's report, to show that its text did not land in
    // this dialog.
    EXPECT_EQ(dialog->GetMessage(), QStringLiteral("A non-volatile storage error occurred.\nsecond (A00E840012345678)"));
    // Asking for a pair that was not reported returns null and creates no dialog.
    EXPECT_EQ(m_Terminal->GetErrorDialog(Sprayer, 1), nullptr);
}

// Covers a warning's whole life: raised, cleared by the disconnection, then raised again on the
// same object. The pointers taken early are used after the disconnection, so alarms must be
// cleared and not deleted.
TEST_F(VirtualTerminalMessagesTest, WarningsBecomeAlarmsThatADisconnectionClearsAndKeeps)
{
    Warning(Sprayer, 1, QStringLiteral("no VT 1"));
    // The short text is fixed by the warning code, while the long text carries the server's
    // description and the working set's name.
    TAlarm *alarm = m_Terminal->GetWarningAlarm(Sprayer, 1);
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_EQ(alarm->GetParamID(), EParamID(13368));
    EXPECT_EQ(alarm->m_TroubleCodeNumber, 20012);
    EXPECT_EQ(alarm->GetPriority(), 3);
    EXPECT_EQ(alarm->GetDescriptionType(), 1);
    EXPECT_TRUE(alarm->m_HideClears);
    EXPECT_EQ(alarm->GetAlarmDisplayString(), QStringLiteral("Primary UT not detected."));
    EXPECT_EQ(alarm->GetAlarmLongString(), QStringLiteral("no VT 1 (A00E840012345678)"));

    Warning(Sprayer, 2, QStringLiteral("early command"));
    TAlarm *behaviour = m_Terminal->GetWarningAlarm(Sprayer, 2);
    ASSERT_NE(behaviour, nullptr);
    EXPECT_NE(behaviour, alarm);
    // Differs from warning 1, whose flag is set: the setting depends on the code and is not common
    // to all warnings.
    EXPECT_FALSE(behaviour->m_HideClears);
    EXPECT_EQ(behaviour->GetAlarmDisplayString(), QStringLiteral("Unexpected UT client behaviour."));
    // A warning without a working set has a long text without a name. It also serves as the
    // bystander when Sprayer disconnects below.
    Warning(0, 0, QStringLiteral("aux"));
    ASSERT_NE(m_Terminal->GetWarningAlarm(0, 0), nullptr);
    EXPECT_EQ(m_Terminal->GetWarningAlarm(0, 0)->GetAlarmDisplayString(),
              QStringLiteral("Unassigned auxiliary functions connected."));
    EXPECT_EQ(m_Terminal->GetWarningAlarm(0, 0)->GetAlarmLongString(), QStringLiteral("aux"));

    Warning(Sprayer, 3);
    EXPECT_EQ(m_Terminal->GetWarningAlarm(Sprayer, 3), nullptr) << "an unknown warning is ignored";

    Disconnected(Sprayer);
    EXPECT_FALSE(alarm->IsAlarmTriggered());
    EXPECT_FALSE(behaviour->IsAlarmTriggered());
    EXPECT_TRUE(m_Terminal->GetWarningAlarm(0, 0)->IsAlarmTriggered()) << "another working set's warning";

    Warning(Sprayer, 1, QStringLiteral("still no VT 1"));
    // The same object is raised again, and its long text is replaced by the new description.
    EXPECT_EQ(m_Terminal->GetWarningAlarm(Sprayer, 1), alarm);
    EXPECT_TRUE(alarm->IsAlarmTriggered());
    EXPECT_EQ(alarm->GetAlarmLongString(), QStringLiteral("still no VT 1 (A00E840012345678)"));
}

TEST_F(VirtualTerminalMessagesTest, AnAlarmMaskRaisesTheAlarmOfItsPriorityWhileTheTerminalIsHidden)
{
    AlarmMask(0);
    // The window has been set up but not shown, which is the condition for a mask to raise an
    // alarm here.
    EXPECT_EQ(Raised(), (std::vector<bool> {true, false, false}));
    TVTAlarm *high = m_Terminal->GetVTAlarms().at(0);
    EXPECT_EQ(high->GetParamID(), EParamID(13359));
    EXPECT_EQ(high->GetAlarmDisplayString(), QStringLiteral("The Universal Terminal raised a high priority alarm."));
    EXPECT_EQ(m_Terminal->GetActiveAlarm(), high);

    // Another mask replaces it.
    AlarmMask(2);
    EXPECT_EQ(Raised(), (std::vector<bool> {false, false, true}));
    EXPECT_EQ(m_Terminal->GetActiveAlarm(), m_Terminal->GetVTAlarms().at(2));

    // Withdrawing the mask lowers the alarm and also forgets the active one; both are needed for
    // the next mask to start clean.
    AlarmMask(-1);
    EXPECT_EQ(Raised(), (std::vector<bool> {false, false, false}));
    EXPECT_EQ(m_Terminal->GetActiveAlarm(), nullptr);

    // Raises the medium alarm first, so that the unknown priority 7 has something to clear.
    // Without this line the check would pass even if 7 did nothing.
    AlarmMask(1);
    AlarmMask(7);
    EXPECT_EQ(Raised(), (std::vector<bool> {false, false, false})) << "an unknown priority only clears";

    // With the terminal open the mask is seen there.
    m_Terminal->ShowWindow(false);
    AlarmMask(0);
    EXPECT_EQ(Raised(), (std::vector<bool> {false, false, false}));
    // The active alarm follows the mask even while the window is open; only the raising is held
    // back. A caller must not take an active alarm for a triggered one.
    EXPECT_EQ(m_Terminal->GetActiveAlarm(), high);
}

TEST_F(VirtualTerminalMessagesTest, WithoutTheTerminalFeatureNoAlarmIsRaised)
{
    // The feature stays in the first list and is missing from the second, so the second list is
    // what decides. The window from the constructor is kept, which means the feature is looked up
    // when the mask arrives.
    BuildManager({VirtualTerminalFeature}, {});
    // The controller has to be pointed at the rebuilt manager, since the pointer it held came from
    // the previous one.
    m_Controller.m_features = m_Features.get();
    AlarmMask(0);
    EXPECT_EQ(Raised(), (std::vector<bool> {false, false, false}));
}

TEST_F(VirtualTerminalMessagesTest, TheAlarmPanelAnswersWithTheTerminalsKeys)
{
    // Records the window's signal, not the panel's, so the test covers the forwarding from the
    // panel's buttons to the terminal.
    QSignalSpy keys(m_Terminal.get(), &TVirtualTerminal::ControlButtonPressed);
    AlarmMask(1);
    TVTAlarm *medium = m_Terminal->GetVTAlarms().at(1);
    // The alarm exposes a general widget; the cast gives null for another type, and the assertion
    // then stops the test before the panel is used.
    auto *panel = qobject_cast<TVTAlarmExtraWidget *>(medium->GetAlarmWidget());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetOkButton()->toolTip(), QStringLiteral("OK - Accept"));
    EXPECT_EQ(panel->GetEscButton()->toolTip(), QStringLiteral("Escape - Cancel"));
    // The conversion to int truncates, so the expected width is right for odd button widths only
    // if the panel truncates too.
    EXPECT_EQ(panel->GetOkButton()->width(), int(1.5 * STANDARD_BUTTON_WIDTH));
    EXPECT_EQ(panel->GetVTButton()->GetIconName(), QStringLiteral("NavVirtualTerminal"));

    // The acknowledgement comes first, then the key.
    QStringList order;
    QObject::connect(panel, &TVTAlarmExtraWidget::AcknowledgeAlarmWidget, [&order] { order << "acknowledge"; });
    QObject::connect(panel, &TVTAlarmExtraWidget::Ok, [&order] { order << "ok"; });
    QObject::connect(panel, &TVTAlarmExtraWidget::Esc, [&order] { order << "esc"; });
    panel->GetOkButton()->click();
    panel->GetEscButton()->click();
    EXPECT_EQ(order, (QStringList {"acknowledge", "ok", "acknowledge", "esc"}));
    ASSERT_EQ(keys.count(), 2);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 0) << "OK";
    EXPECT_EQ(keys.at(1).at(0).toInt(), 1) << "ESC";

    // The same priority again keeps its panel; clearing the raised alarm acknowledges it.
    AlarmMask(1);
    EXPECT_EQ(medium->GetAlarmWidget(), panel);
    ASSERT_TRUE(medium->IsAlarmTriggered());
    // Emptied after the repeated mask, so that only what the clearing causes is counted: exactly
    // one acknowledgement and no key.
    order.clear();
    AlarmMask(-1);
    EXPECT_EQ(order, QStringList {"acknowledge"});
}

TEST_F(VirtualTerminalMessagesTest, SmallScreensShowTheAlarmAsTextOnly)
{
    // Saved and restored by hand because this fixture has no guard for the panel size. The height
    // changes after Setup(), so the choice between panel and plain text is made when the mask
    // arrives.
    const int height = SCREEN_HEIGHT;
    SCREEN_HEIGHT = 272;
    AlarmMask(0);
    SCREEN_HEIGHT = height;
    EXPECT_TRUE(m_Terminal->GetVTAlarms().at(0)->IsAlarmTriggered());
    EXPECT_EQ(m_Terminal->GetVTAlarms().at(0)->GetAlarmWidget(), nullptr);
}

} // namespace

} // namespace virtual_terminal_messages_test
