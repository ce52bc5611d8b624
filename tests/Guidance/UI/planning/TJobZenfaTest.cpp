/*
 * Checks the planning record's pages on their own and then inside their window. A page's Restore
 * copies the job information into its table or properties, and Store writes it back, so the page
 * tests set one side and read the other. The window adds an order of its own: the terms must be
 * scrolled to the end and accepted before the pages appear, and later presses of OK store the
 * inputs, emit the result records and open the results window. The tests reach the job through
 * JobInfoPtr, which the shared fixture supplies.
 */
#include "PlanningTestSupport.h"

#include "TEditProperty.h"
#include "TExpandingCollapsingBlock.h"
#include "TJobZenfa.h"
#include "TJobZenfaSummaries.h"
#include "TLabel.h"
#include "TShadowedLabel.h"
#include "TTableWidget.h"
#include "TTaskWindow.h"

#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

namespace {

using TJobZenfaPagesTest = TPlanningTest;

} // namespace

TEST_F(TJobZenfaPagesTest, TheFieldAreaSumsEveryRowAndItsLabelHidesAtZero)
{
    TJobZenfaFieldSummary page;
    page.CreateWidgetBlock();
    page.Restore();
    TTableWidget *table = page.GetTable();
    ASSERT_EQ(table->rowCount(), 6);
    // Sizes without names count as well.
    table->ChooseValue(0, 1, 2.5);
    table->ChooseValue(2, 1, 0);
    table->ChooseValue(5, 1, 7.25);
    // 2.5 + 0 + 7.25 = 9.75, taken over rows 0, 2 and 5 although none of them has a name.
    EXPECT_DOUBLE_EQ(page.GetFieldArea(), 9.75);
    EXPECT_FALSE(page.GetSumLabel()->isHidden());
    EXPECT_EQ(page.GetSumLabel()->text(), QStringLiteral("Sum Area:  9.75 ") + Unit(8));

    // The label goes by the sum, so it hides once both remaining sizes are back to 0.
    for (int row : {0, 5})
        table->ChooseValue(row, 1, 0);
    EXPECT_DOUBLE_EQ(page.GetFieldArea(), 0);
    EXPECT_TRUE(page.GetSumLabel()->isHidden());
    // The unit column takes no entry.
    EXPECT_FALSE(table->IsColumnEnabled(2));
}

TEST_F(TJobZenfaPagesTest, AFieldRowWithoutANameIsNotStoredAndShowsItsOldEntryAgain)
{
    m_JobInfo.SetPlanFieldName(1, QStringLiteral("Old"));
    m_JobInfo.SetPlanFieldSize(1, 4);
    TJobZenfaFieldSummary page;
    page.CreateWidgetBlock();
    page.Restore();
    TTableWidget *table = page.GetTable();
    EXPECT_DOUBLE_EQ(page.GetFieldArea(), 4);
    table->ChooseText(0, 0, QStringLiteral("North"));
    table->ChooseValue(0, 1, 10);
    table->ChooseText(1, 0, QString());
    table->ChooseValue(1, 1, 3);
    page.Store();
    // The count covers the named rows of the table, so only row 0 counts. Row 1 was skipped, which
    // leaves its earlier name and size in the job information.
    EXPECT_EQ(m_JobInfo.GetPlanFieldCount(), 1);
    EXPECT_EQ(m_JobInfo.GetPlanFieldName(0), QStringLiteral("North"));
    EXPECT_DOUBLE_EQ(m_JobInfo.GetPlanFieldSize(0), 10);

    page.Restore();
    EXPECT_EQ(table->GetTableStringValue(1, 0), QStringLiteral("Old"));
    EXPECT_DOUBLE_EQ(table->GetTableValue(1, 1), 4);
    // The new row 0 and the old row 1 add up again: 10 + 4 = 14. The 3 entered without a name is
    // gone.
    EXPECT_DOUBLE_EQ(page.GetFieldArea(), 14);
}

