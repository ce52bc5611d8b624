/*
 * Drives the mini view through its buttons, rows and dialogs and checks its texts, the stored
 * parameters and the requests that reach a loopback service. A click in the view becomes a signal
 * to the data-exchange thread, the thread talks to the service, and its answer comes back to the
 * view as a queued signal. Tests therefore give the server its answers first, then act, then wait
 * and process events before they look at the view. The fixture holds the global configuration, the
 * controller and the thread that these objects share, and takes them down in a fixed order.
 */
#include "TCropvaneMiniView.h"

#include "SignalRecord.h"
#include "TAppUserLevels.h"
#include "TConfigManager.h"
#include "TCropvane.h"
#include "TCropvaneThread.h"
#include "TListWidget.h"
#include "TLoopbackHttpServer.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TShadowedLabel.h"
#include "TTabBar.h"
#include "TTaskWindow.h"
#include "TVerdaController.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>

#include <gtest/gtest.h>

namespace {

// The tests fill these parameters before the view is built and read them back to see what it has
// stored.
constexpr EParamID UserNameParam = EParamID(14379);
constexpr EParamID PasswordParam = EParamID(14380);
constexpr EParamID LocationParam = EParamID(14381);

const QByteArray LoginAnswer = "<reply><status>ok</status><userguid>G-1</userguid></reply>";

// Ids count from one while the view counts locations from zero: {"North", "South"} gives L1 and
// L2, at indexes 0 and 1. Names go in unescaped, so they must not contain markup characters.
QByteArray Locations(const QStringList &names)
{
    QByteArray xml = "<locations>";
    for (int i = 0; i < names.size(); ++i)
        xml += "<location id=\"L" + QByteArray::number(i + 1) + "\">" + names[i].toUtf8() + "</location>";
    return xml + "</locations>";
}

// The view as the console builds it, over the real data-exchange thread, which speaks to
// the service on the loopback address; an internal drive of its own.
class TCropvaneMiniViewTest : public ::testing::Test
{
protected:
    TCropvaneMiniViewTest()
    {
        // The variable belongs to the whole process, so the destructor removes it again for the
        // tests that follow.
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        TCropvane::BaseUrl = m_Server.Url();
        ConfigManager = &m_Config;
        // Stored before the view is built, because its rows have to show these values from the
        // first show on.
        m_Config.SetParam(UserNameParam, QStringLiteral("farmer"), false);
        m_Config.SetParam(PasswordParam, QStringLiteral("s3cret"), false);
        m_Thread = new TCropvaneThread;
        m_Controller.m_cropvaneThread = m_Thread;
        m_Thread->start();
        m_View = new TCropvaneMiniView(nullptr, &m_UserLevels);
        m_View->Setup();
    }
    ~TCropvaneMiniViewTest() override
    {
        // Fetched while the view still exists. Deleting the view does not delete this window, so
        // the fixture has to.
        TTaskWindow *const loginWindow = m_View->GetLoginWindow();
        delete m_View;
        delete loginWindow;
        // The thread is stopped and waited for before it is deleted, as deleting a running QThread
        // is fatal. The test that has already stopped it comes through here a second time.
        m_Thread->Stop();
        m_Thread->wait();
        m_Controller.m_cropvaneThread = nullptr;
        delete m_Thread;
        // m_Config is a member and dies right after this body, so the global pointer must not
        // outlive it.
        ConfigManager = nullptr;
        qunsetenv("AGTERM_INTERNAL_DRIVE");
    }

    // Waits until everything queued to the thread so far has run and its answers have
    // reached the view.
    void Settle()
    {
        // The first round lets the thread work off its queue and delivers its answers. Handling
        // those can queue new calls to the thread, and the second round covers them.
        for (int round = 0; round < 2; ++round) {
            std::atomic<bool> done {false};
            // Queued calls are served in the order they were posted, so the flag goes up only
            // after all earlier ones have run.
            QMetaObject::invokeMethod(m_Thread, [&done] { done = true; }, Qt::QueuedConnection);
            ASSERT_TRUE(TestSupport::WaitUntil([&done] { return done.load(); }));
            QCoreApplication::processEvents();
        }
    }

