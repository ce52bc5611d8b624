/*
 * Exercises the window that asks for which ECU a factory template is meant, by showing it,
 * operating its row and OK button and reading the result. The choice travels from the option row
 * through OK to the controller, which the window reaches without being handed it. Its two message
 * lines are checked separately, each as a label with the layout around it. The window must be set
 * up before its widgets are used, and shown before their visibility says anything.
 */
#include "TFactoryTemplateECUSelect.h"

#include "TLabel.h"
#include "TPropertyWidget.h"
#include "TVerdaController.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class TFactoryTemplateECUSelectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Window.SetupIfRequired();
        m_Controller.SetTemplateSelection(0, 0);
    }

    // Declared before the window, so that it is constructed first and destroyed last.
    TVerdaController m_Controller;
    TFactoryTemplateECUSelect m_Window {nullptr};
};

} // namespace

TEST_F(TFactoryTemplateECUSelectTest, OnlyConfirmedWithZephonOfferedFirst)
{
    EXPECT_EQ(m_Window.GetTitle(), QStringLiteral("Select ECU Type"));
    TPropertyWidget *row = m_Window.GetEcuTypeRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetPropertyName(), QStringLiteral("ECU Type"));
    // The position in this list is the ECU type the controller receives: 0 for VX-3, 1 for Zephon.
    // Zephon is preselected although it comes second.
    EXPECT_EQ(row->GetProperties().Options.values(), (QStringList {QStringLiteral("VX-3"), QStringLiteral("Zephon")}));
    EXPECT_EQ(row->GetShownValue(), QStringLiteral("Zephon"));
    m_Window.ShowWindow(true);
    EXPECT_FALSE(m_Window.GetCancelButton()->isVisible());
    EXPECT_TRUE(m_Window.GetOkButton()->isVisible());
}

// The owner goes on from Ok(); the controller holds the family and whether the ECU is a
// Zephon by then for the implement it makes next.
TEST_F(TFactoryTemplateECUSelectTest, OkTellsTheControllerTheChosenEcu)
{
    const struct
    {
        int option; // -1: the row left as offered
        int ecuType;
    } cases[] = {{-1, 1}, {0, 0}, {1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        // Neither value is a possible result: OK must turn kind 0 into 3 and type -1 into 0 or 1,
        // so a window that tells the controller nothing fails every case.
        m_Controller.SetTemplateSelection(0, -1);
        m_Window.ShowWindow(true);
        if (c.option >= 0) {
            m_Window.GetEcuTypeRow()->GetValueButton()->click();
            m_Window.GetEcuTypeRow()->ChooseOption(c.option);
        }
        // A new spy for each case starts counting at zero.
        QSignalSpy confirmed(&m_Window, &TWindow::Ok);
        m_Window.GetOkButton()->click();
        EXPECT_EQ(confirmed.count(), 1);
        EXPECT_FALSE(m_Window.isVisible());
        EXPECT_EQ(m_Controller.m_templateKind, 3);
        EXPECT_EQ(m_Controller.m_templateEcuType, c.ecuType);
    }
}

TEST_F(TFactoryTemplateECUSelectTest, AnEmptyLineIsHiddenWithoutMargins)
{
    // Qt reports a child as not visible while its window is hidden, so without this the checks for
    // a shown line would fail.
    m_Window.ShowWindow(true);
    const QString upper = QStringLiteral("Please select the ECU you wish to load this template for:");
    const QString lower = QStringLiteral("Pick the drill next.");
    // Both texts come back in the last case, which shows that a line hidden earlier regains its
    // visibility and its margins of 5.
    const struct
    {
        QString upper;
        QString lower;
    } cases[] = {{upper, lower}, {QString(), lower}, {upper, QString()}, {upper, lower}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.upper.toStdString() + "|" + c.lower.toStdString());
        m_Window.SetMessages(c.upper, c.lower);
        const std::pair<TLabel *, QVBoxLayout *> lines[] = {{m_Window.GetUpperLabel(), m_Window.GetUpperLayout()},
                                                             {m_Window.GetLowerLabel(), m_Window.GetLowerLayout()}};
        const QString *texts[] = {&c.upper, &c.lower};
        for (int line = 0; line < 2; ++line) {
            const bool shown = !texts[line]->isEmpty();
            EXPECT_EQ(lines[line].first->isVisible(), shown) << line;
            EXPECT_EQ(lines[line].second->contentsMargins(),
                      shown ? QMargins(5, 5, 5, 5) : QMargins(0, 0, 0, 0))
                << line;
            if (shown) {
                EXPECT_EQ(lines[line].first->text(), *texts[line]);
                EXPECT_TRUE(lines[line].first->wordWrap());
                EXPECT_TRUE(lines[line].first->font().bold());
            }
        }
    }
}
