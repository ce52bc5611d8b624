/*
 * Points the global configuration and feature set at members of the fixture and undoes this after
 * each test. Helpers set and read parameters, record writes, register a terminal screen and list
 * which page rows are shown.
 */
#ifndef SYSTEMPAGEFIXTURE_H
#define SYSTEMPAGEFIXTURE_H

#include "FeatureQueries.h"
#include "InlineEditActions.h"
#include "TConfigManager.h"
#include "TEditProperty.h"
#include "TFixedFeatures.h"
#include "TInlineEdit.h"
#include "TLocalTime.h"
#include "TParamWriteRecorder.h"
#include "TScreenNavigator.h"
#include "TUnitAbbreviations.h"
#include "TVerdaController.h"
#include "TVirtualTerminal.h"

#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A system settings page on a console whose configuration, features and clock the test
// sets; the central controller is the one the pages reach.
class SystemPageTest : public ::testing::Test, protected InlineEditActions
{
protected:
    void SetUp() override
    {
        ConfigManager = &m_Config;
        TUnitAbbreviations::Initialize();
        SetAppFeatures(&m_Features);
    }
    void TearDown() override
    {
        // Screen 11 exists only if the test registered the terminal. Removing it keeps the
        // registration from leaking into the next test.
        if (TScreenNavigator::GetScreen(11))
            TScreenNavigator::RemoveScreen(11);
        // The globals point to members that die with the fixture, so they are cleared first. The
        // time offset is static and would otherwise carry over.
        SetAppFeatures(nullptr);
        ConfigManager = nullptr;
        TLocalTime::SetOffset(0);
    }

    void Set(int id, const QVariant &value) { m_Config.SetParam(EParamID(id), value, false); }
    QVariant Param(int id) const { return m_Config.GetParam(EParamID(id)); }
    void Listen(std::initializer_list<int> ids)
    {
        for (int id : ids)
            m_Recorder.Listen(m_Config, EParamID(id));
    }

    // The console's virtual terminal window, whose locale announcements the spy counts.
    std::unique_ptr<QSignalSpy> RegisterTerminal()
    {
        // The screen must be registered before the spy can connect to it, and announcements made
        // earlier are not counted.
        TScreenNavigator::AddScreen<TVirtualTerminal>(11, nullptr, static_cast<TAppUserLevels *>(nullptr));
        return std::make_unique<QSignalSpy>(static_cast<TVirtualTerminal *>(TScreenNavigator::GetScreen(11)),
                                            &TVirtualTerminal::LocaleChanged);
    }

    // Position in the list equals the row index, so hidden rows appear as false instead of being
    // skipped.
    static QList<bool> ShownRows(const TInlineEdit &page)
    {
        QList<bool> shown;
        for (int row = 0; row < page.GetPropertyCount(); ++row)
            shown << page.GetProperty(row)->Shown;
        return shown;
    }

    TConfigManager m_Config;
    TParamWriteRecorder m_Recorder;
    TVerdaController m_Controller;
    TFixedFeatures m_Features {{}};
};

#endif