// An agent keeps the number of its table row, so naming rows 0, 2 and 3 leaves entry 1 empty while
// the count is 3, not the highest number plus one.
TEST_F(TJobZenfaPagesTest, NamedAgentsAreStoredAtTheirRowsAndCounted)
{
    const struct
    {
        const char *name;
        QVector<int> rows;
    } cases[] = {{"rows 0, 2 and 3", {0, 2, 3}}, {"all six", {0, 1, 2, 3, 4, 5}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TJobInfo job;
        // A new job for each case keeps agents of the previous case from showing up in unnamed
        // rows. The pointer goes back to the fixture's job before this one leaves its scope.
        JobInfoPtr = &job;
        TJobZenfaAgentSummary page;
        page.CreateWidgetBlock();
        page.Restore();
        TTableWidget *table = page.GetTable();
        for (int row : c.rows) {
            table->ChooseText(row, 0, QStringLiteral("Agent %1").arg(row));
            // The rate differs from row to row, for example 1.0 in row 3, so entries stored at the
            // wrong row would show.
            table->ChooseValue(row, 1, 0.25 * (row + 1));
            // The unit column's value is an index into ZENFA_SPRAYER_UNITS, but the job
            // information stores the unit's text, as the check after Store shows.
            table->ChooseValue(row, 2, 2);
        }
        page.Store();
        EXPECT_EQ(job.GetPlanAgentCount(), c.rows.size());
        for (int row = 0; row < 6; ++row) {
            const bool named = c.rows.contains(row);
            EXPECT_EQ(job.GetPlanAgentName(row), named ? QStringLiteral("Agent %1").arg(row) : QString()) << row;
            EXPECT_DOUBLE_EQ(job.GetPlanAgentRate(row), named ? 0.25 * (row + 1) : 0.0) << row;
            EXPECT_EQ(job.GetPlanAgentUnit(row), named ? Unit(ZENFA_SPRAYER_UNITS[2]) : QString()) << row;
        }
        JobInfoPtr = &m_JobInfo;
    }
}

TEST_F(TJobZenfaPagesTest, AnAgentWithoutAStoredUnitShowsTheFirstChoice)
{
    SetAgent(0, QStringLiteral("A"), 1, QString());
    SetAgent(1, QStringLiteral("B"), 1, Unit(ZENFA_SPRAYER_UNITS[3]));
    TJobZenfaAgentSummary page;
    page.CreateWidgetBlock();
    page.Restore();
    // An empty stored unit falls back to index 0, while a stored text is looked up again and gives
    // its index, here 3.
    EXPECT_EQ(page.GetTable()->GetTableStringValue(0, 2), Unit(ZENFA_SPRAYER_UNITS[0]));
    EXPECT_DOUBLE_EQ(page.GetTable()->GetTableValue(0, 2), 0);
    EXPECT_DOUBLE_EQ(page.GetTable()->GetTableValue(1, 2), 3);
}

TEST_F(TJobZenfaPagesTest, TheFertilizerRateKeepsItsLastValueWithoutAConcentration)
{
    TJobZenfaFertilizerSummary page;
    m_JobInfo.SetPlanNQuantity(30);
    m_JobInfo.SetPlanConcentration(30);
    m_JobInfo.SetPlanSpecificWeight(1.25);
    page.Restore();
    // 30 of nitrogen at 30 % and a specific weight of 1.25 needs 30 / (0.30 * 1.25) = 80.
    EXPECT_DOUBLE_EQ(page.GetFertilizerRate(), 80);
    // Either factor at 0 would make the divisor 0, so the page keeps the 80 from before. The page
    // must therefore have calculated once for this check to mean anything.
    for (const auto &inputs : {std::make_pair(0.0, 1.25), std::make_pair(30.0, 0.0)}) {
        m_JobInfo.SetPlanConcentration(inputs.first);
        m_JobInfo.SetPlanSpecificWeight(inputs.second);
        page.Restore();
        EXPECT_DOUBLE_EQ(page.GetFertilizerRate(), 80);
    }
}

TEST_F(TJobZenfaPagesTest, PropertyPagesStoreWhatTheyShowAndRestoreWhatIsStored)
{
    TJobZenfaBasicSummary page;
    page.CreateWidgetBlock();
    m_JobInfo.SetPlanMeasure(QStringLiteral("Weeds"));
    m_JobInfo.SetPlanApplicationRate(200);
    page.Restore();
    // Tests address the properties by position: 0 is the measure, 2 the application rate, 3 the
    // driver's name and 5 the tank capacity. Reordering them breaks the window and results tests
    // as well.
    const QList<TEditProperty *> &properties = page.Properties();
    ASSERT_EQ(properties.size(), 6);
    EXPECT_EQ(properties[0]->Label, QStringLiteral("Measure"));
    EXPECT_EQ(properties[0]->Texts.value(0), QStringLiteral("Weeds"));
    EXPECT_DOUBLE_EQ(page.GetApplicationRate(), 200);
    properties[5]->Value = 3000;
    properties[3]->Texts.replace(0, QStringLiteral("Sam"));
    page.Store();
    EXPECT_DOUBLE_EQ(m_JobInfo.GetPlanTankCapacity(), 3000);
    EXPECT_EQ(m_JobInfo.GetPlanDriverName(), QStringLiteral("Sam"));
}

namespace {

class TJobZenfaWindowTest : public TPlanningTest
{
protected:
    void SetUp() override
    {
        // The base goes first so that the window is created with JobInfoPtr already on the test's
        // job.
        TPlanningTest::SetUp();
        TScreenNavigator::AddScreen<TJobZenfa>(TJobZenfa::ScreenId, nullptr);
        m_Window = qobject_cast<TJobZenfa *>(TScreenNavigator::GetScreen(TJobZenfa::ScreenId));
        ASSERT_NE(m_Window, nullptr);
    }

    void TearDown() override
    {
        // The window is hidden while it still exists; the base then removes the registered
        // screens.
        m_Window->HideWindow();
        TPlanningTest::TearDown();
    }

    void ScrollToTheEnd()
    {
        QScrollBar *bar = m_Window->GetContentScrollBar();
        ASSERT_NE(bar, nullptr);
        // Without a scroll range, setValue would change nothing and send no signal, so OK could
        // not become enabled. The assertion reports that case directly.
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
    }

    // The window is shown first because the scroll range needs a laid-out window, and scrolled
    // next because click does nothing on a disabled button. The press then accepts the terms.
    void Accept()
    {
        m_Window->ShowWindow(false);
        ScrollToTheEnd();
        m_Window->GetOkButton()->click();
    }

    QList<TExpandingCollapsingBlock *> Blocks() const
    {
        return m_Window->GetContentWidget()->findChildren<TExpandingCollapsingBlock *>();
    }

    TJobZenfa *m_Window = nullptr;
};

// A window that counts its showings, registered as the results window.
class TShownCounter : public TTaskWindow
{
public:
    explicit TShownCounter(QWidget *parent) : TTaskWindow(parent) {}
    void ShowWindow(bool modal) override
    {
        // Counts before handing on to the base, so each showing counts, whether or not the window
        // was already visible.
        ++shown;
        TTaskWindow::ShowWindow(modal);
    }
    int shown = 0;
};

} // namespace

TEST_F(TJobZenfaWindowTest, TheTermsComeFirstAndYesWaitsForTheirEnd)
{
    m_Window->ShowWindow(false);
    QPushButton *ok = m_Window->GetOkButton();
    EXPECT_EQ(ok->text(), QStringLiteral("YES"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Accept Terms and Conditions"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(m_Window->GetTermsLabel()->isVisible());
    EXPECT_TRUE(m_Window->GetTermsLabel()->text().contains(QStringLiteral("aid of the  VARAZOD-active")));
    // Nine blank lines separate ten paragraphs; a dropped or merged paragraph changes the count.
    EXPECT_EQ(m_Window->GetTermsLabel()->text().count(QStringLiteral("\n\n")), 9);
    ASSERT_EQ(Blocks().size(), 5);
    for (TExpandingCollapsingBlock *block : Blocks())
        EXPECT_FALSE(block->isVisible());

    ScrollToTheEnd();
    EXPECT_TRUE(ok->isEnabled());
    // Shown again before the terms are accepted, the operator must read them again.
    m_Window->HideWindow();
    m_Window->ShowWindow(false);
    EXPECT_FALSE(ok->isEnabled());
}

TEST_F(TJobZenfaWindowTest, AcceptingShowsThePagesAndLaterOksEmitTheRecordsInOrder)
{
    TScreenNavigator::AddScreen<TShownCounter>(TJobZenfa::ResultsScreenId, nullptr);
    // The counter class declares no Q_OBJECT, so qobject_cast is not available for it and a
    // static_cast is used.
    auto *results = static_cast<TShownCounter *>(TScreenNavigator::GetScreen(TJobZenfa::ResultsScreenId));
    QStringList order;
    QObject::connect(m_Window, &TJobZenfa::PlanningBlock, [&] { order << QStringLiteral("planning"); });
    QObject::connect(m_Window, &TJobZenfa::PurchaseBlock, [&] { order << QStringLiteral("purchase"); });
    QObject::connect(m_Window, &TJobZenfa::LastFillBlock, [&] { order << QStringLiteral("last fill"); });
    QSignalSpy refills(m_Window, &TJobZenfa::RefillBlock);
    QObject::connect(m_Window, &TJobZenfa::RefillBlock, [&] { order << QStringLiteral("refill"); });

    Accept();
    EXPECT_FALSE(m_Window->IsTermsPending());
    EXPECT_TRUE(m_Window->isVisible());
    // The first press of OK accepts the terms and does no more: no record is emitted and the
    // results window stays closed.
    EXPECT_EQ(results->shown, 0);
    EXPECT_TRUE(order.isEmpty());
    EXPECT_FALSE(m_Window->GetTermsLabel()->isVisible());
    EXPECT_EQ(m_Window->GetOkButton()->toolTip(), QStringLiteral("View Results"));
    for (TExpandingCollapsingBlock *block : Blocks())
        EXPECT_TRUE(block->isVisible());

    auto *basic = qobject_cast<TJobZenfaBasicSummary *>(m_Window->GetSummaryPage(0));
    ASSERT_NE(basic, nullptr);
    basic->Properties()[2]->Value = 200;
    basic->Properties()[5]->Value = 600;
    m_Window->GetOkButton()->click();
    // The handlers run directly inside the emits, so the list holds the true order, with the
    // refill record last.
    EXPECT_EQ(order, (QStringList {"planning", "purchase", "last fill", "refill"}));
    EXPECT_DOUBLE_EQ(m_JobInfo.GetPlanTankCapacity(), 600);
    ASSERT_EQ(refills.count(), 1);
    // Level 0 of the refill record is the full tank. Without fertilizer or agents it is all water,
    // hence the whole capacity of 600.
    EXPECT_DOUBLE_EQ(refills.first().first().value<TRefillInfo>().m_Water[0], 600);
    EXPECT_EQ(results->shown, 1);
    EXPECT_TRUE(m_Window->isVisible());
}

TEST_F(TJobZenfaWindowTest, CancelStoresNothingAndTheNextShowingShowsTheStoredInputs)
{
    m_JobInfo.SetPlanTankCapacity(1000);
    Accept();
    TPropertyBlock *basic = m_Window->GetSummaryPage(0);
    // The value is changed on the page alone. Cancel drops it, and the next showing restores the
    // page from the job information, which still holds 1000.
    basic->Properties()[5]->Value = 2000;
    m_Window->GetCancelButton()->click();
    EXPECT_FALSE(m_Window->isVisible());
    EXPECT_DOUBLE_EQ(m_JobInfo.GetPlanTankCapacity(), 1000);
    m_Window->ShowWindow(false);
    EXPECT_DOUBLE_EQ(basic->Properties()[5]->Value, 1000);
}

TEST_F(TJobZenfaWindowTest, PagesAreFoundByNumberAndRefillWaitsForTheFirstOk)
{
    // Builds the pages without showing the window, so the terms remain pending and no OK has been
    // pressed.
    m_Window->SetupIfRequired();
    EXPECT_EQ(m_Window->GetSummaryPage(-1), nullptr);
    // Five pages are numbered 0 to 4, so -1 and 5 lie just outside and give null.
    EXPECT_EQ(m_Window->GetSummaryPage(5), nullptr);
    ASSERT_NE(m_Window->GetSummaryPage(3), nullptr);
    EXPECT_EQ(m_Window->GetSummaryPage(3)->Name(), QStringLiteral("Liquid Fertilizer"));
    EXPECT_NE(qobject_cast<TJobZenfaFertilizerSummary *>(m_Window->GetSummaryPage(3)), nullptr);

    TProductInfo quantities;
    // The preset 5 would be overwritten by any calculation. Before the first OK there are no
    // confirmed inputs, and the record passed in stays as it was.
    quantities.m_Water = 5;
    m_Window->CalculateRefillQuantities(100, quantities);
    EXPECT_DOUBLE_EQ(quantities.m_Water, 5);
}
