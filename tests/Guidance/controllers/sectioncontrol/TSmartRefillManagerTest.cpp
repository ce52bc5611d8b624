/*
 * Checks the operator's side of the refill function: whether it may be activated, which swaths and
 * plan it hands to the counter, and how dashboard block and alarms follow it. The manager is built
 * in SetUp on top of a real configuration, screen and AB line, and takes its swaths from a field
 * boundary saved to and loaded from a temporary folder. UpdateSwaths has to run after the boundary
 * is loaded and before a first swath is chosen. The second fixture leaves the manager out and
 * tests how the block shows signals that come from a counter in another thread.
 */
#include "TSmartRefillManager.h"

#include "BoundaryHelpers.h"
#include "PrescriptionTestSupport.h"
#include "SectionControlTestSupport.h"
#include "TABLinePatternProxy.h"
#include "TAlarm.h"
#include "TAlarmManager.h"
#include "TBoundaryController.h"
#include "TConfigManager.h"
#include "TDashboard.h"
#include "TFieldBoundarySet.h"
#include "TFixedFeatures.h"
#include "TGPSInfoProxy.h"
#include "TMessageDialog.h"
#include "TScreen.h"
#include "TSmartRefillBlock.h"
#include "TSmartRefillController.h"
#include "TSystemSettingsProxy.h"
#include "TGlobalVehImplementState.h"
#include "TVerdaController.h"
#include "FeatureNumbers.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <climits>
#include <memory>

namespace {


// A feature set the operator can switch.
class TSwitchableFeatures : public TFixedFeatures
{
public:
    using TFixedFeatures::TFixedFeatures;
    // Keeps its own set and hands the whole of it to the base after a change. That set starts
    // empty whatever the constructor was given, so the first call replaces the base's enabled
    // features instead of adding to them.
    void SetEnabled(EFeature feature, bool on) override
    {
        if (on)
            enabled.insert(feature);
        else
            enabled.erase(feature);
        SetEnabledSet(enabled);
    }
    std::set<int> enabled;
};

// The "Smart Refill" front on a 100 m square field with its AB line along the eastern
// edge pointing north and a 10 m boom: swaths 1 to 9 lie inside, counted westwards.
class TSmartRefillManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        MainScreen = &m_Screen;
        m_Screen.SetDashboard(m_Dashboard);
        m_Controller.m_features = &m_Features;
        m_Controller.m_smartRefillController = &m_Refill;
        Set(12, 10.0);
        Set(12700, QStringLiteral("North"));
        Set(12730, 0);
        Set(14369, true);
        Set(14371, true);
        TSystemSettingsProxy().SetActiveABLinePath(m_Folder.filePath("line.ab"));
        TABLinePatternProxy().SetBaseSegment(TSegment(TWorldPoint(100.0f, 100.0f), TWorldPoint(100.0f, 0.0f)), 10.0f);
        // Built last, when configuration, screen, features, counter and AB line are in place,
        // because the manager works on these from its construction on. This is why it is held by
        // pointer.
        m_Manager = std::make_unique<TSmartRefillManager>();
    }
    void TearDown() override
    {
        // The manager goes first, while the pattern, screen and configuration it was built on
        // still exist.
        m_Manager.reset();
        TABLinePatternProxy().Reset(false);
        *NavigationSettings = TVehImplementState();
        MainScreen = nullptr;
        ConfigManager = nullptr;
    }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    bool LoadSquare() { return SectionControlTest::LoadSquareField(m_Boundary, m_Folder.path(), 100.0f); }
    // A field with a notch from the west: the western swaths are cut in two.
    bool LoadNotchedField()
    {
        TFieldBoundarySet set;
        set.SetReferencePoint(TGPSInfoProxy().GetReferencePosition());
        // Swath n lies at x = 100 - 10 n. The notch reaches from x = 0 to 60 between y = 40 and
        // 60, so swaths 5 to 9 fall into two pieces of 40 m, swaths 1 to 3 stay whole and swath 4
        // runs along the notch's edge.
        set.AddBoundaryFromRing({TWorldPoint(0.0f, 0.0f), TWorldPoint(100.0f, 0.0f), TWorldPoint(100.0f, 100.0f),
                                 TWorldPoint(0.0f, 100.0f), TWorldPoint(0.0f, 60.0f), TWorldPoint(60.0f, 60.0f),
                                 TWorldPoint(60.0f, 40.0f), TWorldPoint(0.0f, 40.0f)},
                                TFieldBoundaryAttributes());
        if (!BoundaryHelpers::SaveBoundaryToShapeFile(set, m_Folder.filePath("Boundaries/field.shp")))
            return false;
        m_Boundary.LoadField(m_Folder.path());
        return m_Boundary.HasActiveBoundary();
    }
    QString Message() const { return m_Manager->GetMessageDialog()->GetMessage(); }
    // Runs what is still queued for the test's thread, so it is handled while the fixture's
    // objects exist.
    void Settle() { QCoreApplication::processEvents(); }

    TConfigManager m_Config;
    TSwitchableFeatures m_Features {{SmartRefillFeature}};
    TVerdaController m_Controller;
    TSmartRefillController m_Refill;
    TBoundaryController m_Boundary {nullptr};
    QTemporaryDir m_Folder;
    TScreen m_Screen;
    // The screen owns it.
    TDashboard *m_Dashboard = new TDashboard;
    std::unique_ptr<TSmartRefillManager> m_Manager;
};

