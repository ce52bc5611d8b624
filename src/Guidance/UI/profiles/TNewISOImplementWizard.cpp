/*
 * Implements a wizard whose pages share their answers through four named fields instead of calling
 * each other. SetEcu fills the fields from an ECU, the type, vehicle and name pages change them,
 * and the creation page gathers them into one TImplementInfo for the controller. The controller
 * reports the new profile by signal, and Finish may then ask for it to be loaded. Fields must be
 * registered before a page reads them, and they are reset for each ECU so that no answer carries
 * over.
 */
#include "TNewISOImplementWizard.h"

#include "ConsoleNumbers.h"
#include "IsoEcuClassification.h"
#include "ScreenGlobals.h"
#include "SharedPixmapId.h"
#include "TConsoleEvents.h"
#include "TFactoryVehicleInfo.h"
#include "TListControl.h"
#include "TMessageDialog.h"
#include "TParamPeeker.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TSystemSettings.h"
#include "TVerdaController.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

const QString ImplementField = QStringLiteral("implement");
const QString ImplementTypeField = QStringLiteral("implementType");
const QString VehicleTemplateField = QStringLiteral("vehicleTemplate");
const QString NameField = QStringLiteral("name");

constexpr EParamID NewISOImplementWizardControllerTypeParam = EParamID(6565);
constexpr EParamID ProfileVersionParam = EParamID(6578);
constexpr EParamID ControlCapabilityParam = EParamID(6580);
constexpr int CurrentProfileVersion = 2;
// One value serves as implement type, hitch type and vehicle type: it is compared with the type
// field and with a template's VehicleTypeParam, and written as both. The numberings must keep
// agreeing on 4.
constexpr int SPSprayerType = 4;
constexpr int VehicleNameKind = 3;
constexpr int ImplementNameKind = 5;
constexpr SharedPixmapId CheckedTypeBackground = SharedPixmapId(6);

struct SImplementType
{
    // Used as button id and as field value, and written to the profile as HitchTypeParam, so
    // renumbering would change what new profiles store.
    int id;
    const char *label;
    // Also becomes the button's object name.
    const char *icon;
};

// In the order of the button grid.
const SImplementType NewISOImplementWizardImplementTypes[] = {
    {0, QT_TRANSLATE_NOOP("TImplementTypePage", "Rigid"), "RigidImplementType"},
    {2, QT_TRANSLATE_NOOP("TImplementTypePage", "Pivot"), "PivotImplementType"},
    {3, QT_TRANSLATE_NOOP("TImplementTypePage", "Front"), "FrontImplementType"},
    {1, QT_TRANSLATE_NOOP("TImplementTypePage", "Double Pivot"), "DoublePivotImplementType"},
    {4, QT_TRANSLATE_NOOP("TImplementTypePage", "SP Sprayer"), "SPSprayerVehicleType"},
};

// Sorted by name without regard to case, which fixes the order of the vehicle list. A folder that
// does not exist gives an empty list.
QFileInfoList SubFolders(const QString &folder)
{
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase);
}

} // namespace

// --- Type page ---------------------------------------------------------------------

TImplementTypePage::TImplementTypePage(QWidget *parent)
    : TWizardPage(parent)
    , m_Buttons(new QButtonGroup(this))
{
    SetStepTitle(tr("Choose Implement Type"));
    m_Buttons->setExclusive(true);
    auto *grid = new QGridLayout(this);
    // A screen 272 high gets all five types in one row. Others get three columns: Double Pivot, at
    // index 3, goes to row 3 / 3 = 1, column 3 % 3 = 0.
    const int columns = SCREEN_HEIGHT == 272 ? 5 : 3;
    int index = 0;
    for (const SImplementType &type : NewISOImplementWizardImplementTypes) {
        auto *button = new TPushButton(this, type.id, tr(type.label));
        button->setObjectName(QString::fromLatin1(type.icon));
        button->setFixedSize(80, 80);
        button->setCheckable(true);
        button->SetBackgroundChecked(CheckedTypeBackground);
        button->SetIcon(QString::fromLatin1(type.icon), QSize(64, 64), true);
        // The wizard's ground is dark: the type's name needs a face of its own where its
        // picture is not among the resources.
        button->SetPictureStandIn(tr(type.label), TWizardWindow2::StandInFace, TWizardWindow2::StandInText);
        m_Buttons->addButton(button, type.id);
        grid->addWidget(button, index / columns, index % columns);
        ++index;
    }
    // Acts on the press, not on the release. Checking a button from code emits no press, so
    // InitialisePage can restore the choice without writing the field.
    connect(m_Buttons, &QButtonGroup::idPressed, this, &TImplementTypePage::OnButtonPressed);
}

