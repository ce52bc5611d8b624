/*
 * Follows the creation of an implement from factory templates, from the setup menu to the stored
 * profile. The fixture writes templates as folders with a profile on the test drive, registers the
 * name entry as screen 30, and opens the page either through the setup window or by itself. A pick
 * in the first list may lead to an ECU question, a second list of drill templates, or both, before
 * the name entry appears; accepting the name writes the implement. The tests share the page
 * through TScreenNavigator, so a page opened repeatedly within one test carries its state along.
 * Parameters in the template profiles decide the route, and reading the finished implement's file
 * shows which template supplied a value.
 */
#include "ControllerConsole.h"

#include "SetupMenuPress.h"
#include "TFactoryTemplateECUSelect.h"
#include "TFileTemplateSelector.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TLabel.h"
#include "TNewFactoryImplement.h"
#include "TNewFile.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TSetupManager.h"

#include "FeatureQueries.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <map>

namespace new_factory_implement_test {

namespace {

// Reports engaged steering and is otherwise idle; the refusal test swaps it in around a single
// press of OK.
struct TEngagedSteering : TIdleSteeringLink
{
    bool IsEngaged() const override { return true; }
};

const QString NamePrompt = QStringLiteral("After you accept this dialog the system will be restarted.\n\n"
                                          "Please enter a name for the new implement:");
const QString DrillText = QStringLiteral(
    "To complete the new implement setup, you must now select a drill template for your implement.");

// The factory's implement templates on the console's internal drive, laid out as the
// factory ships them: a folder per template, its profile inside, below the part A and
// part B folders; the name entry and the page registered as the console has them.
class TNewFactoryImplementTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // The console's own implement control, factory implements and seeder.
        Build({0, 2, 8, 73});
        // Only a bare pointer is passed on, so TearDown sets it to null before the base fixture is
        // torn down.
        SetAppFeatures(m_Features.get());
        // NameEntry() casts whatever is registered under this number, so it must be a
        // TNewFileWithMessage.
        TScreenNavigator::AddScreen<TNewFileWithMessage>(30, nullptr);
    }

    void TearDown() override
    {
        // The page goes first: it may be the setup window's child.
        TScreenNavigator::RemoveAllScreens();
        m_Manager.reset();
        SetAppFeatures(nullptr);
        TSystemSettingsProxy().SetActiveImplement(QString());
        ControllerConsole::TearDown();
    }

    // A template folder below the part's factory folder (path relative to it) with a
    // profile of those parameters.
    QString Template(const QString &part, const QString &path, const std::map<int, QVariant> &parameters)
    {
        // Slashes in the path become nested folders, so "Seeders/Drill 6m" gives a template one
        // level down while "Drill 6m" sits at the top of the list.
        const QString folder = m_Drive.filePath(part + QLatin1Char('/') + path);
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString profile = folder + QStringLiteral("/Profile") + TSystemSettings::IniExtension;
        // Opening for writing creates the file, so a template without parameters still has an
        // empty profile. The temporary closes it at the end of the statement, before the
        // parameters are written.
        QFile(profile).open(QIODevice::WriteOnly);
        for (const auto &[id, value] : parameters)
            m_Config.SetParamInFile(EParamID(id), value, profile);
        return folder;
    }
    QString PartA(const QString &path, const std::map<int, QVariant> &parameters)
    {
        return Template(TSystemSettings::FactoryImplementsFolder, path, parameters);
    }
    QString PartB(const QString &path, const std::map<int, QVariant> &parameters)
    {
        return Template(TSystemSettings::FactoryImplementsPartBFolder, path, parameters);
    }

