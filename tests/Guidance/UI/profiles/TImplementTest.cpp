/*
 * Exercises the implement geometry page TImplement from the operator's side and from the parameter
 * store's side. The fixture points the process-wide ConfigManager and JobInfoPtr at its own
 * objects and stores one boom. A typical test then sets parameters by number, calls Open, works
 * the page through its buttons or On... handlers, and calls SafeToCloseWindow, which checks the
 * entries and writes them to m_Config. Parameters go in before Open or while the page is hidden,
 * because the page takes them up when shown. The rows of a table-driven test share one store, so
 * what one row stores is still there for the next.
 */
#include "TImplement.h"

#include "ScreenGlobals.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TEditButton.h"
#include "TEditWidget.h"
#include "TFeatureManager.h"
#include "TGuidanceInfoProxy.h"
#include "TInformation.h"
#include "TJobInfo.h"
#include "TMessageDialog.h"
#include "TParamWriteRecorder.h"
#include "TPushButton.h"
#include "TRunningTaskController.h"
#include "TISO_Manager.h"
#include "TIdleSteeringLink.h"
#include "TSystemSettingsProxy.h"
#include "TTaskDataHelper.h"
#include "TestSupport.h"
#include "TVerdaController.h"

#include <QLabel>
#include <QPushButton>
#include <QWriteLocker>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace implement_test {

namespace {

// The numbers stored in parameter 0 to choose the implement type. They decide more than a label:
// Front and SPSprayer accept a negative implement offset, Pivot and DoublePivot have implement
// wheels, and DoublePivot alone has the trailer values as well.
constexpr int Rigid = 0;
constexpr int DoublePivot = 1;
constexpr int Pivot = 2;
constexpr int Front = 3;
constexpr int SPSprayer = 4;

// A console with its configuration store, its job and a central controller without a
// system; the page is opened on it as the setup manager opens it.
class TImplementTest : public ::testing::Test
{
protected:
    // Swaps the process-wide pointers for this fixture's own store and job, and remembers the two
    // screen sizes because the small-screen test overwrites them. It ends with a plain starting
    // point: one enabled boom, B1, with a single section of 1 m.
    void SetUp() override
    {
        ConfigManager = &m_Config;
        m_SavedJobInfo = JobInfoPtr;
        JobInfoPtr = &m_JobInfo;
        m_ScreenWidth = SCREEN_WIDTH;
        m_SetupWidth = SETUP_WINDOW_WIDTH;
        TSystemSettingsProxy().SetActiveImplement(QStringLiteral("Boom 36"));
        SetParam(6565, 2); // no implement controller
        SetParam(6564, 0);
        SetParam(6580, 0);
        StoreBooms(1, 1);
    }

    // Undoes SetUp from the page outwards. The page goes first, while the store, the job and the
    // controller still exist and the global pointers still lead to them; ConfigManager is cleared
    // last.
    void TearDown() override
    {
        m_Page.reset();
        // m_Features is declared after m_Controller and so is destroyed before it. Clearing the
        // controller's pointer here keeps it from outliving its target.
        m_Controller.m_featureManager = nullptr;
        JobInfoPtr = m_SavedJobInfo;
        SCREEN_WIDTH = m_ScreenWidth;
        SETUP_WINDOW_WIDTH = m_SetupWidth;
        TSystemSettingsProxy().SetActiveImplement(QString());
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }
    // Parameter 1633 is indexed by boom and then by section, both counted from zero; the width is
    // in metres.
    double Section(int boom, int section) const
    {
        return m_Config.GetParamIndexed2(EParamID(1633), boom, section).toDouble();
    }

    // count booms, each enabled and named, of sections sections of 1 m.
    void StoreBooms(int count, int sections, int enabled = -1)
    {
        // The count is stored as given, even above six, so a test can see how the page copes with
        // it: StoreBooms(7, 1, 7) stores 7 but fills in six booms.
        SetParam(6572, count);
        // The values of the booms lie in blocks of six neighbouring ids, hence the limit. A
        // seventh boom would spill into other values: its name would go to 60 + 6 = 66, the first
        // boom's enabled flag, and its own flag to 66 + 6 = 72, the guidance boom.
        for (int boom = 0; boom < std::min(count, 6); ++boom) {
            SetParam(48 + boom, sections);
            SetParam(60 + boom, QStringLiteral("B%1").arg(boom + 1));
            // A negative enabled switches on all the booms written here; otherwise the first ones
            // up to that number are on. With two booms and enabled 1, B1 is on and B2 is off.
            SetParam(66 + boom, enabled < 0 || boom < enabled);
            for (int section = 0; section < sections; ++section)
                m_Config.SetParamIndexed(EParamID(1633), boom, section, 1.0, false);
        }
    }

