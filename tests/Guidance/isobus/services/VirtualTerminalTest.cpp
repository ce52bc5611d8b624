/*
 * Drives the virtual terminal window against a running ISO manager on a simulated bus and checks
 * what it sends, shows and remembers. The fixture hands the manager and features to a controller,
 * then builds canvas, window and a listening node; tests act on the window and read back either
 * its server interface or the messages the node heard. The server answers asynchronously, so
 * expected changes are awaited, while expected silence is shown by clearing the node's record and
 * running the bus for longer than one status period. Tests that only touch the window call Setup
 * without a canvas, which leaves the server down.
 */
#include "IsoBusFixture.h"

#include "IsoLocale.h"
#include "Iso_vt_interface.h"
#include "ScreenGlobals.h"
#include "TAlarmManager.h"
#include "TEditWidget.h"
#include "TMessageDialog.h"
#include "RemoteAssistanceSwitch.h"
#include "TRemoteAssistanceManager.h"
#include "TVTAlarm.h"
#include "TVTTextEditWidget.h"
#include "TVerdaController.h"
#include "TVirtualTerminal.h"
#include "TVirtualTerminalCanvas.h"
#include "TVirtualTerminalMiniView.h"
#include "TAppUserLevels.h"
#include "TestCanNode.h"
#include "UIColors.h"
#include "FeatureNumbers.h"
#include "TestSupport.h"

#include <QDomDocument>
#include <QLineEdit>
#include <QTest>
#include <QPointer>

#include <memory>

namespace virtual_terminal_test {

namespace {

// Written to the configuration before the manager is built, and expected back as the server's
// function instance. The conflict test gives a second node the same value.
constexpr quint8 VtNumber = 3;

// The terminal window on the central controller's ISO manager, with a node of the test
// on the ISO bus that hears the terminal.
class VirtualTerminalTest : public IsoBusFixture
{
protected:
    // Order matters here: the configuration is written before the manager is built, and the
    // controller is filled before the window is made. The window itself is passed only null
    // pointers, so whatever it takes from the controller has to be in place by then.
    VirtualTerminalTest()
    {
        SetConfig(15620, VtNumber);
        SetConfig(15621, 4321);
        BuildManager({VirtualTerminalFeature}, {VirtualTerminalFeature});
        // The controller borrows these two; the fixture keeps owning them, and the destructor
        // clears the pointers again.
        m_Controller.m_features = m_Features.get();
        m_Controller.m_isoManager = m_Manager.get();
        m_Canvas = std::make_unique<TVirtualTerminalCanvas>(nullptr, m_Features.get());
        m_Terminal = std::make_unique<TVirtualTerminal>(nullptr, nullptr);
        m_Listener = std::make_unique<TestCanNode>(isoBus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 500, 77, true), 0x90);
        m_Listener->Claim();
    }
    // The manager stops while the window still exists, so the window can let go of its server
    // before it is destroyed. The borrowed pointers are cleared last, which leaves the controller
    // holding none of them when its own destructor runs.
    ~VirtualTerminalTest() override
    {
        StopManager();
        m_Terminal.reset();
        m_Controller.m_isoManager = nullptr;
        m_Controller.m_features = nullptr;
        m_Controller.m_remoteAssistanceManager = nullptr;
    }

    // Set up and attached, the terminal starts the manager and its server.
    bool StartTerminal()
    {
        m_Terminal->AttachCanvas(m_Canvas.get());
        m_Terminal->Setup();
        // The poll begins while there may be no server, hence the null check first. An interface
        // with a negative address does not count as started yet. On a timeout the result is false,
        // so callers assert on it before they use Vt().
        return TestSupport::WaitUntil([this] { return Vt() != nullptr && Vt()->address() >= 0; });
    }
    // Asks the window each time instead of keeping the pointer: it becomes null when the manager
    // stops, and after a restart the window hands out a new one.
    Iso::VT_Interface *Vt() const { return m_Terminal->GetVTInterface(); }

