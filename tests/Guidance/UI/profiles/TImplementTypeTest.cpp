/*
 * Drives the implement type page inside a ControllerConsole: which hitch types it offers, what OK
 * leads to, and when OK is refused. The fixture registers a TNewFile as screen 29 and makes the
 * page; the tests set parameters through m_Config, press the page's buttons and read the outcome
 * from the parameters, the page's dialogs and the new-file window. Control runs from OK through
 * the restart warning to that window, and nothing is stored until the warning is confirmed. The
 * active implement, the registered screens and JobInfoPtr outlive a single page, so they are put
 * back after use.
 */
#include "ControllerConsole.h"

#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TImplementType.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TNewFile.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"

#include <QPushButton>
#include <QSignalSpy>

namespace implement_type_test {

namespace {

// Overrides only the engaged answer; everything else comes from the idle link.
struct TEngagedSteering : TIdleSteeringLink
{
    bool IsEngaged() const override { return true; }
};

class TImplementTypeTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({0});
        // NewFile() fetches this screen by the same number and casts it unchecked, so the number
        // and the type must stay in step with it.
        TScreenNavigator::AddScreen<TNewFile>(29, nullptr);
        m_Page = std::make_unique<TImplementType>(nullptr);
        m_Page->Setup();
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Boomer"));
    }

    void TearDown() override
    {
        // The page goes before the screens and the base fixture's console. The active implement is
        // emptied so that "Boomer" does not reach the next test.
        m_Page.reset();
        TScreenNavigator::RemoveAllScreens();
        TSystemSettingsProxy().SetActiveImplement(QString());
        ControllerConsole::TearDown();
    }

    TNewFile *NewFile() const { return static_cast<TNewFile *>(TScreenNavigator::GetScreen(29)); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }

    std::unique_ptr<TImplementType> m_Page;
};

TEST_F(TImplementTypeTest, TheHitchTypesShowInTheirOrderAndTheStoredOneIsChosen)
{
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("New Implement Type"));
    // The expected order is not numeric, so the comparison pins the order as well as the members.
    EXPECT_EQ(m_Page->GetTypes(), QList<int>({0, 2, 3, 1}));
    // Type 3 is in the list above and 4 is not, so the loop covers both an offered and an
    // unoffered stored type. The value is stored before show(), and the page is hidden at the end
    // of a pass so that the next one shows it anew.
    for (int stored : {3, 4}) {
        m_Config.SetParam(EParamID(0), stored, false);
        m_Page->show();
        EXPECT_EQ(m_Page->GetSelectedType(), stored) << "a type not offered is still the one passed on";
        EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed()) << "no engaging while the page is up";
        m_Page->hide();
        EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
    }
}

// The restart warning says "may" without a controller and "will" with one; once it is
// confirmed the implement in use is remembered and the chosen type goes to the new-file
// window.
TEST_F(TImplementTypeTest, TheRestartWarningLeadsToTheNewFileWindowWithTheType)
{
    const struct
    {
        int controller;
        const char *title;
        const char *need;
    } cases[] = {
        {2, "Operation May Require Restart", "may need"},
        {1, "Operation Requires Restart", "will need"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.controller);
        m_Config.SetParam(EParamID(6565), c.controller, false);
        // Back to -1 on each pass, otherwise the second would start with the 2 that the first one
        // left there.
        m_Config.SetParam(EParamID(6579), -1, false);
        m_Page->show();
        m_Page->GetTypeButton(1)->click();
        m_Page->GetControlButton(TTypeConfiguration::OkButtonIndex)->click();
        TRestartWarningMessage *warning = m_Page->GetRestartWarning();
        ASSERT_TRUE(warning->isVisible());
        EXPECT_EQ(warning->GetTitle(), QString::fromLatin1(c.title));
        EXPECT_TRUE(warning->GetMessage().contains(QString::fromLatin1(c.need))) << warning->GetMessage().toStdString();
        EXPECT_EQ(Param(6579).toInt(), -1) << "nothing is written before the warning is confirmed";
        warning->GetAnswerButton(TMessageDialog::OkButton)->click();
        // Confirming copies the value of 6565 into 6579: 2 in the first pass, 1 in the second.
        EXPECT_EQ(Param(6579).toInt(), c.controller);
        // The name is the active implement set in SetUp.
        EXPECT_EQ(Param(12716).toString(), QStringLiteral("Boomer"));
        ASSERT_TRUE(NewFile()->isVisible());
        EXPECT_EQ(NewFile()->GetFileType(), int(TNewFile::ImplementKind));
        // The subtype is the id of the type button pressed above.
        EXPECT_EQ(NewFile()->GetSubtype(), 1) << "Double Pivot";
        // Both windows are hidden so that the next pass cannot take this pass's window for its
        // own.
        NewFile()->hide();
        m_Page->hide();
    }
}

TEST_F(TImplementTypeTest, SteeringEngagedOrAJobInProgressRefusesANewImplement)
{
    m_Config.SetParam(EParamID(6579), -1, false);
    m_Page->show();
    {
        // The controller's own link comes back, for the controller to delete it.
        TSteeringAPI *const own = m_Controller->m_steeringAPI;
        // Lives only until the end of this block, so the controller's pointer must be swapped back
        // before then or it would dangle.
        TEngagedSteering engaged;
        m_Controller->m_steeringAPI = &engaged;
        m_Page->OnOk();
        m_Controller->m_steeringAPI = own;
    }
    EXPECT_FALSE(m_Page->GetRestartWarning()->isVisible());

    // A job of the test's own, whatever other tests left in the global.
    struct SOwnJob
    {
        SOwnJob() { JobInfoPtr = &job; }
        ~SOwnJob() { JobInfoPtr = saved; }
        TJobInfo job;
        // Members are initialised before the constructor's body runs, so this reads the global
        // pointer before the body replaces it. The destructor puts it back even when a failed
        // ASSERT leaves the test early.
        TJobInfo *saved = JobInfoPtr;
    } own;
    JobInfoPtr->SetJobInProgress(true);
    // Only the second pass has a VRC job, and only then may the refusal mention one.
    for (bool vrc : {false, true}) {
        JobInfoPtr->SetVRCJob(vrc);
        m_Page->OnOk();
        ASSERT_NE(m_Page->GetRefusal(), nullptr);
        EXPECT_EQ(m_Page->GetRefusal()->GetTitle(), QStringLiteral("Operation Not Permitted"));
        EXPECT_EQ(m_Page->GetRefusal()->GetMessage().contains(QStringLiteral("VRC job")), vrc);
        EXPECT_FALSE(m_Page->GetRestartWarning()->isVisible());
    }
    JobInfoPtr->SetJobInProgress(false);
    // Still the -1 set at the start, so none of the three refused OnOk() calls wrote it.
    EXPECT_EQ(Param(6579).toInt(), -1);
    EXPECT_FALSE(NewFile()->isVisible());

    QSignalSpy cancelled(m_Page.get(), &TImplementType::NewImplementCancel);
    m_Page->GetControlButton(TTypeConfiguration::CancelButtonIndex)->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(m_Page->isVisible()) << "Cancel only announces itself";
}

} // namespace

} // namespace implement_type_test
