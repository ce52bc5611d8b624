#include "ScreenGlobals.h"
#include "TCustomizeEditWidget.h"
#include "TDashboard.h"
#include "TFixedFeatures.h"
#include "TRemoteViewFixture.h"
#include "TRemoteViewManager.h"
#include "TTestVncServer.h"
#include "TVerdaController.h"
#include "TVncBlock.h"
#include "TVncClientNews.h"
#include "TVncClientThread.h"
#include "UIColors.h"

#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

namespace vnc_block_test {

namespace {

using TestSupport::WaitUntil;

const QRgb Red = qRgb(220, 20, 20);
const QRgb Green = qRgb(20, 220, 20);
const QRgb Black = qRgb(0, 0, 0);
// Where the block strip starts on the shared display: below the full-view area.
constexpr int StripTop = 518;
// The second application's block strip on the shared display.
const QRect Strip(680, StripTop, 108, 73);
const QString DashboardProgram = QStringLiteral("agdash");

// Two applications side by side, the second with a dashboard block at x 680, mirrored by
// a real client thread from a test server.
class VncBlockTest : public RemoteViewFixture
{
protected:
    void SetUp() override
    {
        RemoteViewFixture::SetUp();
        VerdaControllerPtr = &m_Controller;
        WriteProfile("1.ini", {false, false, true});
        WriteProfile("2.ini", DashboardProfile());
        RunProgram(100, DashboardProgram);
        m_Features = std::make_unique<TBrandedFeatures>(std::set<int> {});
        m_Manager = std::make_unique<TRemoteViewManager>(nullptr, nullptr, m_Features.get());
        m_Controller.m_remoteViewManager = m_Manager.get();
    }
    void TearDown() override
    {
        m_News.reset();
        m_Blocks.clear();
        if (m_Client) {
            m_Client->Stop();
            m_Client->wait();
        }
        m_Controller.m_remoteViewClient = nullptr;
        m_Controller.m_remoteViewManager = nullptr;
        m_Client.reset();
        m_Manager.reset();
        VerdaControllerPtr = nullptr;
        RemoteViewFixture::TearDown();
    }
    static SProfile DashboardProfile()
    {
        SProfile profile {true, false, false};
        profile.program = DashboardProgram;
        return profile;
    }
    void StartClient()
    {
        m_Server = std::make_unique<TTestVncServer>(800, 600);
        ASSERT_TRUE(m_Server->IsListening());
        m_Client = std::make_unique<TVncClientThread>(nullptr, QUrl(m_Server->GetUrl()));
        m_Controller.m_remoteViewClient = m_Client.get();
        m_Client->start();
        ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(0, 0, 0, 0).size() == QSize(800, 600); }));
    }
    TVncBlock &Block(int number, bool shown = true)
    {
        m_Blocks.push_back(std::make_unique<TVncBlock>());
        TVncBlock &block = *m_Blocks.back();
        block.SetNumber(number);
        if (shown)
            block.show();
        return block;
    }
    static QRgb Pixel(TVncBlock &block, int x, int y) { return block.grab().toImage().pixel(x, y); }
    // The lowest row of the picture the block's height leaves visible.
    static int Bottom(const TVncBlock &block) { return qMin(79, block.height() - 1); }
    // The block shows colour at the picture's corners.
    static bool Shows(TVncBlock &block, QRgb colour)
    {
        const QImage picture = block.grab().toImage();
        return picture.pixel(1, 7) == colour && picture.pixel(108, Bottom(block)) == colour;
    }
    // What the block shows as its redraw wait begins, taken when the manager tells it of
    // the valid application: the wait ends on its own, so a later look may come after it.
    struct SRedrawWait
    {
        bool begun = false;
        QRgb background = 0;
    };
    void WatchRedrawWait(TVncBlock &block, SRedrawWait &wait)
    {
        const auto heard = [this, &block, &wait] {
            if (wait.begun || !m_Manager->IsRemoteViewValid(1) || block.GetPictureState() != 4)
                return;
            wait.begun = true;
            wait.background = Pixel(block, 1, 7);
        };
        // After the block's own connections: the block has taken the news when these run.
        QObject::connect(m_Manager.get(), &TRemoteViewManager::RemoteViewValidationWarning, &block, heard);
        QObject::connect(m_Manager.get(), &TRemoteViewManager::RemoteViewValidationCaution, &block, heard);
    }
    // Two blocks of the second application, the first and the second of the test's blocks,
    // show a red strip past their initial redraw, where a block without a picture shows its
    // frame only; the second is hidden since.
    void ShowRedAndHideOne()
    {
        StartClient();
        TVncBlock &visible = Block(1);
        TVncBlock &hidden = Block(1);
        m_News = std::make_unique<TVncClientNews>(m_Client.get());
        m_Server->Fill(Strip, Red);
        ASSERT_TRUE(WaitUntil([&] { return Shows(visible, Red) && Shows(hidden, Red); }));
        visible.OnInitialRedrawTimeout();
        hidden.OnInitialRedrawTimeout();
        hidden.hide();
    }
    // The application becomes valid or not, and the blocks have heard it: the check changes
    // the validity before the manager tells the blocks, and a block told only after a
    // change back would find nothing changed.
    void MakeValid(bool valid)
    {
        QSignalSpy told(m_Manager.get(), &TRemoteViewManager::RemoteViewValidationWarning);
        if (valid)
            RunProgram(100, DashboardProgram);
        else
            QDir(m_Root.filePath("proc/100")).removeRecursively();
        m_Manager->GetValidationManager()->CheckValid(false);
        const auto heard = [&] {
            return std::any_of(told.cbegin(), told.cend(), [valid](const QList<QVariant> &warning) {
                return warning.at(0).toInt() == 1 && warning.at(1).toBool() == !valid;
            });
        };
        ASSERT_TRUE(WaitUntil([&] { return m_Manager->IsRemoteViewValid(1) == valid && heard(); }));
    }

    TVerdaController m_Controller;
    std::unique_ptr<TBrandedFeatures> m_Features;
    std::unique_ptr<TRemoteViewManager> m_Manager;
    std::unique_ptr<TTestVncServer> m_Server;
    std::unique_ptr<TVncClientThread> m_Client;
    std::vector<std::unique_ptr<TVncBlock>> m_Blocks;
    std::unique_ptr<TVncClientNews> m_News;
};

} // namespace