TEST_F(TSmartRefillManagerTest, ActivationIsRefusedForTheFirstMissingThingOnly)
{
    // Boundary, implement and job are missing together, yet the dialog names the boundary alone.
    // The steps below supply one thing at a time and expect the next message in the fixed order
    // boundary, implement, job, AB line.
    Set(12, 0.0);
    Set(12700, QString());
    EXPECT_FALSE(m_Manager->CanActivate(true));
    EXPECT_EQ(Message(), QStringLiteral("Please create a boundary before activating smart refill."));

    ASSERT_TRUE(LoadSquare());
    EXPECT_FALSE(m_Manager->CanActivate(true));
    EXPECT_EQ(Message(), QStringLiteral("Please set up or load an implement before activating smart refill."));

    Set(12, 10.0);
    EXPECT_FALSE(m_Manager->CanActivate(true));
    EXPECT_EQ(Message(), QStringLiteral("Please create or load a job before activating smart refill."));

    Set(12700, QStringLiteral("North"));
    Set(12730, 1);
    // The AB line is what is missing now. The dialog still shows the older job message, which
    // proves that the silent check left it alone.
    EXPECT_FALSE(m_Manager->CanActivate(false));
    EXPECT_EQ(Message(), QStringLiteral("Please create or load a job before activating smart refill."))
        << "nothing shown without messages";
    EXPECT_FALSE(m_Manager->CanActivate(true));
    EXPECT_EQ(Message(), QStringLiteral("Please create or load an AB Line before activating smart refill."));

    Set(12730, 0);
    // The text is cleared so that a successful check can be seen to write nothing.
    m_Manager->GetMessageDialog()->SetMessage(QString());
    EXPECT_TRUE(m_Manager->CanActivate(true));
    EXPECT_TRUE(Message().isEmpty());
}

TEST_F(TSmartRefillManagerTest, TheFirstSwathChoosesThePlan)
{
    ASSERT_TRUE(LoadSquare());
    QSignalSpy range(m_Manager.get(), &TSmartRefillManager::SwathsMinMaxUpdated);
    m_Manager->UpdateSwaths();
    ASSERT_EQ(range.count(), 1);
    const int lo = range.at(0).at(0).toInt();
    const int hi = range.at(0).at(1).toInt();
    // Swaths 0 and 10 lie exactly on the field's edges, and whether they are included is left
    // open. The test therefore takes the two ends from the signal instead of assuming 1 and 9.
    EXPECT_LE(lo, 1);
    EXPECT_GE(hi, 9);
    EXPECT_FALSE(m_Manager->HasSplitSwaths());

    QVector<int> ascending;
    for (int swath = lo; swath <= hi; ++swath)
        ascending.append(swath);
    QVector<int> descending(ascending.rbegin(), ascending.rend());
    m_Manager->SetFirstSwath(lo);
    EXPECT_EQ(m_Manager->GetTraversalPlan(), ascending);
    m_Manager->SetFirstSwath(hi);
    EXPECT_EQ(m_Manager->GetTraversalPlan(), descending);
    // Swath 6 lies between the ends, so the direction of travel is unknown and there is no plan
    // yet. The same holds for the counter after activation.
    m_Manager->SetFirstSwath(6);
    EXPECT_TRUE(m_Manager->GetTraversalPlan().isEmpty());
    EXPECT_EQ(m_Manager->GetFirstSwath(), 6);

    // Activating hands the swaths and the automatic plan's first swath to the counter.
    m_Manager->SetSmartRefillActive(true);
    EXPECT_TRUE(m_Refill.IsActive());
    EXPECT_TRUE(m_Refill.GetTraversalPlan().isEmpty());
    m_Manager->SetSmartRefillActive(false);
    Settle();
}

