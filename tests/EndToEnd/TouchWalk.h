#ifndef TOUCHWALK_H
#define TOUCHWALK_H

#include "WalkedConsole.h"

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

namespace Walking {

// A walk of its own session (Walk::Session()), its pictures in a folder of that name,
// emptied first; skipped where a program it needs is missing.
template <class Walk, class Param>
class TouchWalk : public ::testing::TestWithParam<Param>
{
protected:
    void SetUp() override
    {
        ReadyToWalk(m_Build, Walk::Session(), m_Pictures);
    }

    // The console started, its notice acknowledged, its start alarms put away.
    void StartAtTheMap(TWalkedConsole &console)
    {
        ASSERT_TRUE(console.Start());
        AcknowledgeTheNotice(console, m_Pictures);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        HideTheStartAlarms(console, {QStringLiteral("Time not set")});
    }

    const QDir m_Build {QCoreApplication::applicationDirPath() + QStringLiteral("/..")};
    QDir m_Pictures;
};

} // namespace Walking

#endif
