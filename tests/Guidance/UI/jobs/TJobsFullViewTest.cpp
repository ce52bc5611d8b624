#include "TConfigManager.h"
#include "TExpandingCollapsingBlock.h"
#include "TGPSInfoProxy.h"
#include "TInfoBlock.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TJobsFullView.h"
#include "Task.h"

#include <QDateTime>
#include <QReadWriteLock>

#include <gtest/gtest.h>

#include <memory>

namespace jobs_full_view_test {

using namespace TC::Task_data::Elements::Client;

namespace {

constexpr EParamID ActiveJobParam = EParamID(12700);
constexpr EParamID CoverageBoomParam = EParamID(6585);

// Task 1 has three devices (one without a designator), a worker and four comments; task
// 2 has two devices, no designator and no comments.
const char Tasks[] = R"(<?xml version="1.0"?>
<ISO11783_TaskData VersionMajor="4" VersionMinor="0" ManagementSoftwareManufacturer="Farm Office">
  <CTR A="CTR1" B="Acme"/>
  <FRM A="FRM1" B="Home" I="CTR1"/>
  <PFD A="PFD1" C="North" E="CTR1" F="FRM1"/>
  <WKR A="WKR1" B="Miller" C="Anna"/>
  <CCT A="CCT1" B="Weeds"><CCL A="CCL1" B="Many"/><CCL A="CCL2" B=""/></CCT>
  <DVC A="DVC1" B="Sprayer" D="0000000000000100">
    <DET A="DET1" B="0" C="1" D="Sprayer" E="0" F="0"/>
    <DPD A="10" B="0074" C="1" D="8" E="Zone"/>
    <DPD A="11" B="0043" C="1" D="8" E="Area"/>
  </DVC>
  <DVC A="DVC2" B="Atlas" D="0000000000000200">
    <DET A="DET2" B="0" C="1" D="Atlas" E="0" F="0"/>
  </DVC>
  <DVC A="DVC3" B="" D="0000000000000300">
    <DET A="DET3" B="0" C="1" D="Bare" E="0" F="0"/>
  </DVC>
  <TSK A="TSK1" B="Spraying" C="CTR1" D="FRM1" E="PFD1" F="WKR1" G="4">
    <CAN A="CCT1" B="CCL1"><ASP A="2026-05-01T08:30:00" D="1"/></CAN>
    <CAN A="CCT1" B="CCL2"/>
    <CAN C="Gate left open"/>
    <CAN/>
    <TIM A="2026-05-01T09:00:00" D="4">
      <DLV A="0074" B="12" C="DET1"/>
      <DLV A="0043" B="34" C="DET1"/>
      <DLV A="0074" B="5" C="DET2"/>
      <DLV A="0074" B="7" C="DET3"/>
    </TIM>
  </TSK>
  <TSK A="TSK2" G="4">
    <TIM A="2026-05-02T09:00:00" D="4">
      <DLV A="0074" B="1" C="DET1"/>
      <DLV A="0074" B="2" C="DET2"/>
    </TIM>
  </TSK>
</ISO11783_TaskData>
)";

class TJobsFullViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Manager.load_from_xml_data(QByteArray(Tasks), QString()));
        m_PreviousConfig = ConfigManager;
        ConfigManager = &m_Config;
        m_PreviousJobInfo = JobInfoPtr;
        JobInfoPtr = &m_JobInfo;
        TGPSInfoProxy().ClearReferenceData();
        m_View = std::make_unique<TJobsFullView>(nullptr);
        m_View->resize(800, 480);
    }

    void TearDown() override
    {
        m_View.reset();
        TGPSInfoProxy().ClearReferenceData();
        JobInfoPtr = m_PreviousJobInfo;
        ConfigManager = m_PreviousConfig;
        Element_man::destroy(m_Manager);
    }

    Task TaskAt(int index) const { return m_Manager.get_client_root().get_tasks(index); }

    static QStringList Lines(const TInfoBlock *block)
    {
        QStringList lines;
        for (int id = 0; block && id < block->GetEntryCount(); ++id)
            lines << block->GetEntryLabel(id) + QStringLiteral("=") + block->GetEntryValue(id);
        return lines;
    }
    static QStringList Values(const TInfoBlock *block)
    {
        QStringList values;
        for (int id = 0; block && id < block->GetEntryCount(); ++id)
            values << block->GetEntryValue(id);
        return values;
    }

    Element_man m_Manager = Element_man::create();
    TConfigManager m_Config;
    TConfigManager *m_PreviousConfig = nullptr;
    TJobInfo m_JobInfo;
    TJobInfo *m_PreviousJobInfo = nullptr;
    std::unique_ptr<TJobsFullView> m_View;
};

} // namespace

