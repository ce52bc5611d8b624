#include "IsoBusFixture.h"

#include "Iso_vt_interface.h"
#include "Isoman_own_names.h"
#include "ScreenGlobals.h"
#include "SignalRecord.h"
#include "TNavigationButton.h"
#include "TScreen.h"
#include "TVerdaController.h"
#include "TVirtualTerminal.h"
#include "TVTTextEditWidget.h"
#include "TVirtualTerminalCanvas.h"
#include "VtClientPeer.h"
#include "TestCanNode.h"
#include "VtPoolSample.h"
#include "FeatureNumbers.h"
#include "TestSupport.h"

#include <QDir>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <QElapsedTimer>

#include <chrono>
#include <memory>
#include <thread>

namespace virtual_terminal_pool_test {

namespace {

namespace S = VtPoolSample;

const char Label[] = "SPRAY01";

// The terminal window with its VT server on the ISO bus of a system root of the test's
// own, where an implement in another process (agterm_can_peer vt) reaches it.
class VirtualTerminalPoolTest : public IsoBusFixture
{
protected:
    VirtualTerminalPoolTest()
        : m_Sysroot(m_Root.path())
    {
        QDir(m_Root.path()).mkpath(QStringLiteral("etc/corlix"));
        QDir(m_Root.path()).mkpath(QStringLiteral("media/internal"));
        TestSupport::WriteFile(m_Root.filePath(QStringLiteral("etc/corlix/can-sockets.ini")),
                               "[Sockets]\n" + isoBus.toUtf8() + "=/run/can/iso\n");
        BuildManager({VirtualTerminalFeature}, {VirtualTerminalFeature});
        m_Controller.m_features = m_Features.get();
        m_Controller.m_isoManager = m_Manager.get();
        MainScreen = &m_Screen;
    }
    ~VirtualTerminalPoolTest() override
    {
        StopPeer();
        StopManager();
        m_Terminal.reset();
        MainScreen = nullptr;
        m_Controller.m_isoManager = nullptr;
        m_Controller.m_features = nullptr;
    }

    bool StartTerminal()
    {
        m_Terminal = std::make_unique<TVirtualTerminal>(nullptr, nullptr);
        m_Terminal->AttachCanvas(&m_Canvas);
        m_Terminal->Setup();
        return TestSupport::WaitUntil([this] { return Vt() && Vt()->address() >= 0; });
    }
    Iso::VT_Interface *Vt() const { return m_Terminal->GetVTInterface(); }

    // Runs the peer until it is ready (or gone); its steps by name.
    bool RunPeer()
    {
        m_Steps.clear();
        StartCanPeer(m_Peer, {QStringLiteral("vt"), isoBus, QLatin1String(Label), QStringLiteral("120000")});
        return TestSupport::WaitUntil([this] { return Read(), m_Steps.contains("ready") || m_Peer.state() == QProcess::NotRunning; },
                                      60000)
               && m_Steps.contains("ready");
    }
    void Read()
    {
        while (m_Peer.canReadLine()) {
            const QByteArray line = m_Peer.readLine().trimmed();
            m_Lines.append(line);
            const int space = line.indexOf(' ');
            m_Steps.insert(line.left(space < 0 ? line.size() : space), space < 0 ? QByteArray() : line.mid(space + 1));
        }
    }
    bool Heard(const QByteArray &line)
    {
        return TestSupport::WaitUntil([&] { return Read(), m_Lines.contains(line); }, 20000);
    }
    void StopPeer()
    {
        if (m_Peer.state() != QProcess::NotRunning) {
            m_Peer.kill();
            m_Peer.waitForFinished();
        }
    }
    QImage Mask() const { return Vt()->GetMaskPixmap(VtClientPeer::WorkingSetName()).toImage(); }

