/*
 * Checks the result blocks and the results window against records coming from a real planning
 * record window. The blocks are constructed after that window is registered and receive its
 * signals without a connection made here. Some tests emit hand-made records to pin down rows and
 * formats; others use Confirm to enter a rate and a capacity and let the window calculate. Agent
 * names and units are read from the job information when a record arrives, so tests set them up
 * before emitting.
 */
#include "PlanningTestSupport.h"

#include "TEditProperty.h"
#include "TPropertyBlock.h"
#include "TEditWidget.h"
#include "TExpandingCollapsingBlock.h"
#include "TJobExportFailedMessage.h"
#include "TJobZenfa.h"
#include "TJobZenfaResults.h"
#include "TProductRefillBlock.h"
#include "TPushButton.h"
#include "TTableWidget.h"
#include "TZenfaResultBlocks.h"
#include "ScreenGlobals.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// The results window's blocks and the results window over a planning record window
// of their own.
class TZenfaResultsTest : public TPlanningTest
{
protected:
    void SetUp() override
    {
        TPlanningTest::SetUp();
        TScreenNavigator::AddScreen<TJobZenfa>(TJobZenfa::ScreenId, nullptr);
        m_Record = qobject_cast<TJobZenfa *>(TScreenNavigator::GetScreen(TJobZenfa::ScreenId));
        ASSERT_NE(m_Record, nullptr);
    }

    // The text in the cell of the block's grid; "-" for an empty cell.
    static QString Cell(QWidget *block, int row, int column)
    {
        // A block without a grid, a row past its end, an empty cell and an item that is no label
        // all come out as the same dash, so a test can ask for cells that may not exist.
        auto *grid = qobject_cast<QGridLayout *>(block->layout());
        QLayoutItem *item = grid && row < grid->rowCount() ? grid->itemAtPosition(row, column) : nullptr;
        auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
        return label ? label->text() : QStringLiteral("-");
    }

    static QStringList Column(TTableWidget *table, int column)
    {
        QStringList cells;
        for (int row = 0; row < table->rowCount(); ++row)
            cells << table->GetTableStringValue(row, column);
        return cells;
    }

    // Accepts the terms and confirms rate and capacity on the planning record window.
    void Confirm(double rate, double capacity)
    {
        m_Record->ShowWindow(false);
        // Layout has to be finished before the scroll bar has a range to go to the end of.
        QCoreApplication::processEvents();
        QScrollBar *bar = m_Record->GetContentScrollBar();
        bar->setValue(bar->maximum());
        // On the first call this press accepts the terms and the one below confirms the inputs. On
        // a later call the terms are already accepted, so this press confirms the values still
        // shown, and the last one replaces those results.
        m_Record->GetOkButton()->click();
        TPropertyBlock *basic = m_Record->GetSummaryPage(0);
        basic->Properties()[2]->Value = rate;
        basic->Properties()[5]->Value = capacity;
        m_Record->GetOkButton()->click();
    }

    static QString Value(const char *number, const QString &unit)
    {
        return QString::fromLatin1(number) + QLatin1Char(' ') + unit;
    }

    TJobZenfa *m_Record = nullptr;
};

} // namespace

