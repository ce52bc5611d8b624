#include "DiagnosticsTestConsole.h"

#include "PseudoTerminal.h"
#include "TConnection.h"
#include "TQuillonAPI.h"
#include "TSerialPort.h"
#include "TUserLogAccessor.h"

#include "ScreenGlobals.h"
#include "TBinarySerializer.h"
#include "TDiagnosticsFullView.h"
#include "TDiagnosticsLayoutWidget.h"
#include "TFullViewSideToolBar.h"
#include "TFullWindow.h"
#include "TGPSAPI.h"
#include "TIsoDiagWidget.h"
#include "TProperty.h"
#include "TPushButton.h"
#include "TVerdaController.h"
#include "TCanvas.h"
#include "TDashboard.h"
#include "TPropertyWidget.h"
#include "TScreen.h"

#include <algorithm>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QStackedWidget>
#include <QTest>

namespace diagnostics_full_view_test {

namespace {

// A receiver that counts the requests for satellite data.
class TSatelliteReceiver : public TGPSAPI
{
public:
    void SetupSBAS(const TCorrectionSettings &) override {}
    bool SupportsSatelliteData() override { return streams; }
    void ExSatelliteDataEnable() override { ++requests; }

    bool streams = true;
    int requests = 0;
};

class TFullView : public DiagnosticsTest
{
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        m_controller = std::make_unique<TVerdaController>();
        m_controller->m_gpsAPI = &m_receiver;
    }
    void TearDown() override
    {
        m_view.reset();
        m_controller->m_gpsAPI = nullptr;
        m_controller.reset();
        DiagnosticsTest::TearDown();
    }

    TDiagnosticsFullView &Make(int controlMode)
    {
        m_config.SetParam(EParamID(6565), controlMode, false);
        m_view = std::make_unique<TDiagnosticsFullView>(nullptr, nullptr);
        m_view->Setup();
        return *m_view;
    }

    static QList<int> ButtonIds(const TDiagnosticsFullView &view)
    {
        QList<int> ids;
        for (int id = 0; id < TDiagnosticsFullView::TabCount; ++id) {
            if (TPushButton *button = view.GetTabButton(id)) {
                EXPECT_EQ(button->GetID(), id);
                EXPECT_EQ(view.GetSideToolBar()->GetButton(id), button);
                ids.append(id);
            }
        }
        return ids;
    }

