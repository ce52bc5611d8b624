/*
 * Builds the job menu on the simulated console and checks which elements it offers as the job, the
 * field, the GPS time, the task data feature and a running export change. The tests set these
 * inputs through the environment and the feature set, let the menu refresh, and compare the
 * enabled keys in menu order. The last test presses elements and looks at the windows that open.
 */
#include "FunctionsConsole.h"
#include "MenuElements.h"

#include "TAppUserLevels.h"
#include "TCommonJobFunctions.h"
#include "TJobMenu.h"
#include "TMessageDialog.h"
#include "TNewFile.h"
#include "TSelectFile.h"

#include <QApplication>

namespace {

// The keys without their "Job/" group, in the order of the menu. The lists of enabled elements are
// built by walking this one, so a new element has to be added here at its place.
const QStringList JobElements = {"Select", "New",  "HeadlandSettings", "BoundaryRegions", "VRC", "RecordJobDetails",
                                 "Clear",  "Zenfa", "DataExchangeMenu"};

class TJobMenuTest : public FunctionsConsole
{
protected:
    void SetUp() override
    {
        FunctionsConsole::SetUp();
        // The controller only borrows the feature set, which belongs to this fixture, so TearDown
        // takes the pointer back before the fixture is gone.
        m_Env.m_Controller.m_features = &m_Features;
        m_Menu = std::make_unique<TJobMenu>(nullptr, &m_Functions, &m_Features, &m_Levels, 7);
    }
    void TearDown() override
    {
        m_Menu.reset();
        m_Env.m_Controller.m_features = nullptr;
        // A test that stops while its export is still running must not leave the controller in
        // that state.
        m_Env.m_Controller.m_jobExportDone = true;
        FunctionsConsole::TearDown();
    }

    const TElementState &Element(const QString &key) const
    {
        const TElementState *element = FindElement(*m_Menu, QStringLiteral("Job/") + key);
        EXPECT_NE(element, nullptr) << key.toStdString();
        // EXPECT_NE records the failure but lets the test go on, so a missing element still needs
        // something to refer to. It is static because the method returns a reference.
        static const TElementState none(TMMIDef(QString(), QString()), TActivationConfig(), QString(), QString(), 0,
                                        false, false, false);
        return element ? *element : none;
    }

    // The enabled elements, in the menu's order.
    QStringList Enabled() const
    {
        QStringList enabled;
        for (const QString &key : JobElements) {
            if (Element(key).IsEnabled())
                enabled << key;
        }
        return enabled;
    }

    TChosenFeatures m_Features;
    TAppUserLevels m_Levels {nullptr};
    TCommonJobFunctions m_Functions;
    std::unique_ptr<TJobMenu> m_Menu;
};

} // namespace

// The nine elements in their order, each in the job group with its icon, tool tip and
// activation; a submenu element opens the data-exchange menu.
TEST_F(TJobMenuTest, TheNineElements)
{
    QStringList keys;
    for (const TElementState &element : m_Menu->GetElementsState())
        keys << element.GetMMIDef().ToPath(false, '/');
    EXPECT_EQ(keys, QStringList({"Job/Select", "Job/New", "Job/HeadlandSettings", "Job/BoundaryRegions", "Job/VRC",
                                 "Job/RecordJobDetails", "Job/Clear", "Job/Zenfa", "Job/DataExchangeMenu"}));
    EXPECT_EQ(Element("Clear").GetName(), QStringLiteral("Clear Job Data"));
    EXPECT_EQ(Element("Clear").GetMMIDef().ToPath(true, '/'), QStringLiteral("Job/Clear Job"));
    EXPECT_EQ(Element("VRC").GetActivationConfig().GetMethod(), QByteArray("TryShowVRCWizard"));
    EXPECT_EQ(Element("VRC").GetActivationConfig().GetReceiver(), &m_Functions);
    EXPECT_EQ(Element("DataExchangeMenu").GetActivationConfig().GetSubMenuID(), 7);
    EXPECT_TRUE(Element("New").GetMMIDef().GetFlag());
    EXPECT_FALSE(Element("Select").GetMMIDef().GetFlag());
}

