/*
 * Walks the wizard that makes an implement for an ISOBUS ECU, from the type page to the result
 * page, and inspects the profiles it leaves on the drive. The fixture gives the wizard an ECU with
 * one device named "Boomer", and the tests then press its buttons as an operator would. Most types
 * lead straight to the name; type 4 goes by way of a list of factory vehicles and is stored as a
 * vehicle with an implement file beside it. The type chosen therefore also decides which folder a
 * name must be unique in.
 */
#include "ControllerConsole.h"

#include "ECU.h"
#include "IsoNames.h"
#include "TListControl.h"
#include "TMessageDialog.h"
#include "TNewISOImplementWizard.h"
#include "TParamPeeker.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"

#include <QButtonGroup>
#include <QDir>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>

#include <memory>

namespace {

// The raw NAME of a sprayer (device class 6) of maker 99, as the bus carries it.
QByteArray SprayerName()
{
    return TestSupport::NameOnTheBus(TestSupport::IsoName(6, 99, 2, 1234));
}

using TestSupport::StoredName;

// The ECU is handed to the wizard as a bare pointer, so it has to outlive the wizard; TearDown
// resets the wizard first. SetEcu() comes before the window is shown, as the name page takes its
// proposal from the ECU's device.
class TNewISOImplementWizardTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        Build({0});
        m_Ecu = std::make_unique<Implement_control::ECU>(SprayerName());
        m_Ecu->add_device(1, QStringLiteral("Boomer"));
        m_Wizard = std::make_unique<TNewISOImplementWizard>(nullptr);
        m_Wizard->Setup();
        m_Wizard->SetEcu(m_Ecu.get());
        m_Wizard->ShowWindow(false);
    }

    void TearDown() override
    {
        m_Wizard.reset();
        TSystemSettingsProxy().SetActiveImplement(QString());
        // The self-propelled sprayer is stored as a vehicle, so the active vehicle is cleared
        // along with the active implement.
        TSystemSettingsProxy().SetActiveVehicle(QString());
        ControllerConsole::TearDown();
    }

    // Cleaned so that paths can be compared as plain strings with those the wizard reports.
    QString Drive(const QString &relative) const { return QDir::cleanPath(m_Drive.path()) + "/" + relative; }
    static void WriteProfile(const QString &path, int vehicleType)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The temporary QSettings writes its file when it is destroyed at the end of the
        // statement, so the profile is on the drive when the function returns.
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("Parameters/12917"), vehicleType);
    }
    static QVariant Stored(const QString &path, int id) { return TParamPeeker(path).GetParam(EParamID(id)); }

    // The history ends with the page now showing.
    int Current() const { return m_Wizard->GetHistory().back(); }
    void Next() { m_Wizard->GetNextButton()->click(); }
    void PressType(int id) { m_Wizard->GetTypePage()->GetButtonGroup()->button(id)->click(); }
    void EnterName(const QString &name) { m_Wizard->GetNamePage()->GetNameEntry()->EnterText(name); }

    std::unique_ptr<Implement_control::ECU> m_Ecu;
    std::unique_ptr<TNewISOImplementWizard> m_Wizard;
};

