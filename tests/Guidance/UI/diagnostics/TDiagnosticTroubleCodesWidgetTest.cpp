/*
 * Drives the trouble code list widget and reads back the labels and the message a user would see.
 * The fixture owns the TTroubleCodeManager and installs it in the global TroubleCodeManager,
 * through which the widget gets descriptions and lists. A test registers codes, then either hands
 * a list straight to DisplayErrors or activates codes and lets the manager's signals deliver it.
 * The widget must be shown before it is given a list, because a hidden one ignores it. The last
 * test goes through the whole TDiagnostics window and its tab bar.
 */
#include "DiagnosticsTestConsole.h"

#include "TAppUserLevels.h"
#include "TDiagnosticTroubleCodesWidget.h"
#include "TDiagnostics.h"
#include "TDiagnosticsManager.h"
#include "TTabBar.h"
#include "TTroubleCodeManager.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QThread>

namespace {

class TTroubleCodeListTest : public DiagnosticsTest
{
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        // Make hands the widget no manager, so the global has to point at m_codes before the first
        // widget is built.
        TroubleCodeManager = &m_codes;
    }
    void TearDown() override
    {
        // The widget goes first, while the global still points at a live manager.
        m_widget.reset();
        TroubleCodeManager = nullptr;
        DiagnosticsTest::TearDown();
    }

    // Builds and shows a new widget in place of the last one, so a reference from an earlier call
    // is dead after the next.
    TDiagnosticTroubleCodesWidget &Make(int component = TDiagnosticTroubleCodesWidget::AllComponents)
    {
        m_widget = std::make_unique<TDiagnosticTroubleCodesWidget>(nullptr, component, true);
        m_widget->resize(300, 200);
        m_widget->show();
        return *m_widget;
    }

    // Registers a code with a predictable text and returns its pair: Code(3, 300) reads "Code
    // 3.300". Registering does not make a code active; tests that need that call
    // ActivateTroubleCode themselves.
    TComponentCodePair Code(int component, int code, int severity = 0)
    {
        m_codes.RegisterTroubleCode(EDiagnosticComponent(component), code, EDTCSeverity(severity),
                                    QStringLiteral("Kind"), QStringLiteral("Code %1.%2").arg(component).arg(code), 0,
                                    0);
        return {component, code};
    }

    // Gives consecutive codes of component 3 with severity 0. Another first number gives other
    // texts, so a test can see that reused rows were really refilled.
    QVector<TComponentCodePair> Codes(int count, int first = 100)
    {
        QVector<TComponentCodePair> codes;
        for (int index = 0; index < count; ++index)
            codes.append(Code(3, first + index));
        return codes;
    }

    QStringList Shown() const
    {
        QStringList texts;
        for (TLabel *label : m_widget->GetTextLabels()) {
            // isHidden asks whether the label itself was hidden, so a hidden parent alone does not
            // drop a label from the result.
            if (!label->isHidden())
                texts << label->text();
        }
        return texts;
    }

    // A hidden message label reads as an empty string, whatever text it still holds.
    QString Message() const
    {
        return m_widget->GetMessageLabel().isHidden() ? QString() : m_widget->GetMessageLabel().text();
    }

    // Declared before the widget so that it is destroyed after it.
    TTroubleCodeManager m_codes;
    std::unique_ptr<TDiagnosticTroubleCodesWidget> m_widget;
};

TEST_F(TTroubleCodeListTest, TheMessageSaysWhyNothingIsListedCountingEveryCodeGiven)
{
    const QString none = QStringLiteral("There are no trouble codes to report at this time.");
    const QString one = QStringLiteral("There is 1 trouble code which does not match the current filter.");
    // Building the table already registers the codes, since Code runs in its initialisers, before
    // any widget exists.
    const struct
    {
        const char *name;
        int component;
        bool resolved;
        // Two steps set the filter to 1, as the first step sets it to 0. The three codes of that
        // case have severity 0 and are all filtered out, yet the message still counts 3.
        int severitySteps;
        QVector<TComponentCodePair> codes;
        // The plural texts name the mode, active or resolved; the text for a single code does not.
        QString message;
    } cases[] = {
        {"empty", 6, false, 0, {}, none},
        {"a hidden code", 6, false, 0, {Code(3, 8505)}, one},
        {"another component", 1, false, 0, {Code(3, 200)}, one},
        {"failures under a caution filter, resolved", 6, true, 2, {Code(3, 1), Code(3, 2), Code(3, 3)},
         QStringLiteral("There are 3 resolved trouble codes.  However, none of these match the current filter.")},
        {"two of another component, active", 2, false, 0, {Code(3, 1), Code(4, 2)},
         QStringLiteral("There are 2 active trouble codes.  However, none of these match the current filter.")},
    };
    for (const auto &c : cases) {
        TDiagnosticTroubleCodesWidget &widget = Make(c.component);
        if (c.resolved)
            widget.ToggleActiveInactive();
        for (int step = 0; step < c.severitySteps; ++step)
            widget.CycleSeverityFilter();
        // The list is given last because toggling fills the widget from the manager and cycling
        // makes the manager emit its active list, either of which would replace it.
        widget.DisplayErrors(c.codes);
        EXPECT_TRUE(Shown().isEmpty()) << c.name;
        EXPECT_EQ(Message(), c.message) << c.name;
    }
}

