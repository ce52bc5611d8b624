/*
 * Gives the planning tests a fresh job information per test, reached through the global
 * JobInfoPtr, and puts the previous pointer back afterwards. A derived fixture calls this SetUp
 * before it creates windows and this TearDown after it has hidden them.
 */
#ifndef PLANNINGTESTSUPPORT_H
#define PLANNINGTESTSUPPORT_H

#include "TInformation.h"
#include "TJobInfo.h"
#include "TScreenNavigator.h"
#include "TUnitAbbreviations.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

// A job information of the test's own behind the global pointer, the unit texts
// filled in, and the screens the test registers removed again.
class TPlanningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TUnitAbbreviations::Initialize();
        m_PreviousJobInfo = JobInfoPtr;
        JobInfoPtr = &m_JobInfo;
    }

    void TearDown() override
    {
        for (int id : {171, 170})
            TScreenNavigator::RemoveScreen(id);
        // Widgets given up with deleteLater are destroyed now, without an event loop, while
        // JobInfoPtr still points at this test's job.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        JobInfoPtr = m_PreviousJobInfo;
    }

    static QString Unit(int entry) { return TUnitAbbreviations::UnitAbbreviations[entry]; }

    void SetAgent(int row, const QString &name, double rate, const QString &unit)
    {
        m_JobInfo.SetPlanAgentName(row, name);
        m_JobInfo.SetPlanAgentRate(row, rate);
        m_JobInfo.SetPlanAgentUnit(row, unit);
    }

    // For a job other than the fixture's own. Like SetAgent it leaves the agent count alone, so a
    // test that needs the count sets it separately.
    static void SetAgentOn(TJobInfo &job, int row, const QString &name)
    {
        job.SetPlanAgentName(row, name);
        job.SetPlanAgentRate(row, 1);
        job.SetPlanAgentUnit(row, QStringLiteral("L/ha"));
    }

    TJobInfo m_JobInfo;
    TJobInfo *m_PreviousJobInfo = nullptr;
};

#endif