TEST_F(TNewISOImplementWizardTest, TheECUsImplementProfileHoldsItsNameAndMask)
{
    EXPECT_EQ(m_Wizard->GetTitle(), QStringLiteral("Create New ISOBUS Implement"));
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("Choose Implement Type"));
    QDir().mkpath(Drive("Implements/Taken"));
    // A folder with a profile inside is what makes the name "Taken" count as used.
    QSettings(Drive("Implements/Taken/Taken.ini"), QSettings::IniFormat).setValue("Parameters/0", 0);

    // No press: Rigid, straight to the name, which starts as the pool's designator.
    Next();
    EXPECT_EQ(Current(), TNewISOImplementWizard::NamePageId);
    EXPECT_EQ(m_Wizard->GetNamePage()->GetNameEntry()->GetPropertyValue(), QStringLiteral("Boomer"));

    // A taken name is told at once and stops Next, but the field keeps what was typed.
    EnterName(QStringLiteral("Taken"));
    TMessageDialog *invalid = m_Wizard->GetNamePage()->GetInvalidNameDialog();
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(invalid->GetTitle(), QStringLiteral("Invalid Name"));
    EXPECT_EQ(invalid->GetMessage(), QStringLiteral("'Taken' already exists. Please enter a unique name."));
    EXPECT_EQ(m_Wizard->GetField(QStringLiteral("name")).toString(), QStringLiteral("Taken"));
    Next();
    EXPECT_EQ(Current(), TNewISOImplementWizard::NamePageId);
    // Next raises a refusal of its own with the same text as the dialog shown on entry.
    ASSERT_NE(m_Wizard->GetRefusalDialog(), nullptr);
    EXPECT_EQ(m_Wizard->GetRefusalDialog()->GetMessage(), invalid->GetMessage());

    EnterName(QStringLiteral("Boomer"));
    Next();
    EXPECT_EQ(Current(), TNewISOImplementWizard::CreationPageId);
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("Implement Created"));
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("'Boomer' was created successfully."));
    // isHidden() is true only for a button hidden on its own account, not because its window is.
    // With the implement made, there is no way back and nothing to cancel.
    EXPECT_TRUE(m_Wizard->GetPreviousButton()->isHidden());
    EXPECT_TRUE(m_Wizard->GetCancelButton()->isHidden());

    const QString profile = Drive("Implements/Boomer/Boomer.ini");
    const quint64 name = StoredName(SprayerName());
    const struct
    {
        int id;
        QVariant value;
    } stored[] = {
        {6565, 1}, {6564, 0}, {6580, 3}, {0, 0}, {6578, 2},
        {6566, QString::number(name)}, {6567, QString::number(TNewISOImplementWizard::ISONameMask)},
    };
    // Compared as text, since the NAME and its mask are stored as decimal strings and the other
    // values as numbers. The row's id is printed on failure.
    for (const auto &entry : stored)
        EXPECT_EQ(Stored(profile, entry.id).toString(), entry.value.toString()) << entry.id;
    EXPECT_EQ(QDir::cleanPath(m_Wizard->GetCreatedImplement().m_implementProfilePath), profile);

    // Another profile created while the wizard holds one is not taken over.
    TImplementInfo other;
    other.m_name = QStringLiteral("Elsewhere");
    ASSERT_TRUE(m_Controller->CreateImplementFromInfo(other, nullptr));
    EXPECT_EQ(m_Wizard->GetCreatedImplement().m_name, QStringLiteral("Boomer"));
}