    // The terminal's status messages heard from now on.
    int StatusMessages()
    {
        int count = 0;
        // Other terminal functions share this PGN, so the first data byte picks out the status
        // messages. Each match adds one, and the total covers everything heard since the record
        // was last cleared.
        for (const TestCanNode::Heard &heard : m_Listener->ReceivedOf(Iso::VT_Interface::VtToEcuPgn))
            count += heard.data().startsWith(char(Iso::VT_Interface::VtStatusFunction));
        return count;
    }

    // Members are destroyed in reverse order, so the listener goes first and the controller
    // outlives the window and the canvas.
    TVerdaController m_Controller;
    std::unique_ptr<TVirtualTerminalCanvas> m_Canvas;
    std::unique_ptr<TVirtualTerminal> m_Terminal;
    std::unique_ptr<TestCanNode> m_Listener;
};

// Takes one window through waiting, running, stopped and running again. The legal acknowledgement
// and the screen layout are given only once, to the first server, so finding them on the second
// shows that the window keeps them and passes them on.
TEST_F(VirtualTerminalTest, TheServerStartsOnceTheManagerIsUpAndComesBackAfterARestart)
{
    EXPECT_FALSE(m_Manager->isRunning());
    m_Terminal->Setup();
    // Without a canvas the poll waits, and starts nothing.
    m_Listener->Run(700);
    EXPECT_FALSE(m_Manager->isRunning());
    m_Terminal->AttachCanvas(m_Canvas.get());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Vt() && Vt()->address() >= 0; }));
    EXPECT_TRUE(m_Manager->isRunning());
    EXPECT_TRUE(Vt()->comms_enabled());
    EXPECT_EQ(Vt()->function_instance(), VtNumber);
    EXPECT_EQ(Vt()->manufacturer_code(), 231);
    EXPECT_EQ(Vt()->settings(), (QList<int> {1000, 1, 10}));
    EXPECT_NE(m_Terminal->GetVTWidget(), nullptr);
    // Two messages at one-second intervals fit into 3000 ms with about a second to spare.
    EXPECT_TRUE(m_Listener->WaitFor([this] { return StatusMessages() >= 2; }, 3000)) << "every second";

    // The language command carries the console's localisation label.
    unsigned char label[7];
    IsoLocaleToLabel(GetIsoLocale(), label);
    // The label fills seven bytes and 0xFF pads the eighth, which makes a full CAN frame.
    const QByteArray expected = QByteArray(reinterpret_cast<const char *>(label), 7) + char(0xFF);
    ASSERT_TRUE(m_Listener->WaitFor([this] {
        return !m_Listener->ReceivedOf(Iso::VT_Interface::LanguageCommandPgn).isEmpty();
    }));
    EXPECT_EQ(m_Listener->ReceivedOf(Iso::VT_Interface::LanguageCommandPgn).last().data(), expected);

    m_Terminal->OnLegalAcknowledged();
    // Only the width and the soft key location differ from the defaults of the layout. The
    // expected list spells out everything the window derives from them, and the result is kept in
    // sent to be compared again after the restart.
    SVTScreenLayout layout;
    layout.availableWidth = 640;
    layout.softKeyLocation = 12;
    m_Terminal->ApplyScreenLayout(layout, false);
    const QVariantList sent = Vt()->screen_layout_message();
    const QVariantList expectedLayout {40, 0, 200, 60, 32, 5, false, QStringLiteral(":/Images/Resources/VTLogo.png"),
                                       QColor(Qt::white), sunkenFrameHighlightColor, 5, 1, false, QColor(), 0,
                                       SCREEN_WIDTH - NAVBAR_WIDTH - WINDOW_TOOLBAR_WIDTH, SCREEN_HEIGHT};
    EXPECT_EQ(sent, expectedLayout) << "two columns on the right, no working-set keys";

    // A QPointer turns null once its widget is deleted. It therefore shows that the old display is
    // really gone, and that the non-null widget returned afterwards is a replacement.
    const QPointer<QWidget> display = m_Terminal->GetVTWidget();
    StopManager();
    EXPECT_EQ(Vt(), nullptr);
    EXPECT_TRUE(display.isNull()) << "an empty area while the server is down";
    EXPECT_NE(m_Terminal->GetVTWidget(), nullptr);
    m_Listener->ClearReceived();
    // 1200 ms is longer than the status period of one second, so a server still sending would be
    // heard at least once.
    m_Listener->Run(1200);
    EXPECT_EQ(StatusMessages(), 0);

    ASSERT_TRUE(RestartManager());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Vt() && Vt()->address() >= 0; }));
    EXPECT_TRUE(Vt()->legal_acknowledged());
    // Nothing has applied the layout since the restart, so an equal message can only come from
    // what the window remembered.
    EXPECT_EQ(Vt()->screen_layout_message(), sent);
    EXPECT_TRUE(Vt()->comms_enabled());
    EXPECT_EQ(Vt()->function_instance(), VtNumber);
    EXPECT_TRUE(m_Listener->WaitFor([this] { return StatusMessages() >= 1; }));
}