TEST_F(TTroubleCodeListTest, RowsAreMadeOnDemandReusedAndHiddenBeyondTheList)
{
    TDiagnosticTroubleCodesWidget &widget = Make();
    widget.DisplayErrors(Codes(8));
    ASSERT_EQ(widget.GetTextLabels().size(), 8);
    // Kept to prove that the next fill reuses the same label object and does not merely end with
    // the same number of rows.
    QLabel *firstBullet = widget.GetBulletLabels().first();
    EXPECT_EQ(Shown().size(), 8);
    EXPECT_EQ(Message(), QString());

    widget.DisplayErrors(Codes(5, 300));
    EXPECT_EQ(widget.GetTextLabels().size(), 8);
    EXPECT_EQ(widget.GetBulletLabels().first(), firstBullet);
    EXPECT_EQ(Shown(), (QStringList {"Code 3.300", "Code 3.301", "Code 3.302", "Code 3.303", "Code 3.304"}));
    // The bullets of unused rows must be hidden along with their texts, or they would stand alone
    // beside nothing.
    for (int row = 5; row < 8; ++row)
        EXPECT_TRUE(widget.GetBulletLabels()[row]->isHidden()) << row;

    // A longer list adds rows; rows a fill made but gave no code stay hidden.
    QVector<TComponentCodePair> mixed = Codes(9, 400);
    // These two pairs count towards the length of the list but end up not shown. Eight rows exist,
    // so eleven entries add three more, while only nine become visible.
    mixed.append({3, 8500});
    mixed.append({3, 8509});
    widget.DisplayErrors(mixed);
    EXPECT_EQ(widget.GetTextLabels().size(), 11);
    EXPECT_EQ(Shown().size(), 9);
    EXPECT_TRUE(widget.GetTextLabels()[9]->isHidden());
    EXPECT_TRUE(widget.GetTextLabels()[10]->isHidden());
}

TEST_F(TTroubleCodeListTest, AListGivenWhileHiddenChangesNothing)
{
    TDiagnosticTroubleCodesWidget &widget = Make();
    widget.DisplayErrors(Codes(2));
    widget.hide();
    // Neither an empty nor a longer list has an effect while the widget is hidden: the two rows
    // are not cleared here, and no third row is made below.
    widget.DisplayErrors({});
    EXPECT_EQ(widget.GetTextLabels().size(), 2);
    EXPECT_FALSE(widget.GetTextLabels()[0]->isHidden());
    widget.DisplayErrors(Codes(4, 500));
    EXPECT_EQ(widget.GetTextLabels().size(), 2);
    EXPECT_EQ(widget.GetTextLabels()[0]->text(), QStringLiteral("Code 3.100"));
}

TEST_F(TTroubleCodeListTest, SeverityFilterBulletsAndTheSteeringFaultCode)
{
    TDiagnosticTroubleCodesWidget &widget = Make();
    const QVector<TComponentCodePair> codes = {Code(3, 1, 0), Code(3, 2, 1), Code(3, 3, 2)};
    // Each step of the cycle shows one severity, 0, 1 and then 2, and the fourth shows them all.
    const QStringList expected[] = {{"Code 3.1"}, {"Code 3.2"}, {"Code 3.3"}, {"Code 3.1", "Code 3.2", "Code 3.3"}};
    // Each change of filter must make the manager emit its active list once more, because the
    // widget needs the full list to filter again.
    QSignalSpy updates(&m_codes, &TTroubleCodeManager::activeTroubleCodes);
    for (int step = 0; step < 4; ++step) {
        widget.CycleSeverityFilter();
        EXPECT_EQ(updates.count(), step + 1) << step;
        EXPECT_EQ(widget.GetSeverityFilter(), step);
        // No code was activated here, so the list the manager sends on a cycle holds none of them
        // and they have to be given again.
        widget.DisplayErrors(codes);
        EXPECT_EQ(Shown(), expected[step]) << step;
    }

    // The pictures are compared as images because QPixmap has no comparison of contents.
    auto bullet = [&](int row) { return widget.GetBulletLabels()[row]->pixmap()->toImage(); };
    const QImage failure = QPixmap(QStringLiteral(":/Images/Resources/DTCBulletFailure.png")).toImage();
    const QImage information = QPixmap(QStringLiteral(":/Images/Resources/DTCBulletInformation.png")).toImage();
    // Had the resource failed to load, two null images could compare equal and hide the failure.
    ASSERT_FALSE(failure.isNull());
    EXPECT_EQ(bullet(0), failure);
    EXPECT_EQ(bullet(2), information);
    // An unknown severity keeps the row's earlier bullet.
    widget.DisplayErrors({Code(3, 9, 7)});
    EXPECT_EQ(bullet(0), failure);

    // Without a steering controller text the description keeps one trailing blank.
    widget.DisplayErrors({Code(2, 1073)});
    EXPECT_EQ(Shown(), QStringList {"Code 2.1073 "});
}

