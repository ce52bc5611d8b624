/*
 * Asks the static engage restrictions for their answers while the fixture hangs fake steering and
 * data service objects on the main controller and sets the job flag in the global job info. The
 * restrictions hold no such state themselves but look it up on each call, so a test only flips a
 * fake's fields and asks again. An absent steering interface counts as disengaged, and a data
 * service counts only while its feature is on.
 */
#include "TSteeringEngageRestrictions.h"

#include "TCropvaneThread.h"
#include "TFixedFeatures.h"
#include "TIdleSteeringLink.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TThessorLink.h"
#include "TVerdaController.h"

#include <QWriteLocker>

#include <gtest/gtest.h>

// Sets the login state directly, without running a login. It stands outside the unnamed namespace
// below, where a class of the same name would be a different type.
class TCropvaneThreadTestAccess
{
public:
    static void SetLoggedIn(TCropvaneThread &thread, bool loggedIn)
    {
        thread.m_LoggedIn = loggedIn;
        // Filled in whether logged in or not, so the flag alone makes the difference between the
        // cases.
        thread.m_Locations = QStringList {QStringLiteral("Home farm")};
    }
};

class TSteeringEngageRestrictionsTestAccess
{
public:
    static TMessageDialog *DataServiceDialog() { return TSteeringEngageRestrictions::Instance()->m_DataServiceDialog; }
};

namespace {

// Adds a switchable engaged state to the idle link and leaves its other answers at their defaults.
class TEngagedSteering : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return engaged; }
    bool engaged = false;
};

// Keeps logged in and logging in as separate switches, because either one alone has to block the
// operation.
class TThessorSession : public TThessorLink
{
public:
    bool IsLoggedIn() const override { return loggedIn; }
    bool IsLoginInProgress() const override { return loggingIn; }
    bool loggedIn = false;
    bool loggingIn = false;
};

class TSteeringEngageRestrictionsTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The fakes are declared after the controller and so are destroyed before it; without
        // these resets the controller would hold dangling pointers during its own destruction.
        m_Controller.m_steeringAPI = nullptr;
        m_Controller.m_cropvaneThread = nullptr;
        m_Controller.m_thessorLink = nullptr;
        // The job flag lives in the global job info and would otherwise stay set for later tests.
        SetJobInProgress(false);
    }

    static void SetJobInProgress(bool inProgress)
    {
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetJobInProgress(inProgress);
    }

    TVerdaController m_Controller;
    TEngagedSteering m_Steering;
    TCropvaneThread m_Cropvane;
    TThessorSession m_Thessor;
};

TEST_F(TSteeringEngageRestrictionsTest, SteeringAndJobRestrictionsFollowTheEngagedStateAndTheJob)
{
    // The last column is the disengaged column combined with no job running: without a steering
    // interface but with a job it is true and false. An engaged link fails both, even when there
    // is no job.
    const struct
    {
        const char *name;
        bool steering;
        bool engaged;
        bool job;
        bool disengaged;
        bool disengagedNoJob;
    } cases[] = {
        {"no steering interface", false, false, false, true, true},
        {"no steering interface, job running", false, false, true, true, false},
        {"disengaged, job running", true, false, true, true, false},
        {"engaged, no job", true, true, false, false, false},
        {"disengaged, no job", true, false, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_Controller.m_steeringAPI = c.steering ? &m_Steering : nullptr;
        m_Steering.engaged = c.engaged;
        SetJobInProgress(c.job);
        EXPECT_EQ(TSteeringEngageRestrictions::IsSteeringDisengaged(), c.disengaged);
        EXPECT_EQ(TSteeringEngageRestrictions::IsSteeringDisengagedAndJobNotInProgress(), c.disengagedNoJob);
        // Depends on the job alone, whatever the steering column says.
        EXPECT_EQ(TSteeringEngageRestrictions::IsJobNotInProgress(), !c.job);
    }
}

TEST_F(TSteeringEngageRestrictionsTest, TheDataServiceMessageNamesCropvaneFirst)
{
    // Both sets list both features here; the last test empties only the second set, and that is
    // enough to make the logins stop counting.
    const ScopedFixedFeatures features({12, 13}, {12, 13});
    m_Controller.m_cropvaneThread = &m_Cropvane;
    m_Controller.m_thessorLink = &m_Thessor;
    const QString cropvane = "This operation is not possible when Cropvane is logged in, logout first.";
    const QString thessor =
        "This operation is not possible when logged in to THESSOR or login is in progress, logout first.";
    // A login still in progress blocks just as a completed one does. When both services are logged
    // in, only the first one's message is shown, so the texts are never joined.
    const struct
    {
        const char *name;
        bool cropvane;
        bool thessorLoggedIn;
        bool thessorLoggingIn;
        bool loggedOut;
        QString message;
    } cases[] = {
        {"neither", false, false, false, true, QString()},
        {"Cropvane", true, false, false, false, cropvane},
        {"THESSOR logging in", false, false, true, false, thessor},
        {"THESSOR", false, true, false, false, thessor},
        {"both", true, true, false, false, cropvane},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TCropvaneThreadTestAccess::SetLoggedIn(m_Cropvane, c.cropvane);
        m_Thessor.loggedIn = c.thessorLoggedIn;
        m_Thessor.loggingIn = c.thessorLoggingIn;
        EXPECT_EQ(TSteeringEngageRestrictions::IsDataServiceLoggedOut(), c.loggedOut);
        // The call does not check the login state before showing: in the first row nobody is
        // logged in, yet the dialog appears with an empty message.
        TSteeringEngageRestrictions::ShowDataServiceLoggedInMessage();
        TMessageDialog *dialog = TSteeringEngageRestrictionsTestAccess::DataServiceDialog();
        EXPECT_EQ(dialog->GetMessage(), c.message);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->GetTitle(), "Operation Not Permitted");
        // Hidden again so that the visibility check in the next row proves that row's own call.
        dialog->hide();
    }
}

TEST_F(TSteeringEngageRestrictionsTest, ServicesWhoseFeatureIsOffDoNotCount)
{
    const ScopedFixedFeatures features({12, 13}, {});
    m_Controller.m_cropvaneThread = &m_Cropvane;
    m_Controller.m_thessorLink = &m_Thessor;
    // Both services are logged in here, so the expected logged-out answer can only come from the
    // features being off.
    TCropvaneThreadTestAccess::SetLoggedIn(m_Cropvane, true);
    m_Thessor.loggedIn = true;
    EXPECT_TRUE(TSteeringEngageRestrictions::IsDataServiceLoggedOut());
}

} // namespace
