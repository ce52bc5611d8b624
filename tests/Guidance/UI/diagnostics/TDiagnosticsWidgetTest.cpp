/*
 * Checks how the memory page turns raw figures into the text, maximum and value of its three bars,
 * and when it reads them. Main memory comes from a proc/meminfo file under the test's root
 * directory, which WriteMemory fills; the two drives are answered by ReadDrive, put in place of
 * the real file-system reader. A test changes the figures, triggers an update and compares the
 * bar. The last test does the same through the mini window's memory tab.
 */
#include "DiagnosticsTestConsole.h"

#include "TAppUserLevels.h"
#include "TDiagnostics.h"
#include "TDiagnosticsManager.h"
#include "TDiagnosticsWidget.h"
#include "TProgressBar.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TTabBar.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

#include <climits>

namespace {

// What the file-system reader answers, for the internal drive and the USB drive apart.
struct SDrive
{
    // 0 is a successful reading; the tests use -1 for one that failed.
    int result = 0;
    quint32 total = 0;
    quint32 free = 0;
};
// ReadDrive is a plain function without an object, so its answers have to lie in globals. SetUp
// gives them their values again, since they outlast a test.
SDrive InternalDrive;
SDrive UsbDrive;

int ReadDrive(const QString &path, quint32 &total, quint32 &free)
{
    // A path other than the external drive's is answered as the internal drive.
    const SDrive &drive = path == TSystemSettings::GetExternalDrivePath() ? UsbDrive : InternalDrive;
    total = drive.total;
    free = drive.free;
    return drive.result;
}

struct SBar
{
    QString text;
    int maximum;
    int value;
};

// Copies the bar's state, so the values compared belong to one moment.
SBar Read(const TProgressBar *bar)
{
    return {bar->text(), bar->maximum(), bar->value()};
}

class TMemoryUsageTest : public DiagnosticsTest
{
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        InternalDrive = {0, 1000, 250};
        UsbDrive = {0, 1000, 250};
        TSystemSettingsProxy::SetFileSystemReader(&ReadDrive);
    }
    void TearDown() override
    {
        // Takes the replacement out again, so later tests do not read these globals.
        TSystemSettingsProxy::SetFileSystemReader(nullptr);
        DiagnosticsTest::TearDown();
    }

    // The directory under the test's root is what makes the page see a mounted drive.
    void PlugUsb() { ASSERT_TRUE(QDir(m_root.path()).mkpath(QStringLiteral("media/usb"))); }
};

TEST_F(TMemoryUsageTest, MainMemoryIsAUsedShareAndALargeMemoryKeepsItsRatio)
{
    TDiagnosticsWidget widget(nullptr);
    const TProgressBar *bar = widget.GetForm().progressBar;
    // The bar shows total less available: 1000 - 250 = 750, or 75%. A total of 3000000000 does not
    // fit an int, so the bar's maximum becomes INT_MAX and the value the same share of it:
    // 2147483647 * 2 / 3 = 1431655764.67, cut to 1431655764. The text is cut too, from 66.67 to
    // 66%.
    const struct
    {
        quint32 total;
        quint32 available;
        QString text;
        int maximum;
        int value;
    } cases[] = {
        {1000, 250, QStringLiteral("75%"), 1000, 750},
        {3000000000U, 1000000000U, QStringLiteral("66%"), INT_MAX, 1431655764},
    };
    for (const auto &c : cases) {
        WriteMemory(c.total, c.available);
        widget.UpdateMainMemory();
        const SBar read = Read(bar);
        EXPECT_EQ(read.text, c.text) << c.total;
        EXPECT_EQ(read.maximum, c.maximum) << c.total;
        EXPECT_EQ(read.value, c.value) << c.total;
    }

    // Nothing to read: a full bar without a figure.
    ASSERT_TRUE(QFile::remove(m_root.filePath(QStringLiteral("proc/meminfo"))));
    widget.UpdateMainMemory();
    const SBar failed = Read(bar);
    EXPECT_EQ(failed.text, QStringLiteral("---"));
    EXPECT_EQ(failed.maximum, INT_MAX);
    EXPECT_EQ(failed.value, INT_MAX);
}

