/*
 * Runs the full diagnostics view against a real trouble code manager and checks what the page of
 * one component shows. A test puts codes into the manager with Resolved, opens the page by
 * clicking its tab, then works the page's buttons and reads the list, title and icons back. The
 * manager is reached through a global pointer, which is set before the view is built and cleared
 * after it is gone.
 */
#include "DiagnosticsTestConsole.h"

#include "TAppUserLevels.h"
#include "TDiagnosticTroubleCodesWidget.h"
#include "TDiagnosticsFullView.h"
#include "TDiagnosticsLayoutWidget.h"
#include "TDiagnosticsManager.h"
#include "TPushButton.h"
#include "TTroubleCodeManager.h"
#include "TVerdaController.h"

#include <QStackedWidget>

namespace {

class TPageTroubleCodesTest : public DiagnosticsTest
{
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        TroubleCodeManager = &m_codes;
        m_controller.m_diagnosticsManager = &m_manager;
        m_levels = std::make_unique<TAppUserLevels>(m_features.get());
        m_view = std::make_unique<TDiagnosticsFullView>(nullptr, m_levels.get());
        m_view->Setup();
        m_view->ShowWindow(false);
    }
    void TearDown() override
    {
        // The view was built on a raw pointer to the levels, so it has to go before them, and both
        // go while the global still points at the manager.
        m_view.reset();
        m_levels.reset();
        TroubleCodeManager = nullptr;
        DiagnosticsTest::TearDown();
    }

    // A code of the component that was active and is resolved now.
    void Resolved(int component, int code)
    {
        // The text carries both numbers, so a label tells whose code it is: Resolved(3, 40) gives
        // "Code 3.40".
        m_codes.RegisterTroubleCode(EDiagnosticComponent(component), code, EDTCSeverity(1), QStringLiteral("Kind"),
                                    QStringLiteral("Code %1.%2").arg(component).arg(code), 0, 0);
        m_codes.ActivateTroubleCode(EDiagnosticComponent(component), code);
        m_codes.DeactivateTroubleCode(EDiagnosticComponent(component), code);
    }

    TTroubleCodeManager m_codes;
    TVerdaController m_controller;
    TDiagnosticsManager m_manager;
    std::unique_ptr<TAppUserLevels> m_levels;
    std::unique_ptr<TDiagnosticsFullView> m_view;
};

TEST_F(TPageTroubleCodesTest, EachComponentPageListsItsOwnCodesWithItsButtons)
{
    Resolved(3, 40);
    // Code 41 of component 1 is the counterpart: it must stay out of this page's list and survive
    // its reset.
    Resolved(1, 41);
    m_view->GetTabButton(TDiagnosticsFullView::ImplementTab)->click();
    TDiagnosticsLayoutWidget *page = m_view->GetComponentPage(DiagnosticImplement);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(m_view->GetPages()->currentWidget(), page);
    TDiagnosticTroubleCodesWidget *list = page->GetTroubleCodes();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetComponentFilter(), DiagnosticImplement);
    EXPECT_TRUE(list->IsActiveMode());
    EXPECT_EQ(page->GetTroubleCodeTitle(), QStringLiteral("Active Diagnostic Trouble Codes"));

    // The toggle shows the resolved codes of the page's component only.
    page->GetButton(QStringLiteral("ActiveRecentToggle"))->click();
    EXPECT_FALSE(list->IsActiveMode());
    EXPECT_EQ(page->GetTroubleCodeTitle(), QStringLiteral("Recently Resolved Trouble Codes"));
    ASSERT_FALSE(list->GetTextLabels().isEmpty());
    EXPECT_EQ(list->GetTextLabels()[0]->text(), QStringLiteral("Code 3.40"));
    EXPECT_FALSE(list->GetTextLabels()[0]->isHidden());

    TPushButton *filter = page->GetButton(QStringLiteral("Filter"));
    QStringList icons;
    // Four presses go through all the icons and the fifth begins the round again.
    for (int press = 0; press < 5; ++press) {
        filter->click();
        icons << filter->GetIconName();
    }
    EXPECT_EQ(icons, (QStringList {"DTCFilterFailure", "DTCFilterCaution", "DTCFilterInformation", "DTCFilterAll",
                                   "DTCFilterFailure"}));

    // The reset forgets the recent codes of this page's component, not the others'.
    page->GetButton(QStringLiteral("Reset"))->click();
    EXPECT_EQ(m_codes.GetRecentTroubleCodes(), (QVector<TComponentCodePair> {{1, 41}}));
}

} // namespace