TEST_F(TZenfaResultsTest, BlocksShowTheirInitialTextsThenTheRecordWithTwoDecimals)
{
    TZenfaPlanningBlock planning;
    TLastFillBlock lastFill;
    // Until a record arrives the cells hold fixed texts without decimals. The count of fillings
    // has no unit, but its text still ends in a space.
    EXPECT_EQ(Cell(&planning, 0, 1), QStringLiteral("0 L"));
    EXPECT_EQ(Cell(&planning, 2, 1), QStringLiteral("0 "));
    EXPECT_EQ(Cell(&planning, 3, 1), QStringLiteral("0 ha"));
    EXPECT_EQ(Cell(&lastFill, 0, 1), QStringLiteral("0 ha"));

    TPlanningInfo plan;
    plan.m_Fillings = 2.4;
    plan.m_AreaPerFilling = 7.128;
    // The field area has no row in this block: the 99 appears nowhere and row 4 stays empty.
    plan.m_FieldArea = 99;
    emit m_Record->PlanningBlock(plan);
    EXPECT_EQ(Cell(&planning, 0, 1), Value("0.00", Unit(20)));
    EXPECT_EQ(Cell(&planning, 2, 1), QStringLiteral("2.40 "));
    EXPECT_EQ(Cell(&planning, 3, 1), Value("7.13", Unit(8)));
    EXPECT_EQ(Cell(&planning, 4, 1), QStringLiteral("-"));

    // The rows run area, residual, water, fertilizer: the record's third, fourth, first, second.
    TLastFillInfo fill;
    // Four different numbers make a swap between any two rows visible.
    fill.m_Water = 1;
    fill.m_LiquidFertilizer = 2;
    fill.m_AreaToTreat = 3;
    fill.m_ResidualAmount = 4;
    emit m_Record->LastFillBlock(fill);
    EXPECT_EQ(Cell(&lastFill, 0, 1), Value("3.00", Unit(8)));
    EXPECT_EQ(Cell(&lastFill, 1, 1), Value("4.00", Unit(20)));
    EXPECT_EQ(Cell(&lastFill, 2, 1), Value("1.00", Unit(20)));
    EXPECT_EQ(Cell(&lastFill, 3, 1), Value("2.00", Unit(20)));
}

TEST_F(TZenfaResultsTest, AgentsKeepTheirRowsAndARecordRebuildsThemFromNothing)
{
    TLastFillBlock lastFill;
    TProductPurchaseBlock purchase;
    SetAgent(1, QStringLiteral("Alpha"), 1, QStringLiteral("L/ha"));
    SetAgent(4, QStringLiteral("Delta"), 1, QStringLiteral("kg/ha"));
    // Agent 2 has a rate and a unit but no name, so it must get no row.
    SetAgent(2, QString(), 1, QStringLiteral("L/ha"));
    TLastFillInfo fill;
    TProductInfo bought;
    // The amounts follow the agent's number: 1.5 for agent 1 in the last fill and 40 for agent 4
    // in the purchase.
    for (int j = 0; j < PlanningAgentCount; ++j) {
        fill.m_Agents[j] = j + 0.5;
        bought.m_Agents[j] = 10 * j;
    }
    const struct
    {
        QWidget *block;
        int heading;
        int first;
    } blocks[] = {{&lastFill, 4, 5}, {&purchase, 2, 3}};
    for (int round = 0; round < 2; ++round) {
        emit m_Record->LastFillBlock(fill);
        emit m_Record->PurchaseBlock(bought);
        // Labels replaced by a new record may linger until their deferred deletion, and
        // findChildren would still count them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto &b : blocks) {
            SCOPED_TRACE(b.heading);
            EXPECT_EQ(Cell(b.block, b.heading, 0), QStringLiteral("Active Substance"));
            // Agent j stands in row first + j even when agents before it are missing: Alpha is in
            // row 5 + 1 = 6 of the last fill and in row 3 + 1 = 4 of the purchase.
            EXPECT_EQ(Cell(b.block, b.first + 1, 0), QStringLiteral("Alpha"));
            EXPECT_EQ(Cell(b.block, b.first + 4, 0), QStringLiteral("Delta"));
            for (int j : {0, 2, 3, 5})
                EXPECT_EQ(Cell(b.block, b.first + j, 0), QStringLiteral("-")) << j;
            // The same record twice builds no second set of labels.
            EXPECT_EQ(b.block->findChildren<QLabel *>().size(), (b.heading == 4 ? 8 : 4) + 1 + 4);
        }
        // The amount carries the part of the unit before the slash: L/ha becomes L, and kg/ha
        // becomes kg.
        EXPECT_EQ(Cell(&lastFill, 6, 1), Value("1.50", QStringLiteral("L")));
        EXPECT_EQ(Cell(&purchase, 7, 1), Value("40.00", QStringLiteral("kg")));
    }

    // Names cleared since: the heading and the agents go.
    for (int j : {1, 4})
        m_JobInfo.SetPlanAgentName(j, QString());
    emit m_Record->LastFillBlock(fill);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Cell(&lastFill, 4, 0), QStringLiteral("-"));
    // Only the four fixed rows with two labels each are left.
    EXPECT_EQ(lastFill.findChildren<QLabel *>().size(), 8);
}