    // A point of the terminal's own pixels where the display widget shows it.
    QPoint OnDisplay(QPoint terminal) const
    {
        QWidget *display = m_Terminal->GetVTWidget();
        const QSize area(480 + 2 * 80, 480);
        const qreal scale = qMin(qreal(display->width()) / area.width(), qreal(display->height()) / area.height());
        const QPointF offset((display->width() - area.width() * scale) / 2, (display->height() - area.height() * scale) / 2);
        return (offset + QPointF(terminal) * scale).toPoint();
    }

    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_Sysroot;
    TVerdaController m_Controller;
    TScreen m_Screen;
    TVirtualTerminalCanvas m_Canvas {nullptr, nullptr};
    std::unique_ptr<TVirtualTerminal> m_Terminal;
    QProcess m_Peer;
    QMap<QByteArray, QByteArray> m_Steps;
    QList<QByteArray> m_Lines;
};

} // namespace

// An implement in another process uploads a pool of every object type over ETP; the
// terminal draws its mask, a soft key press reaches the implement, and the implement's
// Change Numeric Value changes what is drawn.
TEST_F(VirtualTerminalPoolTest, AnImplementUploadsItsWorkingSetAndTheOperatorWorksIt)
{
    ASSERT_TRUE(StartTerminal());
    ASSERT_TRUE(RunPeer()) << m_Lines.join('\n').constData();
    EXPECT_EQ(m_Steps.value("status").toInt(nullptr, 16), Isoman::Own_names::VirtualTerminalAddress);
    EXPECT_EQ(m_Steps.value("memory").toStdString(), "0400") << "version 4, memory enough";
    // Twelve soft keys of 80 x 80, all sizes of font, 256 colours on a touch screen of 480.
    EXPECT_EQ(m_Steps.value("soft-keys").toStdString(), "00ffff50500c0c");
    EXPECT_EQ(m_Steps.value("hardware").toStdString(), "ff0201e001e001");
    EXPECT_EQ(m_Steps.value("versions").toStdString(), "0");
    EXPECT_EQ(m_Steps.value("etp").toStdString(), "ok");
    EXPECT_EQ(m_Steps.value("pool").toStdString(), "00ffffffff00");
    EXPECT_EQ(m_Steps.value("store").toStdString(), "00");

    const Iso::rawname ws = VtClientPeer::WorkingSetName();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Terminal->GetNavIds().contains(ws) && !Mask().isNull(); }));
    // Its navigation entry selects it, with its designator as the icon.
    const int navId = TVirtualTerminal::WorkingSetNavId(ws);
    ASSERT_TRUE(m_Screen.HasNavigationButton(navId));
    EXPECT_FALSE(m_Screen.GetNavigationButtonIcon(navId).isNull());
    EXPECT_EQ(Vt()->selected_working_set(), ws);

    const int filled = S::BarWidth * int(S::FirstRate) / int(S::RateMaximum);
    QImage mask = Mask();
    EXPECT_EQ(QColor(mask.pixel(S::BarX + filled / 2, S::BarY + 20)), Iso::VT::Colour(S::BarColour));
    EXPECT_EQ(QColor(mask.pixel(S::BarX + filled + 20, S::BarY + 20)), Iso::VT::Colour(S::MaskColour));
    EXPECT_EQ(QColor(mask.pixel(S::ButtonX + 6, S::ButtonY + S::ButtonHeight - 8)), Iso::VT::Colour(S::ButtonColour));
    const QRect number(S::NumberX, S::NumberY, S::NumberWidth, S::NumberHeight);
    const QImage numberBefore = mask.copy(number);

    // Its navigation button opens the window, whose display shows the mask and, right of
    // it, the soft keys.
    m_Screen.show();
    QTest::mouseClick(m_Screen.GetNavigationButton(navId), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return m_Terminal->isVisible(); }));
    QWidget *display = m_Terminal->GetVTWidget();
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return display->width() > 0 && display->isVisible(); }));
    const QImage shown = display->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(OnDisplay(QPoint(S::BarX + filled / 2, S::BarY + 20)))), Iso::VT::Colour(S::BarColour));
    EXPECT_EQ(QColor(shown.pixel(OnDisplay(QPoint(480 + 40, 40)))), Iso::VT::Colour(S::KeyColour));

    // The "Plus" soft key, first of the first column: pressed and released.
    QTest::mousePress(display, Qt::LeftButton, Qt::NoModifier, OnDisplay(QPoint(480 + 40, 40)));
    EXPECT_TRUE(Heard(QByteArray("key 1 ") + QByteArray::number(S::KeyPlus)));
    QTest::mouseRelease(display, Qt::LeftButton, Qt::NoModifier, OnDisplay(QPoint(480 + 40, 40)));
    EXPECT_TRUE(Heard(QByteArray("key 0 ") + QByteArray::number(S::KeyPlus)));
    EXPECT_TRUE(Heard("changed 00"));
    // 1234 is past the bar's maximum: the bar is full, and the number reads anew.
    EXPECT_TRUE(TestSupport::WaitUntil([&] {
        mask = Mask();
        return QColor(mask.pixel(S::BarX + S::BarWidth - 5, S::BarY + 20)) == Iso::VT::Colour(S::BarColour);
    }));
    EXPECT_NE(mask.copy(number), numberBefore);

    // The button sends its activation too; the alarm key's macro brings up the alarm mask.
    QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, OnDisplay(QPoint(S::ButtonX + 20, S::ButtonY + 20)));
    EXPECT_TRUE(Heard(QByteArray("button 0 ") + QByteArray::number(S::Button)));
    QTest::mouseClick(display, Qt::LeftButton, Qt::NoModifier, OnDisplay(QPoint(480 + 40, 80 + 40)));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return QColor(Mask().pixel(5, 5)) == Iso::VT::Colour(12); }))
        << "the alarm mask's red";
}