    // make_unique finishes before the assignment drops the old page, so opening over an existing
    // page would leave two alive for a moment. Tests that open a page per row reset m_Page first,
    // which avoids that.
    TImplement &Open()
    {
        m_Page = std::make_unique<TImplement>(nullptr, &m_Brand);
        m_Page->ShowWindow(true);
        return *m_Page;
    }

    TEditButton *Button(int value) const { return m_Page->GetValueButton(value); }

    // The operator presses the value's button and accepts value on the number pad.
    bool Enter(int value, double entered)
    {
        Button(value)->click();
        // A button that refuses the press opens no pad, and the null pointer is how the tests
        // notice. A result of true means the pad took the number, not that it kept it: 0.05
        // entered as swath width ends up as 0.1.
        TEditWidget *pad = Button(value)->GetNumberPad();
        if (!pad)
            return false;
        pad->Accept(entered);
        return true;
    }

    // An empty string stands for no error. The hidden state is asked first, so a text held by a
    // dialog that is not on screen does not count.
    QString ErrorShown() const
    {
        return m_Page->GetErrorDialog()->isHidden() ? QString() : m_Page->GetErrorDialog()->GetMessage();
    }

    static void SetJobInProgress(bool inProgress)
    {
        // The locker holds the job's write lock until the function returns, so the flag changes
        // under it. The job is reached through the global pointer, which leads to m_JobInfo once
        // SetUp has run.
        QWriteLocker locker(&JobInfoPtr->GetLock());
        JobInfoPtr->SetJobInProgress(inProgress);
    }

    // Members are destroyed in reverse order of declaration. The page stands after the store, the
    // job, the controller and the brand, whose address it is given, so it cannot outlive them.
    TConfigManager m_Config;
    TJobInfo m_JobInfo;
    TJobInfo *m_SavedJobInfo = nullptr;
    TVerdaController m_Controller;
    TBrandSpecifics m_Brand {0, TBrandSpecifics::BrandGeneric, 0};
    std::unique_ptr<TFeatureManager> m_Features;
    std::unique_ptr<TImplement> m_Page;
    int m_ScreenWidth = 0;
    int m_SetupWidth = 0;
};

} // namespace

TEST_F(TImplementTest, TheShownPageForbidsEngagingAndNamesTheImplement)
{
    Open();
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());
    // The title joins the active implement's name, set in SetUp, and the name of the boom being
    // edited.
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Implement Geometry - Boom 36 - B1"));
    EXPECT_TRUE(m_Page->GetControlButton(0)->isHidden()) << "no task data";
    // Hiding the page has to be enough to allow engaging again; the page object itself still
    // exists at this point.
    m_Page->hide();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
}

TEST_F(TImplementTest, WhatIsStoredIsReadBackForEveryImplementType)
{
    for (const int type : {Rigid, DoublePivot, Pivot, Front, SPSprayer}) {
        SCOPED_TRACE(type);
        SetParam(0, type);
        // Parameters 3 and 5 have to agree with the type: two pivots for DoublePivot and one
        // otherwise, and the flag in 5 set for Front alone.
        SetParam(3, type == DoublePivot ? 2 : 1);
        SetParam(5, type == Front);
        Open();
        // The sign follows what the type accepts. For Rigid a negative offset would be refused on
        // leaving, and for Pivot the number pad would raise it to 0.
        const double offset = type == Front || type == SPSprayer ? -1.5 : 1.5;
        ASSERT_TRUE(Enter(TImplement::SwathWidthValue, 6.25));
        ASSERT_TRUE(Enter(TImplement::OverlapValue, 0.2));
        ASSERT_TRUE(Enter(TImplement::ImplementOffsetValue, offset));
        ASSERT_TRUE(Enter(TImplement::InlineOffsetValue, 0.3));
        ASSERT_TRUE(Enter(TImplement::WorkingLengthValue, -2.0));
        if (type == DoublePivot || type == Pivot) {
            ASSERT_TRUE(Enter(TImplement::ImplementWheelsOffsetValue, 0.5));
        }
        if (type == DoublePivot) {
            ASSERT_TRUE(Enter(TImplement::TrailerOffsetValue, 0.8));
            ASSERT_TRUE(Enter(TImplement::TrailerWheelsOffsetValue, 0.4));
        }
        EXPECT_TRUE(m_Page->IsGeometryChanged());
        ASSERT_TRUE(m_Page->SafeToCloseWindow()) << ErrorShown().toStdString();
        EXPECT_FALSE(m_Page->IsGeometryChanged());
        EXPECT_DOUBLE_EQ(Section(0, 0), 6.25) << "a single section takes the swath width";
        EXPECT_DOUBLE_EQ(Param(12).toDouble(), 6.25);
        if (type == DoublePivot || type == Pivot) {
            EXPECT_FLOAT_EQ(Param(1).toFloat(), 1.5f) << "the hitch distance";
            EXPECT_FLOAT_EQ(Param(16383).toFloat(), 0.0f);
        } else {
            // The order of the types gives this check its weight: Pivot has just left 1.5 in
            // parameter 1, so Front passes only if storing puts it back to 0.
            EXPECT_FLOAT_EQ(Param(1).toFloat(), 0.0f);
        }

        m_Page->hide();
        m_Page.reset();
        // A fresh page has only the store to read from, so matching values prove both writing and
        // reading. Figures such as 0.2 and 0.3 shift slightly when held as float and are compared
        // as floats; 6.25 is exact in binary and can be compared as a double.
        Open();
        EXPECT_DOUBLE_EQ(Button(TImplement::SwathWidthValue)->GetCurrentValue(), 6.25);
        EXPECT_FLOAT_EQ(float(Button(TImplement::OverlapValue)->GetCurrentValue()), 0.2f);
        EXPECT_FLOAT_EQ(float(Button(TImplement::ImplementOffsetValue)->GetCurrentValue()), float(offset));
        EXPECT_FLOAT_EQ(float(Button(TImplement::InlineOffsetValue)->GetCurrentValue()), 0.3f);
        EXPECT_FLOAT_EQ(float(Button(TImplement::WorkingLengthValue)->GetCurrentValue()), -2.0f);
        if (type == DoublePivot || type == Pivot) {
            EXPECT_FLOAT_EQ(float(Button(TImplement::ImplementWheelsOffsetValue)->GetCurrentValue()), 0.5f);
        }
        if (type == DoublePivot) {
            EXPECT_FLOAT_EQ(float(Button(TImplement::TrailerOffsetValue)->GetCurrentValue()), 0.8f);
            EXPECT_FLOAT_EQ(float(Button(TImplement::TrailerWheelsOffsetValue)->GetCurrentValue()), 0.4f);
        }
        m_Page.reset();
    }
}