TEST_F(TSmartRefillManagerTest, ASplitSwathIsExplainedWhenActivating)
{
    ASSERT_TRUE(LoadNotchedField());
    m_Manager->UpdateSwaths();
    ASSERT_TRUE(m_Manager->HasSplitSwaths());
    // Split swaths do not prevent activation: the check succeeds and the dialog merely carries a
    // note.
    EXPECT_TRUE(m_Manager->CanActivate(true));
    EXPECT_EQ(Message(), QStringLiteral("Please note that the field boundary shape prevents the complete traversal of "
                                        "certain swaths.  The yellow guidelines (as shown in the AB Line Numbers "
                                        "layer) will not be included in the Smart Refill calculations."));
}

TEST_F(TSmartRefillManagerTest, ANewSwathListEndsAnActiveSmartRefill)
{
    ASSERT_TRUE(LoadSquare());
    m_Manager->UpdateSwaths();
    m_Manager->SetSmartRefillActive(true);
    ASSERT_TRUE(m_Manager->IsSmartRefillActive());
    QSignalSpy deactivated(m_Manager.get(), &TSmartRefillManager::SmartRefillDeactivated);
    QSignalSpy range(m_Manager.get(), &TSmartRefillManager::SwathsMinMaxUpdated);
    QSignalSpy none(m_Manager.get(), &TSmartRefillManager::NoSwaths);

    // A nudge rebuilds the swaths.
    m_Manager->UpdateSwaths();
    // Plan and count refer to the old list, so the manager stops the counter as well as itself,
    // tells its listeners once and still announces the new range.
    EXPECT_FALSE(m_Manager->IsSmartRefillActive());
    EXPECT_FALSE(m_Refill.IsActive());
    EXPECT_EQ(deactivated.count(), 1);
    EXPECT_EQ(range.count(), 1);
    EXPECT_EQ(Message(), QStringLiteral("Smart Refill has been deactivated."));

    // Without a defined AB line there are no swaths.
    TABLinePatternProxy().Reset(false);
    m_Manager->UpdateSwaths();
    EXPECT_EQ(none.count(), 1);
    EXPECT_EQ(deactivated.count(), 1) << "already inactive";
    Settle();
}

TEST_F(TSmartRefillManagerTest, TheFeatureSwitchRegistersAndRemovesTheBlock)
{
    EXPECT_FALSE(m_Manager->IsBlockRegistered()) << "the feature is not enabled";
    ASSERT_TRUE(LoadSquare());
    m_Manager->UpdateSwaths();
    m_Manager->SetFeatureEnabled(true);
    EXPECT_TRUE(m_Manager->IsBlockRegistered());
    EXPECT_EQ(m_Dashboard->GetBlockIds(), QList<EParamID>({EParamID(14365)}));
    // The dashboard becomes the block's QObject parent and thereby its owner.
    EXPECT_EQ(m_Manager->GetBlock()->parent(), m_Dashboard);

    m_Manager->SetSmartRefillActive(true);
    // Switching the feature off while a refill is active has to end the refill too, or the counter
    // would go on without a block to show it.
    m_Manager->SetFeatureEnabled(false);
    EXPECT_FALSE(m_Manager->IsBlockRegistered());
    EXPECT_TRUE(m_Dashboard->GetBlockIds().isEmpty());
    EXPECT_FALSE(m_Manager->IsSmartRefillActive());
    EXPECT_FALSE(m_Features.IsEnabled(EFeature(SmartRefillFeature)));
    Settle();
}

TEST_F(TSmartRefillManagerTest, WithoutADashboardRegistrationWaitsForALaterCall)
{
    m_Screen.SetDashboard(nullptr);
    m_Manager->SetBlockRegistered(true);
    // The attempt without a dashboard must not be noted as done, since the same call has to do the
    // registering once the dashboard is there.
    EXPECT_FALSE(m_Manager->IsBlockRegistered());
    m_Screen.SetDashboard(m_Dashboard);
    m_Manager->SetBlockRegistered(true);
    EXPECT_TRUE(m_Manager->IsBlockRegistered());
}