TEST_F(VncBlockTest, StripIsShownInsideTheSunkenFrame)
{
    ScopedFixedFeatures validation({});
    StartClient();
    TVncBlock &block = Block(1);
    EXPECT_EQ(block.GetPictureState(), 0);
    EXPECT_EQ(block.width(), 110);
    m_Server->Fill(Strip, Red);
    ASSERT_TRUE(WaitUntil([&] { return Shows(block, Red); }));
    EXPECT_EQ(block.GetPictureState(), 3);
    const QImage picture = block.grab().toImage();
    for (const QPoint &outside : {QPoint(0, 6), QPoint(109, Bottom(block)), QPoint(50, 5), QPoint(0, 40)})
        EXPECT_NE(picture.pixel(outside), Red) << outside.x() << "," << outside.y();
    EXPECT_EQ(picture.pixel(0, 6), DashboardLowlightFrameColor.rgb());
}

TEST_F(VncBlockTest, UpdatesOutsideTheStripAreIgnoredAndEdgesCut)
{
    ScopedFixedFeatures validation({});
    StartClient();
    TVncBlock &block = Block(1);
    m_Server->Fill(Strip, Red);
    ASSERT_TRUE(WaitUntil([&] { return Shows(block, Red); }));

    // Starting left of the strip, and more than 73 rows below its top: not looked at.
    m_Server->Fill(QRect(670, StripTop, 30, 10), Green);
    m_Server->Fill(QRect(700, StripTop + 74, 10, 10), Green);
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(705, StripTop + 78, 1, 1).pixel(0, 0) == Green; }));
    EXPECT_EQ(Pixel(block, 1, 7), Red);

    m_Server->Fill(QRect(780, StripTop + 40, 20, 40), Green);
    ASSERT_TRUE(WaitUntil([&] { return Pixel(block, 108, Bottom(block)) == Green; }));
    EXPECT_EQ(block.GetLastUpdate(), QRect(100, 40, 8, 33));
    // The accepted update copies the whole strip again.
    EXPECT_EQ(Pixel(block, 1, 7), Green);
}