    // Logs in through the login window's OK, the service offering the locations.
    void LogIn(const QStringList &locations)
    {
        // One login takes two requests, the login itself and then the list of locations, so two
        // answers have to be ready in that order.
        m_Server.AnswerXml(LoginAnswer);
        m_Server.AnswerXml(Locations(locations));
        // Calls the OK handler directly. The login button would not do for a second login, since
        // it logs out a console that is logged in.
        m_View->OkButtonPressed();
        ASSERT_TRUE(TestSupport::WaitUntil([this] {
            QCoreApplication::processEvents();
            return m_View->GetStatusText() == "Logged in" && m_View->GetButton(0, 1)->isEnabled();
        }));
    }

    QString Folder(const char *name) const { return m_Drive.path() + "/Cropvane/" + name; }
    // Item 1 is the login button on tab 0, the upload button on tab 1 and the deletion of
    // downloads on tab 2, where item 2 deletes the pending uploads.
    QString ButtonText(int tab, int item) const { return m_View->GetButton(tab, item)->text(); }

    QTemporaryDir m_Drive;
    TLoopbackHttpServer m_Server;
    TConfigManager m_Config;
    TVerdaController m_Controller;
    TAppUserLevels m_UserLevels {nullptr};
    TCropvaneThread *m_Thread = nullptr;
    TCropvaneMiniView *m_View = nullptr;
};

TEST_F(TCropvaneMiniViewTest, TheFirstShowIsTheLoginPageAloneWithTheLoginStillToDo)
{
    // Without this every isVisible below would be false, as a child of a hidden widget is not
    // visible.
    m_View->show();
    EXPECT_EQ(m_View->GetTitle(), "Login");
    EXPECT_TRUE(m_View->GetPage(0)->isVisible());
    EXPECT_FALSE(m_View->GetPage(1)->isVisible());
    EXPECT_FALSE(m_View->GetPage(2)->isVisible());
    EXPECT_EQ(m_View->GetStatusText(), "Not logged in");
    EXPECT_EQ(m_View->GetLinkIDLabel()->text(), TCropvaneThread::GetLinkID());
    EXPECT_EQ(ButtonText(0, 1), "Login");
    EXPECT_EQ(ButtonText(1, 1), "Login to upload files");
    EXPECT_FALSE(m_View->GetButton(1, 1)->isEnabled());
    EXPECT_FALSE(m_View->GetLocationWidget()->isEnabled());
    EXPECT_EQ(m_View->GetLocationWidget()->GetShownValue(), "<Select Location>");
    // The stored password is in the row, but never on the screen.
    EXPECT_EQ(m_View->GetPasswordWidget()->GetPropertyValue(), "s3cret");
    EXPECT_FALSE(m_View->GetPasswordWidget()->GetShownValue().contains("s3cret"));
    EXPECT_EQ(m_View->GetUserNameWidget()->GetShownValue(), "farmer");
    // The main screen gives the view its area; the pages follow it.
    m_View->resize(400, 300);
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(m_View->GetPage(page)->width(), 400);
        // QRect::bottom is top + height - 1, so a page that reaches the lower edge of a view 300
        // high ends at 299.
        EXPECT_EQ(m_View->GetPage(page)->geometry().bottom(), 299);
    }

    const struct
    {
        int tab;
        const char *title;
    } tabs[] = {{2, "Delete Local Files"}, {1, "Upload"}, {0, "Login"}};
    // Goes from the last tab to the first, so that the first click already changes the page and
    // the walk ends where the view began.
    for (const auto &tab : tabs) {
        SCOPED_TRACE(tab.title);
        m_View->GetTabBar()->GetTabButton(tab.tab)->click();
        EXPECT_EQ(m_View->GetCurrentTab(), tab.tab);
        EXPECT_EQ(m_View->GetTitle(), tab.title);
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(m_View->GetPage(page)->isVisible(), page == tab.tab);
    }
}

