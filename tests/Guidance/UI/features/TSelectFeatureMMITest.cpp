/*
 * Checks the page that assigns functions to the buttons of an MMI handle and sets its backlight
 * and CAN port. Page builds a console for the given features and shows a fresh page on it;
 * functions are then registered with the controller's function manager, and the page picks them up
 * when it is shown or when its refresh timer ticks. Button choices go through a picker, while the
 * other rows are edited directly. The application's feature pointer is shared global state, so it
 * is cleared before a console is replaced or torn down.
 */
#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "TListWidget.h"
#include "TMMIFunctionKey.h"
#include "TMMIFunctionManager.h"
#include "TMMIManager.h"
#include "TRestartWarningMessage.h"
#include "TSelectFeatureMMI.h"
#include "TSelectMMIFunction.h"

#include <QPushButton>
#include <QTimer>

#include <memory>

namespace select_feature_mmi_test {

namespace {

using R = TSelectFeatureMMI;

// Joins the parts of a function's path, as in "Steering" and "Engage" below.
const QChar Sep(0x0007);

class TSelectFeatureMMITest : public ControllerConsole
{
protected:
    void TearDown() override
    {
        // The page goes first because it works on the features and the controller, then the global
        // pointer is cleared, and only then does the base take the console down.
        m_Page.reset();
        SetAppFeatures(nullptr);
        ControllerConsole::TearDown();
    }

    R &Page(const std::set<int> &available)
    {
        // The same order as in TearDown, as Build replaces what the old page and the global
        // pointer refer to. The returned reference holds until the next call.
        m_Page.reset();
        SetAppFeatures(nullptr);
        Build(available);
        SetAppFeatures(m_Features.get());
        m_Page = std::make_unique<R>(nullptr);
        m_Page->Setup();
        m_Page->show();
        return *m_Page;
    }

    void Register(const QString &module, const QString &function, const QString &path, bool listed = true)
    {
        // The manager comes with the controller, so Page has to be called before this. The
        // function name also serves as the displayed text, and its icon key is the name with
        // "-icon" added, such as "Engage-icon".
        ASSERT_TRUE(m_Controller->m_mmiFunctionManager);
        m_Controller->m_mmiFunctionManager->AddFunction(module, function, path, function, function + "-icon",
                                                       &m_Owner, true, listed);
    }

    void Store(int button, const QString &module, const QString &function)
    {
        // Each button has two parameters, in two blocks of four: button 2 uses 14474 for the
        // module and 14478 for the function. Only 0 to 3 are valid; 4 would land on 14476, the
        // function of button 0.
        m_Config.SetParam(EParamID(14472 + button), module, false);
        m_Config.SetParam(EParamID(14476 + button), function, false);
    }
    QString Module(int button) { return m_Config.GetParam(EParamID(14472 + button)).toString(); }
    QString Function(int button) { return m_Config.GetParam(EParamID(14476 + button)).toString(); }

    // The text the button row shows.
    QString Shown(int row)
    {
        const TEditProperty &property = m_Page->Row(row);
        // The row's value is an index into its options. An index outside the list gives an empty
        // text, not a crash, so a wrong value shows up as a failed comparison.
        return property.Options.value(int(property.Value));
    }

    void Edit(int row, int value)
    {
        // The three steps of an edit by the user; a test that only opens a row calls the first one
        // alone.
        m_Page->OnEditOption(row);
        m_Page->SetEditedValue(value);
        m_Page->OnFinishedEditing();
    }

    TRestartWarningMessage *Warning() { return m_Page->GetRestartWarning(); }

