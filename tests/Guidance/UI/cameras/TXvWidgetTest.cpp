/*
 * Checks the geometry and the frame handling of TXvWidget. Two tests call the widget directly in
 * this process. The others share a fixture that starts an X server and runs a probe program
 * against it, then turns the "name value" lines the probe prints into a hash. Those tests only
 * read that hash and the probe's error output, and each skips itself unless the server's answer
 * about port 57 suits it.
 */
#include "TXvWidget.h"
#include "TestPaths.h"
#include "TestSupport.h"

#include <QImage>
#include <QHash>
#include <QProcess>
#include <QSize>

#include <gtest/gtest.h>

#include <vector>
#include <memory>

namespace {

// Only opaque black passes, since a black pixel with another alpha differs from 0xFF000000. An
// image without pixels passes too, as the loops never run.
bool AllBlack(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != 0xFF000000)
                return false;
        }
    }
    return true;
}

TEST(TXvWidget, PutsTheWholeFrameOverTheWidgetWhereverItStands)
{
    struct SCase
    {
        QPoint origin;
        QSize size;
        QRect destination;
    };
    // The last case keeps its negative x: origin (-10, 5) with size 160x120 must give (-10, 5,
    // 160, 120), not a rectangle clipped at 0.
    const SCase cases[] = {
        {{100, 50}, {320, 240}, {100, 50, 320, 240}},
        {{0, 0}, {800, 480}, {0, 0, 800, 480}},
        {{-10, 5}, {160, 120}, {-10, 5, 160, 120}},
    };
    for (const SCase &c : cases)
        EXPECT_EQ(TXvWidget::DestinationRect(c.origin, c.size), c.destination);
}

TEST(TXvWidget, WithoutAnXDisplayStaysBlackAndTakesNoFrame)
{
    auto widget = std::make_unique<TXvWidget>();
    widget->resize(320, 240);
    EXPECT_TRUE(widget->testAttribute(Qt::WA_OpaquePaintEvent));
    std::vector<unsigned char> frame(640 * 480 * 2, 0x80);
    // Putting before anything is open or handed over must do no harm.
    widget->PutXvImage();
    widget->OpenXv();
    EXPECT_TRUE(widget->IsXvOpen());
    EXPECT_EQ(widget->GetXvPort(), 0ul);
    // With port 0 the frame must be dropped at once, so nothing is pending for the next put.
    widget->SetXvImageData(frame.data());
    EXPECT_FALSE(widget->IsXvImagePending());
    widget->PutXvImage();
    EXPECT_TRUE(AllBlack(widget->grab().toImage()));
    widget->CloseXv();
    // The second close checks that closing twice is tolerated.
    widget->CloseXv();
    EXPECT_FALSE(widget->IsXvOpen());
    widget.reset();
}

// The widget on a display of its own, in a program of its own: an X error there ends only
// that program.
class XvDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs and ends the
        // server.
        const QString display = TestSupport::StartDisplay(m_Xvfb, QSize(800, 480));
        ASSERT_FALSE(display.isEmpty()) << "no display";
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess probe;
        // Only the probe gets the changed environment; this process keeps its own display and
        // platform.
        probe.setProcessEnvironment(environment);
        probe.start(QString::fromUtf8(TestSupport::TestPath("XvWidgetProbe")), QStringList());
        ASSERT_TRUE(probe.waitForFinished(120000));
        m_Errors = QString::fromLocal8Bit(probe.readAllStandardError());
        ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit) << m_Errors.toStdString();
        ASSERT_EQ(probe.exitCode(), 0);
        for (const QByteArray &line : probe.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            // "port 57" becomes port -> 57. Lines with more or fewer parts are skipped, such as
            // the empty one after the last newline.
            if (parts.size() == 2)
                m_Report.insert(QString::fromLatin1(parts[0]), QString::fromLatin1(parts[1]));
        }
        ASSERT_EQ(m_Report.value(QStringLiteral("x11")), QStringLiteral("yes"));
    }

    void TearDown() override
    {
        m_Xvfb.terminate();
        if (!m_Xvfb.waitForFinished(30000))
            m_Xvfb.kill();
        // Reaps the server after a kill; returns at once if it has already ended.
        m_Xvfb.waitForFinished(10000);
    }

    // A missing adaptor57 line counts as no, so exactly one of the two tests below runs.
    bool OffersPort57() const { return m_Report.value(QStringLiteral("adaptor57")) == QLatin1String("yes"); }

    TestSupport::ChildProcess m_Xvfb;
    QHash<QString, QString> m_Report;
    QString m_Errors;
};

TEST_F(XvDisplayTest, ServerWithoutThePortLeavesTheWidgetBlackWithoutXErrors)
{
    if (OffersPort57())
        GTEST_SKIP() << "this X server offers XVideo port 57";
    EXPECT_EQ(m_Report.value(QStringLiteral("port")), QStringLiteral("0"));
    EXPECT_FALSE(m_Errors.contains(QLatin1String("XCB error"))) << m_Errors.toStdString();
    EXPECT_EQ(m_Report.value(QStringLiteral("pending")), QStringLiteral("no"));
    EXPECT_EQ(m_Report.value(QStringLiteral("black")), QStringLiteral("yes"));
}

TEST_F(XvDisplayTest, PortFiftySevenHoldsOneFrameUntilItIsPut)
{
    if (!OffersPort57())
        GTEST_SKIP() << "this X server offers no XVideo port 57";
    EXPECT_EQ(m_Report.value(QStringLiteral("port")), QStringLiteral("57"));
    EXPECT_EQ(m_Report.value(QStringLiteral("pending")), QStringLiteral("yes"));
    EXPECT_EQ(m_Report.value(QStringLiteral("pending-after-put")), QStringLiteral("no"));
    EXPECT_EQ(m_Report.value(QStringLiteral("black")), QStringLiteral("yes"));
}

} // namespace
