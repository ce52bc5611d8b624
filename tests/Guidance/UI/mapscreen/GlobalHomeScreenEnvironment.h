#ifndef GLOBALHOMESCREENENVIRONMENT_H
#define GLOBALHOMESCREENENVIRONMENT_H

#include "FeatureQueries.h"
#include "MapScreenEnvironment.h"
#include "TDashboard.h"
#include "TDashboardBlock.h"
#include "TGlobalHomeScreenManager.h"
#include "TSoundPlayer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

// The map screen with a dashboard of one block, the core console's feature and an
// internal drive in a temporary folder; managers are made on it as the test needs, the
// first one being the one its windows talk to.
class TGlobalHomeScreenEnvironment : public TMapScreenEnvironment
{
public:
    explicit TGlobalHomeScreenEnvironment(int screenHeight = 480)
        : TMapScreenEnvironment(800, screenHeight)
        , m_SavedDrive(qgetenv("AGTERM_INTERNAL_DRIVE"))
    {
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toUtf8());
        m_Features.available = {0};
        SetAppFeatures(&m_Features);
        m_Screen.SetDashboard(m_Dashboard);
        m_Dashboard->RegisterBlock(m_Block, EParamID(13710));
        m_Screen.SetSoundPlayer(&m_Sound);
    }

    ~TGlobalHomeScreenEnvironment()
    {
        m_Managers.clear();
        m_Screen.SetSoundPlayer(nullptr);
        SetAppFeatures(nullptr);
        qputenv("AGTERM_INTERNAL_DRIVE", m_SavedDrive);
    }

    TGlobalHomeScreenManager &NewManager()
    {
        m_Managers.emplace_back(new TGlobalHomeScreenManager);
        TGlobalHomeScreenManager &manager = *m_Managers.back();
        manager.SetClock([this] { return m_Now; });
        return manager;
    }

    QString Folder() const { return TGlobalHomeScreenManager::GetFolderPath(); }
    QString File(const QString &name) const { return Folder() + name; }

    // Saves count new screens described "Screen 1", "Screen 2", ...
    static void SaveScreens(TGlobalHomeScreenManager &manager, int count)
    {
        for (int i = 0; i < count; ++i)
            manager.OnSaveGlobalHomeScreen(manager.GetCount(), QStringLiteral("Screen %1").arg(manager.GetCount() + 1));
    }

    static void ProcessEvents()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir m_Drive;
    QByteArray m_SavedDrive;
    TChosenFeatures m_Features;
    TDashboard *m_Dashboard = new TDashboard;
    TDashboardBlock *m_Block = new TDashboardBlock(m_Dashboard);
    TSoundPlayer m_Sound;
    qint64 m_Now = 0;
    std::vector<std::unique_ptr<TGlobalHomeScreenManager>> m_Managers;
};

#endif