    TMMIFunctionKey m_Owner;
    std::unique_ptr<R> m_Page;
};

TEST_F(TSelectFeatureMMITest, TheFourButtonHandleAddsItsButtonsBacklightAndPort)
{
    struct SCase
    {
        std::set<int> features;
        QStringList labels;
        int shown;
    };
    // Feature 44 alone gives three rows; with 45 added there are seven, under other labels.
    const SCase cases[] = {
        {{44}, {"F1", "F2", "F3"}, 3},
        {{44, 45}, {"Button 1", "Button 2", "Button 3", "Button 4", "Button 5", "Backlight", "CAN Port"}, 7},
    };
    for (const SCase &test : cases) {
        SCOPED_TRACE(test.shown);
        R &page = Page(test.features);
        EXPECT_EQ(page.windowTitle(), QStringLiteral("MMI Feature"));
        QStringList labels;
        for (int row = 0; row < R::RowCount; ++row) {
            // Row numbers stay the same whatever is offered; rows that do not apply are only
            // marked as not shown, so they are skipped here.
            if (page.Row(row).Shown)
                labels.append(page.Row(row).Label);
        }
        EXPECT_EQ(labels, test.labels);
    }
    // The fixed Back button cannot be given another function.
    EXPECT_EQ(Shown(R::BackButtonRow), QStringLiteral("Back"));
    // The page of the last case, with all seven rows, is still up for these checks.
    EXPECT_EQ(m_Page->Row(R::BackButtonRow).OptionKeys.value(0), QStringLiteral("VDCBack"));
    m_Page->OnEditOption(R::BackButtonRow);
    EXPECT_FALSE(m_Page->IsEditing());
    EXPECT_FALSE(m_Page->GetFunctionPicker()->isVisible());
}

TEST_F(TSelectFeatureMMITest, EachButtonShowsItsRegisteredFunctionAndAnUnregisteredOneAsNA)
{
    // Stored before the page exists and before anything is registered. Button 0 gets a function
    // that is registered later, button 2 one that never is, and button 1 is left without any.
    Store(0, QStringLiteral("Guidance"), QStringLiteral("Engage"));
    Store(2, QStringLiteral("Gone"), QStringLiteral("Away"));
    Page({44, 45});
    Register(QStringLiteral("Guidance"), QStringLiteral("Engage"), QStringLiteral("Steering") + Sep + "Engage");
    Register(QStringLiteral("Jobs"), QStringLiteral("Flag"), QStringLiteral("Flag"));
    // The functions were registered after the page was first shown; showing it again makes it read
    // the list anew.
    m_Page->hide();
    m_Page->show();
    EXPECT_EQ(Shown(0), QStringLiteral("Engage"));
    EXPECT_EQ(Shown(1), QStringLiteral("Unassigned"));
    EXPECT_EQ(Shown(2), QStringLiteral("N/A"));
    // The key is looked up by the row's value, as the text is, so the icon has to match the option
    // shown.
    EXPECT_EQ(m_Page->Row(2).OptionKeys.value(int(m_Page->Row(2).Value)), QStringLiteral("REQ_ICON"));
    EXPECT_EQ(m_Page->Row(0).OptionKeys.value(int(m_Page->Row(0).Value)), QStringLiteral("Engage-icon"));

    // Button 2 is given the flag through the picker.
    m_Page->OnEditOption(1);
    TSelectMMIFunction *picker = m_Page->GetFunctionPicker();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_FALSE(m_Page->GetRefreshTimer()->isActive());
    TListWidget *list = picker->GetList();
    // Stays -1 when the picker does not list the function, which the assertion after the loop
    // catches before the index is used.
    int flag = -1;
    for (int row = 0; row < list->count(); ++row) {
        if (list->GetItemText(row) == QLatin1String("Flag"))
            flag = row;
    }
    ASSERT_GE(flag, 0);
    list->setCurrentRow(flag);
    // Called directly, in place of the user touching the selected line.
    picker->OnListSelected(flag);
    picker->GetOkButton()->click();
    EXPECT_EQ(Module(1), QStringLiteral("Jobs"));
    EXPECT_EQ(Function(1), QStringLiteral("Flag"));
    EXPECT_EQ(Shown(1), QStringLiteral("Flag"));
    // Storing button 1 must not rewrite the parameters of the other buttons.
    EXPECT_EQ(Module(0), QStringLiteral("Guidance"));
    EXPECT_EQ(Function(0), QStringLiteral("Engage"));
    // The button showing "N/A" keeps its function for when it is registered again.
    EXPECT_EQ(Module(2), QStringLiteral("Gone"));
    EXPECT_EQ(Function(2), QStringLiteral("Away"));
    EXPECT_TRUE(m_Page->GetRefreshTimer()->isActive());
}

TEST_F(TSelectFeatureMMITest, AFunctionRegisteredLaterAppearsOnTheNextRefreshWhileThePageIsShown)
{
    Page({44, 45});
    EXPECT_EQ(m_Page->GetRefreshTimer()->interval(), R::RefreshInterval);
    EXPECT_TRUE(m_Page->GetRefreshTimer()->isActive());
    // Maximum is the index of the last option, so each newly registered function raises it by one.
    const auto functions = [this] { return int(m_Page->Row(0).Maximum); };
    const int before = functions();
    Register(QStringLiteral("Map"), QStringLiteral("Zoom"), QStringLiteral("Zoom"));
    m_Page->hide();
    // Drives a tick by hand instead of waiting for the interval. The page is hidden, so the tick
    // must leave the options as they were.
    QMetaObject::invokeMethod(m_Page.get(), "OnTimer");
    EXPECT_EQ(functions(), before);
    m_Page->setVisible(true);
    // While the picker is open the list stays as the picker got it.
    m_Page->OnEditOption(0);
    EXPECT_FALSE(m_Page->GetRefreshTimer()->isActive());
    m_Page->GetFunctionPicker()->GetCancelButton()->click();
    EXPECT_TRUE(m_Page->GetRefreshTimer()->isActive());
    Register(QStringLiteral("Map"), QStringLiteral("Pan"), QStringLiteral("Pan"));
    QMetaObject::invokeMethod(m_Page.get(), "OnTimer");
    // Both "Zoom" and "Pan" are in now. "Pan" was registered second but takes the first new place,
    // before + 1, so the options are not in order of registration.
    EXPECT_EQ(functions(), before + 2);
    EXPECT_EQ(m_Page->Row(0).Options.value(before + 1), QStringLiteral("Pan"));
}

TEST_F(TSelectFeatureMMITest, ANewCANPortIsKeptOnlyAfterTheRestartQuestion)
{
    // With -1 stored the row shows option 0, and choosing 0 again counts as no change, so no
    // question comes up.
    m_Config.SetParam(EParamID(15604), -1, false);
    Page({44, 45});
    EXPECT_EQ(m_Page->Row(R::CANPortRow).Value, 0);
    EXPECT_EQ(m_Page->Row(R::CANPortRow).OptionKeys.value(0), QStringLiteral("rvc_70_can_select"));
    Edit(R::CANPortRow, 0);
    EXPECT_FALSE(Warning()->isVisible());
    Edit(R::CANPortRow, 2);
    ASSERT_TRUE(Warning()->isVisible());
    Warning()->GetAnswerButton(TMessageDialog::CancelButton)->click();
    // Cancel takes the row back from 2 to 0 and leaves -1 in the store, not the 0 that the row
    // shows.
    EXPECT_EQ(m_Page->Row(R::CANPortRow).Value, 0);
    EXPECT_EQ(m_Config.GetParam(EParamID(15604)).toInt(), -1);
    EXPECT_FALSE(m_Controller->IsRestartRequired());
    Edit(R::CANPortRow, 3);
    ASSERT_TRUE(Warning()->isVisible());
    Warning()->GetAnswerButton(TMessageDialog::OkButton)->click();
    EXPECT_EQ(m_Config.GetParam(EParamID(15604)).toInt(), 3);
    EXPECT_TRUE(m_Controller->IsRestartRequired());
}

TEST_F(TSelectFeatureMMITest, TheBacklightChangesAtOnceOnlyWithHandleSupport)
{
    struct SCase
    {
        const char *name;
        std::set<int> features;
        bool withoutManagers;
        bool kept;
    };
    const SCase cases[] = {
        {"handle support", {44, 45}, false, true},
        {"no handle support", {45}, false, false},
        {"handle support without its managers", {44, 45}, true, false},
    };
    // The backlight goes back to 0 in each round, so a 1 kept by the first case cannot pass for a
    // result of a later one.
    for (const SCase &test : cases) {
        SCOPED_TRACE(test.name);
        m_Config.SetParam(EParamID(14480), 0, false);
        Page(test.features);
        // Kept because the third case clears the controller's pointers; they are put back at the
        // end of the round, before the controller is used or torn down again.
        TMMIManager *handle = m_Controller->m_mmiManager;
        TMMIFunctionManager *functions = m_Controller->m_mmiFunctionManager;
        if (test.withoutManagers) {
            m_Controller->m_mmiManager = nullptr;
            m_Controller->m_mmiFunctionManager = nullptr;
            // A second page is made on the same console so that it starts out with the managers
            // already gone.
            m_Page = std::make_unique<R>(nullptr);
            m_Page->Setup();
            m_Page->show();
        }
        Edit(R::BacklightRow, 1);
        EXPECT_EQ(m_Config.GetParam(EParamID(14480)).toInt(), test.kept ? 1 : 0);
        // The handle's manager can be null when its feature is not offered, so its light is
        // checked only where there is one.
        if (handle && !test.withoutManagers) {
            EXPECT_TRUE(handle->IsBacklightOn());
        }
        // Reads the row back from the store: a change that was not kept must fall back to 0 on
        // screen too.
        m_Page->RestoreSettings();
        EXPECT_EQ(m_Page->Row(R::BacklightRow).Value, test.kept ? 1 : 0);
        // Without the function list the buttons keep their one option.
        if (!test.kept) {
            // Index 0 is then the last one, so "Unassigned" is the single option.
            EXPECT_EQ(m_Page->Row(0).Maximum, 0);
            EXPECT_EQ(Shown(0), QStringLiteral("Unassigned"));
        }
        m_Controller->m_mmiManager = handle;
        m_Controller->m_mmiFunctionManager = functions;
    }
}

} // namespace

} // namespace select_feature_mmi_test