    // Setup > Implement > New > Factory, as the operator presses it.
    TNewFactoryImplement &OpenFromSetup()
    {
        m_Manager = std::make_unique<TSetupManager>(nullptr, nullptr, m_Features.get());
        m_Manager->Setup();
        // Registered only once, with the setup window as parent, so the manager has to exist by
        // now.
        if (!TScreenNavigator::GetScreen(TNewFactoryImplement::ScreenId))
            TScreenNavigator::AddScreen<TNewFactoryImplement>(TNewFactoryImplement::ScreenId, m_Manager.get());
        m_Manager->UpdateMenus();
        m_Manager->show();
        // These are EXPECTs because a fatal assertion can only be used in a function that returns
        // void.
        EXPECT_TRUE(PressSetupMenuItem(*m_Manager, "", "Implement"));
        EXPECT_TRUE(PressSetupMenuItem(*m_Manager, "ImplementMenu", "New"));
        EXPECT_TRUE(PressSetupMenuItem(*m_Manager, "NewImplementMenu", "Factory"));
        return *Page();
    }
    // The page shown without the setup window, for the cases past the menu.
    TNewFactoryImplement &Open()
    {
        if (!TScreenNavigator::GetScreen(TNewFactoryImplement::ScreenId))
            TScreenNavigator::AddScreen<TNewFactoryImplement>(TNewFactoryImplement::ScreenId, nullptr);
        // The page may still be up from an earlier call. Hiding it and the name entry first makes
        // ShowWindow() a real new showing and keeps an old name entry from satisfying a later
        // check.
        Page()->hide();
        NameEntry()->hide();
        Page()->ShowWindow(true);
        return *Page();
    }
    static TNewFactoryImplement *Page()
    {
        return static_cast<TNewFactoryImplement *>(TScreenNavigator::GetScreen(TNewFactoryImplement::ScreenId));
    }
    static TNewFileWithMessage *NameEntry()
    {
        return static_cast<TNewFileWithMessage *>(TScreenNavigator::GetScreen(30));
    }
    // Highlights the entry of the list shown and presses the page's OK.
    static void Pick(const QString &entry)
    {
        // Fetched before the press, since OK can switch the page from the implement templates to
        // the drill templates.
        TFileTemplateSelector *selector = Page()->GetActiveSelector();
        selector->SelectItem(entry, true);
        // Stops before OK is pressed if the entry is not in the list. A fatal failure here leaves
        // only Pick(); the calling test runs on.
        ASSERT_EQ(selector->GetSelectedItem(), entry);
        Page()->GetOkButton()->click();
    }
    // Control button 0 is Up. isVisibleTo() asks whether it would show with the page, so the
    // answer does not depend on the page itself being on screen.
    static bool UpShown() { return Page()->GetControlButton(0)->isVisibleTo(Page()); }
    QVariant Stored(const QString &implement, int id) const
    {
        // Read from the implement's own file, so the checks see what was written to the drive.
        return m_Config.GetParamFromFile(EParamID(id), TSystemSettingsProxy().GetImplementPathForName(implement, QString()));
    }

    // Made only by OpenFromSetup(); it stays null in tests that use Open().
    std::unique_ptr<TSetupManager> m_Manager;
};

} // namespace