    std::unique_ptr<TVerdaController> m_controller;
    TSatelliteReceiver m_receiver;
    std::unique_ptr<TDiagnosticsFullView> m_view;
};

TEST_F(TFullView, TheCommsTabExistsOnlyInItsControlModeAndIdsKeepTheirNumbers)
{
    EXPECT_EQ(ButtonIds(Make(2)), QList<int>({0, 1, 2, 3, 5, 6, 7}));
    EXPECT_EQ(m_view->GetSideToolBar()->GetButtonCount(), 7);
    EXPECT_EQ(m_view->GetPages()->count(), 8) << "the Comms page exists without its button";
    EXPECT_EQ(ButtonIds(Make(3)), QList<int>({0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(m_view->GetSideToolBar()->GetSetting(), 19);
    // The buttons stand down the right edge, beside the pages.
    m_view->ShowWindow(true);
    EXPECT_EQ(m_view->GetSideToolBar()->geometry().right(), m_view->width() - 1);
    EXPECT_LE(m_view->GetPages()->geometry().right(), m_view->GetSideToolBar()->x());

    const char *const titles[] = {"Console Diagnostics", "GPS Diagnostics", "Steering Diagnostics",
                                  "Implement Diagnostics", "Comms Diagnostics", "Event and Error Logging",
                                  "ISOBUS ECU Diagnostics 1", "ISOBUS ECU Diagnostics 2"};
    for (int id = 0; id < TDiagnosticsFullView::TabCount; ++id) {
        m_view->GetTabButton(id)->click();
        EXPECT_EQ(m_view->GetTitle(), QLatin1String(titles[id]));
        EXPECT_EQ(m_view->GetPages()->currentIndex(), id);
        EXPECT_EQ(m_view->GetTabButton(id)->GetIconOffsetFromCentre(), id <= 5 ? QPoint(-6, 0) : QPoint(0, 0));
    }
    // Without their pictures the tabs are still told apart by their faces, the two
    // identity tabs too, although they share a tool tip.
    QStringList faces;
    for (int id = 0; id < TDiagnosticsFullView::TabCount; ++id) {
        const TPushButton *button = m_view->GetTabButton(id);
        if (button->GetIconPixmap().isNull())
            faces << button->GetPictureStandInCaption();
    }
    EXPECT_FALSE(faces.contains(QString()));
    EXPECT_EQ(faces.removeDuplicates(), 0) << faces.join(QLatin1Char('|')).toStdString();
    for (int component = 0; component < TDiagnosticsFullView::ComponentPageCount; ++component)
        EXPECT_EQ(m_view->GetPages()->widget(component), m_view->GetComponentPage(component));
    EXPECT_EQ(m_view->GetPages()->widget(6), m_view->GetIsoGroupView());
    EXPECT_EQ(m_view->GetPages()->widget(7), m_view->GetIsoPlainView());
}

TEST_F(TFullView, TheHighlightMovesBetweenTheButtons)
{
    TDiagnosticsFullView &view = Make(2);
    const auto backgrounds = [&view](int id) {
        TPushButton *button = view.GetTabButton(id);
        return std::make_pair(int(button->GetSharedBackground()), int(button->GetSharedSelectedBackground()));
    };
    EXPECT_EQ(view.GetCurrentTab(), 0);
    EXPECT_EQ(backgrounds(0), std::make_pair(52, 53));
    EXPECT_NE(backgrounds(2).first, 52);
    view.GetTabButton(0)->click();
    EXPECT_EQ(backgrounds(0), std::make_pair(52, 53));
    view.GetTabButton(2)->click();
    EXPECT_EQ(backgrounds(0), std::make_pair(50, 51));
    EXPECT_EQ(backgrounds(2), std::make_pair(52, 53));
    EXPECT_EQ(view.GetCurrentTab(), 2);
}

// Hidden and shown again, and shown twice, the window still has one connection per
// timer: each timeout asks the receiver once. Hidden, it asks nothing.
TEST_F(TFullView, WhileShownTheReceiverIsAskedOnceASecond)
{
    TDiagnosticsFullView &view = Make(2);
    view.ShowWindow(true);
    view.HideWindow();
    view.ShowWindow(true);
    view.ShowWindow(true);
    EXPECT_TRUE(view.GetRefreshTimer().isActive());
    EXPECT_EQ(view.GetGpsQueryTimer().interval(), 1000);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_receiver.requests >= 1; }));
    EXPECT_EQ(m_receiver.requests, 1);
    ASSERT_TRUE(TestSupport::WaitUntil([this] { return m_receiver.requests >= 2; }));
    EXPECT_EQ(m_receiver.requests, 2);

    view.HideWindow();
    EXPECT_FALSE(view.GetGpsQueryTimer().isActive());
    EXPECT_FALSE(view.GetRefreshTimer().isActive());
    // Put away by the main screen without HideWindow, it stops as well.
    view.ShowWindow(true);
    view.hide();
    EXPECT_FALSE(view.GetGpsQueryTimer().isActive());

    m_receiver.streams = false;
    view.OnQueryGps();
    m_controller->m_gpsAPI = nullptr;
    view.OnQueryGps();
    EXPECT_EQ(m_receiver.requests, 2);
}

// The makers' receiver on a pseudo-terminal is asked for its satellite sentences about
// once a second while the window is shown, and no more once it is hidden.
TEST_F(TFullView, TheReceiverOnItsPortIsAskedForSatellitesOnlyWhileShown)
{
    // The port opens the terminal's own path, not one below the test's system tree.
    m_sysroot.reset();
    PseudoTerminal terminal;
    ASSERT_TRUE(terminal.IsValid());
    TSerialPort port(false, false);
    port.open(terminal.SlavePath(), 115200);
    ASSERT_TRUE(port.IsOpen());
    TConnection connection(&port, &port);
    // The receiver logs its commands in the user log.
    TUserLogAccessor log;
    UserLogAccessorPtr = &log;
    TQuillonAPI receiver;
    m_controller->m_receiverConnection = &connection;
    m_controller->m_gpsAPI = &receiver;

    TDiagnosticsFullView &view = Make(2);
    view.ShowWindow(true);
    const QByteArray command = "em,,/msg/nmea/GSV:1.0\r\n";
    QByteArray heard;
    ASSERT_TRUE(TestSupport::WaitUntil([&] {
        QCoreApplication::processEvents();
        heard += terminal.ReadAvailable(20);
        return heard.count(command) >= 2;
    }));

    view.HideWindow();
    // What was written before the hide is read away first.
    while (!terminal.ReadAvailable(50).isEmpty()) {
    }
    heard.clear();
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 1500) {
        QCoreApplication::processEvents();
        heard += terminal.ReadAvailable(50);
    }
    EXPECT_TRUE(heard.isEmpty()) << heard.toStdString();
    m_view.reset();
    m_controller->m_gpsAPI = &m_receiver;
    m_controller->m_receiverConnection = nullptr;
    UserLogAccessorPtr = nullptr;
}

