/*
 * Drives the page that starts a new vehicle from a factory template, together with the type
 * chooser, the name entry and the restart warning it leads to. The fixture keeps a template tree
 * in a temporary directory that the environment names as the internal drive, and lends its own
 * configuration, controller and features to the globals for the length of a test. A test writes
 * templates, sets the console's current parameters, picks entries level by level and looks at
 * which screen came up. The creation is played by setting the active vehicle and emitting the
 * controller's signal, after which the files on the drive are checked.
 */
#include "TNewVehicle.h"

#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFileTemplateSelector.h"
#include "TFixedFeatures.h"
#include "TNewFile.h"
#include "TPropertyWidget.h"
#include "TRestartWarningMessage.h"
#include "TScreenNavigator.h"
#include "TSystemSettings.h"
#include "TSystemSettingsProxy.h"
#include "TVehicleType.h"
#include "TVerdaController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A factory template tree on a temporary internal drive, the type chooser and the name
// entry registered as the console has them.
class NewVehicleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Drive.isValid());
        // The environment belongs to the whole process, so the earlier value is kept for TearDown
        // to put back.
        m_PreviousDrive = qgetenv("AGTERM_INTERNAL_DRIVE");
        qputenv("AGTERM_INTERNAL_DRIVE", m_Drive.path().toLocal8Bit());
        ConfigManager = &m_Config;
        m_Controller.m_featureManager = &m_Features;
        m_AppFeatures.SetBrand(&m_Brand);
        SetAppFeatures(&m_AppFeatures);
        // Screens are found by their id: NameEntry and TypeChooser look up the same two ids, and
        // TearDown has to remove both.
        TScreenNavigator::AddScreen<TVehicleType>(TVehicleType::ScreenId, nullptr);
        TScreenNavigator::AddScreen<TNewFile>(29, nullptr);
    }
    void TearDown() override
    {
        // The page goes while the screens and globals from SetUp still stand. The globals are
        // cleared afterwards because they point to members of this fixture, which die soon after.
        m_Page.reset();
        TScreenNavigator::RemoveScreen(29);
        TScreenNavigator::RemoveScreen(TVehicleType::ScreenId);
        SetAppFeatures(nullptr);
        m_Controller.m_featureManager = nullptr;
        ConfigManager = nullptr;
        qputenv("AGTERM_INTERNAL_DRIVE", m_PreviousDrive);
    }
    // A template folder below the factory folder, its profile of the vehicle type.
    void Template(const QString &path, int vehicleType)
    {
        // For "Other/Generic" the profile becomes Other/Generic/Profile plus the ini extension,
        // below the factory folder.
        const QString folder = m_Drive.path() + QLatin1Char('/') + TSystemSettings::FactoryVehiclesFolder + QLatin1Char('/') + path;
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/Profile") + TSystemSettings::IniExtension;
        // Opening for writing creates the file or empties an old one, and the temporary QFile
        // closes it at the end of the statement, before the parameter is written.
        QFile(file).open(QIODevice::WriteOnly);
        m_Config.SetParamInFile(EParamID(12917), vehicleType, file);
    }
    // Replaces the page of an earlier call, so a reference returned before is dead afterwards. The
    // list is read again once the page shows, to take in the templates the test has written.
    TNewVehicle &Open()
    {
        m_Page = std::make_unique<TNewVehicle>(nullptr);
        m_Page->ShowWindow(true);
        m_Page->GetSelector()->RefreshList();
        return *m_Page;
    }
    // Highlights the entry and presses OK.
    void Pick(const QString &entry)
    {
        // One call handles one level of the tree, so a template in a folder takes two. If the
        // entry isn't the selected one, the assertion leaves the helper before OK can act on
        // something else.
        TFileTemplateSelector *selector = m_Page->GetSelector();
        selector->SelectItem(entry, true);
        ASSERT_EQ(selector->GetSelectedItem(), entry);
        m_Page->OnOk();
    }
    TNewFile *NameEntry() const { return qobject_cast<TNewFile *>(TScreenNavigator::GetScreen(29)); }
    TVehicleType *TypeChooser() const
    {
        return qobject_cast<TVehicleType *>(TScreenNavigator::GetScreen(TVehicleType::ScreenId));
    }
    static TMessageDialog *ShownWarning()
    {
        // The warning is looked for among all top-level windows, and only a visible one counts,
        // since a closed dialog may live on hidden. Null means that nothing is being asked.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<TRestartWarningMessage *>(widget);
            if (dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    // Members die in reverse order, so the page goes first and the drive's folder last; m_Features
    // takes the address of m_Config and therefore comes after it.
    QTemporaryDir m_Drive;
    QByteArray m_PreviousDrive;
    TConfigManager m_Config;
    TVerdaController m_Controller;
    TFeatureManager m_Features {&m_Config, nullptr, nullptr, nullptr};
    TBrandSpecifics m_Brand {0, 0, 0};
    TFixedFeatures m_AppFeatures {{0, 2}};
    std::unique_ptr<TNewVehicle> m_Page;
};

TEST_F(NewVehicleTest, AnOtherTemplateAsksForTheTypeOnceAndTheProfileGetsIt)
{
    Template(QStringLiteral("Other/Generic"), 0);
    TNewVehicle &page = Open();
    Pick(QStringLiteral("Other"));
    Pick(QStringLiteral("Generic"));
    EXPECT_TRUE(page.IsOtherTemplateSelected());
    ASSERT_TRUE(TypeChooser()->isVisible());
    EXPECT_FALSE(page.isVisible());
    // Chosen twice, the name entry is prepared once per choice.
    page.ShowWindow(true);
    Pick(QStringLiteral("Generic"));
    // The template was written with type 0, so the 2 found later in the name entry and in
    // parameter 12917 can only stem from this choice.
    TypeChooser()->SetCurrentType(2);
    // The spy starts after both picks, so it counts just the signal that OK sends.
    QSignalSpy chosen(TypeChooser(), SIGNAL(VehicleTypeSelected(EVehicleType)));
    TypeChooser()->OnOk();
    EXPECT_EQ(chosen.count(), 1);
    ASSERT_TRUE(NameEntry()->isVisible());
    EXPECT_EQ(NameEntry()->GetFileType(), TNewFile::VehicleKind);
    EXPECT_EQ(NameEntry()->GetSubtype(), 2);
    EXPECT_NE(NameEntry()->GetNameRow()->GetPropertyValue(), QStringLiteral("Generic")) << "no template name is offered";
    NameEntry()->hide();

    // The controller names the new vehicle; its profile comes from the template.
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Mine"));
    m_Config.SetParam(EParamID(12717), QStringLiteral("Old"), false);
    // No event loop runs between this signal and the checks, so the profile has to be in place
    // when emit returns.
    emit m_Controller.NewVehicleCreated();
    const QString profile = m_Drive.path() + QLatin1Char('/') + TSystemSettings::VehiclesFolder + QStringLiteral("/Mine/Mine")
                            + TSystemSettings::IniExtension;
    EXPECT_TRUE(QFileInfo(profile).isFile());
    EXPECT_EQ(m_Config.GetParam(EParamID(12917)).toInt(), 2);
}

TEST_F(NewVehicleTest, WithOneVehicleTypeAnOtherTemplateIsAnyTemplate)
{
    m_Brand.SetSupportedNewVehicleTypes({2});
    // Here Other is itself a template and not a folder of templates, so a single pick completes
    // the choice. The brand's only type is 2, but the template's 1 is the one kept.
    Template(QStringLiteral("Other"), 1);
    TNewVehicle &page = Open();
    Pick(QStringLiteral("Other"));
    EXPECT_FALSE(page.IsOtherTemplateSelected());
    EXPECT_FALSE(TypeChooser()->isVisible());
    ASSERT_TRUE(NameEntry()->isVisible());
    EXPECT_EQ(NameEntry()->GetSubtype(), 1) << "the template's own type";
    EXPECT_EQ(NameEntry()->GetNameRow()->GetPropertyValue(), QStringLiteral("Other"));
}

TEST_F(NewVehicleTest, LeavingOrBecomingASelfPropelledSprayerAsksFirst)
{
    // Leaving type 4 warns with controller 1 but not with 2, becoming type 4 warns with controller
    // 2, and staying at type 0 doesn't warn.
    const struct
    {
        int currentType;
        int controller;
        int templateType;
        bool warns;
    } cases[] = {
        {4, 2, 0, false},
        {4, 1, 0, true},
        {0, 2, 4, true},
        {0, 1, 0, false},
    };
    for (const auto &c : cases) {
        // The three numbers are packed into one for the trace: current type 4, controller 1 and
        // template type 0 give 410.
        SCOPED_TRACE(c.currentType * 100 + c.controller * 10 + c.templateType);
        Template(QStringLiteral("Make/Model"), c.templateType);
        m_Config.SetParam(EParamID(12917), c.currentType, false);
        m_Config.SetParam(EParamID(6565), c.controller, false);
        // Reset to -1 in each pass, so that the controller's number found after OK was written by
        // this case.
        m_Config.SetParam(EParamID(6579), -1, false);
        // The name entry is a registered screen that outlives the page, so it would still be
        // showing from the pass before.
        NameEntry()->hide();
        Open();
        Pick(QStringLiteral("Make"));
        Pick(QStringLiteral("Model"));
        TMessageDialog *warning = ShownWarning();
        ASSERT_EQ(warning != nullptr, c.warns);
        // Either the warning or the name entry comes up, not both; the name entry follows once the
        // warning is answered with OK.
        EXPECT_EQ(NameEntry()->isVisible(), !c.warns);
        if (warning) {
            EXPECT_EQ(warning->GetTitle(), QStringLiteral("Operation May Require Restart"));
            warning->OnOk();
            EXPECT_EQ(m_Config.GetParam(EParamID(6579)).toInt(), c.controller);
            EXPECT_TRUE(NameEntry()->isVisible());
        }
    }
}

TEST_F(NewVehicleTest, ASelfPropelledSprayerBringsItsImplementFile)
{
    Template(QStringLiteral("Sprayers/Boom"), 4);
    // The implement file lies in Sprayers, beside the template folder Boom and not inside it.
    const QString implement = m_Drive.path() + QLatin1Char('/') + TSystemSettings::FactoryVehiclesFolder
                              + QStringLiteral("/Sprayers/") + TSystemSettings::SPSprayerImplementFileName;
    QFile(implement).open(QIODevice::WriteOnly);
    m_Config.SetParam(EParamID(12917), 4, false);
    m_Config.SetParam(EParamID(6565), 2, false);
    TNewVehicle &page = Open();
    Pick(QStringLiteral("Sprayers"));
    Pick(QStringLiteral("Boom"));
    // Whether a warning comes is left open here; if one does, it is answered so that the name
    // entry is reached either way.
    if (TMessageDialog *warning = ShownWarning())
        warning->OnOk();
    ASSERT_TRUE(NameEntry()->isVisible());
    NameEntry()->hide();
    TSystemSettingsProxy().SetActiveVehicle(QStringLiteral("Self"));
    QSignalSpy implementCreated(&m_Controller, SIGNAL(NewImplementCreated()));
    emit m_Controller.NewVehicleCreated();
    const QString copy = m_Drive.path() + QLatin1Char('/') + TSystemSettings::VehiclesFolder + QStringLiteral("/Self/")
                         + TSystemSettings::SPSprayerImplementFileName;
    ASSERT_TRUE(QFileInfo(copy).isFile());
    // The source file was created empty, so the 4 was written during the creation and not merely
    // copied.
    EXPECT_EQ(m_Config.GetParamFromFile(EParamID(0), copy).toInt(), 4);
    EXPECT_EQ(implementCreated.count(), 1);
    EXPECT_EQ(page.GetTemplate().fileName(), QStringLiteral("Boom"));
}

} // namespace