// From the setup menu through the drill's templates and the ECU answer to the new
// implement, made from both templates.
TEST_F(TNewFactoryImplementTest, ADrillFromTheSetupMenuIsMadeFromBothTemplates)
{
    PartA(QStringLiteral("Sprayers/Boom 24"), {{0, 0}, {6564, 0}, {6565, 2}});
    // The values are chosen to be traceable: 0 comes back as the name entry's subtype, 72 is set
    // in this template alone, and 6571 is 2 here but 4 in the drill template, so the result tells
    // which of the two won.
    PartA(QStringLiteral("Seeders/Drill 6m"), {{0, 1}, {6564, 4}, {6565, 3}, {6568, 0}, {6571, 2}, {72, 7}});
    PartB(QStringLiteral("Seeder"), {{6571, 4}});
    // Starts from a selection that differs from the expected one, so the 3 and 0 checked after the
    // ECU answer must have been recorded by the page.
    m_Controller->SetTemplateSelection(0, -1);

    TNewFactoryImplement &page = OpenFromSetup();
    ASSERT_TRUE(page.isVisible());
    EXPECT_EQ(m_Manager->GetCurrentScreenId(), TNewFactoryImplement::ScreenId);
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Select New Implement Template"));
    EXPECT_EQ(page.GetActiveSelector(), page.GetPartASelector());
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed()) << "no engaging while the page is up";
    EXPECT_FALSE(UpShown());
    // A tap opens a folder of templates, Up goes back, and OK opens it as well.
    TFileTemplateSelector *templates = page.GetPartASelector();
    // Seeders holds only a subfolder with a profile, not a profile of its own, so it is opened
    // like a folder; the same tap on Drill 6m below must leave the path alone.
    templates->ReleaseOnRow(templates->GetIndexfromText(QStringLiteral("Seeders")));
    EXPECT_EQ(templates->GetPath(), QStringLiteral("Seeders"));
    EXPECT_TRUE(UpShown());
    templates->ReleaseOnRow(templates->GetIndexfromText(QStringLiteral("Drill 6m")));
    EXPECT_EQ(templates->GetPath(), QStringLiteral("Seeders")) << "a tap on a template only highlights it";
    EXPECT_FALSE(page.GetECUSelect()->isVisible());
    page.GetControlButton(0)->click();
    EXPECT_TRUE(templates->AtTopLevel());
    EXPECT_FALSE(UpShown());
    // Pick() ends with OK, which steps into a folder here and accepts a template a few lines
    // further on.
    Pick(QStringLiteral("Seeders"));
    EXPECT_EQ(templates->GetPath(), QStringLiteral("Seeders"));
    EXPECT_TRUE(UpShown());

    Pick(QStringLiteral("Drill 6m"));
    TFactoryTemplateECUSelect *ecu = page.GetECUSelect();
    ASSERT_TRUE(ecu->isVisible());
    EXPECT_EQ(ecu->GetUpperLabel()->text(), QStringLiteral("Please select the ECU you wish to load this template for:"));
    EXPECT_EQ(ecu->GetLowerLabel()->text(), DrillText);
    // The page behind the ECU window has already moved on to the drill templates, before the
    // question is answered.
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Select Template for Drill"));
    EXPECT_EQ(page.GetActiveSelector(), page.GetPartBSelector());
    EXPECT_FALSE(UpShown()) << "the drill templates start at their top";
    EXPECT_FALSE(page.GetDrillTemplateDialog()->isVisible()) << "the ECU window says it already";
    ecu->GetEcuTypeRow()->GetValueButton()->click();
    // This choice is recorded as ECU type 0. Leaving the row untouched gives 1, as the table in
    // the next test shows.
    ecu->GetEcuTypeRow()->ChooseOption(TFactoryTemplateECUSelect::VX3Option);
    ecu->GetOkButton()->click();
    EXPECT_FALSE(NameEntry()->isVisible()) << "the drill template comes first";
    EXPECT_EQ(m_Controller->m_templateKind, 3);
    EXPECT_EQ(m_Controller->m_templateEcuType, 0);

    // "None" stands ahead of the real templates, so going on without a drill template is always on
    // offer here.
    EXPECT_EQ(page.GetPartBSelector()->GetItemText(0), QStringLiteral("None"));
    Pick(QStringLiteral("Seeder"));
    TNewFileWithMessage *name = NameEntry();
    ASSERT_TRUE(name->isVisible());
    EXPECT_EQ(name->GetFileType(), int(TNewFile::ImplementTemplateKind));
    EXPECT_EQ(name->GetSubtype(), 1) << "the hitch type of the implement's template";
    // The proposed name joins the two folder names with an underscore.
    EXPECT_EQ(name->GetNameRow()->GetPropertyValue(), QStringLiteral("Drill 6m_Seeder"));
    EXPECT_TRUE(name->GetMessage().endsWith(NamePrompt)) << name->GetMessage().toStdString();

    // Accepts the proposed name unchanged; the new implement also becomes the active one.
    name->OnOk();
    EXPECT_EQ(TSystemSettingsProxy().GetActiveImplement(), QStringLiteral("Drill 6m_Seeder"));
    // 6564 and 72 come through from the implement's template. For 6571 the drill template is laid
    // over it, so 2 becomes 4.
    EXPECT_EQ(Stored(QStringLiteral("Drill 6m_Seeder"), 6564).toInt(), 4);
    EXPECT_EQ(Stored(QStringLiteral("Drill 6m_Seeder"), 72).toInt(), 7);
    EXPECT_EQ(Stored(QStringLiteral("Drill 6m_Seeder"), 6571).toInt(), 4) << "the drill template's settings";
    page.hide();
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
}

