#include "PopupWindowGlobals.h"
#include "ScreenGlobals.h"
#include "TFixedFeatures.h"
#include "TMMIFunctionManager.h"
#include "TPushButton.h"
#include "TRemoteViewFixture.h"
#include "TRemoteViewManager.h"
#include "TScreen.h"
#include "TSharedPixmapManager.h"
#include "TTestVncServer.h"
#include "TVerdaController.h"
#include "TVncClientNews.h"
#include "TVncClientThread.h"
#include "TVncFullView.h"
#include "TVncMiniView.h"
#include "TVncPopupWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <memory>
#include <utility>

namespace vnc_views_test {

namespace {

using TestSupport::WaitUntil;

const QRgb Red = qRgb(220, 20, 20);
const QRgb Green = qRgb(20, 220, 20);
const QRgb Black = qRgb(0, 0, 0);
// Where the popup area starts on the shared display: right of the block strip, below the
// full-view area.
constexpr int PopupLeft = 108;
constexpr int PopupTop = 518;

// One application (uid 1) with a mini view and a full view at the left of the shared
// display, mirrored by a real client thread from a test server.
class VncViewsTest : public RemoteViewFixture
{
protected:
    void SetUp() override
    {
        RemoteViewFixture::SetUp();
        MainScreen = &m_Screen;
        VerdaControllerPtr = &m_Controller;
        WriteProfile("1.ini", {false, true, true});
        m_Features = std::make_unique<TBrandedFeatures>(std::set<int> {});
        m_Manager = std::make_unique<TRemoteViewManager>(&m_Functions, nullptr, m_Features.get());
        m_Controller.m_remoteViewManager = m_Manager.get();
    }
    void TearDown() override
    {
        m_Full.reset();
        m_Mini.reset();
        m_Popup.reset();
        if (m_Client) {
            m_Client->Stop();
            m_Client->wait();
        }
        m_Controller.m_remoteViewClient = nullptr;
        m_Controller.m_remoteViewManager = nullptr;
        m_Client.reset();
        m_Manager.reset();
        VerdaControllerPtr = nullptr;
        MainScreen = nullptr;
        RemoteViewFixture::TearDown();
    }
    void StartClient()
    {
        // Down to the popup area's bottom edge, as tall a desktop as the client takes.
        m_Server = std::make_unique<TTestVncServer>(800, 1090);
        ASSERT_TRUE(m_Server->IsListening());
        m_Client = std::make_unique<TVncClientThread>(nullptr, QUrl(m_Server->GetUrl()));
        m_Controller.m_remoteViewClient = m_Client.get();
        m_Client->start();
        ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(0, 0, 0, 0).size() == QSize(800, 1090); }));
    }
    // The three windows, numbered and set up as the application object does.
    void MakeWindows()
    {
        m_Full = std::make_unique<TVncFullView>(nullptr);
        m_Mini = std::make_unique<TVncMiniView>(nullptr);
        m_Popup = std::make_unique<TVncPopupWindow>(nullptr);
        for (QWidget *window : {static_cast<QWidget *>(m_Full.get()), static_cast<QWidget *>(m_Mini.get()),
                                static_cast<QWidget *>(m_Popup.get())}) {
            QObject::connect(m_Manager.get(), SIGNAL(NewTooltip(int, int, int, int, int, int, QString)), window,
                             SLOT(OnNewTooltip(int, int, int, int, int, int, QString)));
            QObject::connect(m_Manager.get(), SIGNAL(ClearAllToolTips(int)), window, SLOT(OnClearAllToolTips(int)));
        }
        m_Full->SetNumber(0);
        m_Mini->SetNumber(0);
        m_Popup->SetNumber(0);
        m_Full->Setup();
        m_Mini->Setup();
        m_Popup->Setup();
    }
    static QRgb Pixel(QWidget &window, QPoint at) { return window.grab().toImage().pixel(at); }
    // The pointer events the server has seen, waited for until there are count.
    QVector<TTestVncServer::SPointer> PointerEvents(int count)
    {
        WaitUntil([&] { return m_Server->GetPointerEvents().size() >= count; });
        return m_Server->GetPointerEvents();
    }

    TScreen m_Screen;
    TMMIFunctionManager m_Functions;
    TVerdaController m_Controller;
    std::unique_ptr<TBrandedFeatures> m_Features;
    std::unique_ptr<TRemoteViewManager> m_Manager;
    std::unique_ptr<TTestVncServer> m_Server;
    std::unique_ptr<TVncClientThread> m_Client;
    std::unique_ptr<TVncFullView> m_Full;
    std::unique_ptr<TVncMiniView> m_Mini;
    std::unique_ptr<TVncPopupWindow> m_Popup;
};

} // namespace

