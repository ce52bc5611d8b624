#include "TFixedFeatures.h"
#include "TJobExportActionsWindow.h"
#include "TMessageDialog.h"
#include "TPushButton.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

constexpr int DataServiceFeature = 12;

// The window on a console with or without a USB drive and the online farm-data service.
class TJobExportActionsWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_Window.reset();
        // The USB drive's presence is class-wide.
        TJobExportActionsWindow(nullptr).SetUSBAvailable(false);
    }

    TJobExportActionsWindow &Open(bool usb, bool dataService)
    {
        m_Window.reset();
        m_Features.reset();
        m_Features = std::make_unique<ScopedFixedFeatures>(
            std::set<int> {DataServiceFeature}, dataService ? std::set<int> {DataServiceFeature} : std::set<int> {});
        m_Window = std::make_unique<TJobExportActionsWindow>(nullptr);
        m_Window->Setup();
        m_Window->SetUSBAvailable(usb);
        m_Window->HideWindow();
        m_Window->ShowWindow(false);
        return *m_Window;
    }

    std::unique_ptr<ScopedFixedFeatures> m_Features;
    std::unique_ptr<TJobExportActionsWindow> m_Window;
};

} // namespace

// What is offered and chosen at the start follows the destinations there are: a single
// one is chosen for the operator, with the data service alone also the report.
TEST_F(TJobExportActionsWindowTest, TheStartFollowsTheDestinationsThereAre)
{
    const struct
    {
        bool usb;
        bool dataService;
        bool exportOffered;
        bool reportChecked;
        bool usbChecked;
        bool dataServiceChecked;
        const char *caption;
    } cases[] = {
        {true, false, true, false, true, false, "Select Destination"},
        {false, true, false, true, false, true, "Select Destination"},
        {true, true, true, false, false, false, "Select Destination(s)"},
        {false, false, false, false, false, false, "Select Destination(s)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "usb " << c.usb << ", data service " << c.dataService);
        TJobExportActionsWindow &window = Open(c.usb, c.dataService);
        EXPECT_EQ(window.GetTitle(), QStringLiteral("Job Export Options"));
        EXPECT_EQ(window.GetActionCaption().text(), QStringLiteral("Select Action(s)"));
        EXPECT_EQ(TJobExportActionsWindow::IsAnyDestinationAvailable(), c.usb || c.dataService);
        EXPECT_EQ(window.GetExportJobButton()->isVisible(), c.exportOffered);
        EXPECT_EQ(window.GetUSBDestinationButton()->isVisible(), c.usb);
        EXPECT_EQ(window.GetDataServiceDestinationButton()->isVisible(), c.dataService);
        EXPECT_TRUE(window.GetCreateJobReportButton()->isVisible());
        EXPECT_FALSE(window.GetSecondDestinationButton()->isVisible());
        EXPECT_FALSE(window.GetExportJobButton()->isChecked());
        EXPECT_EQ(window.GetCreateJobReportButton()->isChecked(), c.reportChecked);
        EXPECT_EQ(window.GetUSBDestinationButton()->isChecked(), c.usbChecked);
        EXPECT_EQ(window.GetDataServiceDestinationButton()->isChecked(), c.dataServiceChecked);
        EXPECT_EQ(window.GetDestinationCaption().text(), QLatin1String(c.caption));
    }
}

// Job files do not go to the data service: choosing "Export Job" takes that destination
// away, and giving it up offers the destination again.
TEST_F(TJobExportActionsWindowTest, ExportingJobsTakesTheDataServiceAway)
{
    TJobExportActionsWindow &window = Open(true, true);
    window.GetDataServiceDestinationButton()->click();
    ASSERT_TRUE(window.GetDataServiceDestinationButton()->isChecked());
    window.GetExportJobButton()->click();
    EXPECT_FALSE(window.GetDataServiceDestinationButton()->isChecked());
    EXPECT_FALSE(window.GetDataServiceDestinationButton()->isEnabled());
    window.GetCreateJobReportButton()->click(); // another action changes nothing
    EXPECT_FALSE(window.GetDataServiceDestinationButton()->isEnabled());
    window.GetExportJobButton()->click();
    EXPECT_TRUE(window.GetDataServiceDestinationButton()->isEnabled());
    EXPECT_FALSE(window.GetDataServiceDestinationButton()->isChecked());
}

// OK without an action or a destination says which is missing and keeps the window and
// its choices; a complete choice is handed over as bit masks, and the next showing
// starts afresh.
TEST_F(TJobExportActionsWindowTest, OkNeedsAnActionAndADestination)
{
    TJobExportActionsWindow &window = Open(true, true);
    QSignalSpy selected(&window, &TJobExportActionsWindow::JobExportActionsSelected);
    window.GetOkButton()->click();
    EXPECT_EQ(window.GetErrorDialog()->GetTitle(), QStringLiteral("Job Export Error"));
    EXPECT_EQ(window.GetErrorDialog()->GetMessage(),
              QStringLiteral("\nNo action selected.\nNo destination selected.\n"));
    EXPECT_TRUE(window.GetErrorDialog()->isVisible());
    EXPECT_TRUE(window.isVisible());
    window.GetErrorDialog()->HideWindow();

    window.GetExportJobButton()->click();
    window.GetCreateJobReportButton()->click();
    window.GetOkButton()->click();
    EXPECT_EQ(window.GetErrorDialog()->GetMessage(), QStringLiteral("\nNo destination selected.\n"));
    EXPECT_EQ(selected.count(), 0);
    window.GetErrorDialog()->HideWindow();

    // The error dialog's showing leaves the choices as they were.
    window.HideWindow();
    window.ShowWindow(false);
    EXPECT_TRUE(window.GetExportJobButton()->isChecked());
    window.GetUSBDestinationButton()->click();
    window.GetOkButton()->click();
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected[0][0].toInt(), 3);
    EXPECT_EQ(selected[0][1].toInt(), 1);
    EXPECT_FALSE(window.isVisible());

    window.ShowWindow(false);
    EXPECT_FALSE(window.GetExportJobButton()->isChecked());
    EXPECT_FALSE(window.GetUSBDestinationButton()->isChecked());

    // Cancel starts the next showing afresh too, and a drive that came meanwhile
    // counts from then on.
    window.GetCreateJobReportButton()->click();
    window.SetUSBAvailable(false);
    EXPECT_TRUE(window.GetUSBDestinationButton()->isVisible());
    window.GetCancelButton()->click();
    window.ShowWindow(false);
    EXPECT_FALSE(window.GetUSBDestinationButton()->isVisible());
    EXPECT_TRUE(window.GetCreateJobReportButton()->isChecked());
    EXPECT_TRUE(window.GetDataServiceDestinationButton()->isChecked());
    EXPECT_EQ(selected.count(), 1);
}
