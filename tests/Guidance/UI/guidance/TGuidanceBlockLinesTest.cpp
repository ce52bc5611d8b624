/*
 * Checks the swath text of a guidance block in mode 5 against the line the manager has locked. The
 * fixture writes three lines, makes their set the active one and hangs the manager on the
 * controller; every reading then builds a fresh block and updates it once.
 */
#include "../../controllers/field/ControlledTrafficConsole.h"

#include "TGuidanceBlock.h"
#include "TUserLogAccessor.h"

#include <QFileInfo>

namespace {

// A guidance block beside the controlled-traffic manager with a set of three project
// lines loaded, in the controlled-traffic guidance mode.
class TGuidanceBlockLinesTest : public ControlledTrafficConsole
{
protected:
    void SetUp() override
    {
        ControlledTrafficConsole::SetUp();
        UserLogAccessorPtr = &m_Log;
        const QString rows = SetPath(TSystemSettings::ProjectLinesFolder, QStringLiteral("Rows"));
        WriteLines(rows, {NorthLine(0, 100), NorthLine(10, 100), NorthLine(20, 100)});
        TSystemSettingsProxy().SetActiveProjectLinesShapeFile(QStringLiteral("Rows"));
        SetMode(5);
        m_Light.m_controlledTrafficManager = &m_Manager;
        // A decoy: 4 is neither "---" nor one of the line numbers expected below, so a block that
        // read the guidance swath would fail.
        TGuidanceInfoProxy().SetSwathNumber(4);
    }

    void TearDown() override
    {
        m_Light.m_controlledTrafficManager = nullptr;
        UserLogAccessorPtr = nullptr;
        ControlledTrafficConsole::TearDown();
    }

    QString Swath()
    {
        TGuidanceBlock block(0, EParamID(13428));
        block.UpdateBlock();
        return block.GetInfo(TGuidanceBlock::SwathElement).text;
    }

    TUserLogAccessor m_Log;
};

TEST_F(TGuidanceBlockLinesTest, TheSwathIsTheLockedLineCountedFromOne)
{
    EXPECT_EQ(Swath(), QStringLiteral("---"));
    m_Manager.OnRestoreGuidanceShapefile();
    ASSERT_TRUE(m_Manager.AreLinesLoaded());
    // Loaded lines are not enough; without a locked line the text stays at the dashes.
    EXPECT_EQ(Swath(), QStringLiteral("---"));
    for (int line : {0, 2}) {
        m_Manager.SelectLine(line);
        m_Manager.LockToSelectedLine();
        ASSERT_EQ(m_Manager.GetLockedLineIndex(), line);
        EXPECT_EQ(Swath(), QString::number(line + 1));
    }
}

} // namespace