// A pool stored under its version label comes back from the internal drive after a
// restart when the implement asks for that label: no transfer.
TEST_F(VirtualTerminalPoolTest, AStoredVersionIsLoadedAgainAfterARestart)
{
    ASSERT_TRUE(StartTerminal());
    ASSERT_TRUE(RunPeer()) << m_Lines.join('\n').constData();
    ASSERT_EQ(m_Steps.value("store").toStdString(), "00");
    StopPeer();
    StopManager();
    m_Terminal.reset();

    m_Lines.clear();
    ASSERT_TRUE(StartTerminal());
    ASSERT_TRUE(RunPeer()) << m_Lines.join('\n').constData();
    EXPECT_EQ(m_Steps.value("versions").toStdString(), "1");
    EXPECT_EQ(m_Steps.value("load").toStdString(), "00");
    EXPECT_FALSE(m_Steps.contains("etp")) << "no transfer";
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return !Mask().isNull(); }));
    EXPECT_EQ(QColor(Mask().pixel(S::ButtonX + 6, S::ButtonY + S::ButtonHeight - 8)), Iso::VT::Colour(S::ButtonColour));

    // "Delete All Stored Object Pools" empties the drive's store.
    const QString folder = Vt()->storage_folder();
    ASSERT_TRUE(QDir(folder).exists());
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnDeletePoolsButtonPressed"));
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return !QDir(folder).exists(); }));
}

namespace {

constexpr quint32 EcuToVt = 0xE700;
constexpr quint32 VtToEcu = 0xE600;

// A small pool: a data mask with a number, a container and an input number; an alarm mask.
QByteArray SmallPool(quint16 activeMask = 100)
{
    const quint16 none = 0xFFFF;
    return S::Object(0, 0).U8(1).U8(1).U16(activeMask).U8(0).U8(0).U8(0).Encoded()
           + S::Object(100, 1).U8(1).U16(none).U8(4).U8(0).Bytes(S::Children({{200, 10, 10}, {300, 0, 100}, {400, 10, 200}, {600, 10, 250}})).Encoded()
           + S::Object(200, 12).U16(100).U16(30).U8(1).U16(none).U8(0).U16(none).U32(5).U32(0).F32(1).U8(0).U8(0).U8(0).U8(0).Encoded()
           + S::Object(300, 3).U16(50).U16(50).U8(0).U8(0).U8(0).Encoded()
           + S::Object(400, 9).U16(100).U16(30).U8(7).U16(none).U8(0).U16(none).U32(10).U32(0).U32(100).U32(0).F32(1)
                 .U8(0).U8(0).U8(0).U8(1).U8(0).Encoded()
           + S::Object(500, 2).U8(12).U16(none).U8(1).U8(2).U8(0).U8(0).Encoded()
           + S::Object(600, 8).U16(100).U16(30).U8(7).U16(none).U16(none).U8(0).U16(none).U8(0).U8(4).Bytes("Ab  ")
                 .U8(1).U8(0).Encoded();
}

// A working set in the test's own thread: every message by single frames, the pool in
// transfers of seven bytes each (the terminal appends them).
class SmallWorkingSet : public TestCanNode
{
public:
    // One that does not claim (yet) speaks from that address.
    explicit SmallWorkingSet(const QString &bus, bool claimed = true, quint8 address = 0x87)
        : TestCanNode(bus, JIN_name::NAME(2, 0, 6, 128, 0, 0, 1302, 4812 + address - 0x87, true), address)
    {
        if (claimed)
            Claim();
        QObject::connect(&m_maintenance, &QTimer::timeout, [this] { ToVt("FF0004"); });
    }
    bool ToVt(const QByteArray &hex)
    {
        return Send(EcuToVt, Isoman::Own_names::VirtualTerminalAddress, 5, QByteArray::fromHex(hex).leftJustified(8, char(0xFF)));
    }
    void Initiate()
    {
        ToVt("FF0104");
        m_maintenance.start(1000);
    }
    void StopMaintenance() { m_maintenance.stop(); }
    // Maintenance again, at once and then every second, the working set kept.
    void ResumeMaintenance()
    {
        ToVt("FF0004");
        m_maintenance.start(1000);
    }
    // The terminal's next answer of that function, as hex; empty when none came.
    QByteArray Answer(quint8 function, int ms = 5000)
    {
        QByteArray answer;
        WaitFor(
            [&] {
                for (const Heard &heard : ReceivedOf(VtToEcu)) {
                    if (heard.frame.destination() == Address() && heard.frame.data[0] == function
                        && !m_taken.contains(heard.ms * 1000 + heard.frame.data[0])) {
                        m_taken.insert(heard.ms * 1000 + heard.frame.data[0]);
                        answer = heard.data().toHex();
                        return true;
                    }
                }
                return false;
            },
            ms);
        return answer;
    }
    QByteArray Upload(const QByteArray &pool)
    {
        for (int at = 0; at < pool.size(); at += 7)
            Send(EcuToVt, Isoman::Own_names::VirtualTerminalAddress, 5,
                 (QByteArray(1, char(0x11)) + pool.mid(at, 7)).leftJustified(8, char(0xFF)).left(1 + qMin(7, pool.size() - at)));
        ToVt("12");
        return Answer(0x12);
    }

private:
    QTimer m_maintenance;
    QSet<qint64> m_taken;
};

} // namespace