TEST_F(TCropvaneMiniViewTest, ConnectionsMadeAgainStillCarryOneLoginPerOk)
{
    TestSupport::SignalRecord loggedIn(m_Thread, &TCropvaneThread::LoggedIn);
    // Emitted twice on purpose: if connections piled up, one OK would send its login several
    // times, and the request list below would show it.
    emit m_Controller.CropvaneMiniViewMakeConnections();
    emit m_Controller.CropvaneMiniViewMakeConnections();
    LogIn({"North", "South"});
    Settle();
    // Unchanged rows write nothing and the login is sent all the same, once.
    EXPECT_EQ(m_Server.Methods(), (QStringList {"validateLogin", "getUserLocations"}));
    EXPECT_EQ(loggedIn.count(), 1);
    EXPECT_EQ(ButtonText(0, 1), "Logout");
    EXPECT_EQ(ButtonText(1, 1), "Upload Files");

    // The controller's automatic login reaches the thread once as well.
    m_Server.AnswerXml(LoginAnswer);
    m_Server.AnswerXml(Locations({"North", "South"}));
    emit m_Controller.CropvaneAutoLogin();
    // Done once its answer is read, not once the service has the last request: a click
    // while the thread is still logging in would not be a logged-in console's.
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return loggedIn.count() == 2; }));
    Settle();
    // Two logins of two requests each.
    EXPECT_EQ(m_Server.RequestCount(), 4);
    EXPECT_EQ(loggedIn.count(), 2);

    // The login button of a console logged in logs out at once, without a question.
    TestSupport::SignalRecord loggedOut(m_Thread, &TCropvaneThread::LoggedOut);
    m_View->GetButton(0, 1)->click();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return loggedOut.count() == 1; }));
    Settle();
    EXPECT_FALSE(m_View->GetLoginWindow()->isVisible());
    EXPECT_EQ(m_View->GetStatusText(), "Not logged in");
    EXPECT_FALSE(m_View->GetLocationWidget()->isEnabled());
    EXPECT_EQ(m_View->GetLocationWidget()->GetShownValue(), "<Select Location>");
    EXPECT_FALSE(m_View->GetButton(1, 1)->isEnabled());
    // After a logout the button keeps this text and is only disabled; "Login to upload files"
    // belongs to a view that has not been logged in yet.
    EXPECT_EQ(ButtonText(1, 1), "Upload Files");
    EXPECT_EQ(ButtonText(0, 1), "Login");
}

// A login made before the view was connected, as the automatic one at start, shows as
// logged in; and with the exchange switched off (its thread stopped) OK says so instead of
// waiting for good at "Logging in....", and sends nothing.
TEST_F(TCropvaneMiniViewTest, TheViewShowsALoginMadeBeforeItAndSaysWhenTheExchangeIsOff)
{
    TestSupport::SignalRecord loggedIn(m_Thread, &TCropvaneThread::LoggedIn);
    m_Server.AnswerXml(LoginAnswer);
    m_Server.AnswerXml(Locations({"North"}));
    QMetaObject::invokeMethod(m_Thread, &TCropvaneThread::OnLoginAndGetLocationList, Qt::QueuedConnection);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return loggedIn.count() == 1; }));
    Settle();
    emit m_Controller.CropvaneMiniViewMakeConnections();
    EXPECT_EQ(m_View->GetStatusText(), "Logged in");

    TestSupport::SignalRecord loggedOut(m_Thread, &TCropvaneThread::LoggedOut);
    // Logs out first, so that the OK below stands for a new login.
    m_View->GetButton(0, 1)->click();
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return loggedOut.count() == 1; }));
    Settle();
    m_Thread->Stop();
    ASSERT_TRUE(m_Thread->wait());
    // Taken after the thread has ended, so no request still under way can change the count.
    const int requests = m_Server.RequestCount();
    m_View->OkButtonPressed();
    EXPECT_EQ(m_View->GetStatusText(), "Not logged in");
    EXPECT_TRUE(m_View->GetErrorDialog().isVisible());
    EXPECT_TRUE(m_View->GetErrorDialog().GetMessage().contains("switched off")) << m_View->GetErrorDialog().GetMessage().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_Server.RequestCount(), requests);
}

