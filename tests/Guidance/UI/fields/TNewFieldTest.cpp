#include "ControllerConsole.h"

#include "FeatureQueries.h"
#include "FsyncSpy.h"
#include "TGuidanceInfoProxy.h"
#include "TIdleSteeringLink.h"
#include "TMessageDialog.h"
#include "TNewField.h"
#include "TPropertyWidget.h"
#include "FeatureNumbers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <memory>

namespace {


class TEngagedLink : public TIdleSteeringLink
{
public:
    bool IsEngaged() const override { return true; }
};

// The new field window over a console whose internal drive holds the clients Acme (farms
// Hill with field North, and Vale) and Bare (no farm), and whose active field is
// Acme/Hill/North.
class TNewFieldTest : public ControllerConsole
{
protected:
    void SetUp() override
    {
        ControllerConsole::SetUp();
        // The fields' tree of the console's own mode, whatever a test before left.
        TSystemSettingsProxy().SetCFFRoot(QString());
        for (const char *folder : {"Clients/Acme/Hill/North", "Clients/Acme/Vale", "Clients/Bare"})
            ASSERT_TRUE(QDir(m_Drive.path()).mkpath(QLatin1String(folder)));
        m_Config.SetParam(EParamID(12713), QStringLiteral("Acme"), false);
        m_Config.SetParam(EParamID(12714), QStringLiteral("Hill"), false);
        m_Config.SetParam(EParamID(12715), QStringLiteral("North"), false);
    }

    void TearDown() override
    {
        m_Window.reset();
        SetAppFeatures(nullptr);
        ControllerConsole::TearDown();
    }

    TNewField &Open(bool management = true)
    {
        Build(management ? std::set<int> {ClientFarmFeature} : std::set<int> {});
        SetAppFeatures(m_Features.get());
        m_Window = std::make_unique<TNewField>(nullptr);
        m_Window->MakeSystemConnections();
        m_Window->ShowWindow(false);
        return *m_Window;
    }

    // The pick list's entries.
    static QStringList Options(const TPropertyWidget *row) { return row->GetProperties().Options.values(); }

    static void Pick(TPropertyWidget *row, const QString &entry)
    {
        row->OnEditProperty();
        row->ChooseOption(Options(row).indexOf(entry));
    }

    static void Type(TPropertyWidget *row, const QString &text)
    {
        row->OnEditProperty();
        row->EnterText(text);
    }

    std::unique_ptr<TNewField> m_Window;
};

} // namespace

// The rows start from the active client, farm and field; the client list offers "New..."
// and the clients in order, and OK at once finds the active field there already.
TEST_F(TNewFieldTest, OpensOnTheActiveFieldAndOkAtOnceFindsItExists)
{
    TNewField &window = Open();
    EXPECT_EQ(window.GetTitle(), QStringLiteral("New Field"));
    EXPECT_EQ(Options(window.GetClientRow()), QStringList({"New...", "Acme", "Bare"}));
    EXPECT_EQ(Options(window.GetFarmRow()), QStringList({"New...", "Hill", "Vale"}));
    EXPECT_EQ(window.GetClientRow()->GetPropertyValue(), QStringLiteral("Acme"));
    EXPECT_EQ(window.GetFieldRow()->GetPropertyValue(), QStringLiteral("North"));
    EXPECT_TRUE(m_Controller->IsJobFieldOrTaskDataOperationActive());
    EXPECT_FALSE(TGuidanceInfoProxy().IsEngageAllowed());

    window.OnOk();
    EXPECT_TRUE(window.isVisible());
    ASSERT_NE(window.GetMessageDialog(), nullptr);
    EXPECT_EQ(window.GetMessageDialog()->GetTitle(), QStringLiteral("Field Exists"));
    EXPECT_EQ(window.GetMessageDialog()->GetMessage(), QStringLiteral("This field already exists."));

    window.OnCancel();
    EXPECT_FALSE(m_Controller->IsJobFieldOrTaskDataOperationActive());
    EXPECT_TRUE(TGuidanceInfoProxy().IsEngageAllowed());
}