// Commands are applied and answered as ISO 11783-6 lays the answers out.
TEST_F(VirtualTerminalPoolTest, TheWorkingSetsCommandsAreAppliedAndAnswered)
{
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    ASSERT_TRUE(StartTerminal());
    SmallWorkingSet ws(isoBus);
    ws.Run(300);
    // Nothing but the questions anyone may ask before a working set initiates.
    ws.ToVt("A02C0100");
    ASSERT_TRUE(ws.WaitFor([&] { return !ws.ReceivedOf(0xE800).isEmpty(); }));
    EXPECT_EQ(ws.ReceivedOf(0xE800).first().data().toHex(), QByteArray("01a0ffff8700e700")) << "negative acknowledgement";

    ws.Initiate();
    TestSupport::SignalRecord alarms(Vt(), &Iso::VT_Interface::notify_alarm_mask_visible);
    ASSERT_EQ(ws.Upload(SmallPool()), QByteArray("1200ffffffff00ff"));
    struct Case
    {
        const char *command;
        const char *answer;
    };
    const Case cases[] = {
        {"A02C0100", "a02c010000ffffff"},         // hide the container
        {"A0C80000", "a0c8000001ffffff"},         // a number is no container
        {"A8C800FF2A000000", "a8c800002a000000"}, // change numeric value
        {"A89001FF65000000", "a890010265000000"}, // past the input's maximum
        {"AFC800030C000000", "afc8000300ffffff"}, // background colour, attribute 3
        {"AFC80063", "afc8006302ffffff"},         // no attribute 99
        {"A62C01280028", "a62c0100ffffffff"},     // change size
        {"A52C01C8008082", "a52c01c80002ffff"},   // the number is no child of the container
        {"BE09", "be0901ffffffffff"},             // no macro 9
        {"A3010000", "a310ffffffffffff"},         // no tones of its own
        {"B3C80001007800", "b3ffffc80002ffff"},   // a number takes no string
        {"AD0000F401", "adf40100ffffffff"},       // the alarm mask in front
        {"AD01006400", "ad640001ffffffff"},       // no working set 1
    };
    for (const Case &entry : cases) {
        ws.ToVt(entry.command);
        EXPECT_EQ(ws.Answer(quint8(QByteArray::fromHex(entry.command)[0])).toStdString(), entry.answer) << entry.command;
    }
    // The alarm mask was raised with its priority (medium) and sound.
    ASSERT_TRUE(TestSupport::WaitForSignals(alarms, 1, 60000));
    EXPECT_EQ(alarms.last().at(1).value<Iso::VT_Interface::vt_alarm_prio_t>(), Iso::VT_Interface::vt_alarm_medium);
    EXPECT_EQ(alarms.last().at(2).value<Iso::VT_Interface::vt_alarm_sound_prio_t>(), Iso::VT_Interface::vt_sound_low);
    // The status names the working set's master and the mask in front.
    ASSERT_TRUE(ws.WaitFor([&] {
        const auto status = ws.ReceivedOf(VtToEcu);
        return !status.isEmpty() && status.last().data().toHex().startsWith("fe87f401");
    }));

    // An operator's entry on the console's number pad goes back as Change Numeric Value.
    ws.ToVt("AD00006400");
    EXPECT_EQ(ws.Answer(0xAD), QByteArray("ad640000ffffffff"));
    ASSERT_TRUE(QMetaObject::invokeMethod(Vt(), "handle_object_pressed", Qt::QueuedConnection, Q_ARG(quint16, 400),
                                          Q_ARG(QRect, QRect(10, 200, 100, 30))));
    EXPECT_EQ(ws.Answer(0x03), QByteArray("0390010101ffffff")) << "the input is selected for entry";
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnUserEditNumberDone", Q_ARG(double, 42.0)));
    EXPECT_EQ(ws.Answer(0x05), QByteArray("059001ff2a000000"));
    // A string entry on the console's editor, padded to the string's length.
    ASSERT_TRUE(QMetaObject::invokeMethod(Vt(), "handle_object_pressed", Qt::QueuedConnection, Q_ARG(quint16, 600),
                                          Q_ARG(QRect, QRect(10, 250, 100, 30))));
    EXPECT_EQ(ws.Answer(0x03), QByteArray("0358020101ffffff"));
    auto *editor = m_Screen.findChild<TVTTextEditWidget *>();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return editor->isVisibleTo(&m_Screen); }));
    EXPECT_EQ(editor->GetVTString().text(), QStringLiteral("Ab"));
    ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnUserEditStringDone", Q_ARG(QString, QStringLiteral("Ab"))));
    EXPECT_EQ(ws.Answer(0x08), QByteArray("0858020441622020"));

    // A working set that falls silent for 3 s is gone.
    TestSupport::SignalRecord gone(Vt(), &Iso::VT_Interface::notify_wset_disconnected);
    ws.StopMaintenance();
    ASSERT_TRUE(gone.wait(60000));
    EXPECT_TRUE(Vt()->working_sets().isEmpty());
}