TEST_F(TZenfaResultsTest, TheRefillTablesShowTheLevelsAndTheNamedAgentsWithoutGaps)
{
    TProductRefillBlock refill;
    TTableWidget *first = refill.GetFirstTable();
    TTableWidget *second = refill.GetSecondTable();
    EXPECT_EQ(first->rowCount(), 2);
    EXPECT_EQ(Column(first, 0), (QStringList {"Water", "Liquid Fertilizer"}));

    Confirm(200, 600);
    EXPECT_EQ(first->rowCount(), 2);
    QStringList water;
    for (int column = 1; column <= 4; ++column)
        water << first->GetTableStringValue(0, column);
    for (int column = 1; column <= 3; ++column)
        water << second->GetTableStringValue(0, column);
    // The full tank of 600 comes first, followed by 600 less 50, 100, 150, 200, 300 and 500. The
    // levels continue from the first table into the second.
    EXPECT_EQ(water, (QStringList {"600.0", "550.0", "500.0", "450.0", "400.0", "300.0", "100.0"}));

    SetAgent(0, QStringLiteral("A"), 1.25, QStringLiteral("L/ha"));
    // SetAgent does not touch the count, and the tables show no agents while it is 0.
    m_JobInfo.SetPlanAgentCount(1);
    Confirm(200, 600);
    ASSERT_EQ(first->rowCount(), 4);
    EXPECT_EQ(first->GetTableStringValue(2, 0), QStringLiteral("Active Substance"));
    QStringList agent;
    for (int column = 0; column < 6; ++column)
        agent << first->GetTableStringValue(3, column);
    // 600 L at 200 L/ha treat 3 ha, and 3 * 1.25 = 3.75. The 550 level gives 3.4375, shown as
    // 3.44. The first two amounts have two decimals and the later ones have one, so 3.125 reads
    // 3.1.
    EXPECT_EQ(agent, (QStringList {"A", "3.75", "3.44", "3.1", "2.8", "L"}));
    agent.clear();
    // Column 4 belongs to the custom volume, which has not been chosen here, so it is left out.
    for (int column : {1, 2, 3, 5})
        agent << second->GetTableStringValue(3, column);
    EXPECT_EQ(agent, (QStringList {"2.5", "1.9", "0.6", "L"}));

    // Agents at numbers 1 and 4 stand in rows 3 and 4; a count of 0 shows none.
    TJobInfo job;
    JobInfoPtr = &job;
    SetAgentOn(job, 1, QStringLiteral("B"));
    SetAgentOn(job, 4, QStringLiteral("E"));
    job.SetPlanAgentCount(2);
    emit m_Record->RefillBlock(TRefillInfo());
    // Unlike the last fill and purchase blocks, the refill tables close the gaps. An empty record
    // will do, since the rows come from the job information.
    EXPECT_EQ(Column(first, 0), (QStringList {"Water", "Liquid Fertilizer", "Active Substance", "B", "E"}));
    job.SetPlanAgentCount(0);
    emit m_Record->RefillBlock(TRefillInfo());
    EXPECT_EQ(first->rowCount(), 2);
    // The local job is about to go out of scope, so the pointer returns to the fixture's job
    // first.
    JobInfoPtr = &m_JobInfo;
}