// Nobody switches comms off here: the window has to give way by itself when another node claims a
// NAME with its number. It must announce the change, report it when asked and stop sending.
TEST_F(VirtualTerminalTest, AnotherTerminalOfTheSameNumberTurnsCommsOff)
{
    // The spy is attached before the start, so that the first report of the server cannot slip
    // past it.
    QSignalSpy comms(m_Terminal.get(), &TVirtualTerminal::CommsEnabledChanged);
    ASSERT_TRUE(StartTerminal());
    ASSERT_TRUE(TestSupport::WaitForSignals(comms, 1, 60000)) << "the server reports its comms";
    EXPECT_TRUE(comms.last().at(0).toBool());
    EXPECT_TRUE(m_Terminal->IsCommsEnabled());

    // VtNumber in this NAME causes the clash; the address 0x27 is the node's own.
    TestCanNode otherVt(isoBus, JIN_name::NAME(2, 0, 0, 29, VtNumber, 0, 500, 55, true), 0x27);
    otherVt.Claim();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Terminal->IsCommsEnabled(); }));
    EXPECT_FALSE(comms.last().at(0).toBool());
    EXPECT_EQ(m_Terminal->GetNumberTable(), QSet<int> {VtNumber});

    m_Listener->ClearReceived();
    m_Listener->Run(1200);
    EXPECT_EQ(StatusMessages(), 0) << "a silent terminal";
}

// Switches comms off and on again through the options, with a new number the second time. The
// placeholder follows the call at once, whereas the comms state changes only after the server has
// dealt with it and must be awaited.
TEST_F(VirtualTerminalTest, CommsOffSilencesTheTerminalAndHidesItsPlaceholder)
{
    ASSERT_TRUE(StartTerminal());
    EXPECT_TRUE(m_Terminal->IsPlaceholderShown());
    ASSERT_TRUE(m_Listener->WaitFor([this] { return StatusMessages() >= 1; }));

    m_Terminal->SetCommsOptions(false, VtNumber, 4321);
    EXPECT_FALSE(m_Terminal->IsPlaceholderShown());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return !m_Terminal->IsCommsEnabled(); }));
    // Messages already on their way when comms went off get 100 ms to arrive. They are then
    // cleared, so that they don't count against the silence measured next.
    m_Listener->Run(100);
    m_Listener->ClearReceived();
    m_Listener->Run(1200);
    EXPECT_EQ(StatusMessages(), 0);

    // The number goes from 3 to 4, and the server must take it over as its function instance
    // before it sends status messages again.
    m_Terminal->SetCommsOptions(true, VtNumber + 1, 4321);
    EXPECT_TRUE(m_Terminal->IsPlaceholderShown());
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_Terminal->IsCommsEnabled() && Vt()->address() >= 0; }));
    EXPECT_EQ(Vt()->function_instance(), VtNumber + 1);
    EXPECT_TRUE(m_Listener->WaitFor([this] { return StatusMessages() >= 1; }));
}