void TImplementTypePage::OnButtonPressed(int id)
{
    SetField(ImplementTypeField, id);
}

void TImplementTypePage::InitialisePage()
{
    // After a reset the field is 0, which checks Rigid. An id without a button gives null and
    // leaves the checks alone.
    if (QAbstractButton *button = m_Buttons->button(GetField(ImplementTypeField).toInt()))
        button->setChecked(true);
}

// Only type 4 passes through the vehicle page; type 2, for example, goes from page 0 straight to
// page 2.
int TImplementTypePage::GetNextPageId()
{
    return GetField(ImplementTypeField).toInt() == SPSprayerType ? TNewISOImplementWizard::VehiclePageId
                                                                  : TNewISOImplementWizard::NamePageId;
}

// --- Vehicle page ------------------------------------------------------------------

TVehiclePage::TVehiclePage(QWidget *parent)
    : TWizardPage(parent)
    , m_List(new TListControl(this, QStringLiteral("VehicleTemplates")))
{
    SetStepTitle(tr("Choose Vehicle Template"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_List);
    connect(m_List, &TListControl::Click, this, &TVehiclePage::OnClicked);
}

void TVehiclePage::resizeEvent(QResizeEvent *event)
{
    m_List->SetListGeometry(0, 0, width(), height(), 0, false);
    TWizardPage::resizeEvent(event);
}

// Walks the factory folder two levels deep, make and then model, and lists the models that suit a
// sprayer. It runs again at each entry to the page, hence the Clear before the rows are added.
void TVehiclePage::InitialisePage()
{
    const QString profileName = QStringLiteral("Profile") + TSystemSettings::IniExtension;
    QList<TFactoryVehicleInfo> templates;
    for (const QFileInfo &make :
         SubFolders(TSystemSettings::GetInternalDrivePath() + TSystemSettings::FactoryVehiclesFolder)) {
        for (const QFileInfo &model : SubFolders(make.absoluteFilePath())) {
            QString profile;
            // A model folder without a profile file is no template; otherwise the call leaves the
            // file's path in profile.
            if (!FindFileInDirectory(model, profile, profileName))
                continue;
            // Keeps sprayer templates of any make, and every template of the make "Other" whatever
            // its type. A type 1 model under "Other" is listed, the same model under another make
            // is not.
            const int vehicleType = TParamPeeker(profile).GetParam(VehicleTypeParam).toInt();
            if (vehicleType != SPSprayerType && make.baseName() != QLatin1String("Other"))
                continue;
            TFactoryVehicleInfo info;
            info.m_Name = make.baseName() + QStringLiteral(": ") + model.baseName();
            info.m_Make = make.baseName();
            info.m_VehicleType = vehicleType;
            info.m_ProfilePath = profile;
            templates.append(info);
        }
    }
    m_List->Clear();
    for (const TFactoryVehicleInfo &info : qAsConst(templates)) {
        const int row = m_List->AddString(info.m_Name, 0, QString());
        // The row carries its whole record, so OnClicked finds the profile path without a second
        // list to keep in step.
        m_List->SetItemData(row, Qt::UserRole, QVariant::fromValue(info));
    }
    // Picks the first row and runs the click handler directly, so the field holds a template even
    // if the operator clicks nothing.
    if (m_List->GetItemCount() > 0) {
        m_List->SelectRow(0, true);
        OnClicked(0);
    }
}

void TVehiclePage::OnClicked(int index)
{
    // Cleared first, so a row without a record writes an empty path and not the one chosen before.
    m_Template.clear();
    const QVariant data = m_List->GetItemData(index, Qt::UserRole);
    if (data.canConvert<TFactoryVehicleInfo>())
        m_Template = data.value<TFactoryVehicleInfo>().m_ProfilePath;
    SetField(VehicleTemplateField, m_Template);
}

// --- Name page ---------------------------------------------------------------------

TProfileNamePage::TProfileNamePage(QWidget *parent)
    : TWizardPage(parent)
    , m_Entry(new TPropertyWidget(this, -1))
{
    SetStepTitle(tr("Set Profile Name"));
    auto *layout = new QVBoxLayout(this);
    m_Entry->SetPropertyName(tr("Profile Name"));
    m_Entry->SetTextRestriction(TPropertyWidget::FileNameRestriction);
    m_Entry->setMaxLength(32);
    layout->addWidget(m_Entry);
    connect(m_Entry, &TPropertyWidget::NewValue, this, &TProfileNamePage::OnNewValue);
}

// Starts from the name field, which holds the ECU's designator or the name entered earlier, and
// checks it at once so that IsValid is right before any edit.
void TProfileNamePage::InitialisePage()
{
    m_Valid = false;
    m_Message.clear();
    m_Entry->SetPropertyValue(GetField(NameField).toString());
    Validate();
}

void TProfileNamePage::Validate()
{
    // A sprayer is named as a vehicle (kind 3), any other type as an implement (kind 5), so the
    // type must be settled before this page checks a name.
    const int kind = GetField(ImplementTypeField).toInt() == SPSprayerType ? VehicleNameKind : ImplementNameKind;
    QString message;
    m_Valid = TVerdaController::ValidateNewName(m_Entry->GetPropertyValue(), kind, &message);
    if (!m_Valid)
        m_Message = message;
}

bool TProfileNamePage::IsValid()
{
    return m_Valid;
}

QString TProfileNamePage::GetValidationMessage()
{
    return m_Message;
}

void TProfileNamePage::OnNewValue()
{
    Validate();
    if (!m_Valid) {
        // Made at the first refusal and kept for later ones, with only its message replaced.
        if (!m_InvalidName)
            m_InvalidName = new TMessageDialog(GetWizard(), tr("Invalid Name"), QString(), TMessageDialog::OkDialog,
                                               false, QPixmap());
        m_InvalidName->SetMessage(m_Message);
        m_InvalidName->ShowWindow(false);
    }
    // Stored even when refused, so the entry shows the operator's text again on return; IsValid
    // still reports false.
    SetField(NameField, m_Entry->GetPropertyValue());
}

// --- Creation page -----------------------------------------------------------------

TImplementCreationPage::TImplementCreationPage(QWidget *parent)
    : TWizardPage(parent)
{
    SetCommitPage(true);
}

// Starts from a copy of what SetEcu stored, so the ECU's parameters are kept while name, type and
// template are added. Creation happens within this call, and its result decides the title and text
// shown.
void TImplementCreationPage::InitialisePage()
{
    TImplementInfo info = GetField(ImplementField).value<TImplementInfo>();
    info.m_name = GetField(NameField).toString();
    info.m_kind = GetField(ImplementTypeField).toInt();
    info.m_templatePath = GetField(VehicleTemplateField).toString();
    // For a sprayer the vehicle's parameters are set too; the implement's parameters below are set
    // for every type.
    if (info.m_kind == SPSprayerType) {
        info.m_vehicleParams.SetParam(VehicleTypeParam, SPSprayerType);
        ApplyImplementTypeOverrides(info.m_vehicleParams, SPSprayerType);
    }
    info.m_implementParams.SetParam(HitchTypeParam, info.m_kind);
    ApplyImplementTypeDefaults(info.m_implementParams, unsigned(info.m_kind));
    info.m_implementParams.SetParam(ProfileVersionParam, CurrentProfileVersion);
    // The controller's reason is for its log; the operator learns that it failed.
    QString error;
    // Without a controller nothing is called and the page reports a failure.
    const bool created = VerdaControllerPtr && VerdaControllerPtr->CreateImplementFromInfo(info, &error);
    if (created) {
        SetStepTitle(tr("Implement Created"));
        SetInstructionText(tr("'%1' was created successfully.").arg(info.m_name));
    } else {
        SetStepTitle(tr("Implement Creation Failed"));
        SetInstructionText(tr("'%1' could not be created.").arg(info.m_name));
    }
}

// --- The wizard --------------------------------------------------------------------

TNewISOImplementWizard::TNewISOImplementWizard(QWidget *parent)
    : TWizardWindow2(parent)
{
    // Qt must know the type by name to carry it in the queued call that Finish makes.
    qRegisterMetaType<TImplementInfo>();
    for (const QString &field : {ImplementField, ImplementTypeField, VehicleTemplateField, NameField})
        RegisterField(field);
}

// Restart comes last because it needs the pages in place. The unique connection keeps a repeated
// Setup from delivering each created implement twice.
void TNewISOImplementWizard::Setup()
{
    SetTitle(tr("Create New ISOBUS Implement"));
    TWizardWindow2::Setup();
    m_TypePage = new TImplementTypePage(nullptr);
    m_VehiclePage = new TVehiclePage(nullptr);
    m_NamePage = new TProfileNamePage(nullptr);
    m_CreationPage = new TImplementCreationPage(nullptr);
    AddPage(TypePageId, m_TypePage);
    AddPage(VehiclePageId, m_VehiclePage);
    AddPage(NamePageId, m_NamePage);
    AddPage(CreationPageId, m_CreationPage);
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::ImplementCreated, this,
                &TNewISOImplementWizard::SetCreatedImplement, Qt::UniqueConnection);
    Restart();
}