TEST_F(TMemoryUsageTest, UsbAndFileSystemBarsSayWhyTheyHaveNoReading)
{
    TDiagnosticsWidget widget(nullptr);
    const TProgressBar *usb = widget.GetForm().progressBar_2;
    const TProgressBar *files = widget.GetForm().progressBar_3;

    // No drive mounted: the reader is not asked, the bar is full and says so.
    UsbDrive = {-1, 0, 0};
    // The reader would fail as well, which would read "---"; "No USB" shows that the mount is
    // checked first.
    widget.UpdateUSBMemory();
    EXPECT_EQ(Read(usb).text, QStringLiteral("No USB"));
    EXPECT_EQ(Read(usb).value, INT_MAX);

    // The drive is there now but its reading still fails, so the text changes from "No USB" to
    // "---" while the bar stays full.
    PlugUsb();
    widget.UpdateUSBMemory();
    EXPECT_EQ(Read(usb).text, QStringLiteral("---"));
    EXPECT_EQ(Read(usb).maximum, INT_MAX);
    EXPECT_EQ(Read(usb).value, INT_MAX);

    UsbDrive = {0, 4000, 1000};
    widget.UpdateUSBMemory();
    EXPECT_EQ(Read(usb).text, QStringLiteral("75%"));
    EXPECT_EQ(Read(usb).maximum, 4000);
    EXPECT_EQ(Read(usb).value, 3000);

    // The internal drive still has its figures from SetUp, 250 free of 1000, so the USB changes
    // above must not show in this bar.
    widget.UpdateFileSystem();
    EXPECT_EQ(Read(files).text, QStringLiteral("75%"));
    InternalDrive = {-1, 0, 0};
    widget.UpdateFileSystem();
    EXPECT_EQ(Read(files).text, QStringLiteral("---"));
    EXPECT_EQ(Read(files).value, INT_MAX);
}

TEST_F(TMemoryUsageTest, ReadsOnlyWhileShownAndAtOnceWhenShownAgain)
{
    TDiagnosticsWidget widget(nullptr);
    const TProgressBar *bar = widget.GetForm().progressBar;
    // Written before the widget is shown, because showing it reads at once: the 50% below is
    // expected without any wait.
    WriteMemory(1000, 500);
    widget.show();
    EXPECT_TRUE(widget.IsRefreshing());
    EXPECT_EQ(Read(bar).text, QStringLiteral("50%"));

    // The running timer takes up a new figure within its second.
    WriteMemory(1000, 250);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return bar->text() == QStringLiteral("75%"); }));

    widget.hide();
    EXPECT_FALSE(widget.IsRefreshing());
    // Only 10% is in use now, but the hidden widget must keep 75% until it is shown again.
    WriteMemory(1000, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(Read(bar).text, QStringLiteral("75%"));

    widget.show();
    EXPECT_EQ(Read(bar).text, QStringLiteral("10%"));
}

TEST_F(TMemoryUsageTest, TheMiniWindowsMemoryTabShowsTheBars)
{
    // The features have to be set before the levels are built from them. The window is declared
    // last and so destroyed first, while the levels, manager and controller it works with still
    // exist.
    UseConsole({}, true);
    TVerdaController controller;
    TDiagnosticsManager manager;
    controller.m_diagnosticsManager = &manager;
    TAppUserLevels levels(m_features.get());
    TDiagnostics window(nullptr, &levels);
    window.Setup();
    window.show();
    // Written after the window is shown, so 60% can come only from a reading made later: 1000 -
    // 400 = 600 of 1000.
    WriteMemory(1000, 400);
    for (int place = 0; place < window.GetTabBar()->GetTabCount(); ++place) {
        if (window.GetTabBar()->GetTabPage(place) == TDiagnostics::MemoryTab)
            window.GetTabBar()->GetTabButton(place)->click();
    }
    TDiagnosticsWidget *page = window.GetMemoryPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(window.GetPageStack()->currentWidget(), page);
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return page->GetForm().progressBar->text() == QStringLiteral("60%"); }));
    EXPECT_EQ(page->GetForm().label_16->font().pixelSize(), 12);
    EXPECT_EQ(page->GetForm().label_16->font().family(), QStringLiteral("DejaVu Sans"));
}

} // namespace