// Restores and saves the window state without a server. The geometry set at the start has to
// survive full screen and come back when that mode ends.
TEST_F(VirtualTerminalTest, SnapshotsKeepThePrimaryWorkingSetAndFullScreen)
{
    m_Terminal->Setup();
    m_Terminal->setGeometry(80, 40, 600, 400);
    const QRect normal = m_Terminal->geometry();
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Screen"));

    // A restored NAME is only a request until that working set connects. The save below therefore
    // writes sixteen zeros for the primary working set, not the NAME just read.
    element.setAttribute(QStringLiteral("PrimaryWSNAME"), QStringLiteral("a00e840012345678"));
    element.setAttribute(QStringLiteral("FullScreen"), QStringLiteral("yes"));
    ASSERT_TRUE(m_Terminal->RestoreXMLStateSnapshot(element));
    EXPECT_TRUE(m_Terminal->IsFullScreen());
    EXPECT_EQ(m_Terminal->geometry(),
              QRect(NAVBAR_WIDTH, 0, SCREEN_WIDTH - WINDOW_TOOLBAR_WIDTH - NAVBAR_WIDTH, SCREEN_HEIGHT));

    QDomElement saved = document.createElement(QStringLiteral("Screen"));
    ASSERT_TRUE(m_Terminal->SaveXMLStateSnapshot(saved));
    EXPECT_EQ(saved.attribute(QStringLiteral("PrimaryWSNAME")), QStringLiteral("0000000000000000"))
        << "no working set was primary yet";
    EXPECT_EQ(saved.attribute(QStringLiteral("FullScreen")), QStringLiteral("yes"));

    // An unreadable NAME stops the restore before the screen mode.
    element.setAttribute(QStringLiteral("PrimaryWSNAME"), QStringLiteral("not hex"));
    element.setAttribute(QStringLiteral("FullScreen"), QStringLiteral("no"));
    EXPECT_FALSE(m_Terminal->RestoreXMLStateSnapshot(element));
    EXPECT_TRUE(m_Terminal->IsFullScreen());

    // A missing NAME is accepted, unlike an unreadable one, so this restore gets as far as the
    // screen mode. There "maybe" counts as no, since only "yes" was seen to switch full screen on,
    // and the window returns to its normal geometry.
    element.removeAttribute(QStringLiteral("PrimaryWSNAME"));
    element.setAttribute(QStringLiteral("FullScreen"), QStringLiteral("maybe"));
    ASSERT_TRUE(m_Terminal->RestoreXMLStateSnapshot(element));
    EXPECT_FALSE(m_Terminal->IsFullScreen());
    EXPECT_EQ(m_Terminal->geometry(), normal);
}

TEST_F(VirtualTerminalTest, ShowingTheTerminalClearsItsAlarmsAndRechecksRemoteAssistance)
{
    TRemoteAssistanceSwitch assistance;
    m_Controller.m_remoteAssistanceManager = &assistance;
    // The window made before the manager was there is made anew.
    m_Terminal = std::make_unique<TVirtualTerminal>(nullptr, nullptr);
    m_Terminal->Setup();
    ASSERT_EQ(m_Terminal->GetVTAlarms().size(), 3);
    EXPECT_EQ(m_Terminal->GetVTAlarms().at(0)->GetAlarmDisplayString(),
              QStringLiteral("The Universal Terminal raised a high priority alarm."));
    // All three alarms are raised first, so that the check after ShowWindow proves they were
    // cleared and not merely idle.
    for (TVTAlarm *alarm : m_Terminal->GetVTAlarms())
        m_Controller.m_alarmManager->ActivateAlarm(alarm);

    // The flag changes without a signal, so the window can only learn of it by asking as it is
    // shown.
    assistance.running = true;
    m_Terminal->ShowWindow(false);
    for (TVTAlarm *alarm : m_Terminal->GetVTAlarms())
        EXPECT_FALSE(alarm->IsAlarmTriggered());
    EXPECT_TRUE(m_Terminal->IsRemoteAssistanceActive()) << "found running as the window shows";
    ASSERT_NE(m_Terminal->GetRemoteAssistanceDialog(), nullptr);
    EXPECT_TRUE(m_Terminal->GetRemoteAssistanceDialog()->isVisible());
    EXPECT_TRUE(m_Terminal->GetRemoteAssistanceDialog()->GetMessage().endsWith(QLatin1Char('\n')));

    // The running flag is still true here: while the window is up, the signals alone decide
    // whether the dialog shows.
    emit assistance.RemoteAssistanceStopped();
    EXPECT_FALSE(m_Terminal->IsRemoteAssistanceActive());
    EXPECT_FALSE(m_Terminal->GetRemoteAssistanceDialog()->isVisible());
    emit assistance.RemoteAssistanceStarted();
    EXPECT_TRUE(m_Terminal->GetRemoteAssistanceDialog()->isVisible());

    m_Terminal->HideWindow();
    // Again no signal is sent. The dialog was open when the window was hidden, and showing the
    // window must correct that from the flag.
    assistance.running = false;
    m_Terminal->ShowWindow(false);
    EXPECT_FALSE(m_Terminal->IsRemoteAssistanceActive());
    EXPECT_FALSE(m_Terminal->GetRemoteAssistanceDialog()->isVisible());
}