// Picking the stored client keeps farm and field; another client empties them, and a
// client without farms turns the farm row into a text entry.
TEST_F(TNewFieldTest, AChangeOfClientCascadesToFarmAndField)
{
    TNewField &window = Open();
    Pick(window.GetClientRow(), QStringLiteral("Acme"));
    EXPECT_EQ(window.GetFarmName(), QStringLiteral("Hill"));
    EXPECT_EQ(window.GetFieldName(), QStringLiteral("North"));

    Pick(window.GetClientRow(), QStringLiteral("Bare"));
    EXPECT_EQ(window.GetClientName(), QStringLiteral("Bare"));
    EXPECT_TRUE(window.GetFarmName().isEmpty());
    EXPECT_TRUE(window.GetFieldName().isEmpty());
    EXPECT_EQ(window.GetFarmRow()->GetPropertyType(), int(TPropertyWidget::TextProperty));
    EXPECT_EQ(window.GetFarmRow()->GetShownValue(), QStringLiteral("<Create New>"));
    EXPECT_TRUE(window.GetFarmRow()->isEnabled());
    EXPECT_FALSE(window.GetFieldRow()->isEnabled());

    Pick(window.GetClientRow(), QStringLiteral("Acme"));
    Pick(window.GetFarmRow(), QStringLiteral("Vale"));
    EXPECT_EQ(window.GetFarmName(), QStringLiteral("Vale"));
    EXPECT_TRUE(window.GetFieldName().isEmpty());
    EXPECT_TRUE(window.GetFieldRow()->isEnabled());
}

// "New..." opens a text entry at once; a typed client without farm folders gets a farm
// text entry; abandoning a new farm brings the farm pick list back.
TEST_F(TNewFieldTest, NewEntriesAreTypedAndAbandoningThemRestoresThePickList)
{
    TNewField &window = Open();
    Pick(window.GetClientRow(), QStringLiteral("New..."));
    EXPECT_EQ(window.GetClientRow()->GetPropertyType(), int(TPropertyWidget::TextProperty));
    EXPECT_TRUE(window.GetClientRow()->IsEditorOpen());
    window.GetClientRow()->EnterText(QStringLiteral("Zed"));
    EXPECT_EQ(window.GetClientName(), QStringLiteral("Zed"));
    EXPECT_EQ(window.GetFarmRow()->GetPropertyType(), int(TPropertyWidget::TextProperty));
    EXPECT_EQ(window.GetFarmRow()->GetShownValue(), QStringLiteral("<Create New>"));

    Pick(window.GetClientRow(), QStringLiteral("Acme"));
    Pick(window.GetFarmRow(), QStringLiteral("New..."));
    ASSERT_TRUE(window.GetFarmRow()->IsEditorOpen());
    window.GetFarmRow()->CancelEditing();
    EXPECT_EQ(window.GetFarmRow()->GetPropertyType(), int(TPropertyWidget::ListProperty));
    EXPECT_EQ(Options(window.GetFarmRow()), QStringList({"New...", "Hill", "Vale"}));
}

// A new field under a free name becomes the active one; the same name under another farm
// is free; an invalid name is an incomplete selection.
TEST_F(TNewFieldTest, OkMakesTheNewFieldActiveOrSaysWhyNot)
{
    TNewField &window = Open();
    Pick(window.GetClientRow(), QStringLiteral("Acme"));
    Pick(window.GetFarmRow(), QStringLiteral("Vale"));
    Type(window.GetFieldRow(), QStringLiteral("North"));
    window.OnOk();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_Config.GetParam(EParamID(12714)).toString(), QStringLiteral("Vale"));
    EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString(), QStringLiteral("North"));

    const struct
    {
        const char *client;
        const char *farm;
        const char *field;
        int result;
    } cases[] = {
        {"Acme", "Hill", "North", TNewField::FieldExists}, {"Acme", "Hill", "", TNewField::IncompleteSelection},
        {"Acme", "Hi.ll", "South", TNewField::IncompleteSelection},
        {"..", "Acme", "Hill", TNewField::IncompleteSelection},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TNewField::CreateField(QLatin1String(c.client), QLatin1String(c.farm), QLatin1String(c.field)),
                  c.result)
            << c.client << "/" << c.farm << "/" << c.field;

    window.ShowWindow(false);
    window.ShowMessage(TNewField::IncompleteSelection);
    EXPECT_EQ(window.GetMessageDialog()->GetTitle(), QStringLiteral("Incomplete Selection"));
}