TEST_F(TCropvaneMiniViewTest, OkWritesOnlyTheRowsThatChanged)
{
    QSignalSpy login(m_View, &TCropvaneMiniView::CropvaneLogin);
    m_View->GetButton(0, 1)->click();
    EXPECT_TRUE(m_View->GetLoginWindow()->isVisible());
    m_View->GetUserNameWidget()->EnterText("contractor");
    m_Server.AnswerXml("<r><status>error</status><message>Unknown user</message></r>");
    m_View->GetLoginWindow()->GetOkButton()->click();
    EXPECT_FALSE(m_View->GetLoginWindow()->isVisible());
    EXPECT_EQ(m_Config.GetParam(UserNameParam).toString(), "contractor");
    EXPECT_EQ(m_Config.GetParam(PasswordParam).toString(), "s3cret");
    // The refusal comes from the other thread and reaches the view only when events are processed,
    // so the waiting text can be checked here without a race.
    EXPECT_EQ(m_View->GetStatusText(), "Logging in....");
    EXPECT_EQ(login.count(), 1);
    // The refusal shows its reason and leaves the console logged out.
    ASSERT_TRUE(TestSupport::WaitUntil([this] {
        QCoreApplication::processEvents();
        return m_View->GetErrorDialog().isVisible();
    }));
    EXPECT_EQ(m_View->GetErrorDialog().GetMessage(), "Unknown user");
    EXPECT_EQ(m_View->GetStatusText(), "Not logged in");
    // The service got the new name, so the row was written to the configuration before the login
    // was sent.
    EXPECT_EQ(m_Server.Requests().first().Item("username"), "contractor");
}

TEST_F(TCropvaneMiniViewTest, TheLocationFollowsTheStoredNameOrTheOnlyOne)
{
    const struct
    {
        const char *name;
        QStringList locations;
        QString stored;
        int location;
        QString shown;
        QString storedAfter;
    } cases[] = {
        {"one location is chosen at once", {"Home"}, "", 0, "Home", "Home"},
        {"the stored one of three", {"North", "South", "East"}, "South", 1, "South", "South"},
        {"a stored name that is gone", {"North", "South", "East"}, "West", -1, "<Select Location>", "West"},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // All cases run on the same view, so each login also has to replace the locations and the
        // choice of the case before it.
        m_Config.SetParam(LocationParam, test.stored, false);
        LogIn(test.locations);
        Settle();
        EXPECT_EQ(m_View->GetLocation(), test.location);
        EXPECT_EQ(m_View->GetLocationWidget()->GetShownValue(), test.shown);
        EXPECT_TRUE(m_View->GetLocationWidget()->isEnabled());
        EXPECT_EQ(m_Config.GetParam(LocationParam).toString(), test.storedAfter);
    }

    // Without a chosen location an upload only asks for one; the operator's choice is kept.
    QSignalSpy upload(m_View, &TCropvaneMiniView::CropvaneStartUpload);
    // The view is still as the last case left it, with three locations offered and none chosen.
    m_View->GetButton(1, 1)->click();
    EXPECT_TRUE(m_View->GetSelectLocationDialog().isVisible());
    EXPECT_EQ(upload.count(), 0);
    m_View->GetLocationWidget()->ChooseOption(2);
    EXPECT_EQ(m_View->GetLocation(), 2);
    EXPECT_EQ(m_Config.GetParam(LocationParam).toString(), "East");
}

TEST_F(TCropvaneMiniViewTest, AnUploadCountsItsArchivesAndAnEmptyListSendsNothing)
{
    LogIn({"Home"});
    Settle();
    QSignalSpy upload(m_View, &TCropvaneMiniView::CropvaneStartUpload);
    m_View->GetButton(1, 1)->click();
    EXPECT_TRUE(m_View->GetNoFilesDialog().isVisible());
    EXPECT_EQ(upload.count(), 0);

    for (const char *name : {"Job 1.zip", "Job 2.zip", "Job 3.zip"})
        ASSERT_TRUE(TestSupport::WriteFile(Folder("Uploads") + "/" + name, name));
    ASSERT_TRUE(TestSupport::WriteFile(Folder("Uploads") + "/notes.txt", "not an archive"));
    // Opening the upload tab reads the folder again. Only the three archives are listed, not the
    // text file, and all of them start out selected.
    m_View->OnTabButtonClicked(1);
    ASSERT_EQ(m_View->GetUploadList()->GetNumberOfItems(), 3);
    EXPECT_EQ(m_View->GetUploadList()->selectedItems().size(), 3);
    EXPECT_EQ(m_View->GetUploadList()->item(0)->text(), "Job 1.zip");
    ASSERT_TRUE(QFile::remove(Folder("Uploads") + "/notes.txt"));

    QStringList shown;
    // One answer for each archive, as each goes out in a request of its own.
    for (int answer = 0; answer < 3; ++answer)
        m_Server.AnswerXml("<status>ok</status>");
    // Connected after the view, so each report is seen as the view shows it.
    QObject::connect(m_Thread, &TCropvaneThread::UploadUpdateProgress, m_View, [&] { shown << ButtonText(1, 1); });
    TestSupport::SignalRecord finished(m_Thread, &TCropvaneThread::UploadFilesFinished);
    m_View->GetButton(1, 1)->click();
    // The click itself sets this text; the thread's reports arrive later, through the event loop.
    EXPECT_EQ(ButtonText(1, 1), "Uploading 1 of 3");
    EXPECT_FALSE(m_View->GetButton(1, 1)->isEnabled());
    EXPECT_EQ(ButtonText(2, 2), "Processing, please wait");
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return finished.count() == 1; }));
    Settle();
    // A report follows each finished archive and names the next one. After the third there is no
    // fourth, so the number stays at 3.
    EXPECT_EQ(shown, (QStringList {"Uploading 2 of 3", "Uploading 3 of 3", "Uploading 3 of 3"}));
    EXPECT_EQ(ButtonText(1, 1), "Upload Files");
    EXPECT_TRUE(m_View->GetButton(1, 1)->isEnabled());
    EXPECT_EQ(ButtonText(2, 2), "Delete pending uploads");
    // "Home" is the only location, so it was chosen at login, and its id is L1.
    EXPECT_EQ(m_Server.Requests().last().Item("location"), "L1");
}