TEST_F(VncBlockTest, InvalidApplicationIsBlackAtOnceAndComesBackAfterARedraw)
{
    ScopedFixedFeatures validation({});
    StartClient();
    MakeValid(true);
    TVncBlock &block = Block(1);
    m_Server->Fill(Strip, Red);
    ASSERT_TRUE(WaitUntil([&] { return Shows(block, Red); }));
    block.OnInitialRedrawTimeout();

    MakeValid(false);
    ASSERT_TRUE(WaitUntil([&] { return Shows(block, Black); }));
    // Updates do not reach an invalid application's block.
    m_Server->Fill(Strip, Green);
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(700, StripTop + 10, 1, 1).pixel(0, 0) == Green; }));
    EXPECT_TRUE(Shows(block, Black));

    SRedrawWait wait;
    WatchRedrawWait(block, wait);
    MakeValid(true);
    ASSERT_TRUE(WaitUntil([&] { return wait.begun; }));
    EXPECT_NE(wait.background, Black);
    EXPECT_NE(wait.background, Green);
    EXPECT_TRUE(WaitUntil([&] { return Shows(block, Green); }));
    EXPECT_EQ(block.GetPictureState(), 3);
}

// A block that was hidden while its application was validated and painted shows the
// whole strip when it appears, not only the rectangles that change after.
TEST_F(VncBlockTest, ABlockShownAfterItsApplicationPaintedWhileHiddenShowsTheWholeStrip)
{
    ScopedFixedFeatures validation({});
    StartClient();
    TVncBlock &block = Block(1);
    m_Server->Fill(Strip, Red);
    ASSERT_TRUE(WaitUntil([&] { return Shows(block, Red); }));
    block.OnInitialRedrawTimeout();
    block.hide();
    MakeValid(false);
    SRedrawWait wait;
    WatchRedrawWait(block, wait);
    MakeValid(true);
    // Its redraw wait begins and ends while it is hidden.
    ASSERT_TRUE(WaitUntil([&] { return wait.begun && block.GetPictureState() == 3; }));
    m_Server->Fill(Strip, Green);
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(700, StripTop + 10, 1, 1).pixel(0, 0) == Green; }));
    // A loaded machine may have kept the server from answering for a while: the block would
    // say so rather than show its picture.
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetStateText().isEmpty(); }, 60000));
    block.show();
    EXPECT_TRUE(Shows(block, Green));
}

// A server that stalls and answers again is still the same connection: a block that showed
// its strip shows it again, whole and at once, once the server answers, whether it stayed
// visible through the stall or was hidden and is shown after, without waiting for an update.
TEST_F(VncBlockTest, AStallThatEndsLeavesTheWholeStripShownOrShownAgain)
{
    ScopedFixedFeatures validation({});
    ASSERT_NO_FATAL_FAILURE(ShowRedAndHideOne());
    const TVncClientNews &news = *m_News;
    TVncBlock &visible = *m_Blocks[0];
    TVncBlock &hidden = *m_Blocks[1];
    m_Server->Fill(Strip, Green);
    ASSERT_TRUE(WaitUntil([&] { return Shows(visible, Green); }));

    m_Server->Pause(true);
    ASSERT_TRUE(WaitUntil([&] { return news.stalls > 0; }, 60000));
    // Meanwhile the block says why instead of the picture.
    EXPECT_FALSE(Shows(visible, Green));
    EXPECT_FALSE(Shows(visible, Black));
    m_Server->Pause(false);
    ASSERT_TRUE(WaitUntil([&] { return news.answers > 0; }, 60000));
    // Nothing of the strip has changed since, so no update brings it: the blocks have it.
    EXPECT_TRUE(Shows(visible, Green));
    hidden.show();
    EXPECT_TRUE(Shows(hidden, Green));
    EXPECT_EQ(news.made + news.lost, 0);

    // And they follow the strip's changes as before.
    m_Server->Fill(Strip, Red);
    EXPECT_TRUE(WaitUntil([&] { return Shows(visible, Red) && Shows(hidden, Red); }));
}