// What the refresh enables follows the job, its placement, the field, the GPS date and
// task data; hidden elements still get their state.
TEST_F(TJobMenuTest, TheRefreshFollowsTheJobAndTheField)
{
    // The reference flag says whether the job is placed, time goes to parameter 12741 and taskData
    // to feature 61.
    struct Case
    {
        const char *name;
        QString job;
        bool reference;
        QString field;
        bool time;
        bool taskData;
        QStringList enabled;
    };
    // What a loaded and placed job enables whatever the field and the GPS time are; Select and New
    // depend on more than the job.
    const QStringList loadedOnes = {"HeadlandSettings", "VRC", "RecordJobDetails", "Clear", "Zenfa",
                                    "DataExchangeMenu"};
    // With "Barley" placed in "North" but no GPS time, Select stays and New drops out. With task
    // data and no field it is the reverse: New stays and Select drops out.
    const Case cases[] = {
        {"nothing", QString(), true, QString(), true, false, {}},
        {"field, no job", QString(), true, "North", true, false, {"Select", "New"}},
        {"job not placed", "Barley", false, "North", true, false, {"Select", "New"}},
        {"no GPS time", "Barley", true, "North", false, false, QStringList({"Select"}) + loadedOnes},
        {"task data without field", "Barley", true, QString(), true, true, QStringList({"New"}) + loadedOnes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetJobName(c.job);
        SetReferenceData(c.reference);
        m_Env.SetParam(12715, c.field);
        m_Env.SetParam(12741, c.time);
        m_Features.SetEnabled(EFeature(61), c.taskData);
        m_Menu->RefreshMenu();
        // Rebuilt in menu order, so the order in which a row names its keys does not matter.
        QStringList expected;
        for (const QString &key : JobElements) {
            if (c.enabled.contains(key))
                expected << key;
        }
        EXPECT_EQ(Enabled(), expected);
    }
}

TEST_F(TJobMenuTest, ZenfaHeadlandAndVRCShowOnlyWhereTheConsoleHasThem)
{
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // The parameter counts the other way round: 0 goes with the shown elements, 1 with the
        // hidden ones.
        m_Env.SetParam(6564, on ? 0 : 1);
        if (on)
            m_Features.available.insert(69);
        else
            m_Features.available.erase(69);
        m_Menu->RefreshMenu();
        EXPECT_EQ(Element("Zenfa").IsVisible(), on);
        EXPECT_EQ(Element("HeadlandSettings").IsVisible(), on);
        EXPECT_FALSE(Element("VRC").IsVisible()); // feature 11 is not enabled
    }
}

// While an export runs every element is off; once it is done they follow the job again.
TEST_F(TJobMenuTest, TheWholeMenuFollowsTheControllersJobOperations)
{
    // No job is named here, so a field and GPS time leave just Select and New, as in the "field,
    // no job" row above.
    m_Env.SetParam(12715, QStringLiteral("North"));
    m_Env.SetParam(12741, true);
    m_Menu->RefreshMenu();
    EXPECT_TRUE(m_Menu->IsMenuEnabled());
    EXPECT_EQ(Enabled(), QStringList({"Select", "New"}));
    // Setting the flag sends no signal, so the menu has to be refreshed by hand to notice it.
    m_Env.m_Controller.m_jobExportDone = false;
    m_Menu->RefreshMenu();
    EXPECT_FALSE(m_Menu->IsMenuEnabled());
    EXPECT_TRUE(Enabled().isEmpty());
    m_Env.m_Controller.m_jobExportDone = true;
    // This time there is no call to RefreshMenu: the signal alone has to bring the elements back.
    // The events are processed in case the menu's answer to it is queued.
    emit m_Env.m_Controller.JobExportComplete(12);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_Menu->IsMenuEnabled());
    EXPECT_EQ(Enabled(), QStringList({"Select", "New"}));
}

TEST_F(TJobMenuTest, TheMenuStandsAsideInTaskData)
{
    EXPECT_TRUE(m_Menu->IsMenuActive());
    m_Features.SetEnabled(EFeature(61), true);
    EXPECT_FALSE(m_Menu->IsMenuActive());
}

// Select and New prepare their windows for a job; a refused clear tells why.
TEST_F(TJobMenuTest, ThePresses)
{
    // The windows must be registered under these numbers before the presses, as the casts below
    // rely on the types given here.
    TScreenNavigator::AddScreen<TSelectFile>(21, MainScreen);
    TScreenNavigator::AddScreen<TNewFile>(29, MainScreen);
    auto *chooser = static_cast<TSelectFile *>(TScreenNavigator::GetScreen(21));
    auto *newFile = static_cast<TNewFile *>(TScreenNavigator::GetScreen(29));
    // Starting from the field kind shows that it is the press that switches the chooser to jobs.
    chooser->SetFileType(TSelectFile::FieldKind);
    ASSERT_TRUE(Press(*m_Menu, "Job/Select"));
    EXPECT_EQ(chooser->GetFileType(), int(TSelectFile::JobKind));
    EXPECT_TRUE(chooser->isVisible());
    ASSERT_TRUE(Press(*m_Menu, "Job/New"));
    EXPECT_TRUE(newFile->isVisible());

    // This test never sets a job name, so the clear is refused. The notice is not one of the
    // screens registered above and is looked for among the visible top-level windows.
    ASSERT_TRUE(Press(*m_Menu, "Job/Clear"));
    TMessageDialog *notice = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<TMessageDialog *>(widget); dialog && dialog->isVisible())
            notice = dialog;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetTitle(), QStringLiteral("Operation Not Permitted"));
    EXPECT_EQ(notice->GetMessage(), QStringLiteral("No active job."));
    // Hidden again so that a later search for a visible dialog does not find this one.
    notice->HideWindow();
}