TEST_F(TFullView, OnTheIdentityTabsTheComponentPagesAreNotRefreshed)
{
    TDiagnosticsFullView &view = Make(2);
    view.resize(800, 600);
    view.ShowWindow(true);
    TProperty *memory = view.GetComponentPage(0)->GetRows()[5];
    WriteMemory(100000, 20000);
    view.OnRefresh();
    EXPECT_EQ(memory->GetValue(), QStringLiteral("19 MB"));
    view.GetTabButton(6)->click();
    WriteMemory(100000, 30000);
    view.OnRefresh();
    EXPECT_EQ(memory->GetValue(), QStringLiteral("19 MB"));
    view.GetTabButton(0)->click();
    view.OnRefresh();
    EXPECT_EQ(memory->GetValue(), QStringLiteral("29 MB"));
}

TEST_F(TFullView, TheShownTabIsKeptInTheSnapshotAndABadOneIsRefused)
{
    TDiagnosticsFullView &view = Make(2);
    view.GetTabButton(3)->click();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TBinarySerializer writer(&buffer);
    EXPECT_TRUE(view.SaveStateSnapshot(writer));
    buffer.seek(0);
    {
        TBinarySerializer reader(&buffer);
        int version = 0;
        int tab = -1;
        ASSERT_TRUE(reader.ReadVersion(version));
        ASSERT_TRUE(reader.Read(tab));
        EXPECT_EQ(version, 1);
        EXPECT_EQ(tab, 3);
    }

    view.GetTabButton(0)->click();
    buffer.seek(0);
    TBinarySerializer reader(&buffer);
    EXPECT_TRUE(view.RestoreStateSnapshot(reader));
    EXPECT_EQ(view.GetTitle(), QStringLiteral("Implement Diagnostics"));
    EXPECT_EQ(view.GetPages()->currentIndex(), 3);

    // Tabs without a button here: before the first, after the last, the Comms tab
    // without its control mode. An empty snapshot has no version.
    for (int stored : {-1, 8, 4}) {
        SCOPED_TRACE(stored);
        QBuffer bad;
        bad.open(QIODevice::ReadWrite);
        TBinarySerializer badWriter(&bad);
        badWriter.WriteVersion(1);
        badWriter.Write(stored);
        bad.seek(0);
        TBinarySerializer badReader(&bad);
        EXPECT_FALSE(view.RestoreStateSnapshot(badReader));
        EXPECT_EQ(view.GetCurrentTab(), 3);
        EXPECT_EQ(view.GetTitle(), QStringLiteral("Implement Diagnostics"));
    }
    QBuffer empty;
    empty.open(QIODevice::ReadWrite);
    TBinarySerializer emptyReader(&empty);
    EXPECT_FALSE(view.RestoreStateSnapshot(emptyReader));
    EXPECT_EQ(view.GetCurrentTab(), 3);
}

// The panel's size for one test.
class TPanelSize
{
public:
    TPanelSize(int width, int height) : m_Width(SCREEN_WIDTH), m_Height(SCREEN_HEIGHT)
    {
        SCREEN_WIDTH = width;
        SCREEN_HEIGHT = height;
    }
    ~TPanelSize()
    {
        SCREEN_WIDTH = m_Width;
        SCREEN_HEIGHT = m_Height;
    }
    TPanelSize(const TPanelSize &) = delete;
    TPanelSize &operator=(const TPanelSize &) = delete;

private:
    int m_Width;
    int m_Height;
};