// A server that comes back, here with a desktop of another size, is a new connection: a
// block takes the strip whole from its first frame, never again the picture of the server
// before, whether it was visible over the reconnect or hidden and is shown after.
TEST_F(VncBlockTest, AReconnectTakesTheNewServersStripAndNeverTheOldOnesPicture)
{
    ScopedFixedFeatures validation({});
    ASSERT_NO_FATAL_FAILURE(ShowRedAndHideOne());
    const TVncClientNews &news = *m_News;
    TVncBlock &visible = *m_Blocks[0];
    TVncBlock &hidden = *m_Blocks[1];

    const int port = m_Server->GetPort();
    m_Server.reset();
    ASSERT_TRUE(WaitUntil([&] { return news.lost > 0; }));
    EXPECT_EQ(visible.GetPictureState(), 0);
    EXPECT_EQ(hidden.GetPictureState(), 0);
    EXPECT_FALSE(Shows(visible, Red));

    m_Server = std::make_unique<TTestVncServer>(800, 640, QByteArray(), port);
    ASSERT_TRUE(m_Server->IsListening());
    m_Server->Fill(Strip, Green);
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(0, 0, 0, 0).size() == QSize(800, 640); }));
    EXPECT_TRUE(WaitUntil([&] { return Shows(visible, Green); }));
    EXPECT_EQ(visible.GetPictureState(), 3);
    hidden.show();
    EXPECT_FALSE(Shows(hidden, Red));
    // The first update after it was shown gives it the new server's strip whole.
    m_Server->Fill(QRect(700, StripTop + 10, 4, 4), Red);
    EXPECT_TRUE(WaitUntil([&] {
        const QImage picture = hidden.grab().toImage();
        return Shows(hidden, Green) && picture.pixel(21, 17) == Red;
    }));
}

TEST_F(VncBlockTest, BlackUntilTheInitialRedrawThenOnlyTheFrame)
{
    TVncBlock &block = Block(0);
    EXPECT_EQ(block.GetPictureState(), -2);
    EXPECT_TRUE(Shows(block, Black));
    EXPECT_TRUE(WaitUntil([&] { return !Shows(block, Black); }));
}

// A server that goes away is connected to again: meanwhile the block says so instead of
// the last picture, and pictures of the server that came back show again. A client that
// ends leaves the block's frame only.
TEST_F(VncBlockTest, ServerGoneIsConnectedAgainAndAFinishedClientLeavesTheFrameOnly)
{
    ScopedFixedFeatures validation({});
    StartClient();
    TVncBlock &block = Block(1);
    m_Server->Fill(Strip, Red);
    ASSERT_TRUE(WaitUntil([&] { return Shows(block, Red); }));
    const int port = m_Server->GetPort();
    m_Server.reset();
    ASSERT_TRUE(WaitUntil([&] { return !m_Client->IsConnected(); }));
    ASSERT_TRUE(WaitUntil([&] { return !Shows(block, Red) && !Shows(block, Black); }));
    // The text stands in the middle of the face.
    const QImage connecting = block.grab().toImage().copy(QRect(1, 7, 108, 73));
    EXPECT_GT(connecting.convertToFormat(QImage::Format_Indexed8).colorCount(), 1);
    // The picture of the lost connection waits for the next one's first frame.
    EXPECT_TRUE(WaitUntil([&] { return block.GetPictureState() == 0; }));

    m_Server = std::make_unique<TTestVncServer>(800, 600, QByteArray(), port);
    ASSERT_TRUE(m_Server->IsListening());
    ASSERT_TRUE(WaitUntil([&] { return m_Client->IsConnected(); }));
    m_Server->Fill(Strip, Green);
    ASSERT_TRUE(WaitUntil([&] { return Shows(block, Green); }));

    m_Client->Stop();
    ASSERT_TRUE(WaitUntil([&] { return block.GetPictureState() == -2; }));
    ASSERT_TRUE(WaitUntil([&] { return !Shows(block, Green) && !Shows(block, Black); }));
}

