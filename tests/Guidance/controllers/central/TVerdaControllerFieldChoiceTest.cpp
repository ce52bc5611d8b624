#include "PatternConsole.h"

#include "TTaskDataHelper.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSettings>

#include <functional>

namespace {

// A console working in field North (its job Wheat open, its guideline "First pass" and its
// project lines in use) whose operator chooses field South.
class TVerdaControllerFieldChoice : public PatternConsole
{
protected:
    // The client/farm/field tree of the internal drive, whatever a test before left.
    void SetUp() override
    {
        PatternConsole::SetUp();
        TSystemSettingsProxy().SetCFFRoot(QString());
    }

    void TearDown() override
    {
        PatternConsole::TearDown();
        TSystemSettingsProxy().SetActiveProjectLinesShapeFile(QString());
    }

    QString Field(const QString &name) const { return m_Drive.filePath(QStringLiteral("Clients/C/F/") + name); }

    void WorkInNorth()
    {
        const QString north = Field(QStringLiteral("North"));
        TestSupport::WriteFile(north + "/North.ini", "[General]\n");
        WriteABLine(QStringLiteral("First pass"), 10.0, 200.0);
        TestSupport::WriteFile(north + "/Jobs/Wheat/Wheat.ini", "[General]\n");
        TestSupport::WriteFile(north + "/ProjectLines/Tram/Tram.shp", "lines");
        TSystemSettingsProxy settings;
        settings.SetActiveFieldPath(north + "/North.ini");
        settings.SetActiveABLine(QStringLiteral("First pass"));
        settings.SetActiveJob(QStringLiteral("Wheat"));
        settings.SetActiveProjectLinesShapeFile(QStringLiteral("Tram"));
        m_Config.SetParam(EParamID(12713), QStringLiteral("C"), false);
        m_Config.SetParam(EParamID(12714), QStringLiteral("F"), false);
        m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
        m_Controller->ReloadField();
    }

    // Every file below the folder with its content.
    static QStringList Tree(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files.append(file + ": " + QString::fromUtf8(TestSupport::ReadFile(file).toHex()));
        }
        files.sort();
        return files;
    }
};

// Whichever way the field is chosen (the field chooser, New Field, Find Field and Quick
// Start end in SetActiveTaskData; task data in its helper), what belonged to the field
// left is let go of: its job is not restored into the field chosen, its guideline and
// shapefiles are no longer in use, and nothing is written under it afterwards. A
// guideline, a flag and a job made next are stored under the field chosen, and the next
// start finds them there.
TEST_F(TVerdaControllerFieldChoice, WhatIsMadeAfterAFieldIsChosenIsStoredUnderIt)
{
    const struct
    {
        const char *name;
        std::function<void(TVerdaController &)> choose;
    } cases[] = {
        {"the field chooser", [](TVerdaController &c) { c.SetActiveTaskData("C", "F", "South"); }},
        {"task data", [](TVerdaController &) { TTaskDataHelper::LoadJobForClientFarmField("C", "F", "South", "", true); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_Drive.filePath(QStringLiteral("Clients"))).removeRecursively();
        m_Controller = std::make_unique<TVerdaController>();
        WorkInNorth();
        const QString north = Field(QStringLiteral("North"));
        const QString south = Field(QStringLiteral("South"));
        ASSERT_TRUE(QDir().mkpath(south));

        // Leaving the field stores what is in use there.
        c.choose(*m_Controller);
        const QStringList before = Tree(north);
        TSystemSettingsProxy settings;
        EXPECT_EQ(settings.GetActiveFieldPath().toStdString(), (south + "/South.ini").toStdString());
        EXPECT_EQ(settings.GetActiveJobFolder().toStdString(), "") << "the job left is restored in the new field";
        EXPECT_EQ(settings.GetActiveABLinePath().toStdString(), "");
        EXPECT_EQ(settings.GetActiveProjectLinesShapeFile().toStdString(), "");
        EXPECT_FALSE(m_Config.GetProfilePath(TConfigManager::JobProfile).startsWith(north + "/"))
            << "the job's parameters would be written into the job left";

        // Made after the choice, by name as the operator names them: the same names as
        // in the field left.
        m_Controller->NewABLine(QStringLiteral("First pass"));
        m_Controller->NewFlagPoint();
        TVerdaController::StoreFlagPoints();
        settings.SetActiveJob(QStringLiteral("Wheat"));
        m_Controller->RestoreJob(true);
        m_Controller->StoreActiveData();
        m_Controller.reset();

        EXPECT_EQ(Tree(north).join('\n').toStdString(), before.join('\n').toStdString())
            << "something was written under the field left";
        EXPECT_TRUE(QFileInfo::exists(south + "/ABLines/First pass/First pass.ini"));
        EXPECT_TRUE(QFileInfo::exists(south + "/FlagPoints.txt"));
        const QSettings stored(m_Drive.filePath(TSystemSettingsProxy::SettingsFileName), QSettings::IniFormat);
        EXPECT_EQ(stored.value("Active/FieldPath").toString().toStdString(), (south + "/South.ini").toStdString());
        EXPECT_EQ(stored.value("Active/JobFolder").toString().toStdString(), (south + "/Jobs/Wheat").toStdString());
        EXPECT_EQ(stored.value("Active/ABLinePath").toString().toStdString(),
                  (south + "/ABLines/First pass/First pass.ini").toStdString());

        // The next start takes them up in the field chosen.
        m_Controller = std::make_unique<TVerdaController>();
        m_Controller->ReloadField();
        EXPECT_EQ(m_Config.GetProfilePath(TConfigManager::JobProfile).toStdString(),
                  (south + "/Jobs/Wheat/Wheat.ini").toStdString());
        EXPECT_EQ(Tree(north).join('\n').toStdString(), before.join('\n').toStdString());
    }
}

// Choosing the field in use again keeps its job and guideline.
TEST_F(TVerdaControllerFieldChoice, TheFieldInUseChosenAgainKeepsItsItems)
{
    WorkInNorth();
    m_Controller->SetActiveTaskData("C", "F", "North");
    TSystemSettingsProxy settings;
    const QString north = Field(QStringLiteral("North"));
    EXPECT_EQ(settings.GetActiveJobFolder().toStdString(), (north + "/Jobs/Wheat").toStdString());
    EXPECT_EQ(settings.GetActiveABLinePath().toStdString(), (north + "/ABLines/First pass/First pass.ini").toStdString());
    EXPECT_EQ(settings.GetActiveProjectLinesShapeFile().toStdString(), "Tram");
}

} // namespace