TEST_F(TImplementTest, TheNumberPadKeepsValuesInsideTheirLimits)
{
    SetParam(0, Rigid);
    Open();
    ASSERT_TRUE(Enter(TImplement::SwathWidthValue, 0.05));
    // The lower limit is the float 0.1f, which widens to about 0.1000000015. A comparison with the
    // double 0.1 would fail.
    EXPECT_DOUBLE_EQ(Button(TImplement::SwathWidthValue)->GetCurrentValue(), double(0.1f));
    ASSERT_TRUE(Enter(TImplement::WorkingLengthValue, 30.0));
    EXPECT_DOUBLE_EQ(Button(TImplement::WorkingLengthValue)->GetCurrentValue(), 25.0);
    ASSERT_TRUE(Enter(TImplement::ImplementOffsetValue, 40.0));
    EXPECT_DOUBLE_EQ(Button(TImplement::ImplementOffsetValue)->GetCurrentValue(), 40.0) << "a rigid one reaches 50 m";
    // The limits depend on the type and are renewed when the page is shown. The same page, hidden
    // and shown again as Pivot, now keeps the offset between 0 and 15 m: 40 becomes 15 and -1
    // becomes 0.
    m_Page->hide();
    SetParam(0, Pivot);
    m_Page->show();
    ASSERT_TRUE(Enter(TImplement::ImplementOffsetValue, 40.0));
    EXPECT_DOUBLE_EQ(Button(TImplement::ImplementOffsetValue)->GetCurrentValue(), 15.0);
    ASSERT_TRUE(Enter(TImplement::ImplementOffsetValue, -1.0));
    EXPECT_DOUBLE_EQ(Button(TImplement::ImplementOffsetValue)->GetCurrentValue(), 0.0);
}

TEST_F(TImplementTest, WhilePressedTheTitleNamesTheValue)
{
    Open();
    Button(TImplement::OverlapValue)->click();
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Implement Geometry (Overlap)"));
    // Cancelling has to bring the normal title back and must not count as an edit.
    Button(TImplement::OverlapValue)->GetNumberPad()->Cancel();
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Implement Geometry - Boom 36 - B1"));
    EXPECT_FALSE(m_Page->IsGeometryChanged());
}

