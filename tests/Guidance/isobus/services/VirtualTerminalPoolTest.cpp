#include "IsoBusFixture.h"

#include "Iso_vt_interface.h"
#include "Isoman_own_names.h"
#include "ScreenGlobals.h"
#include "TNavigationButton.h"
#include "TScreen.h"
#include "TVerdaController.h"
#include "TVirtualTerminal.h"
#include "TVirtualTerminalCanvas.h"
#include "VtClientPeer.h"
#include "VtPoolSample.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

namespace S = VtPoolSample;

constexpr int VirtualTerminalFeature = 15;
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

    // The window's display shows the mask and, right of it, the soft keys.
    m_Terminal->show();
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