// Opens the text, number and list editors in turn through the slots the server's requests arrive
// at, and follows each value back out as a signal.
TEST_F(VirtualTerminalTest, EditsGoBackAsTheEditorsHoldThem)
{
    m_Terminal->Setup();
    QSignalSpy strings(m_Terminal.get(), &TVirtualTerminal::UserStringEdited);
    QSignalSpy cancelled(m_Terminal.get(), &TVirtualTerminal::UserEditCancelled);
    // The slot is called by name. A direct connection runs it before invokeMethod returns, so the
    // editor can be checked at once; a false result means no slot matched the name and arguments.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnRequestUserEditString", Qt::DirectConnection,
                                          Q_ARG(QRect, QRect(10, 20, 200, 40)),
                                          Q_ARG(Iso::VT_String, Iso::VT_String(QStringLiteral("Boom 1")))));
    TVTTextEditWidget *text = m_Terminal->GetTextEditor();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_EQ(text->GetValue(), QStringLiteral("Boom 1"));
    QLineEdit *edit = text->GetLineEdit();
    // Select all and delete, so that Finish has an empty string to hand back.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    text->Finish();
    ASSERT_EQ(strings.count(), 1) << "an empty string is allowed";
    EXPECT_EQ(strings.at(0).at(0).value<Iso::VT_String>().text(), QString());

    // Whatever text the editor announces, its string is what goes back.
    QTest::keyClicks(edit, QStringLiteral("Left boom"));
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnUserEditStringDone", Qt::DirectConnection,
                                          Q_ARG(QString, QStringLiteral("other"))));
    EXPECT_EQ(strings.at(1).at(0).value<Iso::VT_String>().text(), QStringLiteral("Left boom"));

    // The limits arrive in the wrong order, 10.0 before -2.0, and the step is negative. The editor
    // must sort the limits and use the step's size, giving -2.0 to 10.0 in steps of 0.5.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnRequestUserEditNumber", Qt::DirectConnection,
                                          Q_ARG(QRect, QRect(10, 20, 120, 60)), Q_ARG(double, 4.5),
                                          Q_ARG(double, 10.0), Q_ARG(double, -2.0), Q_ARG(double, -0.5),
                                          Q_ARG(int, 1)));
    TEditWidget *pad = m_Terminal->GetNumberEditor();
    ASSERT_NE(pad, nullptr);
    EXPECT_TRUE(pad->isVisible());
    EXPECT_EQ(pad->GetItem().Minimum, -2.0) << "the smaller limit";
    EXPECT_EQ(pad->GetItem().Maximum, 10.0);
    EXPECT_EQ(pad->GetItem().Step, 0.5);
    EXPECT_EQ(pad->GetItem().Precision, 1);
    EXPECT_EQ(pad->GetValue(), 4.5);
    EXPECT_TRUE(pad->HasKeypad()) << "a number is typed on keys";
    EXPECT_EQ(pad->GetTypedText(), QStringLiteral("4.5"));
    EXPECT_GT(pad->width(), 120) << "the pad is no box the field's size";
    EXPECT_GT(pad->height(), 60) << "the pad is no box the field's size";
    QSignalSpy numbers(m_Terminal.get(), &TVirtualTerminal::UserNumberEdited);
    // 12.0 lies above the maximum, so the value sent back is held at 10.0.
    pad->Accept(12.0);
    ASSERT_EQ(numbers.count(), 1);
    EXPECT_EQ(numbers.at(0).at(0).toDouble(), 10.0);

    // An input list offers its items; the one chosen goes back by its index.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnRequestUserEditList", Qt::DirectConnection,
                                          Q_ARG(QRect, QRect(10, 20, 120, 30)),
                                          Q_ARG(QStringList, QStringList({QStringLiteral("Auto"), QStringLiteral("Manual")})),
                                          Q_ARG(int, 0)));
    TEditWidget *list = m_Terminal->GetListEditor();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->GetOptionText(1), QStringLiteral("Manual"));
    // The value of a list item is the index of the current entry, here 0 for "Auto".
    EXPECT_EQ(list->GetItem().Value, 0.0);

    // One request closes all three editors, and the cancellation is announced once, not once per
    // editor.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnRequestCancelUserEdit", Qt::DirectConnection));
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(pad->isVisible());
    EXPECT_FALSE(text->isVisible());
    EXPECT_EQ(cancelled.count(), 1);
}