TEST_F(VncViewsTest, FullViewAtMiniSizeAsksForItsSizeAndShowsThePictureAfterTheRedraw)
{
    ScopedFixedFeatures validation({});
    StartClient();
    MakeWindows();
    m_Server->Fill(QRect(0, 0, 680, 518), Red);
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(600, 500, 1, 1).pixel(0, 0) == Red; }));
    m_Manager->SetViewSize(0, 1);
    ASSERT_TRUE(WaitUntil([&] { return !m_Full->GetCore().IsInitialRedraw(); }));

    m_Full->ShowWindow(true);
    EXPECT_EQ(m_Manager->GetViewSize(0), 2);
    EXPECT_EQ(m_Full->GetCore().GetPictureState(), 4);
    EXPECT_NE(Pixel(*m_Full, QPoint(10, 10)), Red) << "the old picture shows before the redraw";
    // The mini view's size ready is not the full view's.
    m_Manager->RemoteViewResizeComplete(1, 1);
    m_Manager->RemoteViewResizeComplete(1, 2);
    EXPECT_TRUE(WaitUntil([&] { return Pixel(*m_Full, QPoint(10, 10)) == Red; }));
    EXPECT_EQ(m_Full->GetCore().GetPictureState(), 3);
    EXPECT_EQ(Pixel(*m_Full, QPoint(m_Full->width() - 1, m_Full->height() - 1)), Red);

    // Shown again at its own size: the picture at once, no request.
    m_Full->HideWindow();
    m_Server->Fill(QRect(0, 0, 680, 518), Green);
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(10, 10, 1, 1).pixel(0, 0) == Green; }));
    QSignalSpy resize(m_Manager.get(), &TRemoteViewManager::RemoteViewResize);
    m_Full->ShowWindow(false);
    EXPECT_EQ(Pixel(*m_Full, QPoint(10, 10)), Green);
    EXPECT_EQ(resize.count(), 0);
}

// A server that stalls and answers again is the same connection: the full view says it
// stalled meanwhile, and then shows its whole picture again at once, without an update.
TEST_F(VncViewsTest, AFullViewShowsItsPictureAgainOnceAStalledServerAnswers)
{
    ScopedFixedFeatures validation({});
    StartClient();
    MakeWindows();
    TVncClientNews news(m_Client.get());
    m_Manager->SetViewSize(0, 2);
    m_Full->ShowWindow(false);
    m_Full->OnInitialRedrawTimeout();
    m_Server->Fill(QRect(0, 0, 680, 518), Red);
    const QPoint corner(m_Full->width() - 1, m_Full->height() - 1);
    ASSERT_TRUE(WaitUntil([&] { return Pixel(*m_Full, QPoint(10, 10)) == Red && Pixel(*m_Full, corner) == Red; }));

    m_Server->Pause(true);
    ASSERT_TRUE(WaitUntil([&] { return news.stalls > 0; }, 60000));
    EXPECT_NE(Pixel(*m_Full, QPoint(10, 10)), Red);
    m_Server->Pause(false);
    ASSERT_TRUE(WaitUntil([&] { return news.answers > 0; }, 60000));
    EXPECT_EQ(Pixel(*m_Full, QPoint(10, 10)), Red);
    EXPECT_EQ(Pixel(*m_Full, corner), Red);
    EXPECT_EQ(m_Full->GetCore().GetPictureState(), 3);
}