TEST_F(TImplementTest, LeavingChecksTheValuesAndStoresNothingWhenOneIsWrong)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A row holds the entries for one boom and the message expected on leaving; an empty message
    // means the page must accept them. The first row has a negative trailer offset and a negative
    // implement offset, and the trailer message wins. With two booms the message begins with the
    // one-based number and the name, so boom index 1 reads 2:B2. The last row enters NaN, which
    // compares false with any limit, and expects no complaint.
    const struct
    {
        const char *name;
        int type;
        int pivots;
        int booms;
        double trailer;
        double offset;
        double wheels;
        int boom; // the boom edited
        const char *message;
    } cases[] = {
        {"trailer offset before the booms", DoublePivot, 2, 1, -0.1, -1.0, 0.0, 0,
         "Trailer Offset is invalid. Please ensure a positive value is specified."},
        {"boom ahead of the connector", Pivot, 1, 1, 0.0, 1.0, -1.5, 0,
         "Boom cannot be in front of the implement's connector. Please ensure Implement Wheels Offset value is "
         "correct."},
        {"negative offset of one boom", Rigid, 1, 1, 0.0, -1.0, 0.0, 0,
         "Implement Offset is invalid. Please ensure a positive value is specified."},
        {"the second of two booms", Rigid, 1, 2, 0.0, -1.0, 0.0, 1,
         "2:B2 Implement Offset is invalid. Please ensure a positive value is specified."},
        {"a pivot's second boom", Pivot, 1, 2, 0.0, 1.0, -1.5, 1,
         "2:B2 cannot be in front of the implement's connector. Please ensure Implement Wheels Offset value is "
         "correct."},
        {"a front implement ahead", Front, 1, 1, 0.0, -1.0, 0.0, 0, ""},
        {"a sprayer ahead", SPSprayer, 1, 1, 0.0, -1.0, 0.0, 0, ""},
        {"no value", Rigid, 1, 1, 0.0, nan, 0.0, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetParam(0, c.type);
        SetParam(3, c.pivots);
        StoreBooms(c.booms, 1);
        // An accepted row leaves its offset in the shared store, -1.0 after the front implement.
        // Starting again from zero keeps the later check that nothing was stored meaningful.
        SetParam(2, 0.0);
        SetParam(36, 0.0);
        SetParam(37, 0.0);
        Open();
        // With two booms the page opens on the general page, number -1, so a boom has to be
        // selected before its values go in. The handlers are called directly because the number
        // pad could clamp a wrong value into a valid one before the check on leaving sees it.
        m_Page->SetActivePropertyPage(0);
        m_Page->OnTrailerOffset(c.trailer);
        // A pivot implement keeps its one implement offset with the first boom.
        const bool onFirst = c.type == Pivot || c.boom == 0;
        if (onFirst)
            m_Page->OnImplementOffset(c.offset);
        m_Page->SetActivePropertyPage(c.boom);
        if (!onFirst)
            m_Page->OnImplementOffset(c.offset);
        m_Page->OnImplementWheelsOffset(c.wheels);
        const bool expectStore = QString::fromLatin1(c.message).isEmpty();
        EXPECT_EQ(m_Page->SafeToCloseWindow(), expectStore);
        EXPECT_EQ(ErrorShown(), QString::fromLatin1(c.message));
        EXPECT_EQ(m_Page->GetErrorDialog()->GetTitle(), QStringLiteral("Implement Setup Error"));
        // A refused leave keeps the entries pending for correction; an accepted one clears the
        // changed mark.
        EXPECT_EQ(m_Page->IsGeometryChanged(), !expectStore);
        if (!expectStore) {
            EXPECT_DOUBLE_EQ(Param(36 + c.boom).toDouble(), 0.0) << "nothing stored";
        }
        m_Page->GetErrorDialog()->hide();
        m_Page.reset();
    }
}

TEST_F(TImplementTest, LeavingWithoutAnEditWritesNothing)
{
    TParamWriteRecorder recorder;
    for (const int id : {1, 2, 12, 18, 30, 36, 42, 72, 1633, 16383, 16384})
        recorder.Listen(m_Config, EParamID(id));
    // The store holds one section of 1 m, so a page that recalculated the swath width on leaving
    // would replace 5.0 with 1.0. Listening has already begun here, so the expectation of no
    // writes also relies on the fixture's own SetParam going unrecorded.
    SetParam(12, 5.0); // a swath width that the sections do not sum to
    Open();
    EXPECT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_TRUE(recorder.writes.isEmpty());
    EXPECT_DOUBLE_EQ(Param(12).toDouble(), 5.0);
}

