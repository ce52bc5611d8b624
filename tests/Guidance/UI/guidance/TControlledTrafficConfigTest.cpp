/*
 * Checks that the project lines configuration window shows two stored parameters and writes edits
 * back on OK alone. Open stores the values before it shows the window, because showing is what
 * loads them into the rows. The global ConfigManager points at the fixture's own m_Config from
 * SetUp to TearDown, and the window is created and deleted within that span.
 */
#include "TConfigManager.h"
#include "TControlledTrafficConfig.h"
#include "TPropertyWidget.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

constexpr EParamID MasterLockParam = EParamID(12627);
constexpr EParamID LookAheadParam = EParamID(12690);

class TControlledTrafficConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_Background.resize(800, 600);
        m_Background.show();
        m_Window = new TControlledTrafficConfig(&m_Background);
    }

    void TearDown() override
    {
        // Deleted here and not left to its parent m_Background, so that the window goes while
        // ConfigManager still points at m_Config.
        delete m_Window;
        ConfigManager = nullptr;
    }

    void Open(bool masterLock, double lookAhead)
    {
        m_Config.SetParam(MasterLockParam, masterLock, false);
        m_Config.SetParam(LookAheadParam, lookAhead, false);
        m_Window->ShowWindow(false);
    }

    TConfigManager m_Config;
    QWidget m_Background;
    TControlledTrafficConfig *m_Window = nullptr;
};

} // namespace

TEST_F(TControlledTrafficConfigTest, TheStoredValuesAreShownAndOnlyOkStoresTheEdits)
{
    const struct
    {
        bool masterLock;
        const char *option;
        double lookAhead;
    } cases[] = {{true, "Enabled", 4.5}, {false, "Disabled", 0.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        Open(c.masterLock, c.lookAhead);
        EXPECT_EQ(m_Window->GetTitle(), QStringLiteral("Project Lines Configuration"));
        EXPECT_EQ(m_Window->GetTitleIcon(), QStringLiteral("ControlledTraffic-ProjectLinesConfig"));
        EXPECT_FALSE(m_Window->GetCancelButton()->isVisible());
        EXPECT_EQ(m_Window->GetMasterLockRow()->GetPropertyName(), QStringLiteral("Use Master To Lock"));
        EXPECT_EQ(m_Window->GetMasterLockRow()->GetPropertyValue(), QString::fromLatin1(c.option));
        EXPECT_DOUBLE_EQ(m_Window->GetLookAheadRow()->GetNumericalValue(), c.lookAhead);

        // Left without OK: nothing stored, the next show reads the stored values again.
        m_Window->GetMasterLockRow()->ChooseOption(c.masterLock ? 0 : 1);
        m_Window->GetLookAheadRow()->EnterNumber(7.0);
        m_Window->HideWindow();
        EXPECT_EQ(m_Config.GetParam(MasterLockParam).toBool(), c.masterLock);
        // The rows still held the edits when the window was hidden, so showing it has to overwrite
        // them with the stored values.
        m_Window->ShowWindow(false);
        EXPECT_EQ(m_Window->GetMasterLockRow()->GetPropertyValue(), QString::fromLatin1(c.option));
        EXPECT_DOUBLE_EQ(m_Window->GetLookAheadRow()->GetNumericalValue(), c.lookAhead);

        m_Window->GetMasterLockRow()->ChooseOption(c.masterLock ? 0 : 1);
        m_Window->GetLookAheadRow()->EnterNumber(12.0);
        m_Window->OnOk();
        EXPECT_FALSE(m_Window->isVisible());
        EXPECT_EQ(m_Config.GetParam(MasterLockParam).toDouble(), c.masterLock ? 0.0 : 1.0);
        // 12 was entered but 10 is stored, the upper limit of the look-ahead. The 7 entered
        // earlier lies below that limit.
        EXPECT_DOUBLE_EQ(m_Config.GetParam(LookAheadParam).toDouble(), 10.0);
    }
}