TEST_F(VncViewsTest, WithoutAnAnswerTheViewShowsAfterItsWaitAndTheMiniViewTakesItsTurn)
{
    ScopedFixedFeatures validation({});
    StartClient();
    MakeWindows();
    m_Server->Fill(QRect(0, 0, 680, 518), Red);
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(10, 10, 1, 1).pixel(0, 0) == Red; }));
    m_Full->ShowWindow(false);
    ASSERT_EQ(m_Full->GetCore().GetPictureState(), 4);
    EXPECT_TRUE(WaitUntil([&] { return Pixel(*m_Full, QPoint(10, 10)) == Red; }));

    // The mini view asks for size 1; the full view's size ready does nothing in it.
    m_Mini->ShowWindow(false);
    EXPECT_EQ(m_Manager->GetViewSize(0), 1);
    m_Manager->RemoteViewResizeComplete(1, 2);
    EXPECT_EQ(m_Mini->GetCore().GetPictureState(), 4);
    // Clear of the frame's corner, where the server may draw its pointer.
    const QPoint content(MINI_WINDOW_CONTENT_X_OFFSET + 20, MINI_WINDOW_CONTENT_Y_OFFSET + 20);
    EXPECT_TRUE(WaitUntil([&] { return Pixel(*m_Mini, content) == Red; }));
}

// In the main screen's strip the mini view stands under the strip's title row: every row
// of its picture shows, and a touch on the picture's corner reaches the region's corner.
TEST_F(VncViewsTest, MiniViewInTheStripShowsItsWholePicture)
{
    ScopedFixedFeatures validation({});
    StartClient();
    MakeWindows();
    const QSize content(MINI_WINDOW_CONTENT_WIDTH, MINI_WINDOW_CONTENT_HEIGHT);
    m_Server->Fill(QRect(QPoint(0, 0), content), Red);
    m_Server->Fill(QRect(0, content.height(), content.width(), 20), Green);
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(10, content.height(), 1, 1).pixel(0, 0) == Green; }));
    m_Manager->SetViewSize(0, 1);
    m_Screen.AddNavigationButton(20, QStringLiteral("NavExtApp0"), m_Mini.get(), nullptr, nullptr,
                                 QStringLiteral("Remote View"), false);
    m_Screen.NavigationButtonsAdded();
    m_Screen.show();
    m_Screen.OpenMiniView(20);
    ASSERT_TRUE(m_Mini->isVisible());
    ASSERT_NE(m_Mini->parentWidget(), nullptr);
    const QPoint origin = m_Mini->ContentOrigin();
    EXPECT_TRUE(m_Mini->rect().contains(QRect(origin, content))) << origin.x() << "," << origin.y();
    EXPECT_EQ(m_Mini->GetCore().Figures().origin, origin);
    // Nothing of the picture lies under the strip's title row.
    EXPECT_GE(m_Mini->mapTo(m_Mini->parentWidget(), origin).y(), MINI_WINDOW_CONTENT_Y_OFFSET);
    ASSERT_TRUE(WaitUntil([&] { return Pixel(*m_Mini, origin + QPoint(content.width() - 1, content.height() - 1)) == Red; }));
    EXPECT_EQ(Pixel(*m_Mini, origin + QPoint(20, 0)), Red);
    EXPECT_NE(Pixel(*m_Mini, origin + QPoint(20, content.height())), Green);

    QTest::mouseClick(m_Mini.get(), Qt::LeftButton, Qt::NoModifier, origin + QPoint(5, 6));
    const QVector<TTestVncServer::SPointer> events = PointerEvents(2);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0], (TTestVncServer::SPointer {5, 6, 1}));
}

