/*
 * Drives a page-by-page wizard with pages that count their initialisations and validations and can
 * be told to refuse or to jump ahead. Setup builds one page per id and keeps a pointer to it in
 * m_Pages, so a test calls it before touching a page; Restart then shows the first page. From
 * there the tests click the buttons or call OnNext and compare the history, the offered buttons
 * and the page counters. Fields are tested without Setup, on pages added by hand.
 */
#include "ScreenGlobals.h"
#include "TMessageDialog.h"
#include "TPushButton.h"
#include "TWizardPage.h"
#include "TWizardWindow2.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace wizard_window2_test {

namespace {

// A page that counts its initialisations, refuses while told to, and may skip ahead.
class Page : public TWizardPage
{
public:
    explicit Page(const QString &title)
        : TWizardPage(nullptr)
    {
        SetStepTitle(title);
    }

    // Counts without calling the base class, so the tests can tell a page shown by Next or
    // Restart, which raises the counter, from one reached by Previous, which must not.
    void InitialisePage() override { ++m_Initialised; }
    void Validate() override { ++m_Validated; }
    bool IsValid() override { return m_Valid; }
    QString GetValidationMessage() override { return QStringLiteral("Fill in the rate."); }
    // A negative m_Next leaves the choice to the base class; anything else is the id to go to, so
    // 0 is a real target and cannot mean unset.
    int GetNextPageId() override { return m_Next < 0 ? TWizardPage::GetNextPageId() : m_Next; }

    int m_Initialised = 0;
    int m_Validated = 0;
    bool m_Valid = true;
    int m_Next = -1;
};

class Wizard : public TWizardWindow2
{
public:
    explicit Wizard(const std::vector<int> &ids)
        : TWizardWindow2(nullptr)
        , m_Ids(ids)
    {
    }

    void Setup() override
    {
        TWizardWindow2::Setup();
        for (int id : m_Ids) {
            m_Pages[id] = new Page(QStringLiteral("Page %1").arg(id));
            AddPage(id, m_Pages[id]);
        }
    }

    // Notes the visibility at the moment of the call, which shows whether Finish came before the
    // window closed.
    void Finish() override
    {
        ++m_Finished;
        m_FinishedWhileShown += isVisible() ? 1 : 0;
    }

    // isHidden tells whether the button itself was hidden, while isVisible would also be false for
    // the buttons of a wizard that was never shown, as in several tests here.
    bool PreviousOffered() const { return !GetPreviousButton()->isHidden() && GetPreviousButton()->isEnabled(); }
    bool Shows(QPushButton *button) const { return !button->isHidden(); }