TEST_F(TImplementTest, SectionWidthsFollowTheSwathWidth)
{
    // Shows where a swath width of 8.0 m goes when the sections start at 1 m. A single section
    // takes it whole, and three sections without rate control keep their 1.0. With control 2 the
    // first section takes 8.0 and the second keeps 1.0. A spreader, function 1, with two valves
    // splits it evenly, 8.0 / 2 = 4.0; with one valve the first section takes it whole.
    const struct
    {
        const char *name;
        int sections;
        int function;
        int controller;
        int control;
        int valves;
        double first;
        double second;
    } cases[] = {
        {"single section", 1, 0, 2, 0, 0, 8.0, 0.0},
        {"several sections stay", 3, 0, 2, 0, 0, 1.0, 1.0},
        {"rate control only", 3, 0, 2, 2, 0, 8.0, 1.0},
        {"spreader with two valves", 2, 1, 0, 0, 2, 4.0, 4.0},
        {"spreader with one valve", 2, 1, 0, 0, 1, 8.0, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StoreBooms(1, c.sections);
        SetParam(6564, c.function);
        SetParam(6565, c.controller);
        SetParam(6580, c.control);
        SetParam(12191, c.valves);
        Open();
        m_Page->OnSwathWidth(8.0);
        ASSERT_TRUE(m_Page->SafeToCloseWindow());
        EXPECT_DOUBLE_EQ(Section(0, 0), c.first);
        if (c.sections > 1) {
            EXPECT_DOUBLE_EQ(Section(0, 1), c.second);
        }
        // The entered width is stored as it is, even where the sections add up to something else:
        // in the second row three sections of 1 m stand beside a swath width of 8 m.
        EXPECT_DOUBLE_EQ(Param(12).toDouble(), 8.0);
        m_Page.reset();
    }
}

TEST_F(TImplementTest, ValuesTheECUProvidesCannotBeEditedHere)
{
    const QString viaECU = QStringLiteral("Please configure the implement offset via the ECU.");
    const QString sections =
        QStringLiteral("Please set the swath width by entering the width of the boom sections in the ECU.");
    const QString multi = QStringLiteral("Multi-Section swath widths are editable in the Section Control setup screen.");
    const QString job = QStringLiteral("Cannot change implement configuration while a job is in progress. Create a "
                                       "new job or clear the coverage data from the current job.");
    // Controller 1 with control 0 or 1 locks the swath width and the working length, and the
    // offsets too unless the type is DoublePivot. Control 2 frees the offsets and the length, and
    // the swath width then depends on the section count and the job. Several sections send the
    // operator to another screen, except in the spreader and harvester rows, and a running job
    // locks the swath width but not the offsets.
    const struct
    {
        const char *name;
        int controller;
        int control;
        int type;
        int sectionCount;
        int function;
        bool job;
        QString swath;  // empty: editable
        QString offset; // empty: editable
        bool lengthEditable;
    } cases[] = {
        {"ISOBUS rigid", 1, 0, Rigid, 1, 0, false, sections, viaECU, false},
        {"ISOBUS section control, pivot", 1, 1, Pivot, 1, 0, false, sections, viaECU, false},
        {"ISOBUS double pivot", 1, 0, DoublePivot, 1, 0, false, sections, "", false},
        {"ISOBUS rate control, several sections", 1, 2, Rigid, 3, 0, false, multi, "", true},
        {"ISOBUS rate control, one section", 1, 2, Rigid, 1, 0, false, "", "", true},
        {"ISOBUS rate control, job running", 1, 2, Rigid, 1, 0, true, job, "", true},
        {"no controller, several sections", 2, 0, Rigid, 3, 0, false, multi, "", true},
        {"no controller, one section", 2, 0, Rigid, 1, 0, false, "", "", true},
        {"no controller, job running", 2, 0, Rigid, 1, 0, true, job, "", true},
        {"Tarkel spreader, several sections", 0, 0, Rigid, 3, 1, false, "", "", true},
        {"harvester without the other console", 17, 0, Rigid, 3, 0, false, "", "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetParam(6565, c.controller);
        SetParam(6580, c.control);
        SetParam(0, c.type);
        SetParam(6564, c.function);
        StoreBooms(1, c.sectionCount);
        // The job flag lives in m_JobInfo and not in the parameter store. It is set before the
        // page opens and cleared at the end of the row, or it would carry over into the next one.
        SetJobInProgress(c.job);
        Open();
        EXPECT_EQ(Button(TImplement::SwathWidthValue)->IsEditable(), c.swath.isEmpty());
        EXPECT_EQ(Button(TImplement::SwathWidthValue)->GetNotEditableReason(), c.swath);
        EXPECT_EQ(Button(TImplement::ImplementOffsetValue)->IsEditable(), c.offset.isEmpty());
        // The wheels offset must give the same reason as the implement offset, so one column
        // serves both.
        EXPECT_EQ(Button(TImplement::ImplementWheelsOffsetValue)->GetNotEditableReason(), c.offset);
        EXPECT_EQ(Button(TImplement::InlineOffsetValue)->IsEditable(), c.offset.isEmpty());
        EXPECT_EQ(Button(TImplement::WorkingLengthValue)->IsEditable(), c.lengthEditable);
        m_Page.reset();
        SetJobInProgress(false);
    }
}

TEST_F(TImplementTest, PressingAValueTheECUProvidesTellsWhy)
{
    SetParam(6565, 1);
    SetParam(0, Rigid);
    Open();
    TEditButton *offset = Button(TImplement::ImplementOffsetValue);
    // A locked button answers the press with a dialog instead of the number pad. Closing that
    // dialog must leave the normal title, not the value's name that an open entry puts there.
    offset->click();
    EXPECT_EQ(offset->GetNumberPad(), nullptr);
    ASSERT_FALSE(offset->GetNotEditableDialog()->isHidden());
    EXPECT_EQ(offset->GetNotEditableDialog()->GetMessage(),
              QStringLiteral("Please configure the implement offset via the ECU."));
    offset->GetNotEditableDialog()->OnOk();
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Implement Geometry - Boom 36 - B1"));
}

TEST_F(TImplementTest, TabsOnlyForSeveralEnabledBooms)
{
    // The tabs column counts the general page plus one button per boom, so three booms give 4.
    // Seven stored booms give 7 buttons and not 8, since the page stops at six booms. A single
    // enabled boom, or controller 17, gives no tab bar, and the page then starts on boom 0.
    const struct
    {
        const char *name;
        int booms;
        int enabled;
        int controller;
        int tabs; // 0: no tab bar
    } cases[] = {
        {"one boom", 1, 1, 2, 0},
        {"two booms, one enabled", 2, 1, 2, 0},
        {"three booms", 3, 3, 2, 4},
        {"harvester", 3, 3, 17, 0},
        {"seven booms kept to six", 7, 7, 2, 7},
    };
    m_Features = std::make_unique<TFeatureManager>(&m_Config, nullptr, nullptr, nullptr);
    m_Controller.m_featureManager = m_Features.get();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetParam(6565, c.controller);
        StoreBooms(c.booms, 1, c.enabled);
        Open();
        EXPECT_EQ(m_Page->IsTabBarVisible(), c.tabs > 0);
        if (c.tabs > 0) {
            EXPECT_EQ(m_Page->GetNumberOfTabBarButtons(), c.tabs);
            EXPECT_EQ(m_Page->GetTabButton(0)->text(), QStringLiteral("General Settings"));
            EXPECT_EQ(m_Page->GetTabButton(0)->objectName(), QStringLiteral("GeneralSettings"));
            EXPECT_EQ(m_Page->GetTabButton(3)->text(), QStringLiteral("3"));
            EXPECT_EQ(m_Page->GetActivePropertyPage(), -1) << "the general page first";
            EXPECT_TRUE(m_Page->GetBoomForGuidanceRow().Enabled);
            EXPECT_TRUE(m_Page->GetValueButton(0)->isHidden()) << "no picture on the general page";
            // Button numbers run one ahead of page numbers because button 0 stands for the general
            // page. Button 2 therefore opens page 1, which is boom B2.
            m_Page->GetTabButton(2)->click();
            EXPECT_EQ(m_Page->GetActivePropertyPage(), 1);
            EXPECT_FALSE(m_Page->GetBoomForGuidanceRow().Enabled);
            EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Implement Geometry - Boom 36 - B2"));
        } else {
            EXPECT_EQ(m_Page->GetActivePropertyPage(), 0);
        }
        m_Page->OnSwathWidth(3.0);
        EXPECT_TRUE(m_Page->SafeToCloseWindow());
        m_Page.reset();
    }
}

TEST_F(TImplementTest, AHarvesterTakesTheFirstBoomsPlaceForEveryBoom)
{
    m_Features = std::make_unique<TFeatureManager>(&m_Config, nullptr, nullptr, nullptr);
    m_Controller.m_featureManager = m_Features.get();
    SetParam(6565, 17);
    StoreBooms(2, 1);
    Open();
    // No boom is selected here: without tabs the page stays on boom 0, and leaving has to copy its
    // values to B2 as well. The + 1 in the ids checked below picks the second boom in each block
    // of six.
    m_Page->OnImplementOffset(2.0);
    m_Page->OnOverlap(0.1);
    m_Page->OnInlineOffset(0.4);
    m_Page->OnWorkingLength(1.5);
    ASSERT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_FLOAT_EQ(Param(36 + 1).toFloat(), 2.0f);
    EXPECT_FLOAT_EQ(Param(18 + 1).toFloat(), 0.1f);
    EXPECT_FLOAT_EQ(Param(42 + 1).toFloat(), 0.4f);
    EXPECT_FLOAT_EQ(Param(30 + 1).toFloat(), 1.5f);
}

TEST_F(TImplementTest, TheGuidanceBoomIsChosenOnTheGeneralPageAndKeptAcrossTabs)
{
    StoreBooms(3, 1);
    SetParam(72, 0);
    Open();
    ASSERT_EQ(m_Page->GetActivePropertyPage(), -1);
    EXPECT_EQ(m_Page->GetBoomForGuidanceRow().Options.size(), 3);
    // The choice is a zero-based index into the three options, so 2 means B3. Until the page is
    // left it is only a pending edit, and after the trip to a boom tab the row must still show 2
    // rather than the stored 0.
    m_Page->OnEditOption(0);
    ASSERT_TRUE(m_Page->IsEditing());
    m_Page->SetEditedValue(2);
    m_Page->OnFinishedEditing();
    EXPECT_TRUE(m_Page->IsGeometryChanged());
    m_Page->SetActivePropertyPage(0);
    m_Page->SetActivePropertyPage(-1);
    EXPECT_EQ(m_Page->GetBoomForGuidanceRow().Value, 2.0) << "a change of tab keeps the choice";
    ASSERT_TRUE(m_Page->SafeToCloseWindow());
    EXPECT_EQ(Param(72).toInt(), 2);
}

TEST_F(TImplementTest, ASmallScreenShrinksTheLayoutAndTurnsButtonsRound)
{
    SCREEN_WIDTH = 480;
    SETUP_WINDOW_WIDTH = 400;
    SetParam(0, Rigid);
    Open();
    EXPECT_FLOAT_EQ(m_Page->GetScale(), 0.7f);
    TEditButton *length = Button(TImplement::WorkingLengthValue);
    // The working length's anchor 530 lands at 326 on the small page; its 110 wide
    // button would leave the page on the right and goes to the left of the anchor.
    EXPECT_EQ(length->GetButtonStyle(), EditButtonLeftOfPoint);
    // 16 * 0.7 + 110 is 121.2, and 326 - 121.2 = 204.8 is truncated to 204.
    EXPECT_EQ(length->x(), int(326 - (16 * 0.7 + 110)));

    // Places on the small page, truncated: a centred button moves by 0.3 of half its
    // width, one left of its point by 0.3 of its width and, past the left edge, to the
    // right of the point.
    const struct
    {
        int style;
        int x;
        int expectedX;
        int expectedStyle;
    } cases[] = {
        {EditButtonCentred, 100, 83, EditButtonCentred},
        {EditButtonRightOfPoint, 100, 100, EditButtonRightOfPoint},
        {EditButtonLeftOfPoint, 100, 66, EditButtonLeftOfPoint},
        {EditButtonLeftOfPoint, 10, 98, EditButtonRightOfPoint},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.x);
        m_Page->PlaceValueButton(length, c.x, 50, c.style);
        EXPECT_EQ(length->x(), c.expectedX);
        EXPECT_EQ(length->GetButtonStyle(), c.expectedStyle);
    }
}