TEST_F(VncViewsTest, TouchesReachTheApplicationAtTheFrameBufferPoint)
{
    ScopedFixedFeatures validation({});
    StartClient();
    MakeWindows();
    m_Manager->SetViewSize(0, 2);
    m_Full->ShowWindow(false);
    QTest::mousePress(m_Full.get(), Qt::RightButton, Qt::NoModifier, QPoint(30, 40));
    QMouseEvent move(QEvent::MouseMove, QPointF(31, 41), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_Full.get(), &move);
    QTest::mouseRelease(m_Full.get(), Qt::RightButton, Qt::NoModifier, QPoint(31, 41));
    const QVector<TTestVncServer::SPointer> expected {{30, 40, 4}, {31, 41, 4}, {31, 41, 0}};
    EXPECT_EQ(PointerEvents(3), expected);

    // The mini view's picture starts at its content offset.
    m_Manager->SetViewSize(0, 1);
    m_Mini->ShowWindow(false);
    QTest::mouseClick(m_Mini.get(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(MINI_WINDOW_CONTENT_X_OFFSET + 5, MINI_WINDOW_CONTENT_Y_OFFSET + 6));
    const QVector<TTestVncServer::SPointer> mini = PointerEvents(5);
    ASSERT_EQ(mini.size(), 5);
    EXPECT_EQ(mini[3], (TTestVncServer::SPointer {5, 6, 1}));
    EXPECT_EQ(mini[4], (TTestVncServer::SPointer {5, 6, 0}));

    // In tool-tip mode a touch reaches no application.
    m_Screen.ToggleToolTips();
    QTest::mouseClick(m_Full.get(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    m_Screen.ToggleToolTips();
    QTest::mouseClick(m_Full.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 60));
    const QVector<TTestVncServer::SPointer> after = PointerEvents(7);
    ASSERT_EQ(after.size(), 7);
    EXPECT_EQ(after[5], (TTestVncServer::SPointer {60, 60, 1}));
}

TEST_F(VncViewsTest, PopupShowsItsContentSizeAndHidesForAnInvalidApplication)
{
    ScopedFixedFeatures validation({});
    RunProgram(100);
    StartClient();
    MakeWindows();
    m_Manager->GetValidationManager()->CheckValid(false);
    ASSERT_TRUE(WaitUntil([&] { return m_Manager->IsRemoteViewValid(0); }));
    EXPECT_EQ(m_Popup->GetContentWidth(), 260);
    EXPECT_EQ(m_Popup->GetContentHeight(), 200);

    m_Server->Fill(QRect(PopupLeft, PopupTop, 400, 300), Red);
    ASSERT_TRUE(WaitUntil([&] { return m_Client->GetImage(PopupLeft + 399, PopupTop + 299, 1, 1).pixel(0, 0) == Red; }));
    const QPoint origin = TRemoteViewPopupWindow::ContentOrigin();
    EXPECT_GE(origin.y(), POPUP_WINDOW_TITLEBAR_HEIGHT);
    m_Popup->SetContentSize(5000, -3);
    m_Popup->ShowWindow(false);
    EXPECT_EQ(m_Popup->size(), QSize(origin.x() + REMOTEVIEW_POPUP_WINDOW_WIDTH + POPUP_WINDOW_FRAME_BORDER_WIDTH,
                                     origin.y() + POPUP_WINDOW_FRAME_BORDER_HEIGHT));
    m_Popup->HideWindow();

    // The whole content shows, under the title.
    m_Popup->SetTitle(QStringLiteral("Rates"));
    m_Popup->SetContentSize(400, 300);
    m_Popup->ShowWindow(false);
    const QSize sized = m_Popup->size();
    EXPECT_EQ(sized, QSize(origin.x() + 400 + POPUP_WINDOW_FRAME_BORDER_WIDTH,
                           origin.y() + 300 + POPUP_WINDOW_FRAME_BORDER_HEIGHT));
    EXPECT_EQ(m_Popup->GetPictureState(), 3);
    const QImage picture = m_Popup->grab().toImage();
    for (const QPoint &corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 299), QPoint(399, 299)})
        EXPECT_EQ(picture.pixel(origin + corner), Red) << corner.x() << "," << corner.y();
    EXPECT_NE(picture.pixel(origin + QPoint(400, 300)), Red);
    const QLabel *title = nullptr;
    for (const QLabel *label : m_Popup->findChildren<QLabel *>())
        title = label->text() == QStringLiteral("Rates") ? label : title;
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_LT(title->geometry().bottom(), origin.y());
    // A show without a new size keeps the window as it is.
    m_Popup->HideWindow();
    m_Popup->ShowWindow(false);
    EXPECT_EQ(m_Popup->size(), sized);

    // A touch at the content's corner reaches the popup area's corner.
    QTest::mouseClick(m_Popup.get(), Qt::LeftButton, Qt::NoModifier, origin);
    const QVector<TTestVncServer::SPointer> events = PointerEvents(2);
    ASSERT_GE(events.size(), 1);
    EXPECT_EQ(events[0], (TTestVncServer::SPointer {PopupLeft, PopupTop, 1}));

    // The application stops: its popup goes at the next check.
    QDir(m_Root.filePath("proc/100")).removeRecursively();
    m_Manager->GetValidationManager()->CheckValid(false);
    EXPECT_TRUE(WaitUntil([&] { return !m_Popup->isVisible(); }));
}

