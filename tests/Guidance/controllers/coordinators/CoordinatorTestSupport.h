#ifndef COORDINATORTESTSUPPORT_H
#define COORDINATORTESTSUPPORT_H

#include "TConfigManager.h"
#include "TGPSInfoProxy.h"
#include "TUserLogAccessor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

// The configuration store and the user log that the coordinators and the proxies they
// read write to, and GPS information back in its start state afterwards.
class TCoordinatorEnvironment : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        UserLogAccessorPtr = &m_Log;
        TGPSInfoProxy().ClearReferenceData();
        TGPSInfoProxy().Reset();
    }

    void TearDown() override
    {
        TGPSInfoProxy().ClearReferenceData();
        TGPSInfoProxy().Reset();
        UserLogAccessorPtr = nullptr;
        ConfigManager = nullptr;
    }

    void SetParam(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }

    TConfigManager m_Config;
    TUserLogAccessor m_Log;
};

// Polls condition from a thread without an event loop of interest; answers condition().
inline bool WaitFor(const std::function<bool()> &condition)
{
    for (int i = 0; i < 500 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return condition();
}

#endif