// The controls an operator taps on the shown page: its buttons and selectors (not their
// inner parts), and the scroll areas, whose own content moves within them.
QList<QWidget *> ControlsOf(QWidget *page)
{
    QList<QWidget *> controls;
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(page))
            continue;
        bool inner = false;
        for (QWidget *above = widget->parentWidget(); above && above != page; above = above->parentWidget())
            inner = inner || qobject_cast<QAbstractScrollArea *>(above) || qobject_cast<TPropertyWidget *>(above);
        if (inner)
            continue;
        if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<TPropertyWidget *>(widget)
            || qobject_cast<QAbstractScrollArea *>(widget))
            controls.append(widget);
    }
    return controls;
}

// On the 800 x 480 panel the main screen gives the view the room between its title row
// and the dashboard strip. Every tab button, and every control of each page it opens,
// lies whole within that room, and a tap on its middle reaches it, not the dashboard
// nor a neighbour drawn over it.
TEST_F(TFullView, OnTheSmallPanelEveryTabAndEveryControlOfItsPageCanBeTapped)
{
    TPanelSize panel(800, 480);
    m_config.SetParam(EParamID(6565), 3, false);
    TScreen screen;
    screen.Setup();
    screen.AddCanvas(new TCanvas(&screen), 0);
    auto *canvas = new TCanvas(&screen);
    screen.AddCanvas(canvas, 0);
    auto *dashboard = new TDashboard;
    screen.SetDashboard(dashboard);
    m_view = std::make_unique<TDiagnosticsFullView>(nullptr, nullptr);
    TDiagnosticsFullView *view = m_view.get();
    view->Setup();
    // The screen's canvas takes the view over while it is shown; it stays the test's.
    struct SGiveBack
    {
        QWidget *view;
        ~SGiveBack() { view->setParent(nullptr); }
    } giveBack {view};
    screen.AddNavigationButton(2, QStringLiteral("NavDiagnostics"), nullptr, canvas, view,
                               QStringLiteral("System Diagnostics"), false);
    screen.NavigationButtonsAdded();
    screen.GetWindowManager()->SetDefaultView(2);
    screen.show();
    screen.DisplayStartupFullView();
    ASSERT_TRUE(view->isVisible());

    const QRect room = screen.GetViewArea();
    const QRect onScreen(view->mapTo(&screen, QPoint(0, 0)), view->size());
    ASSERT_TRUE(room.contains(onScreen)) << "the view is not where the screen put it";
    ASSERT_TRUE(dashboard->isVisible());
    const auto tappable = [&](QWidget *control) {
        const QRect area(control->mapTo(&screen, QPoint(0, 0)), control->size());
        QWidget *hit = screen.childAt(area.center());
        return onScreen.contains(area) && !area.intersects(dashboard->geometry())
            && (hit == control || control->isAncestorOf(hit));
    };

    for (int id = 0; id < TDiagnosticsFullView::TabCount; ++id) {
        SCOPED_TRACE(id);
        TPushButton *tab = view->GetTabButton(id);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(tab->isVisible());
        EXPECT_TRUE(tappable(tab)) << "the tab button lies at "
                                   << QRect(tab->mapTo(&screen, QPoint(0, 0)), tab->size()).y();
        // The operator sees the tab (its picture, or its name where the console has no
        // picture for it), and sees it change when it becomes the shown one.
        const QImage before = tab->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < before.height(); ++y) {
            for (int x = 0; x < before.width(); ++x)
                colours.insert(before.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 2) << "the tab button shows an empty face";
        QTest::mouseClick(tab, Qt::LeftButton, Qt::NoModifier, tab->rect().center());
        ASSERT_EQ(view->GetPages()->currentIndex(), id);
        if (id > 0) {
            EXPECT_NE(tab->grab().toImage(), before) << "the shown tab looks like the others";
        }
        // The row over the view names the page now shown.
        EXPECT_EQ(canvas->findChild<QLabel *>(QStringLiteral("ViewTitle"))->text(), view->GetTitle());
        QWidget *page = view->GetPages()->currentWidget();
        EXPECT_TRUE(onScreen.contains(QRect(page->mapTo(&screen, QPoint(0, 0)), page->size())))
            << "the page reaches beyond the view";
        // Some pages place their controls when they are first drawn.
        const auto allTappable = [&] {
            const QList<QWidget *> controls = ControlsOf(page);
            return std::all_of(controls.begin(), controls.end(), [&](QWidget *c) { return tappable(c); });
        };
        EXPECT_TRUE(TestSupport::WaitUntil(allTappable, 30000));
        for (QWidget *control : ControlsOf(page)) {
            EXPECT_TRUE(tappable(control))
                << control->metaObject()->className() << " " << control->objectName().toStdString() << " at "
                << control->x() << "," << control->y() << " " << control->width() << "x" << control->height()
                << " on a page of " << page->width() << "x" << page->height();
        }
    }
}