TEST_F(VncViewsTest, ToolTipsAppearOnlyInTheWindowOfTheirSize)
{
    MakeWindows();
    m_Full->show();
    m_Mini->show();
    m_Popup->show();
    const struct
    {
        int number;
        int size;
        int full;
        int mini;
        int popup;
    } cases[] = {
        {0, 2, 1, 0, 0}, {0, 1, 0, 1, 0}, {0, 4, 0, 0, 1}, {0, 3, 0, 0, 0}, {1, 2, 0, 0, 0}, {0xFFFFFF, 2, 0, 0, 0},
    };
    for (const auto &c : cases) {
        emit m_Manager->NewTooltip(c.number, c.size, 10, 20, 30, 40, QStringLiteral("Rate"));
        EXPECT_EQ(m_Full->GetToolTips().Count(), c.full) << c.number << " " << c.size;
        EXPECT_EQ(m_Mini->GetToolTips().Count(), c.mini) << c.number << " " << c.size;
        EXPECT_EQ(m_Popup->GetToolTips().Count(), c.popup) << c.number << " " << c.size;
        emit m_Manager->ClearAllToolTips(0);
    }
    emit m_Manager->NewTooltip(0, 2, 10, 20, 30, 40, QStringLiteral("Rate"));
    ASSERT_EQ(m_Full->GetToolTips().Count(), 1);
    TPushButton *button = m_Full->GetToolTips().At(0);
    EXPECT_EQ(button->geometry(), QRect(10, 20, 30, 40));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Rate"));
    // A hidden window takes none; turning tool-tip mode off takes them all away.
    m_Mini->hide();
    emit m_Manager->NewTooltip(0, 1, 10, 20, 30, 40, QStringLiteral("Rate"));
    EXPECT_EQ(m_Mini->GetToolTips().Count(), 0);
    m_Screen.ToggleToolTips();
    m_Screen.ToggleToolTips();
    EXPECT_EQ(m_Full->GetToolTips().Count(), 0);
}

TEST_F(VncViewsTest, FullViewKeysAndTitlesReachOnlyTheirOwnApplication)
{
    MakeWindows();
    QSignalSpy keys(m_Manager.get(), &TRemoteViewManager::MMIKeyPressed);
    m_Full->OnMMIBack();
    m_Full->OnMMIEnter();
    m_Full->OnMMIWheelLeft();
    m_Full->OnMMIWheelRight();
    ASSERT_EQ(keys.count(), 4);
    const int expected[] = {Qt::Key_Escape, Qt::Key_Enter, Qt::Key_Up, Qt::Key_Down};
    for (int at = 0; at < 4; ++at) {
        EXPECT_EQ(keys.at(at).at(0).toInt(), 1);
        EXPECT_EQ(keys.at(at).at(1).toInt(), expected[at]);
    }
    EXPECT_EQ(m_Full->GetMMIBehaviour(), 1);
    EXPECT_FALSE(m_Manager->SendKeyPress(1, Qt::Key_Escape));

    m_Mini->OnRemoteViewTitleChange(1, QStringLiteral("other"));
    EXPECT_TRUE(m_Mini->GetTitle().isEmpty());
    m_Mini->OnRemoteViewTitleChange(0, QStringLiteral("Sprayer app"));
    EXPECT_EQ(m_Mini->GetTitle(), QStringLiteral("Sprayer app"));

    TWindowManager *windows = m_Screen.GetWindowManager();
    for (int other : {1, 0xFFFFFF, -1}) {
        m_Full->OnMaximizeFullView(other);
        EXPECT_EQ(windows->GetMaximizedMiniView(), -1) << other;
    }
    m_Full->show();
    m_Full->OnMaximizeFullView(0);
    EXPECT_EQ(windows->GetMaximizedMiniView(), -1);
    m_Full->hide();
    m_Full->OnMaximizeFullView(0);
    EXPECT_EQ(windows->GetMaximizedMiniView(), 20);
}