TEST_F(TCropvaneMiniViewTest, DeletingDownloadsHoldsThePollUntilTheOperatorAnswers)
{
    ASSERT_TRUE(TestSupport::WriteFile(Folder("Downloads") + "/job/a.txt", "downloaded"));
    // No comes first, because the file has to survive it for Yes to have something to delete.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        m_View->GetButton(2, 1)->click();
        EXPECT_TRUE(m_View->GetConfirmDeleteDialog().isVisible());
        EXPECT_EQ(m_View->GetConfirmDeleteDialog().GetMessage(),
                  "Are you sure you want to delete all files downloaded from Cropvane?");
        // The flag is up while the question is open and down after either answer, and the login
        // button is locked for the same time.
        EXPECT_TRUE(m_Thread->GetRequestFlag());
        EXPECT_EQ(ButtonText(0, 1), "Deleting local files");
        EXPECT_FALSE(m_View->GetButton(0, 1)->isEnabled());
        if (yes)
            emit m_View->GetConfirmDeleteDialog().Yes();
        else
            emit m_View->GetConfirmDeleteDialog().No();
        EXPECT_FALSE(m_Thread->GetRequestFlag());
        EXPECT_EQ(ButtonText(0, 1), "Login");
        EXPECT_TRUE(m_View->GetButton(0, 1)->isEnabled());
        EXPECT_EQ(QFile::exists(Folder("Downloads") + "/job/a.txt"), !yes);
    }
    // Deleting empties the folder but keeps the folder itself.
    EXPECT_TRUE(QDir(Folder("Downloads")).exists());

    // The pending uploads' question answers only its own buttons.
    ASSERT_TRUE(TestSupport::WriteFile(Folder("Uploads") + "/Job.zip", "job"));
    m_View->GetButton(2, 2)->click();
    EXPECT_EQ(ButtonText(1, 1), "Deleting local files");
    // This question leaves the flag down and locks the upload button instead of the login button.
    EXPECT_FALSE(m_Thread->GetRequestFlag());
    // Both questions use the same dialog, so this Yes must reach only the uploads and not the
    // handler of the downloads' question answered above.
    emit m_View->GetConfirmDeleteDialog().Yes();
    EXPECT_FALSE(QFile::exists(Folder("Uploads") + "/Job.zip"));
    EXPECT_TRUE(QFile::exists(Folder("Downloads")));
    EXPECT_EQ(ButtonText(1, 1), "Login to upload files");
    EXPECT_EQ(ButtonText(2, 2), "Delete pending uploads");
}

TEST_F(TCropvaneMiniViewTest, DownloadsInTheBackgroundAreReported)
{
    // Calls the slot directly, so neither the thread nor the service takes part.
    m_View->OnNewFilesDownloaded(2, 3);
    EXPECT_TRUE(m_View->GetDownloadsDialog().isVisible());
    EXPECT_EQ(m_View->GetDownloadsDialog().GetMessage(), "Downloaded 2 of 3 new files");
    EXPECT_EQ(ButtonText(2, 1), "Delete downloads");
}

} // namespace