TEST_F(TZenfaResultsTest, ACustomVolumeNamesItsColumnAndIsRecomputedWhenTheTableIsShown)
{
    TProductRefillBlock refill;
    TTableWidget *second = refill.GetSecondTable();
    SetAgent(0, QStringLiteral("A"), 1.25, QStringLiteral("L/ha"));
    m_JobInfo.SetPlanAgentCount(1);
    Confirm(200, 600);

    // Before any custom volume, a showing leaves the column alone.
    refill.show();
    EXPECT_EQ(second->horizontalHeaderItem(4)->text(), QStringLiteral("Custom Volume"));
    EXPECT_EQ(second->GetTableStringValue(0, 4), QString());
    refill.hide();

    // Both entries lead to the same header, because 249.6 is rounded before it is used.
    for (double volume : {250.0, 249.6}) {
        refill.GetEditor()->Accept(volume);
        EXPECT_EQ(second->horizontalHeaderItem(4)->text(), QStringLiteral("250L"));
    }
    // The editor takes whole litres: 249.6 is 250.
    EXPECT_EQ(second->GetTableStringValue(0, 4), QStringLiteral("347.8"));
    // The custom volume is taken off the capacity: 600 - 250 = 350 L treat 1.75 ha, which needs
    // 1.75 * 1.25 = 2.1875 of the agent. The water is the rest, 350 - 2.1875 = 347.8125.
    EXPECT_EQ(second->GetTableStringValue(3, 4), QStringLiteral("2.2"));

    // New inputs: the next showing recomputes the column for the header's volume.
    TPropertyBlock *basic = m_Record->GetSummaryPage(0);
    basic->Properties()[5]->Value = 1250;
    m_Record->GetOkButton()->click();
    refill.show();
    // The volume of 250 is remembered: 1250 - 250 = 1000 L treat 5 ha and need 6.25 of the agent,
    // which leaves 993.75 of water.
    EXPECT_EQ(second->GetTableStringValue(0, 4), QStringLiteral("993.8"));
    // The editor takes 0 to 30000 litres.
    refill.GetEditor()->Accept(40000);
    EXPECT_EQ(second->horizontalHeaderItem(4)->text(), QStringLiteral("30000L"));
}

TEST_F(TZenfaResultsTest, TheResultsWindowHandsEveryFailureOnAndShowsSuccessItself)
{
    // The message window is registered before the results window is built, and the test makes no
    // connection between the two.
    TScreenNavigator::AddScreen<TJobExportFailedMessage>(53, nullptr);
    auto *failed = qobject_cast<TJobExportFailedMessage *>(TScreenNavigator::GetScreen(53));
    TJobZenfaResults results(nullptr);
    results.ShowWindow(false);
    QSignalSpy failures(&results, &TJobZenfaResults::JobExportFailed);
    // 12 is the success code; the other codes, 0 included, go out through JobExportFailed and open
    // the message window.
    for (int code : {12, 0, 1, 2, 8, 9, 5}) {
        SCOPED_TRACE(code);
        failures.clear();
        // Each round starts with the progress notice up and the failure message down, so the state
        // checked afterwards comes from this code alone.
        results.GetProgressDialog().ShowWindow(false);
        failed->HideWindow();
        results.OnZenfaJobExportComplete(code);
        EXPECT_FALSE(results.GetProgressDialog().isVisible());
        EXPECT_EQ(results.GetCompletionDialog().isVisible(), code == 12);
        EXPECT_EQ(failures.count(), code == 12 ? 0 : 1);
        EXPECT_EQ(failed->isVisible(), code != 12);
        if (code != 12) {
            EXPECT_EQ(failures.first().first().toInt(), code);
            EXPECT_EQ(failed->GetMessage(), TJobExportFailedMessage::GetText(code));
        }
        results.GetCompletionDialog().HideWindow();
    }
    // The text set by code 12 in the first round is still there, so none of the failures wrote to
    // the completion dialog.
    EXPECT_EQ(results.GetCompletionDialog().GetMessage(), QStringLiteral("Zenfa report has been exported successfully"));
    // The shared TearDown removes screens 171 and 170, so this one has to be removed here.
    TScreenNavigator::RemoveScreen(53);
}