TEST_F(VncViewsTest, HardKeyFunctionsComeBackAsTheApplicationsKeys)
{
    QImage icon(10, 20, QImage::Format_RGB32);
    icon.fill(Red);
    m_Manager->AddMMIFunctionKey(1, 2, QStringLiteral("Boom"), QStringLiteral("B"), icon);
    m_Manager->AddMMIFunctionKey(1, 3, QStringLiteral("Full"), QStringLiteral("F"), icon, true);
    m_Manager->AddMMIFunctionKey(7, 2, QStringLiteral("None"), QStringLiteral("N"), icon);
    EXPECT_EQ(TSharedPixmapManager::GetNamedPixmap(QStringLiteral("REMOTEVIEW_1_MMI_2")).size(), QSize(46, 46));
    EXPECT_TRUE(TSharedPixmapManager::GetNamedPixmap(QStringLiteral("REMOTEVIEW_7_MMI_2")).isNull());

    QSignalSpy pressed(m_Manager.get(), &TRemoteViewManager::MMIKeyPressed);
    QSignalSpy hold(m_Manager.get(), &TRemoteViewManager::MMIKeyHold);
    QSignalSpy holdTimeout(m_Manager.get(), &TRemoteViewManager::MMIKeyHoldTimeout);
    QSignalSpy maximise(m_Manager.get(), &TRemoteViewManager::MaximizeFullView);
    m_Manager->OnMMIFunctionPress(QStringLiteral("REMOTEVIEW_1"), QStringLiteral("KEY_2"));
    m_Manager->OnMMIFunctionHold(QStringLiteral("REMOTEVIEW_1"), QStringLiteral("KEY_2"));
    m_Manager->OnMMIFunctionHoldTimeout(QStringLiteral("REMOTEVIEW_1"), QStringLiteral("KEY_2"));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0), (QList<QVariant> {1, 2}));
    EXPECT_EQ(hold.count(), 1);
    EXPECT_EQ(holdTimeout.count(), 1);
    EXPECT_EQ(maximise.count(), 0);

    m_Manager->OnMMIFunctionPress(QStringLiteral("REMOTEVIEWFULL_1"), QStringLiteral("KEY_3"));
    ASSERT_EQ(maximise.count(), 1);
    EXPECT_EQ(maximise.at(0).at(0).toInt(), 0);
    EXPECT_EQ(pressed.count(), 2);

    // Malformed names do nothing.
    for (const auto &names : {std::make_pair("REMOTEVIEW_1_X", "KEY_2"), std::make_pair("REMOTEVIEW_1", "KEY"),
                              std::make_pair("OTHER_1", "KEY_2"), std::make_pair("REMOTEVIEW_1", "BUTTON_2")})
        m_Manager->OnMMIFunctionPress(QString::fromLatin1(names.first), QString::fromLatin1(names.second));
    EXPECT_EQ(pressed.count(), 2);
}

TEST_F(VncViewsTest, ToolTipsFollowTheSizeTheApplicationIsShownAt)
{
    QSignalSpy tips(m_Manager.get(), SIGNAL(NewTooltip(int, int, int, int, int, int, QString)));
    QSignalSpy asked(m_Manager.get(), &TRemoteViewManager::RemoteViewTooltips);
    m_Manager->SetViewSize(0, 2);
    m_Manager->AddTooltip(1, 1, 2, 3, 4, QStringLiteral("A"));
    m_Manager->ShowPopup(1, QStringLiteral("Rates"), false, 100, 100);
    m_Manager->AddTooltip(1, 1, 2, 3, 4, QStringLiteral("B"));
    m_Manager->AddTooltip(9, 1, 2, 3, 4, QStringLiteral("unknown"));
    ASSERT_EQ(tips.count(), 2);
    EXPECT_EQ(tips.at(0).at(1).toInt(), 2);
    EXPECT_EQ(tips.at(1).at(1).toInt(), 4);

    // Tool-tip mode on while the pop-up shows: the application is asked for size 4.
    m_Screen.ToggleToolTips();
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0), (QList<QVariant> {1, 4}));
}

} // namespace vnc_views_test