// The operator's choice from a list comes from the GUI thread, while the stack's thread may
// close the working set it is for at any moment (here one that initiates again and again,
// each time dropped and opened anew): the choice is applied in the terminal's thread, so
// nothing of a working set closed meanwhile is read, and the terminal serves on.
TEST_F(VirtualTerminalPoolTest, TheOperatorsChoiceNeverMeetsAWorkingSetClosedMeanwhile)
{
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    ASSERT_TRUE(StartTerminal());
    SmallWorkingSet ws(isoBus);
    ws.Run(300);
    ws.Initiate();
    ASSERT_EQ(ws.Upload(SmallPool()), QByteArray("1200ffffffff00ff"));
    for (int round = 0; round < 3000; ++round) {
        ASSERT_TRUE(ws.ToVt("FF0104"));
        for (int choice = 0; choice < 40; ++choice)
            ASSERT_TRUE(QMetaObject::invokeMethod(m_Terminal.get(), "OnUserEditListDone", Q_ARG(double, 0)));
    }
    ws.StopMaintenance();
    ws.Initiate();
    EXPECT_EQ(ws.Upload(SmallPool()), QByteArray("1200ffffffff00ff"));
    ws.ToVt("A02C0100");
    EXPECT_EQ(ws.Answer(0xA0), QByteArray("a02c010000ffffff"));
}