TEST_F(VncBlockTest, DataItemsFollowTheirApplication)
{
    TVncBlock &first = Block(0, false);
    TVncBlock &second = Block(1, false);
    EXPECT_EQ(first.GetTitle(), QStringLiteral("Remote View"));
    EXPECT_EQ(second.GetMaximumSelection(), 0);

    emit m_Manager->DashBoardDataAdded(1, "speed");
    emit m_Manager->DashBoardDataAdded(1, "speed");
    emit m_Manager->DashBoardDataAdded(0, "speed");
    m_Manager->AddDashBoardData(2, "rate");
    ASSERT_EQ(second.GetInfoCount(), 2);
    EXPECT_EQ(first.GetInfoCount(), 1);
    EXPECT_EQ(second.GetInfo(0).label, QStringLiteral("speed"));
    EXPECT_EQ(second.GetInfo(1).label, QStringLiteral("rate"));
    EXPECT_EQ(second.GetInfo(1).id, 13736);
    EXPECT_EQ(first.GetInfo(0).id, 13735);

    m_Manager->SetDashBoardDataMax(2, 1);
    m_Manager->SetDashBoardTitle(2, "Yield");
    EXPECT_EQ(second.GetMaximumSelection(), 1);
    EXPECT_EQ(second.GetBlockName(), QStringLiteral("Yield"));
    EXPECT_EQ(first.GetMaximumSelection(), 0);
}

TEST_F(VncBlockTest, ClosingTheEditorReportsOnlyTheChangedItems)
{
    SProfile profile = DashboardProfile();
    profile.selected = {true, false};
    WriteProfile("2.ini", profile);
    m_Controller.m_remoteViewManager = nullptr;
    m_Manager = std::make_unique<TRemoteViewManager>(nullptr, nullptr, m_Features.get());
    m_Controller.m_remoteViewManager = m_Manager.get();
    TVncBlock &block = Block(1, false);
    ASSERT_TRUE(m_Manager->IsDashDataSelected(1, 0));
    m_Manager->AddDashBoardData(2, "speed");
    m_Manager->AddDashBoardData(2, "rate");
    ASSERT_EQ(block.GetInfoCount(), 2);
    // The editor starts from what the application's profile holds.
    EXPECT_TRUE(block.IsSectionSelected(0));
    EXPECT_FALSE(block.IsSectionSelected(1));

    block.SetError();
    block.OnDoneEditing();
    EXPECT_TRUE(m_Manager->IsDashDataSelected(1, 0));
    EXPECT_FALSE(block.HasError());

    block.GetCustomizeEditWidget()->SetElementState(1, true);
    block.OnDoneEditing();
    EXPECT_TRUE(m_Manager->IsDashDataSelected(1, 0));
    EXPECT_TRUE(m_Manager->IsDashDataSelected(1, 1));
    EXPECT_TRUE(StoredSelection(2, 1));
}

TEST_F(VncBlockTest, TheOperatorPicksTheApplicationsItemsInTheBlocksListOnTheDashboard)
{
    QWidget screen;
    screen.resize(800, 480);
    auto *strip = new TDashboard(&screen);
    strip->setGeometry(0, 400, 800, DASHBOARD_PANEL_STANDARD_HEIGHT);
    strip->SetEditable(true);
    auto *block = new TVncBlock;
    block->SetNumber(1);
    strip->RegisterBlock(block, EParamID(13727));
    screen.show();
    strip->LayOutBlocks();
    m_Manager->AddDashBoardData(2, "speed");
    m_Manager->AddDashBoardData(2, "rate");
    TCustomizeEditWidget *list = block->GetCustomizeEditWidget();

    QTest::mouseClick(block, Qt::LeftButton, {}, block->rect().center());
    ASSERT_TRUE(list->IsOpen());
    ASSERT_NE(list->GetElementButton(1), nullptr);
    EXPECT_EQ(list->GetElementButton(1)->text(), QStringLiteral("rate"));
    list->GetElementButton(1)->click();
    EXPECT_FALSE(block->IsSectionSelected(1)) << "ticked before the application allows any";
    list->GetDoneButton()->click();
    EXPECT_FALSE(m_Manager->IsDashDataSelected(1, 1));

    m_Manager->SetDashBoardDataMax(2, 1);
    QTest::mouseClick(block, Qt::LeftButton, {}, block->rect().center());
    ASSERT_TRUE(list->IsOpen());
    list->GetElementButton(1)->click();
    list->GetElementButton(0)->click();
    EXPECT_FALSE(m_Manager->IsDashDataSelected(1, 1)) << "reported before the list is closed";
    list->GetDoneButton()->click();
    EXPECT_FALSE(list->IsOpen());
    EXPECT_FALSE(m_Manager->IsDashDataSelected(1, 0));
    EXPECT_TRUE(m_Manager->IsDashDataSelected(1, 1));
    EXPECT_TRUE(StoredSelection(2, 1));
}

} // namespace vnc_block_test