TEST_F(TZenfaResultsTest, OkLeavesBothPlanningWindowsAndBackOnlyTheResults)
{
    TScreenNavigator::AddScreen<TJobZenfaResults>(TJobZenfaResults::ScreenId, nullptr);
    auto *results = qobject_cast<TJobZenfaResults *>(TScreenNavigator::GetScreen(TJobZenfaResults::ScreenId));
    Confirm(200, 600);
    ASSERT_TRUE(results->isVisible());
    ASSERT_TRUE(m_Record->isVisible());
    results->GetCancelButton()->click();
    EXPECT_FALSE(results->isVisible());
    EXPECT_TRUE(m_Record->isVisible());

    // Going back kept the record window open with its inputs, so one press of OK is enough to
    // bring the results up again.
    m_Record->GetOkButton()->click();
    ASSERT_TRUE(results->isVisible());
    EXPECT_EQ(results->GetCancelButton()->toolTip(), QStringLiteral("Return to data input view"));
    results->GetOkButton()->click();
    EXPECT_FALSE(results->isVisible());
    EXPECT_FALSE(m_Record->isVisible());
    // The report reads the blocks through the window.
    QWidget *refill = nullptr;
    // Called by name, so the method must stay known to Qt's meta-object system with the return
    // type QWidget *. A return value also needs the direct connection.
    QMetaObject::invokeMethod(results, "GetRefillBlock", Qt::DirectConnection, Q_RETURN_ARG(QWidget *, refill));
    EXPECT_NE(qobject_cast<TProductRefillBlock *>(refill), nullptr);
}

TEST_F(TZenfaResultsTest, TheSpecifyButtonScrollsTheResultsToTheTopBeforeTheEditorOpens)
{
    TScreenNavigator::AddScreen<TJobZenfaResults>(TJobZenfaResults::ScreenId, nullptr);
    auto *results = qobject_cast<TJobZenfaResults *>(TScreenNavigator::GetScreen(TJobZenfaResults::ScreenId));
    Confirm(200, 600);
    // Collapsed blocks might leave nothing to scroll, and then a position of 0 would prove
    // nothing.
    for (TExpandingCollapsingBlock *block : results->findChildren<TExpandingCollapsingBlock *>())
        block->SetExpanded(true);
    QCoreApplication::processEvents();
    QScrollBar *bar = results->GetContentScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    auto *refill = qobject_cast<TProductRefillBlock *>(results->GetRefillBlock());
    int scrolledWhenAsked = -1;
    QObject::connect(refill, &TProductRefillBlock::CustomRateButtonClicked, [&] { scrolledWhenAsked = bar->value(); });
    // Starts as true so that the check below fails if the signal never comes. The handler then
    // records that the editor was still closed while the signal was being sent.
    bool editorShownBefore = true;
    QObject::connect(refill, &TProductRefillBlock::CustomRateButtonClicked,
            [&] { editorShownBefore = refill->GetEditor()->isVisible(); });
    refill->GetButton()->click();
    EXPECT_EQ(bar->value(), 0);
    // The start value of -1 lies outside the scroll bar's range, so a larger number shows that the
    // signal was sent.
    EXPECT_GT(scrolledWhenAsked, -1);
    EXPECT_FALSE(editorShownBefore);
    EXPECT_TRUE(refill->GetEditor()->isVisible());
    refill->GetEditor()->hide();
}

TEST_F(TZenfaResultsTest, TheNarrowScreenGetsTheWiderResultsWindow)
{
    const int screenWidth = SCREEN_WIDTH;
    // 800 is the last width that gets the extra content width; 801 already has the normal one. The
    // height is the same for both.
    for (const auto &c : {std::make_pair(800, MAX_TASK_WINDOW_WIDTH + MINI_WINDOW_CONTENT_WIDTH),
                          std::make_pair(801, MAX_TASK_WINDOW_WIDTH)}) {
        // The global width is set before the window is built and set up, and the saved value is
        // put back after the loop for the tests that follow.
        SCREEN_WIDTH = c.first;
        TJobZenfaResults results(nullptr);
        results.SetupIfRequired();
        EXPECT_EQ(results.width(), c.second) << c.first;
        EXPECT_EQ(results.height(), MAX_TASK_WINDOW_HEIGHT);
    }
    SCREEN_WIDTH = screenWidth;
}