TEST_F(TNewISOImplementWizardTest, ASelfPropelledSprayerStartsFromAFactoryVehicle)
{
    // Five models are laid out and two qualify. Under Acme, Rover 40 has vehicle type 4 and is
    // listed, Tractor has type 1 and Bare has no profile, so both drop out. Under Other, the
    // profile belongs to the make, and Homebuilt is listed without one of its own.
    WriteProfile(Drive("FactoryVehicles/Acme/Rover 40/Profile.ini"), 4);
    WriteProfile(Drive("FactoryVehicles/Acme/Tractor/Profile.ini"), 1);
    WriteProfile(Drive("FactoryVehicles/Other/Profile.ini"), 2);
    QDir().mkpath(Drive("FactoryVehicles/Other/Homebuilt"));
    QDir().mkpath(Drive("FactoryVehicles/Acme/Bare"));
    QDir().mkpath(Drive("Implements/Boomer"));
    // Makes "Boomer" a taken name among the implements but not among the vehicles, which separates
    // the two name checks further down.
    QSettings(Drive("Implements/Boomer/Boomer.ini"), QSettings::IniFormat).setValue("Parameters/0", 0);

    PressType(4);
    Next();
    ASSERT_EQ(Current(), TNewISOImplementWizard::VehiclePageId);
    TListControl *list = m_Wizard->GetVehiclePage()->GetList();
    ASSERT_EQ(list->GetItemCount(), 2) << "sprayers, and every model of the make \"Other\"";
    EXPECT_EQ(list->GetItemText(0), QStringLiteral("Acme: Rover 40"));
    EXPECT_EQ(list->GetItemText(1), QStringLiteral("Other: Homebuilt"));
    // The first row is already chosen before anything is tapped.
    EXPECT_EQ(m_Wizard->GetField(QStringLiteral("vehicleTemplate")).toString(),
              Drive("FactoryVehicles/Acme/Rover 40/Profile.ini"));
    // Homebuilt has no profile, so the one in its make's folder becomes the template.
    list->ReleaseOnRow(1);
    EXPECT_EQ(m_Wizard->GetField(QStringLiteral("vehicleTemplate")).toString(),
              Drive("FactoryVehicles/Other/Profile.ini"));

    // Back to the type: another choice skips the vehicles again.
    m_Wizard->GetPreviousButton()->click();
    PressType(0);
    Next();
    EXPECT_EQ(Current(), TNewISOImplementWizard::NamePageId);
    EXPECT_FALSE(m_Wizard->GetNamePage()->IsValid()) << "an implement is named after the implement folders";
    m_Wizard->GetPreviousButton()->click();
    PressType(4);
    Next();
    // Row 1 was tapped earlier, so the choice is moved back to Rover 40, whose profile the checks
    // at the end expect.
    list->ReleaseOnRow(0);
    Next();
    // "Boomer" was refused as an implement a few steps earlier and is accepted here, because
    // nothing under Vehicles has that name yet.
    EXPECT_TRUE(m_Wizard->GetNamePage()->IsValid()) << "a vehicle is named after the vehicle folders";
    Next();
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("Implement Created"));
    const QString vehicle = Drive("Vehicles/Boomer/Boomer.ini");
    // The 4 is carried over from Rover 40's profile.
    EXPECT_EQ(Stored(vehicle, 12917).toInt(), 4);
    EXPECT_EQ(Stored(vehicle, 12923).toDouble(), 0.0);
    // The implement's settings sit in a second file in the vehicle's folder. Parameter 0 holds the
    // type pressed, 4, where the Rigid implement of the first test has 0.
    EXPECT_EQ(Stored(Drive("Vehicles/Boomer/SPSprayerImplement.ini"), 6565).toInt(), 1);
    EXPECT_EQ(Stored(Drive("Vehicles/Boomer/SPSprayerImplement.ini"), 0).toInt(), 4);
}

TEST_F(TNewISOImplementWizardTest, WithoutAVehicleTemplateNothingIsCreated)
{
    // No factory vehicles are laid out on the drive here, so the list on the next page stays
    // empty.
    PressType(4);
    Next();
    EXPECT_EQ(m_Wizard->GetVehiclePage()->GetList()->GetItemCount(), 0);
    // An empty list does not block Next: this press goes on to the name page and the following one
    // tries the creation, which fails.
    Next();
    Next();
    EXPECT_EQ(m_Wizard->GetStepTitle(), QStringLiteral("Implement Creation Failed"));
    EXPECT_EQ(m_Wizard->GetInstructionText(), QStringLiteral("'Boomer' could not be created."));
    // The failure leaves no folder behind.
    EXPECT_FALSE(QFileInfo::exists(Drive("Vehicles/Boomer")));
    QSignalSpy ok(m_Wizard.get(), &TWindow::Ok);
    m_Wizard->GetOkButton()->click();
    // OK is still announced after a failure, so whoever listens has to look at the created
    // implement, whose path is empty here.
    EXPECT_EQ(ok.count(), 1);
    EXPECT_TRUE(m_Wizard->GetCreatedImplement().m_implementProfilePath.isEmpty());
}

} // namespace