    std::vector<int> m_Ids;
    std::map<int, Page *> m_Pages;
    int m_Finished = 0;
    int m_FinishedWhileShown = 0;
};

// A wizard whose owner chose no width (the new ISOBUS implement's) is a task window of
// the usual width, set up before it was ever shown; one given a width of its own keeps
// it. Either way its pages are as wide as its content area, and inside the window.
TEST(TWizardWindow2, AWizardWithoutAWidthOfItsOwnTakesTheTaskWindowsAndPagesFitIt)
{
    const struct
    {
        const char *name;
        int own;
        int expected;
    } cases[] = {{"no width of its own", 0, TASK_WINDOW_WIDTH}, {"its own width", 500, 500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Wizard wizard({0, 1});
        // A width must be fixed before Setup, which gives TASK_WINDOW_WIDTH only to a wizard
        // without one; own = 0 leaves this step out.
        if (c.own > 0)
            wizard.setFixedWidth(c.own);
        wizard.Setup();
        EXPECT_EQ(wizard.width(), c.expected);
        // Equal minimum and maximum show that the width is fixed, not merely current.
        EXPECT_EQ(wizard.minimumWidth(), c.expected);
        EXPECT_EQ(wizard.maximumWidth(), c.expected);
        const auto *stack = wizard.findChild<QStackedWidget *>();
        ASSERT_NE(stack, nullptr);
        EXPECT_GT(stack->width(), c.expected / 2) << "the pages are narrower than the window";
        EXPECT_LE(stack->width(), c.expected) << "the pages are wider than the window";
    }
}

TEST(TWizardWindow2, FieldsHoldOnlyRegisteredNamesAndKeepTheirValues)
{
    Wizard wizard({0});
    wizard.RegisterField(QStringLiteral("rate"));
    wizard.SetField(QStringLiteral("rate"), 12);
    wizard.RegisterField(QStringLiteral("rate"));
    EXPECT_EQ(wizard.GetField(QStringLiteral("rate")).toInt(), 12) << "registering again keeps the value";
    wizard.SetField(QStringLiteral("width"), 3);
    EXPECT_FALSE(wizard.GetField(QStringLiteral("width")).isValid()) << "an unregistered name takes nothing";

    // A page's names wait until the page joins the wizard.
    Page page(QStringLiteral("Rates"));
    // Outside a wizard the name is remembered but the value set next is lost, so the same SetField
    // has to be repeated after AddPage.
    page.RegisterField(QStringLiteral("product"));
    page.SetField(QStringLiteral("product"), QStringLiteral("Urea"));
    EXPECT_FALSE(page.GetField(QStringLiteral("product")).isValid());
    EXPECT_EQ(page.GetNextPageId(), -1) << "a page of no wizard has no next page";
    wizard.AddPage(5, &page);
    page.SetField(QStringLiteral("product"), QStringLiteral("Urea"));
    EXPECT_EQ(wizard.GetField(QStringLiteral("product")).toString(), QStringLiteral("Urea"));
    // A page that is a local declared after the wizard is destroyed before it, so the wizard is
    // never left to delete an object on the stack.
    Page second(QStringLiteral("Other"));
    wizard.AddPage(5, &second);
    EXPECT_EQ(wizard.GetPage(5), &page) << "no second page under one id";
    EXPECT_EQ(second.GetWizard(), nullptr);
}

// Ids 0, 2 and 7: the buttons, the history and what Previous and Next initialise.
TEST(TWizardWindow2, PreviousWalksBackAlongThePagesShownAndNeverInitialises)
{
    Wizard wizard({0, 2, 7});
    wizard.Setup();
    wizard.Restart();
    Page *first = wizard.m_Pages[0];
    Page *middle = wizard.m_Pages[2];
    EXPECT_EQ(wizard.GetHistory(), std::vector<int>({0}));
    EXPECT_EQ(wizard.GetStepTitle(), QStringLiteral("Page 0"));
    EXPECT_FALSE(wizard.GetPreviousButton()->isHidden());
    EXPECT_FALSE(wizard.GetPreviousButton()->isEnabled()) << "the first page has nowhere to go back to";
    EXPECT_TRUE(wizard.Shows(wizard.GetNextButton()));
    EXPECT_FALSE(wizard.Shows(wizard.GetOkButton()));
    EXPECT_EQ(wizard.GetPageStack()->currentWidget(), first);

    const struct
    {
        const char *action;
        std::vector<int> history;
        int firstInitialised;
        int middleInitialised;
    } steps[] = {
        {"next", {0, 2}, 1, 1},         {"previous", {0}, 1, 1},     {"previous", {0}, 1, 1},
        {"next", {0, 2}, 1, 2},         {"next", {0, 2, 7}, 1, 2},   {"previous", {0, 2}, 1, 2},
    };
    // The rows share one wizard, so each starts where the last one ended. Restart has initialised
    // page 0 once. Next to page 2 raises its count to 1; the second Previous clicks a disabled
    // button on page 0 and changes nothing; the next Next raises the count of page 2 to 2, and
    // coming back to it from page 7 leaves it at 2.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.action);
        // QByteArray compares the text; comparing the bare pointers would not.
        if (QByteArray(step.action) == "next")
            wizard.GetNextButton()->click();
        else
            wizard.GetPreviousButton()->click();
        EXPECT_EQ(wizard.GetHistory(), step.history);
        EXPECT_EQ(first->m_Initialised, step.firstInitialised);
        EXPECT_EQ(middle->m_Initialised, step.middleInitialised);
        const int current = step.history.back();
        EXPECT_EQ(wizard.GetPageStack()->currentWidget(), wizard.m_Pages[current]);
        EXPECT_EQ(wizard.PreviousOffered(), current != 0);
        EXPECT_EQ(wizard.Shows(wizard.GetNextButton()), current != 7);
        EXPECT_EQ(wizard.Shows(wizard.GetOkButton()), current == 7);
    }
    wizard.ShowPage(4, true);
    EXPECT_EQ(wizard.GetHistory(), std::vector<int>({0, 2})) << "an id without a page is ignored";
}

TEST(TWizardWindow2, APageThatRefusesKeepsTheWizardAndSaysWhy)
{
    Wizard wizard({0, 1});
    wizard.Setup();
    wizard.Restart();
    wizard.m_Pages[0]->m_Valid = false;
    wizard.OnNext();
    EXPECT_EQ(wizard.GetHistory(), std::vector<int>({0}));
    ASSERT_NE(wizard.GetRefusalDialog(), nullptr);
    EXPECT_EQ(wizard.GetRefusalDialog()->GetTitle(), QStringLiteral("Cannot Proceed"));
    EXPECT_EQ(wizard.GetRefusalDialog()->GetMessage(), QStringLiteral("Fill in the rate."));
    // Validate has run although the page refused.
    EXPECT_EQ(wizard.m_Pages[0]->m_Validated, 1);

    // OK on the last page checks it too, and finishes before the wizard ends.
    wizard.m_Pages[0]->m_Valid = true;
    wizard.OnNext();
    wizard.m_Pages[1]->m_Valid = false;
    // The wizard is shown so that Finish and the closing can be observed through isVisible.
    wizard.ShowWindow(false);
    QSignalSpy ok(&wizard, &TWindow::Ok);
    wizard.GetOkButton()->click();
    EXPECT_EQ(wizard.m_Finished, 0);
    EXPECT_EQ(ok.count(), 0);
    wizard.m_Pages[1]->m_Valid = true;
    wizard.GetOkButton()->click();
    // One validation for each of the two OK clicks, the refused one included.
    EXPECT_EQ(wizard.m_Pages[1]->m_Validated, 2);
    EXPECT_EQ(wizard.m_Finished, 1);
    EXPECT_EQ(wizard.m_FinishedWhileShown, 1) << "Finish runs before the wizard ends";
    EXPECT_EQ(ok.count(), 1);
    EXPECT_FALSE(wizard.isVisible());
}

TEST(TWizardWindow2, APageMaySkipAheadAndACommitPageOffersOnlyTheWayOn)
{
    Wizard wizard({0, 1, 2, 3});
    wizard.Setup();
    // Set after Setup, which creates the pages, and before OnNext asks page 0 for its successor.
    // The answer is 2, so page 1 is passed over and stays uninitialised.
    wizard.m_Pages[0]->m_Next = 2;
    wizard.m_Pages[2]->SetCommitPage(true);
    wizard.Restart();
    wizard.OnNext();
    EXPECT_EQ(wizard.GetHistory(), std::vector<int>({0, 2}));
    EXPECT_EQ(wizard.m_Pages[1]->m_Initialised, 0);
    EXPECT_TRUE(wizard.GetPreviousButton()->isHidden());
    EXPECT_TRUE(wizard.GetCancelButton()->isHidden());
    EXPECT_TRUE(wizard.Shows(wizard.GetNextButton())) << "a commit page that is not the last goes on by Next";
    // Page 2 leaves m_Next at -1, so the base class picks page 3, the last one.
    wizard.OnNext();
    EXPECT_FALSE(wizard.GetCancelButton()->isHidden()) << "the page after the commit page may be cancelled";
    wizard.Restart();
    EXPECT_EQ(wizard.GetHistory(), std::vector<int>({0}));
    // Once for each Restart; the walk in between did not initialise page 0 again.
    EXPECT_EQ(wizard.m_Pages[0]->m_Initialised, 2);
}

TEST(TWizardWindow2, AOnePageWizardShowsOkAtOnce)
{
    Wizard wizard({0});
    wizard.Setup();
    wizard.Restart();
    // The single page is first and last at once, so OK takes the place of Next and Previous has
    // nowhere to lead.
    EXPECT_TRUE(wizard.Shows(wizard.GetOkButton()));
    EXPECT_FALSE(wizard.Shows(wizard.GetNextButton()));
    EXPECT_FALSE(wizard.PreviousOffered());
}

TEST(TWizardWindow2, CancelAsksFirst)
{
    Wizard wizard({0, 1});
    wizard.Setup();
    wizard.Restart();
    wizard.ShowWindow(false);
    QSignalSpy cancelled(&wizard, &TWindow::Cancel);
    wizard.GetCancelButton()->click();
    TMessageDialog *confirmation = wizard.GetCancelConfirmation();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->GetTitle(), QStringLiteral("Cancel"));
    EXPECT_EQ(confirmation->GetMessage(), QStringLiteral("Are you sure you want to cancel?"));
    EXPECT_EQ(confirmation->GetType(), TMessageDialog::OkCancelDialog);
    // Declining leaves the wizard open and sends no signal; the second round, answered with OK,
    // ends it.
    confirmation->GetAnswerButton(TMessageDialog::CancelButton)->click();
    EXPECT_EQ(cancelled.count(), 0);
    EXPECT_TRUE(wizard.isVisible());
    wizard.GetCancelButton()->click();
    EXPECT_EQ(wizard.GetCancelConfirmation(), confirmation) << "one confirmation for the wizard's life";
    confirmation->GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(wizard.isVisible());
}

} // namespace

} // namespace wizard_window2_test