// Clearing the created implement also lets SetCreatedImplement accept a profile again, since it
// ignores reports while a path is held. The load-after-create choice is not touched.
void TNewISOImplementWizard::ResetFields()
{
    SetField(ImplementField, QVariant::fromValue(TImplementInfo()));
    SetField(ImplementTypeField, 0);
    SetField(VehicleTemplateField, QString());
    SetField(NameField, QString());
    m_CreatedImplement = TImplementInfo();
}

// A null ECU leaves a blank wizard; otherwise the ECU is summarised here and the summary overload
// does the rest.
void TNewISOImplementWizard::SetEcu(Implement_control::ECU *ecu)
{
    if (!ecu) {
        SetupIfRequired();
        ResetFields();
        return;
    }
    SetEcu(SummariseEcu(ecu));
}

void TNewISOImplementWizard::SetEcu(const SIsoEcuSummary &ecu)
{
    SetupIfRequired();
    ResetFields();
    // A NAME of 0 identifies no ECU, so the fields stay blank.
    if (ecu.name == 0)
        return;
    TImplementInfo info;
    // Without a designator the name stays empty for the operator to fill in.
    if (!ecu.designator.isEmpty())
        SetField(NameField, ecu.designator);
    info.m_implementParams.SetParam(NewISOImplementWizardControllerTypeParam, ISOBUSController);
    info.m_implementParams.SetParam(ImplementKindParam, ecu.kind);
    ApplyISOFunctionDefaults(info.m_implementParams, ecu.kind);
    info.m_implementParams.SetParam(ControlCapabilityParam, ecu.capability);
    SetISONameParams(info.m_implementParams, ecu.name, ISONameMask);
    SetField(ImplementField, QVariant::fromValue(info));
    // Goes back to the start only now that the fields are filled, so the pages read this ECU's
    // values.
    Restart();
}

void TNewISOImplementWizard::SetLoadAfterCreate(bool load)
{
    m_LoadAfterCreate = load;
}

void TNewISOImplementWizard::SetCreatedImplement(TImplementInfo implement)
{
    // The first profile created after a reset is the wizard's, whatever another screen
    // creates while the wizard is open.
    if (!m_CreatedImplement.m_implementProfilePath.isEmpty())
        return;
    m_CreatedImplement = implement;
}

// Asks for a load only if the caller wanted one, a creation was reported and the profile is really
// a file on disk.
void TNewISOImplementWizard::Finish()
{
    if (!m_LoadAfterCreate || m_CreatedImplement.m_implementProfilePath.isEmpty()
        || !QFileInfo(m_CreatedImplement.m_implementProfilePath).isFile())
        return;
    if (TConsoleEvents *events = TConsoleEvents::Instance())
        QMetaObject::invokeMethod(events, "OnRequestLoadImplement", Qt::QueuedConnection,
                                  Q_ARG(TImplementInfo, m_CreatedImplement));
    // The queued call holds its own copy of the implement, so clearing the member here does not
    // empty what will be loaded.
    ResetFields();
}