// Which templates ask for the ECU and which go on to the drill templates; those that do
// not ask record the Zephon answer.
TEST_F(TNewFactoryImplementTest, TheTemplateDecidesWhatComesBeforeTheName)
{
    // The rows show two separate decisions. The ECU is asked for with kind 4, controller 3 and
    // condition 0: Drill 9m fails on the controller, Drill 12m on the condition, Boom 24 on the
    // kind. The drill list follows with kind 4 and a template in the part B folder, whether or not
    // the ECU was asked for: Drill 4m gets both steps, Drill 9m only the list, and Boom 24
    // neither, although the folder is filled.
    const struct
    {
        const char *name;
        int kind;
        int controller;
        int condition;
        bool partB;
        bool asksEcu;
        bool drillTemplates;
    } cases[] = {
        {"Boom 24", 0, 3, 0, true, false, false},
        {"Drill 6m", 4, 3, 0, false, true, false},
        {"Drill 9m", 4, 2, 0, true, false, true},
        {"Drill 12m", 4, 3, 1, false, false, false},
        {"Drill 4m", 4, 3, 0, true, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The drive lasts for the whole test, so a drill template from an earlier row has to go.
        // Implement templates may pile up because their names differ.
        QDir(m_Drive.filePath(TSystemSettings::FactoryImplementsPartBFolder)).removeRecursively();
        // The profile is empty: its presence alone brings up the drill step.
        if (c.partB)
            PartB(QStringLiteral("Seeder"), {});
        PartA(QString::fromLatin1(c.name), {{0, 3}, {6564, c.kind}, {6565, c.controller}, {6568, c.condition}});
        // Clears the record of the previous row, so the 3 and 1 below must come from this pass.
        m_Controller->SetTemplateSelection(0, -1);
        TNewFactoryImplement &page = Open();
        Pick(QString::fromLatin1(c.name));

        TFactoryTemplateECUSelect *ecu = page.GetECUSelect();
        EXPECT_EQ(ecu->isVisible(), c.asksEcu);
        EXPECT_EQ(page.GetActiveSelector() == page.GetPartBSelector(), c.drillTemplates);
        // The reminder about drill templates appears in one place only: as a dialog of its own, or
        // as the lower label of the ECU window when that is shown.
        EXPECT_EQ(page.GetDrillTemplateDialog()->isVisible(), c.drillTemplates && !c.asksEcu);
        if (c.asksEcu) {
            EXPECT_EQ(ecu->GetLowerLabel()->isVisibleTo(ecu), c.drillTemplates);
            // Confirmed without choosing, so the preset answer is recorded, the same 1 that
            // templates without the question get.
            ecu->GetOkButton()->click();
        }
        EXPECT_EQ(m_Controller->m_templateKind, 3);
        EXPECT_EQ(m_Controller->m_templateEcuType, 1);
        // With drill templates to choose from, the name has to wait for the second pick.
        EXPECT_EQ(NameEntry()->isVisible(), !c.drillTemplates);
        if (c.drillTemplates) {
            Pick(QStringLiteral("None"));
            ASSERT_TRUE(NameEntry()->isVisible());
        }
        EXPECT_EQ(NameEntry()->GetNameRow()->GetPropertyValue(), QString::fromLatin1(c.name))
            << "no drill template, no second name";
        // Taken from parameter 0 of the template, which is 3 in every row.
        EXPECT_EQ(NameEntry()->GetSubtype(), 3);
        // Hidden for the next row, whose visibility checks would otherwise see this row's dialog.
        page.GetDrillTemplateDialog()->hide();
        page.hide();
    }
}

// "None" for the drill template makes the implement from its own template alone.
TEST_F(TNewFactoryImplementTest, NoDrillTemplateKeepsTheImplementsOwnSettings)
{
    // Controller 2 skips the ECU question, as for Drill 9m above, so the next pick is already in
    // the drill list.
    PartA(QStringLiteral("Drill 6m"), {{6564, 4}, {6565, 2}, {6571, 2}});
    PartB(QStringLiteral("Seeder"), {{6571, 4}});
    Open();
    Pick(QStringLiteral("Drill 6m"));
    // A drill template is chosen and then abandoned at the name entry, so the second round would
    // reveal a choice that was carried over.
    Pick(QStringLiteral("Seeder"));
    ASSERT_TRUE(NameEntry()->isVisible());
    NameEntry()->hide();
    // Back to the implement's templates when shown again; the drill templates are offered
    // again once the implement's is chosen.
    TNewFactoryImplement &page = Open();
    EXPECT_EQ(page.GetActiveSelector(), page.GetPartASelector());
    EXPECT_EQ(page.windowTitle(), QStringLiteral("Select New Implement Template"));
    Pick(QStringLiteral("Drill 6m"));
    Pick(QStringLiteral("None"));
    // "None" leaves an empty template rather than the Seeder of the first round.
    EXPECT_FALSE(page.GetPartBTemplate().exists());
    ASSERT_TRUE(NameEntry()->isVisible());
    NameEntry()->GetNameRow()->SetPropertyValue(QStringLiteral("Plain Drill"));
    NameEntry()->OnOk();
    // 2 is the implement template's own value; 4 would mean the Seeder had been mixed in.
    EXPECT_EQ(Stored(QStringLiteral("Plain Drill"), 6571).toInt(), 2);
}

// Nothing goes on while steering is engaged or for a template the console cannot run,
// and nothing is made of what lies outside the factory's template folders.
TEST_F(TNewFactoryImplementTest, RefusedTemplatesGoNoFurther)
{
    // Lies on the same drive but beside the factory folders, and serves as the target of both
    // links below.
    const QString outside = Template(QStringLiteral("elsewhere"), QStringLiteral("Secret"), {{6564, 0}});
    // One section more than the 64 the error message allows.
    PartA(QStringLiteral("Boom 120"), {{6572, 1}, {48, 65}});
    PartA(QStringLiteral("Boom 24"), {{6564, 0}});
    const QString linkedProfile = PartA(QStringLiteral("Linked profile"), {}) + QStringLiteral("/Profile.ini");
    // PartA() has just written a real profile there, and QFile::link() does not replace an
    // existing file.
    QFile::remove(linkedProfile);
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/Profile.ini"), linkedProfile));
    // Here the template folder itself is the link, while the case before has a real folder with a
    // linked profile.
    ASSERT_TRUE(QFile::link(outside, m_Drive.filePath(TSystemSettings::FactoryImplementsFolder + QStringLiteral("/Linked"))));
    const struct
    {
        const char *entry;
        bool engaged;
        const char *error;
    } cases[] = {
        {"Boom 24", true, nullptr},
        {"Boom 120", false, "Console supports a maximum of 64 sections"},
        {"Linked profile", false, nullptr},
        {"Linked", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        TNewFactoryImplement &page = Open();
        // Local to the pass, so the controller's own link is put back straight after the pick,
        // before this object ends.
        TEngagedSteering engaged;
        TSteeringAPI *steering = m_Controller->m_steeringAPI;
        if (c.engaged)
            m_Controller->m_steeringAPI = &engaged;
        // Pick() also checks that the entry can be selected, so the linked templates are expected
        // in the list and refused only on OK.
        Pick(QString::fromLatin1(c.entry));
        m_Controller->m_steeringAPI = steering;
        EXPECT_FALSE(NameEntry()->isVisible());
        EXPECT_FALSE(page.GetECUSelect()->isVisible());
        // Staying at the top level also means that the linked folder was not opened for browsing.
        EXPECT_TRUE(page.GetPartASelector()->AtTopLevel());
        EXPECT_FALSE(page.GetPartATemplate().exists());
        // Only the template with too many sections brings up this dialog; the other three cases
        // leave it hidden.
        EXPECT_EQ(page.GetErrorDialog()->isVisible(), c.error != nullptr);
        if (c.error) {
            EXPECT_EQ(page.GetErrorDialog()->GetTitle(), QStringLiteral("Operation not allowed"));
            EXPECT_EQ(page.GetErrorDialog()->GetMessage(), QString::fromLatin1(c.error));
            page.GetErrorDialog()->hide();
        }
    }
}

} // namespace new_factory_implement_test
