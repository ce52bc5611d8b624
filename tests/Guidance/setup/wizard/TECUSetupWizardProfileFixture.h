#ifndef TECUSETUPWIZARDPROFILEFIXTURE_H
#define TECUSETUPWIZARDPROFILEFIXTURE_H

#include "TECUSetupWizardFixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

// The wizard whose configuration goes to an implement profile of a temporary folder.
class TECUSetupWizardProfileTest : public TECUSetupWizardTest
{
protected:
    void SetUp() override
    {
        TECUSetupWizardTest::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        m_Config.SetProfilePath(TConfigManager::ImplementProfile,
                                m_Folder.filePath(QStringLiteral("Implement/Implement.ini")));
    }

    // One case of a table with a configuration, a new profile and a wizard of its own, so
    // that what the case does not write reads as not stored.
    void InOwnConfiguration(const std::function<void(TConfigManager &)> &run)
    {
        const QString profile = m_Folder.filePath(QStringLiteral("Case/Case.ini"));
        QFile::remove(profile);
        TConfigManager config;
        config.SetProfilePath(TConfigManager::ImplementProfile, profile);
        ConfigManager = &config;
        m_Wizard.reset();
        Open();
        run(config);
        m_Wizard.reset();
        ConfigManager = &m_Config;
    }

    QTemporaryDir m_Folder;
};

#endif
