/*
 * Checks what the field controllers share beyond their own object: the global pointers that hold
 * while a controller exists, the region cache that moves into the worker thread, and the levelling
 * adapter that is one object for all callers.
 */
#include "TAppliedRateManager.h"
#include "TBoundaryController.h"
#include "TGPSQualityManager.h"
#include "TGuidelineController.h"
#include "TJobController.h"
#include "TLLAdapter.h"
#include "TWorkerThread.h"

#include <gtest/gtest.h>

TEST(FieldControllerGlobalsTest, EachControllerPublishesItselfWhileItExists)
{
    {
        TBoundaryController boundary(nullptr);
        TGuidelineController guideline(nullptr);
        TJobController job(nullptr);
        TAppliedRateManager appliedRate;
        TGPSQualityManager gpsQuality;
        EXPECT_EQ(BoundaryControllerPtr, &boundary);
        EXPECT_EQ(GuidelineControllerPtr, &guideline);
        EXPECT_EQ(JobControllerPtr, &job);
        EXPECT_EQ(AppliedRateManagerPtr, &appliedRate);
        EXPECT_EQ(GPSQualityManagerPtr, &gpsQuality);
    }
    // The block above has ended the controllers' lives, so each pointer must have been cleared on
    // destruction.
    EXPECT_EQ(BoundaryControllerPtr, nullptr);
    EXPECT_EQ(GuidelineControllerPtr, nullptr);
    EXPECT_EQ(JobControllerPtr, nullptr);
    EXPECT_EQ(AppliedRateManagerPtr, nullptr);
    EXPECT_EQ(GPSQualityManagerPtr, nullptr);
}

TEST(FieldControllerGlobalsTest, TheRegionCacheMovesIntoTheWorkerThread)
{
    TWorkerThread worker(QStringLiteral("MainWorkerThread"));
    worker.start();
    {
        TBoundaryController boundary(nullptr);
        boundary.SetWorkerThread(&worker);
        EXPECT_EQ(boundary.GetWorkerThread(), &worker);
        EXPECT_EQ(boundary.GetInclusionRegionCache()->thread(), worker.thread());
        // Without this check the one above would also pass if the worker object itself lived in
        // the test's thread.
        EXPECT_NE(boundary.GetInclusionRegionCache()->thread(), QThread::currentThread());
    }
    // The controller went out of scope while the worker was still running. Stop comes before wait,
    // which holds the test until the thread has ended.
    worker.Stop();
    worker.wait();
}

TEST(FieldControllerGlobalsTest, TheLevellingAdapterIsOneObjectThatKeepsTheLegalAnswer)
{
    TLLAdapter *adapter = TLLAdapter::Instance();
    EXPECT_EQ(TLLAdapter::Instance(), adapter);
    adapter->SetLegalAcknowledged(true);
    EXPECT_TRUE(TLLAdapter::Instance()->IsLegalAcknowledged());
    // The adapter outlives this test, so the answer is left at false for whatever runs next in the
    // process.
    adapter->SetLegalAcknowledged(false);
    EXPECT_FALSE(TLLAdapter::Instance()->IsLegalAcknowledged());
}
