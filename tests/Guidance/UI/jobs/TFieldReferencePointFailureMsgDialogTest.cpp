/*
 * Checks which title and text the failure dialog shows for a reason, and that the reason reaches
 * the user log even when there is nothing to show. The dialog works with the global configuration
 * and log, so the fixture points both globals at its own objects before a test builds the dialog
 * and puts the former ones back afterwards. A spy on the window's shown signal tells a displayed
 * failure from one that was only logged.
 */
#include "TConfigManager.h"
#include "TFieldReferencePointFailureMsgDialog.h"
#include "TUnitAbbreviations.h"
#include "TUserLogAccessor.h"
#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr EParamID MetricUnitsParam = EParamID(12742);
const QString Source = QStringLiteral("Field Reference Point Failure");

// The dialog on a console whose unit system is metric.
class TFieldReferencePointFailureMsgDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_PreviousConfig = ConfigManager;
        m_PreviousLog = UserLogAccessorPtr;
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        m_Config.SetParam(MetricUnitsParam, true, false);
    }

    // The fixture's configuration and log are destroyed after this, so the globals must stop
    // pointing at them here. The dialog, local to the test body, is already gone by then.
    void TearDown() override
    {
        ConfigManager = m_PreviousConfig;
        UserLogAccessorPtr = m_PreviousLog;
    }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
    TConfigManager *m_PreviousConfig = nullptr;
    TUserLogAccessor *m_PreviousLog = nullptr;
};

} // namespace

// The messages follow the unit system as it changes; the report warning reads the same
// in both, under its own title, and every failure is logged by its reason.
TEST_F(TFieldReferencePointFailureMsgDialogTest, TheMessagesFollowTheUnitSystem)
{
    TFieldReferencePointFailureMsgDialog dialog(nullptr);
    QSignalSpy shown(&dialog, &TWindow::WindowShown);
    const QString km = TUnitAbbreviations::UnitAbbreviations[2];
    const QString miles = TUnitAbbreviations::UnitAbbreviations[6];

    dialog.ShowFailure(TFieldReferencePointFailureMsgDialog::ShapefileTooFarReason);
    EXPECT_EQ(shown.count(), 1);
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Operation Failed"));
    EXPECT_EQ(dialog.GetMessage(),
              QStringLiteral("Shapefile cannot be loaded as it is located more than 10 %1 from active field.").arg(km));
    dialog.ShowFailure(TFieldReferencePointFailureMsgDialog::ReportOmissionReason);
    // Kept to compare with the same warning after the unit system has changed.
    const QString warning = dialog.GetMessage();
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Warning"));
    EXPECT_TRUE(warning.startsWith(QStringLiteral("Please note the field contains a boundary")));

    // The units change while the dialog exists, so the next message proves it does not hold on to
    // those it was built with: the distance now comes with miles in brackets.
    m_Config.SetParam(MetricUnitsParam, false, true);
    dialog.ShowFailure(TFieldReferencePointFailureMsgDialog::FieldDataTooFarReason);
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Operation Failed"));
    EXPECT_EQ(dialog.GetMessage(),
              QStringLiteral("The active field contains data that is more than 10 %1 (6 %2) from the current "
                             "position.  Please select the correct field or create a new field before continuing.")
                  .arg(km, miles));
    dialog.ShowFailure(TFieldReferencePointFailureMsgDialog::ReportOmissionReason);
    EXPECT_EQ(dialog.GetMessage(), warning);

    m_Config.SetParam(MetricUnitsParam, true, true);
    dialog.ShowFailure(TFieldReferencePointFailureMsgDialog::FieldTooFarReason);
    EXPECT_EQ(dialog.GetMessage(),
              QStringLiteral("The active field contains data that is more than 10 %1 from the current position. "
                             "Please select the correct field or create a new field before continuing.")
                  .arg(km));
    // One entry for each call, in call order: shapefile 2, report 3, field data 1, report 3 again,
    // field 0. The repeated reason is logged a second time.
    EXPECT_EQ(TestSupport::LogMessages(m_Log, Source), QStringList({"2", "3", "1", "3", "0"}));
}

// A reason without a message is logged and shows nothing.
TEST_F(TFieldReferencePointFailureMsgDialogTest, AnUnknownReasonIsOnlyLogged)
{
    TFieldReferencePointFailureMsgDialog dialog(nullptr);
    QSignalSpy shown(&dialog, &TWindow::WindowShown);
    // -1 and 4 lie directly on either side of the known reasons 0 to 3, so a bound that is off by
    // one would show up here.
    for (int reason : {-1, 4, 1000})
        dialog.ShowFailure(reason);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(TestSupport::LogMessages(m_Log, Source), QStringList({"-1", "4", "1000"}));
}