// The main screen's window manager keeps, with the full-view snapshot, the tab of the
// view shown for its navigation button, and gives it back only to that view when it is
// the one shown again.
TEST_F(TFullView, TheScreensFullViewSnapshotKeepsTheShownTabOfItsButtonsView)
{
    constexpr int DiagnosticsButton = 2;
    constexpr int OtherButton = 5;
    m_config.SetParam(EParamID(6565), 2, false);
    TScreen screen;
    screen.Setup();
    screen.AddCanvas(new TCanvas(&screen), 0);
    auto *canvas = new TCanvas(&screen);
    screen.AddCanvas(canvas, 0);
    auto *otherCanvas = new TCanvas(&screen);
    screen.AddCanvas(otherCanvas, 0);
    auto *otherView = new TFullWindow(otherCanvas);
    m_view = std::make_unique<TDiagnosticsFullView>(nullptr, nullptr);
    TDiagnosticsFullView *view = m_view.get();
    view->Setup();
    struct SGiveBack
    {
        QWidget *view;
        ~SGiveBack() { view->setParent(nullptr); }
    } giveBack {view};
    screen.AddNavigationButton(DiagnosticsButton, QStringLiteral("NavDiagnostics"), nullptr, canvas, view,
                               QStringLiteral("System Diagnostics"), false);
    screen.AddNavigationButton(OtherButton, QStringLiteral("NavOther"), nullptr, otherCanvas, otherView,
                               QStringLiteral("Other"), false);
    screen.NavigationButtonsAdded();
    screen.GetWindowManager()->SetDefaultView(DiagnosticsButton);
    screen.show();
    screen.DisplayStartupFullView();
    ASSERT_TRUE(view->isVisible());

    TWindowManager *windows = screen.GetWindowManager();
    const auto press = [&](int button) {
        screen.GetNavigationButton(button)->click();
        ASSERT_TRUE((button == DiagnosticsButton ? static_cast<QWidget *>(view) : otherView)->isVisible());
    };
    const auto save = [windows] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        TBinarySerializer writer(&buffer);
        windows->SaveFullViewStateSnapshot(writer);
        return bytes;
    };
    const auto restore = [windows](QByteArray bytes) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TBinarySerializer reader(&buffer);
        return windows->RestoreFullViewStateFromSnapShot(reader);
    };

    const struct
    {
        const char *what;
        int savedOn;
        int restoredOn;
        int expectedTab;
    } cases[] = {
        {"saved and restored on the diagnostics view", DiagnosticsButton, DiagnosticsButton, 3},
        {"saved while another view was shown", OtherButton, DiagnosticsButton, 1},
        {"restored while another view is shown", DiagnosticsButton, OtherButton, 1},
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.what);
        press(DiagnosticsButton);
        view->GetTabButton(3)->click();
        press(row.savedOn);
        const QByteArray snapshot = save();
        press(DiagnosticsButton);
        view->GetTabButton(1)->click();
        press(row.restoredOn);
        EXPECT_TRUE(restore(snapshot));
        press(DiagnosticsButton);
        EXPECT_EQ(view->GetCurrentTab(), row.expectedTab);
        EXPECT_EQ(view->GetPages()->currentIndex(), row.expectedTab);
    }
    EXPECT_EQ(canvas->findChild<QLabel *>(QStringLiteral("ViewTitle"))->text(), QStringLiteral("GPS Diagnostics"));

    // A snapshot of the maximised mini view alone still restores it, and leaves the tab.
    QByteArray miniViewOnly;
    {
        QBuffer buffer(&miniViewOnly);
        buffer.open(QIODevice::WriteOnly);
        TBinarySerializer writer(&buffer);
        writer.WriteVersion(1);
        writer.Write(19);
    }
    EXPECT_TRUE(restore(miniViewOnly));
    EXPECT_EQ(windows->GetMaximizedMiniView(), 19);
    EXPECT_EQ(view->GetCurrentTab(), 1);
}

} // namespace

} // namespace diagnostics_full_view_test