TEST_F(TSmartRefillManagerTest, TheCountersSignalsRaiseAndClearTheTwoAlarms)
{
    TAlarm *limit = m_Manager->GetLimitAlarm();
    TAlarm *suggest = m_Manager->GetSuggestAlarm();
    ASSERT_EQ(limit->parent(), m_Controller.m_alarmManager);
    // The slots are called directly, so no counter has to run. The number passed with the signal
    // ends up in the alarm's text.
    m_Manager->OnBelowLimit(true, 3);
    EXPECT_TRUE(limit->IsAlarmTriggered());
    EXPECT_EQ(limit->GetAlarmDisplayString(), QStringLiteral("Smart Refill Limit\nFewer than 3 swath(s) remaining."));
    m_Manager->OnBelowLimit(false, 3);
    EXPECT_FALSE(limit->IsAlarmTriggered());

    m_Manager->OnSuggestRefill(true);
    EXPECT_TRUE(suggest->IsAlarmTriggered());
    EXPECT_EQ(suggest->GetAlarmDisplayString(),
              QStringLiteral("Smart Refill\nPlease consider refilling before you continue working the next swath."));
    m_Manager->OnSuggestRefill(false);
    EXPECT_FALSE(suggest->IsAlarmTriggered());
}

// The block in the GUI thread, fed by a counter in a worker thread.
class TSmartRefillBlockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Controller.m_smartRefillController = &m_Refill;
        // Created after the counter is set in the controller, through which the block finds it.
        m_Block = std::make_unique<TSmartRefillBlock>();
        m_Worker.start();
        m_Refill.moveToThread(&m_Worker);
    }
    void TearDown() override
    {
        // A QThread must not be destroyed while it runs, so the worker ends before the members go.
        PrescriptionTest::EndWorker(m_Refill, m_Worker);
    }
    QString Text(int section) const { return m_Block->GetInfo(section).text; }
    // Emits on the worker thread and lets the queued slots run here.
    void FromWorker(const std::function<void()> &emitter)
    {
        // The call returns when the emitter has run in the worker, but slots of objects in this
        // thread are then still waiting in its event queue. Without processEvents the block would
        // show its old texts.
        QMetaObject::invokeMethod(&m_Refill, emitter, Qt::BlockingQueuedConnection);
        QCoreApplication::processEvents();
    }

    TVerdaController m_Controller;
    TSmartRefillController m_Refill;
    QThread m_Worker;
    std::unique_ptr<TSmartRefillBlock> m_Block;
};

TEST_F(TSmartRefillBlockTest, TheSectionsShowTheCountersFiguresNegated)
{
    ASSERT_EQ(m_Block->GetInfoCount(), 3);
    EXPECT_EQ(m_Block->GetTitle(), QStringLiteral("Smart Refill"));
    EXPECT_EQ(m_Block->GetInfo(0).id, 14366);
    EXPECT_TRUE(m_Block->GetInfo(0).selected);
    EXPECT_FALSE(m_Block->GetInfo(2).selected);
    EXPECT_EQ(Text(1), QStringLiteral("---"));

    // Just the two swath numbers change their sign: 3 reads -3 and -4 reads 4. The count keeps its
    // own and is cut to whole swaths, so 0.5 reads 0.
    FromWorker([this] {
        emit m_Refill.RemainingSwathsChanged(0.5f);
        emit m_Refill.CurrentSwathChanged(3);
        emit m_Refill.NextSwathChanged(-4);
    });
    EXPECT_EQ(Text(0), QStringLiteral("0"));
    EXPECT_EQ(Text(1), QStringLiteral("-3"));
    EXPECT_EQ(Text(2), QStringLiteral("4"));
    // Switching to partial swaths shows the last count again at once.
    m_Block->SetShowPartialSwaths(true);
    EXPECT_EQ(Text(0), QStringLiteral("0.50"));

    // INT_MAX stands for no next swath. It has to be caught before the sign is changed, or it
    // would show as a large negative number.
    FromWorker([this] { emit m_Refill.NextSwathChanged(INT_MAX); });
    EXPECT_EQ(Text(2), QStringLiteral("---"));
    FromWorker([this] { emit m_Refill.SmartRefillDeactivated(); });
    for (int section = 0; section < 3; ++section)
        EXPECT_EQ(Text(section), QStringLiteral("---")) << section;
}

} // namespace