// The task's names, its devices' totals in name order and its comments; a task with
// fewer devices hides the blocks it does not fill, and they return for a later one.
TEST_F(TJobsFullViewTest, TheTaskShowsItsNamesTotalsAndComments)
{
    TJobsFullView &view = *m_View;
    view.ShowTask(TaskAt(0));
    view.Refresh();
    EXPECT_EQ(view.GetTitle(), QStringLiteral("Spraying"));
    EXPECT_EQ(Values(view.GetTaskInformation()), QStringList({"Acme", "Home", "North", "Miller, Anna"}));

    ASSERT_EQ(view.GetDeviceBlocks().size(), 3);
    QStringList titles;
    for (TExpandingCollapsingBlock *block : view.GetDeviceBlocks())
        titles << block->GetTitle();
    EXPECT_EQ(titles, QStringList({"Totals - Atlas", "Totals - DVC3", "Totals - Sprayer"}));
    EXPECT_EQ(view.GetDeviceBlocks()[0]->GetDescription(), QStringLiteral("Device Totals"));
    const QStringList sprayer = Lines(view.GetDeviceTotals(2));
    ASSERT_EQ(sprayer.size(), 2);
    EXPECT_TRUE(sprayer[0].startsWith(QStringLiteral("Area=")));
    EXPECT_TRUE(sprayer[1].startsWith(QStringLiteral("Zone=")));

    const QString stamp = QDateTime(QDate(2026, 5, 1), QTime(8, 30)).toString(Qt::TextDate);
    EXPECT_EQ(Lines(view.GetComments()), QStringList({stamp + "=Weeds: Many", "=Weeds", "=Gate left open"}));
    EXPECT_FALSE(view.GetCommentsBlock()->isHidden());

    view.ShowTask(TaskAt(1));
    EXPECT_EQ(view.GetTitle(), QStringLiteral("TSK2"));
    ASSERT_EQ(view.GetDeviceBlocks().size(), 3);
    EXPECT_FALSE(view.GetDeviceBlocks()[0]->isHidden());
    EXPECT_FALSE(view.GetDeviceBlocks()[1]->isHidden());
    EXPECT_TRUE(view.GetDeviceBlocks()[2]->isHidden());
    EXPECT_EQ(view.GetDeviceBlocks()[1]->GetTitle(), QStringLiteral("Totals - Sprayer"));
    EXPECT_TRUE(view.GetCommentsBlock()->isHidden());
    EXPECT_EQ(view.GetComments()->GetEntryCount(), 0);
    view.Refresh();
    EXPECT_EQ(Values(view.GetTaskInformation()), QStringList({"---", "---", "---", "---"}));

    view.ShowTask(TaskAt(0));
    EXPECT_FALSE(view.GetDeviceBlocks()[2]->isHidden());
    EXPECT_EQ(view.GetDeviceBlocks().size(), 3);
}

// Without a selected task every line waits at "---"; the statistics need a job and the
// position reference, and a job that has not been worked finishes in a minute.
TEST_F(TJobsFullViewTest, TheStatisticsWaitForAJobWithAPosition)
{
    TJobsFullView &view = *m_View;
    view.ShowWindow(false);
    EXPECT_TRUE(view.GetTitle().isEmpty());
    EXPECT_EQ(Values(view.GetTaskInformation()), QStringList({"---", "---", "---", "---"}));
    EXPECT_EQ(Values(view.GetJobStatistics()), QStringList({"---", "---", "---", "---"}));
    EXPECT_TRUE(view.GetCommentsBlock()->isHidden());

    m_Config.SetParam(ActiveJobParam, QStringLiteral("Wheat"), false);
    m_Config.SetParam(CoverageBoomParam, 0, false);
    view.Refresh();
    EXPECT_EQ(Values(view.GetJobStatistics()), QStringList({"---", "---", "---", "---"}));

    {
        QWriteLocker locker(&m_JobInfo.GetLock());
        m_JobInfo.SetBoundaryArea(100000.0f);
    }
    TGPSReferenceData reference;
    reference.Latitude = 52.0;
    reference.Longitude = 5.0;
    TGPSInfoProxy().SetReferenceData(reference);
    view.Refresh();
    const QStringList values = Values(view.GetJobStatistics());
    ASSERT_EQ(values.size(), 4);
    EXPECT_NE(values[0], QStringLiteral("---"));
    EXPECT_EQ(values[3], QStringLiteral("0:01"));
    view.HideWindow();
}

} // namespace jobs_full_view_test