// A field is on the drive from the moment it is made: its folder, and those of a new
// client and farm on the way, each made with its parent's entry on the medium, so that a
// flag set next has its place and Select Field lists the field at once. A folder that
// cannot be made (a file or a link on the way) refuses the field, tells the log and keeps
// the field in use.
TEST_F(TNewFieldTest, ANewFieldsFolderIsMadeAtOnceOrTheFieldIsRefused)
{
    TNewField &window = Open();
    const QString clients = m_Drive.filePath(QStringLiteral("Clients"));
    const struct
    {
        const char *client;
        const char *farm;
        QStringList synced;
    } made[] = {
        {"Acme", "Vale", {clients + "/Acme/Vale"}},
        {"Cole", "Top", {clients, clients + "/Cole", clients + "/Cole/Top"}},
    };
    for (const auto &c : made) {
        SCOPED_TRACE(c.client);
        FsyncSpy::Reset();
        ASSERT_EQ(TNewField::CreateField(c.client, c.farm, QStringLiteral("South")), TNewField::FieldCreated);
        const QString folder = QStringLiteral("%1/%2/%3/South").arg(clients, c.client, c.farm);
        EXPECT_TRUE(QFileInfo(folder).isDir());
        for (const QString &parent : c.synced)
            EXPECT_TRUE(FsyncSpy::WasSynced(parent)) << parent.toStdString();
        EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString().toStdString(), "South");
        EXPECT_EQ(TNewField::CreateField(c.client, c.farm, QStringLiteral("South")), TNewField::FieldExists);
    }

    QDir outside(m_Temp.filePath(QStringLiteral("outside")));
    ASSERT_TRUE(outside.mkpath(QStringLiteral(".")));
    ASSERT_TRUE(TestSupport::WriteFile(clients + "/Acme/Plain", "not a farm"));
    ASSERT_TRUE(QFile::link(outside.path(), clients + "/Acme/Link"));
    for (const char *farm : {"Plain", "Link"}) {
        SCOPED_TRACE(farm);
        EXPECT_EQ(TNewField::CreateField(QStringLiteral("Acme"), farm, QStringLiteral("West")),
                  TNewField::FieldNotMade);
        EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString().toStdString(), "South") << "the field in use went";
        const QString folder = clients + "/Acme/" + farm + "/West";
        ASSERT_FALSE(m_Log.GetEntries().isEmpty());
        EXPECT_EQ(m_Log.GetEntries().last().message.toStdString(),
                  ("The new field's folder cannot be written to " + folder).toStdString());
    }
    EXPECT_TRUE(outside.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) << "made through the link";

    window.ShowMessage(TNewField::FieldNotMade);
    EXPECT_EQ(window.GetMessageDialog()->GetTitle().toStdString(), "Field Not Created");
}

// Without client and farm management only the field row is offered, and OK waits for a
// field name.
TEST_F(TNewFieldTest, WithoutClientAndFarmManagementOnlyTheFieldIsAsked)
{
    m_Config.SetParam(EParamID(12715), QString(), false);
    TNewField &window = Open(false);
    EXPECT_FALSE(window.GetClientRow()->isVisible());
    EXPECT_FALSE(window.GetFarmRow()->isVisible());
    EXPECT_TRUE(window.GetFieldRow()->isVisible());
    EXPECT_FALSE(window.GetOkButton()->isEnabled());
    Type(window.GetFieldRow(), QStringLiteral("South"));
    EXPECT_TRUE(window.GetOkButton()->isEnabled());
    window.OnOk();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_Config.GetParam(EParamID(12715)).toString(), QStringLiteral("South"));
}

// While the vehicle steers itself no row opens, and the steering restriction says why.
TEST_F(TNewFieldTest, RowsRefuseEditsWhileSteeringIsEngaged)
{
    TNewField &window = Open();
    TEngagedLink engaged;
    TSteeringAPI *const link = m_Controller->m_steeringAPI;
    m_Controller->m_steeringAPI = &engaged;
    window.GetFieldRow()->OnEditProperty();
    m_Controller->m_steeringAPI = link;
    EXPECT_FALSE(window.GetFieldRow()->IsEditorOpen());
    bool told = false;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<TMessageDialog *>(widget); dialog && dialog->isVisible())
            told = told || dialog->GetMessage().contains(QStringLiteral("Auto-Steering is engaged"));
    }
    EXPECT_TRUE(told);
}