// Only silence while the terminal listens closes a working set: maintenance with a gap
// short of the limit keeps it, and so does maintenance the terminal could not read while
// its thread was held up (a large pool, a busy machine); a working set silent while it
// listens is closed, not before the limit.
TEST_F(VirtualTerminalPoolTest, OnlySilenceWhileTheTerminalListensClosesAWorkingSet)
{
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    ASSERT_TRUE(StartTerminal());
    SmallWorkingSet ws(isoBus);
    ws.Run(300);
    ws.Initiate();
    ASSERT_EQ(ws.Upload(SmallPool()), QByteArray("1200ffffffff00ff"));
    TestSupport::SignalRecord gone(Vt(), &Iso::VT_Interface::notify_wset_disconnected);

    ws.StopMaintenance();
    ws.Run(2500);
    ws.ResumeMaintenance();
    ws.Run(1500);
    EXPECT_EQ(gone.count(), 0) << "closed after a gap of 2.5 s";

    // Held up longer than the limit, a little after a maintenance message, with a timer
    // due in the same turn of its event loop, as on a busy machine: the check comes right
    // after the hold, before the maintenance that waited is read.
    ws.Run(200);
    Iso::VT_Interface *const vt = Vt();
    ASSERT_TRUE(QMetaObject::invokeMethod(
        vt,
        [vt] {
            QTimer::singleShot(0, vt, [] {});
            QMetaObject::invokeMethod(
                vt, [] { std::this_thread::sleep_for(std::chrono::milliseconds(4500)); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection));
    ws.Run(7000);
    EXPECT_EQ(gone.count(), 0) << "closed for the time the terminal was held up";
    EXPECT_EQ(Vt()->working_sets().size(), 1);

    ws.StopMaintenance();
    QElapsedTimer silent;
    silent.start();
    ASSERT_TRUE(gone.wait(10000));
    EXPECT_GE(silent.elapsed(), Iso::VT_Interface::MaintenanceTimeoutMs - 1000);
    EXPECT_TRUE(Vt()->working_sets().isEmpty());
}

// A working set closed for its silence that carries on with its maintenance (only its way
// to the terminal was cut, so it knows of no break) is opened again with its pool, and its
// commands are answered as before.
TEST_F(VirtualTerminalPoolTest, AWorkingSetClosedForSilenceThatCarriesOnIsOpenedAgain)
{
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    ASSERT_TRUE(StartTerminal());
    TestSupport::SignalRecord gone(Vt(), &Iso::VT_Interface::notify_wset_disconnected);
    TestSupport::SignalRecord connected(Vt(), &Iso::VT_Interface::notify_wset_connected);
    SmallWorkingSet ws(isoBus);
    ws.Run(300);
    ws.Initiate();
    ASSERT_EQ(ws.Upload(SmallPool()), QByteArray("1200ffffffff00ff"));
    ASSERT_TRUE(TestSupport::WaitForSignals(connected, 1, 10000));
    ws.StopMaintenance();
    ASSERT_TRUE(gone.wait(10000));
    EXPECT_TRUE(Vt()->working_sets().isEmpty());
    ws.ToVt("A02C0100");
    ASSERT_TRUE(ws.WaitFor([&] { return ws.ReceivedOf(0xE800).size() == 1; }));

    ws.ResumeMaintenance();
    ASSERT_TRUE(TestSupport::WaitForSignals(connected, 2, 10000)) << "not opened again";
    EXPECT_EQ(Vt()->working_sets().size(), 1);
    ws.ToVt("A02C0100");
    EXPECT_EQ(ws.Answer(0xA0), QByteArray("a02c010000ffffff"));
    EXPECT_EQ(ws.ReceivedOf(0xE800).size(), 1) << "refused once open again";
}

// A terminal nobody speaks to sleeps: its maintenance check runs only while a working set
// is connected, and one connecting after the terminal slept is still closed by its silence.
TEST_F(VirtualTerminalPoolTest, TheMaintenanceCheckRunsOnlyWhileAWorkingSetIsConnected)
{
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    ASSERT_TRUE(StartTerminal());
    Iso::VT_Interface *const vt = Vt();
    const auto ticking = [vt] {
        bool fast = false;
        const auto look = [&] {
            for (const QTimer *timer : vt->findChildren<QTimer *>())
                fast = fast || (timer->isActive() && timer->interval() < 1000);
        };
        if (vt->thread() == QThread::currentThread())
            look();
        else
            QMetaObject::invokeMethod(vt, look, Qt::BlockingQueuedConnection);
        return fast;
    };
    TestSupport::SignalRecord gone(vt, &Iso::VT_Interface::notify_wset_disconnected);
    for (int connection = 0; connection < 2; ++connection) {
        // A working set closed for its silence claims its address again to come back.
        SmallWorkingSet ws(isoBus);
        ws.Run(2000);
        EXPECT_FALSE(ticking()) << "a timer ticks with no working set, before connection " << connection;
        ws.Initiate();
        ASSERT_TRUE(ws.WaitFor(ticking, 10000)) << "connection " << connection;
        ASSERT_EQ(ws.Upload(SmallPool()), QByteArray("1200ffffffff00ff")) << "connection " << connection;
        ws.Run(1500);
        ws.StopMaintenance();
        ASSERT_TRUE(gone.wait(10000)) << "connection " << connection;
        ASSERT_TRUE(ws.WaitFor([&] { return !ticking(); }, 10000)) << "connection " << connection;
        gone.clear();
    }
}

// A working set heard before its address claim is asked for it: what it sent waits and
// is answered once it claims; from one that never claims nothing is taken, and the wait
// ends. Either way the terminal then sleeps again.
TEST_F(VirtualTerminalPoolTest, AWorkingSetHeardBeforeItsClaimIsAnsweredOnceItClaims)
{
    ASSERT_TRUE(StartTerminal());
    Iso::VT_Interface *const vt = Vt();
    const auto waiting = [vt] {
        bool active = false;
        QMetaObject::invokeMethod(
            vt,
            [&] {
                for (const QTimer *timer : vt->findChildren<QTimer *>())
                    active = active || (timer->isActive() && timer->interval() < 1000);
            },
            vt->thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
        return active;
    };
    // Asked by the terminal itself, from its own address: the address the working set
    // spoke to.
    const auto asked = [vt](const SmallWorkingSet &ws) {
        int count = 0;
        for (const TestCanNode::Heard &heard : ws.ReceivedOf(0xEA00))
            count += heard.frame.destination() == ws.Address() && int(heard.frame.source()) == vt->address()
                     && heard.data().startsWith(QByteArray("\x00\xEE\x00", 3));
        return count;
    };
    SmallWorkingSet late(isoBus, false);
    late.ToVt("A02C0100");
    ASSERT_TRUE(late.WaitFor([&] { return asked(late) > 0; }, 60000)) << "not asked for its claim";
    EXPECT_TRUE(late.ReceivedOf(0xE800).isEmpty()) << "answered before its claim";
    late.Claim();
    ASSERT_TRUE(late.WaitFor([&] { return !late.ReceivedOf(0xE800).isEmpty(); }, 60000));
    EXPECT_EQ(late.ReceivedOf(0xE800).first().data().toHex(), QByteArray("01a0ffff8700e700"));
    EXPECT_TRUE(late.WaitFor([&] { return !waiting(); }, 60000));

    SmallWorkingSet never(isoBus, false, 0x88);
    never.ToVt("A02C0100");
    ASSERT_TRUE(never.WaitFor([&] { return asked(never) > 0; }, 60000));
    ASSERT_TRUE(never.WaitFor([&] { return !waiting(); }, 60000)) << "the wait never ends";
    EXPECT_TRUE(never.ReceivedOf(0xE800).isEmpty());
    EXPECT_EQ(asked(never), 2) << "asked at once and again halfway";
}

// A pool with an error is refused with the faulty object, and the operator is told.
TEST_F(VirtualTerminalPoolTest, ADamagedPoolIsRefusedWithTheStandardsError)
{
    qRegisterMetaType<Iso::rawname>("Iso::rawname");
    ASSERT_TRUE(StartTerminal());
    SmallWorkingSet ws(isoBus);
    ws.Run(300);
    ws.Initiate();
    TestSupport::SignalRecord errors(Vt(), &Iso::VT_Interface::notify_vt_error);
    // The working set's active mask 101 is not in the pool.
    EXPECT_EQ(ws.Upload(SmallPool(101)), QByteArray("12010000650002ff"));
    ASSERT_TRUE(TestSupport::WaitForSignals(errors, 1, 60000));
    EXPECT_EQ(errors.last().at(1).value<Iso::VT_Interface::vt_error_t>(), Iso::VT_Interface::vt_error_pool_upload);
    EXPECT_TRUE(Vt()->working_sets().isEmpty());
    // The same working set's next transfer is a pool of its own.
    EXPECT_EQ(ws.Upload(SmallPool()), QByteArray("1200ffffffff00ff"));
}

} // namespace virtual_terminal_pool_test