TEST_F(TTroubleCodeListTest, TogglingFollowsOneListAtATimeAndColoursByMode)
{
    Code(3, 1);
    m_codes.ActivateTroubleCode(EDiagnosticComponent(3), 1);
    Code(3, 2);
    m_codes.ActivateTroubleCode(EDiagnosticComponent(3), 2);
    // A code that was active and is switched off moves to the resolved list, so 3.1 is active and
    // 3.2 resolved from here on.
    m_codes.DeactivateTroubleCode(EDiagnosticComponent(3), 2);

    // Shown: the widget asks for the lists and hears the active one.
    TDiagnosticTroubleCodesWidget &widget = Make();
    // DisplayErrors is not called in this test; the row comes from the manager's own list once the
    // widget is shown.
    EXPECT_EQ(Shown(), QStringList {"Code 3.1"});
    EXPECT_EQ(widget.GetTextLabels()[0]->palette().color(QPalette::WindowText), regularTextColor);

    widget.ToggleActiveInactive();
    EXPECT_FALSE(widget.IsActiveMode());
    EXPECT_EQ(Shown(), QStringList {"Code 3.2"});
    EXPECT_EQ(widget.GetTextLabels()[0]->palette().color(QPalette::WindowText), regularLabelTextColor);
    // In resolved mode an active list must be ignored, or it would overwrite the rows on screen.
    // The same is checked the other way round further down.
    emit m_codes.activeTroubleCodes({Code(3, 5)});
    EXPECT_EQ(Shown(), QStringList {"Code 3.2"});

    widget.ToggleActiveInactive();
    EXPECT_EQ(Shown(), QStringList {"Code 3.1"});
    emit m_codes.inactiveTroubleCodes({Code(3, 6)});
    EXPECT_EQ(Shown(), QStringList {"Code 3.1"});

    // A reset forgets the recent codes of the component only.
    Code(4, 7);
    m_codes.ActivateTroubleCode(EDiagnosticComponent(4), 7);
    m_codes.DeactivateTroubleCode(EDiagnosticComponent(4), 7);
    // The argument is a component: resolved code 3.2 is forgotten while 4.7 stays.
    m_codes.ResetOccurrenceCounters(3);
    EXPECT_EQ(m_codes.GetRecentTroubleCodes(), (QVector<TComponentCodePair> {{4, 7}}));
}

TEST_F(TTroubleCodeListTest, AListEmittedFromAnotherThreadArrivesQueued)
{
    Make();
    // The codes are registered on this thread before the worker starts, so the worker does nothing
    // but emit a list it holds by value.
    const QVector<TComponentCodePair> codes = Codes(3);
    std::unique_ptr<QThread> worker(QThread::create([this, codes] { emit m_codes.activeTroubleCodes(codes); }));
    worker->start();
    // The emitting thread is not the widget's, so the list comes through this thread's event loop
    // and the rows have to be waited for.
    EXPECT_TRUE(TestSupport::WaitUntil([&] { return Shown().size() == 3; }));
    // A QThread must not be destroyed while it runs, and the unique_ptr destroys it at the end of
    // the scope.
    worker->wait();
}

TEST_F(TTroubleCodeListTest, TheMiniWindowsTroubleCodesTabListsTheActiveCodes)
{
    UseConsole({QStringLiteral("89")}, true);
    TVerdaController controller;
    TDiagnosticsManager manager;
    controller.m_diagnosticsManager = &manager;
    TAppUserLevels levels(m_features.get());
    TDiagnostics window(nullptr, &levels);
    window.Setup();
    window.show();
    // The code becomes active before its tab is opened, so the page has to show a code that was
    // raised while another page could be in front.
    Code(1, 30410, 1);
    m_codes.ActivateTroubleCode(EDiagnosticComponent(1), 30410);
    // The tab is looked up by its page and not by a fixed place, and the flag makes the test fail
    // if no such tab exists.
    bool clicked = false;
    for (int place = 0; place < window.GetTabBar()->GetTabCount(); ++place) {
        if (window.GetTabBar()->GetTabPage(place) == TDiagnostics::TroubleCodesTab) {
            window.GetTabBar()->GetTabButton(place)->click();
            clicked = true;
        }
    }
    ASSERT_TRUE(clicked);
    TDiagnosticTroubleCodesWidget *page = window.GetTroubleCodePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(window.GetPageStack()->currentWidget(), page);
    EXPECT_EQ(page->GetComponentFilter(), TDiagnosticTroubleCodesWidget::AllComponents);
    ASSERT_FALSE(page->GetTextLabels().isEmpty());
    EXPECT_EQ(page->GetTextLabels()[0]->text(), QStringLiteral("Code 1.30410"));
    // Unlike isHidden, isVisible also needs every parent to be shown, so this proves that the tab
    // really brought the page up.
    EXPECT_TRUE(page->GetTextLabels()[0]->isVisible());
}

} // namespace