TEST_F(VirtualTerminalTest, WithMiniViewsASnapshotsPrimaryWorkingSetIsShownOnceItConnects)
{
    // The flag is global, so it must be put back even when an assertion leaves the test early. The
    // member was is initialised before the constructor body runs and therefore holds the old
    // value. The object is created before the terminal starts, so the window works with mini views
    // from the beginning.
    struct MiniViews
    {
        MiniViews() { USE_MINI_VIEWS = true; }
        ~MiniViews() { USE_MINI_VIEWS = was; }
        const bool was = USE_MINI_VIEWS;
    } on;
    constexpr Iso::rawname Sprayer = 0xa00e840012345678ULL;
    constexpr Iso::rawname Seeder = 0xa00e8400000000abULL;
    ASSERT_TRUE(StartTerminal());
    QDomDocument document;
    QDomElement element = document.createElement(QStringLiteral("Screen"));
    element.setAttribute(QStringLiteral("PrimaryWSNAME"), QStringLiteral("a00e840012345678"));
    ASSERT_TRUE(m_Terminal->RestoreXMLStateSnapshot(element));

    auto notify = [this](const char *slot, Iso::rawname ws) {
        QMetaObject::invokeMethod(m_Terminal.get(), slot, Qt::DirectConnection, Q_ARG(Iso::rawname, ws));
    };
    // Seeder connects first but is not the one the snapshot named, so Sprayer must end up
    // selected.
    notify("OnNotifyWorkingSetConnected", Seeder);
    notify("OnNotifyWorkingSetConnected", Sprayer);
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Vt()->selected_working_set() == Sprayer; }));
}

// Follows a mini view's calls to the server: showing and hiding it switch the mask updates of its
// working set on and off, and maximising it selects that working set unless it is primary already.
TEST_F(VirtualTerminalTest, AShownMiniViewWatchesItsMaskAndMaximisedSelectsItsWorkingSet)
{
    constexpr Iso::rawname Sprayer = 0xa00e840012345678ULL;
    constexpr Iso::rawname Seeder = 0xa00e8400000000abULL;
    ASSERT_TRUE(StartTerminal());
    TAppUserLevels levels(nullptr);
    TVirtualTerminalMiniView view(nullptr, &levels);
    view.Setup();
    view.OnSetWorkingSet(Sprayer);

    view.show();
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Vt()->mask_view_remote_updates(Sprayer); }));
    view.hide();
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return !Vt()->mask_view_remote_updates(Sprayer); }));

    view.OnMaximize();
    EXPECT_TRUE(TestSupport::WaitUntil([this] { return Vt()->selected_working_set() == Sprayer; }));

    // The primary working set is shown already: maximising its view selects nothing.
    QMetaObject::invokeMethod(Vt(), "SelectWorkingSet", Qt::QueuedConnection, Q_ARG(Iso::rawname, Seeder));
    view.OnNotifyWorkingSetPrimary(Sprayer);
    view.OnMaximize();
    // Calls to the server are handled in order: once the view watches again, the
    // maximise has been handled too.
    view.show();
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return Vt()->mask_view_remote_updates(Sprayer); }));
    // A selection made by the maximise would have been handled after the one for Seeder and would
    // have left Sprayer here.
    EXPECT_EQ(Vt()->selected_working_set(), Seeder);
}

} // namespace

} // namespace virtual_terminal_test
