#ifndef TREMOTEVIEWFIXTURE_H
#define TREMOTEVIEWFIXTURE_H

#include "TAppConfigurationFeatureFilterInterface.h"
#include "TAppFeatures.h"
#include "TBrandSpecifics.h"
#include "TCheckedSettings.h"
#include "TConfigManager.h"
#include "TRemoteValidation.h"
#include "TRemoteValidationManager.h"
#include "TTestXDisplay.h"
#include "TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

// A feature set of the test's choice on a console of one brand.
class TBrandedFeatures : public TAppFeatures
{
public:
    explicit TBrandedFeatures(std::set<int> available, int brand = TBrandSpecifics::BrandBelvor)
        : TAppFeatures(nullptr, &m_BrandSpecifics, nullptr)
        , m_BrandSpecifics(0, brand, 0)
        , m_Available(std::move(available))
    {
    }
    bool IsAvailable(EFeature feature) const override { return m_Available.count(feature) != 0; }
    bool IsEnabled(EFeature feature) const override { return IsAvailable(feature); }

private:
    TBrandSpecifics m_BrandSpecifics;
    std::set<int> m_Available;
};

// A console's system tree for the remote view: the internal drive with the profile folder
// and the salt, a process folder and program folder, an X display of the test's own as the
// remote display (empty, so nothing unknown is on it) and the configuration store.
class RemoteViewFixture : public ::testing::Test
{
protected:
    struct SProfile
    {
        bool dashboard = false;
        bool miniView = false;
        bool fullView = false;
        QString program = QStringLiteral("agapp");
        QString brands = QString::number(TBrandSpecifics::BrandBelvor);
        QList<bool> selected {};
        // The salted digest the program file must have where the file is checked.
        QString digest = QString(40, QLatin1Char('0'));
    };

    static void SetUpTestSuite() { s_Display = new TTestXDisplay; }
    static void TearDownTestSuite()
    {
        delete s_Display;
        s_Display = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_Display->IsRunning());
        TRemoteValidationManager::SetDisplayName(s_Display->GetName());
        ConfigManager = &m_Config;
    }
    void TearDown() override
    {
        ConfigManager = nullptr;
        TRemoteValidationManager::SetDisplayName(QString());
    }

    QString ProfileFolder() const { return m_Root.filePath(QStringLiteral("media/internal/RemoteView")); }

    void WriteProfile(const QString &fileName, const SProfile &profile)
    {
        TCheckedSettings file(ProfileFolder() + QLatin1Char('/') + fileName);
        file.setValue(QStringLiteral("Parameters/13730"), profile.dashboard);
        file.setValue(QStringLiteral("Parameters/13728"), profile.miniView);
        file.setValue(QStringLiteral("Parameters/13729"), profile.fullView);
        file.setValue(QStringLiteral("Parameters/13731"), profile.program);
        file.setValue(QStringLiteral("Parameters/13732"), profile.digest);
        file.setValue(QStringLiteral("Parameters/13734"), profile.brands);
        for (int n = 0; n < profile.selected.size(); ++n)
            file.setValue(QStringLiteral("Parameters/%1").arg(13735 + n), profile.selected.at(n));
        file.sync();
        // A full disk shows here, not as a profile the manager cannot find.
        ASSERT_EQ(file.status(), QSettings::NoError) << fileName.toStdString();
    }
    bool StoredSelection(int uid, int n) const
    {
        TCheckedSettings file(ProfileFolder() + QStringLiteral("/%1.ini").arg(uid));
        return file.value(QStringLiteral("Parameters/%1").arg(13735 + n)).toBool();
    }
    // The program of uid runs as its check expects.
    void RunProgram(int pid, const QString &program = QStringLiteral("agapp"))
    {
        const QByteArray commandLine = "/usr/bin/" + program.toLatin1() + '\0' + "-display" + '\0' + RemoteDisplay() + '\0';
        ASSERT_TRUE(TestSupport::WriteFile(m_Root.filePath(QStringLiteral("proc/%1/cmdline").arg(pid)), commandLine));
    }

    inline static TTestXDisplay *s_Display = nullptr;
    QTemporaryDir m_Root;
    TestSupport::SystemRootGuard m_RootGuard {m_Root.path()};
    TConfigManager m_Config;
};

#endif