TEST_F(TImplementTest, TheLayoutHidesWhatTheImplementTypeDoesNotHave)
{
    const struct
    {
        int type;
        bool trailer;
        bool implementWheels;
    } cases[] = {
        {Rigid, false, false}, {DoublePivot, true, true}, {Pivot, false, true},
        {Front, false, false}, {SPSprayer, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        SetParam(0, c.type);
        Open();
        // isHidden looks at the button's own state, so the result does not depend on whether its
        // parents are visible.
        EXPECT_EQ(!Button(TImplement::TrailerOffsetValue)->isHidden(), c.trailer);
        EXPECT_EQ(!Button(TImplement::TrailerWheelsOffsetValue)->isHidden(), c.trailer);
        EXPECT_EQ(!Button(TImplement::ImplementWheelsOffsetValue)->isHidden(), c.implementWheels);
        EXPECT_FALSE(Button(TImplement::SwathWidthValue)->isHidden());
        m_Page.reset();
    }
}

TEST_F(TImplementTest, TheNumberPadTakesTheTappedKeys)
{
    Open();
    Button(TImplement::OverlapValue)->click();
    TEditWidget *pad = Button(TImplement::OverlapValue)->GetNumberPad();
    ASSERT_NE(pad, nullptr);
    // Presses a key found by its label. FAIL returns from the lambda alone, so a missing key is
    // reported while the test carries on.
    const auto key = [pad](const QString &text) {
        for (QPushButton *button : pad->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button->click();
        }
        FAIL() << text.toStdString();
    };
    // The minus key changes the sign of the whole number instead of adding a character at the end,
    // so pressing it last turns 1.25 into -1.25.
    for (const char *typed : {"1", ".", "2", "5", "-"})
        key(QString::fromLatin1(typed));
    EXPECT_EQ(pad->findChild<QLabel *>(QStringLiteral("NumberPadText"))->text(), QStringLiteral("-1.25"));
    key(QStringLiteral("OK"));
    EXPECT_EQ(Button(TImplement::OverlapValue)->GetNumberPad(), nullptr) << "closed";
    EXPECT_DOUBLE_EQ(Button(TImplement::OverlapValue)->GetCurrentValue(), -1.25);
    EXPECT_TRUE(m_Page->IsGeometryChanged());

    Button(TImplement::OverlapValue)->click();
    key(QStringLiteral("9"));
    key(QStringLiteral("Cancel"));
    EXPECT_DOUBLE_EQ(Button(TImplement::OverlapValue)->GetCurrentValue(), -1.25);
    EXPECT_EQ(m_Page->windowTitle(), QStringLiteral("Implement Geometry - Boom 36 - B1"));
}

// The task controller's task data learns the implement's connector offset and working
// width in millimetres: added the first time, updated after a warning the next.
TEST_F(TImplementTest, TheTaskDataTakesTheConnectorOffsetAndWidthInMillimetres)
{
    using namespace TC::Task_data::Elements::Client;
    TRunningTaskController controller;
    ASSERT_TRUE(controller.IsReady());
    TISO_Manager &iso = controller.Manager();
    // The page reaches the task data through this pointer. The task controller is local to the
    // test, so the pointer is cleared again at the end, before the fixture is torn down.
    m_Controller.m_isoManager = &iso;

    // Metres are multiplied by 1000 and rounded: 1234.5 becomes 1235 and 6000.5 becomes 6001. The
    // Front offset of -1.5 m arrives as a positive 1500. The sprayer's offset keeps its sign, and
    // -0.5 mm rounds up to 0; with the sign dropped, 0.5 would have become 1.
    const struct
    {
        int type;
        double offset;
        double width;
        qint32 connector;
        qint32 working;
        const char *title;
    } cases[] = {
        // Halves round upward, also below zero.
        {Rigid, 1.2345, 6.0005, 1235, 6001, "Add Implement Geometry"},
        {Front, -1.5, 3.0, 1500, 3000, "Update Implement Geometry"},
        {SPSprayer, -0.0005, 24.0, 0, 24000, "Update Implement Geometry"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        SetParam(0, c.type);
        Open();
        // The page is not left before the task data is written, so the figures must come from the
        // values just entered and not from the store.
        m_Page->OnImplementOffset(c.offset);
        m_Page->OnSwathWidth(c.width);
        m_Page->OnAddImplementToTaskData();
        TMessageDialog *question = m_Page->GetTaskDataDialog();
        ASSERT_FALSE(question->isHidden());
        // The first row adds the device. The later rows find it still in the same task controller,
        // which is why they get the update title and the warning.
        EXPECT_EQ(question->GetTitle(), QLatin1String(c.title));
        const QString close = QStringLiteral("\n\nPress \"Okay\" to continue, or \"Cancel\" to abort.");
        EXPECT_EQ(question->GetMessage(),
                  c.type == Rigid
                      ? "This operation will add implement geometry for Boom 36 to the task data." + close
                      : "This operation will update the implement geometry for Boom 36 in the task data.\nWARNING: "
                        "This may affect any tasks that have already used the existing implement geometry."
                            + close);
        question->OnOk();
        Task_data root;
        ASSERT_TRUE(iso.GetTaskData(root));
        const Device device = TTaskDataHelper::GetActiveImplementDevice(root);
        ASSERT_TRUE(device.valid());
        // Collecting the properties by object id makes their order in the device irrelevant; 201
        // holds the connector offset and 100 the working width.
        QHash<quint16, qint32> values;
        for (const Device_property &property : device.properties())
            values.insert(property.object_id().get(), property.value().get());
        EXPECT_EQ(values.value(201), c.connector);
        EXPECT_EQ(values.value(100), c.working);
        m_Page.reset();
    }
    m_Controller.m_isoManager = nullptr;
}

TEST_F(TImplementTest, EngagedSteeringOrARunningJobKeepsTheGatedValuesShut)
{
    struct TEngagedSteering : TIdleSteeringLink
    {
        bool IsEngaged() const override { return true; }
    } engaged;
    Open();
    // The steering link is put in after the page has opened, so the button has to ask for the
    // steering state when pressed rather than rely on what held at opening.
    m_Controller.m_steeringAPI = &engaged;
    for (const int value : {TImplement::SwathWidthValue, TImplement::OverlapValue, TImplement::InlineOffsetValue}) {
        Button(value)->click();
        EXPECT_EQ(Button(value)->GetNumberPad(), nullptr) << value;
    }
    EXPECT_TRUE(Enter(TImplement::WorkingLengthValue, 1.0)) << "not gated";
    // The link is a local object and is taken out before it goes out of scope. This also leaves
    // the running job as the sole gate for the last two presses: the inline offset stays shut
    // while the overlap opens.
    m_Controller.m_steeringAPI = nullptr;
    SetJobInProgress(true);
    EXPECT_TRUE(Enter(TImplement::OverlapValue, 0.1)) << "only steering gates the overlap";
    EXPECT_FALSE(Enter(TImplement::InlineOffsetValue, 0.1));
    SetJobInProgress(false);
}

} // namespace implement_test
