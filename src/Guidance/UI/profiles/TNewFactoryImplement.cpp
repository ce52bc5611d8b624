/*
 * Lets the operator pick a factory template for a new implement and, for a drill, a second
 * template to go with it. Two selectors share one place on the page; the visible one is the one
 * that Up, a click and OK act on. OnOk checks the choice before the selector takes it over, and
 * the TemplateSelected signals carry it on to the part A or part B handler. Both paths end in
 * ShowNameEntry, which gives the profile paths to the naming window. Part A comes first, because
 * the later steps read its stored profile.
 */
#include "TNewFactoryImplement.h"

#include "ConsoleNumbers.h"
#include "FeatureQueries.h"
#include "ScreenGlobals.h"
#include "TBrandSpecifics.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TFileTemplateSelector.h"
#include "TGuidanceInfoProxy.h"
#include "TNewFile.h"
#include "TPushButton.h"
#include "TScreenNavigator.h"
#include "TSteeringEngageRestrictions.h"
#include "TSystemSettings.h"
#include "TVerdaController.h"

#include <QCoreApplication>
#include <QDir>
#include <QShowEvent>

#include <algorithm>

namespace {

constexpr int NewFactoryImplementImplementTypeParam = 0;
constexpr int NewFactoryImplementControllerTypeParam = 6565;
constexpr int TemplateConditionParam = 6568;
constexpr int DrillKind = 4;
constexpr int NewFileWithMessageScreen = 30;
constexpr int UpButton = 0;
// The controller's kind for an implement from a factory template.
constexpr int FactoryTemplateKind = 3;

// Translated once, in the context the console has always kept them in.
const QString &DrillTemplateText()
{
    // The static is filled on the first call, which the constructor makes, so a translator
    // installed after that no longer changes this text.
    static const QString text = QCoreApplication::translate(
        "QObject", "To complete the new implement setup, you must now select a drill template for your implement.");
    return text;
}

const QString &ECUQuestionText()
{
    static const QString text =
        QCoreApplication::translate("QObject", "Please select the ECU you wish to load this template for:");
    return text;
}

const QString &NamePromptText()
{
    static const QString text =
        QCoreApplication::translate("QObject", "After you accept this dialog the system will be restarted.\n\n")
        + QCoreApplication::translate("QObject", "Please enter a name for the new implement:");
    return text;
}

QString ProfileOf(const QFileInfo &folder)
{
    // For a folder "a/b" this gives "a/b/Profile" followed by the ini extension.
    return folder.filePath() + QLatin1Char('/') + QStringLiteral("Profile") + TSystemSettings::IniExtension;
}

int FileInt(int id, const QFileInfo &file)
{
    // Without a configuration manager each value reads as 0. That differs from DrillKind, so the
    // template is then treated as one that needs no second part.
    return ConfigManager ? ConfigManager->GetParamFromFile(EParamID(id), file.absoluteFilePath()).toInt() : 0;
}

// A template is used only as the factory laid it out: a folder of its own with a
// profile in it, neither of them a link that would take the copy elsewhere.
bool IsPlainTemplate(const QFileInfo &folder)
{
    // isDir and isFile follow links and would accept a link to a folder or file, hence the
    // separate isSymLink checks.
    const QFileInfo profile(ProfileOf(folder));
    return folder.isDir() && !folder.isSymLink() && profile.isFile() && !profile.isSymLink();
}

} // namespace

TNewFactoryImplement::TNewFactoryImplement(QWidget *parent)
    : TSetupWindow(parent)
    , m_DrillTemplateDialog(this, tr("Drill Template Selection Required"), DrillTemplateText(),
                            TMessageDialog::OkDialog, false, QPixmap())
    , m_ErrorDialog(this, QString(), QString(), TMessageDialog::OkDialog, false, QPixmap())
    , m_ECUSelect(parent)
{
    // This window is a child of the page's parent, not of the page, and a child that was not
    // hidden explicitly would appear together with its parent.
    m_ECUSelect.hide();
}

void TNewFactoryImplement::Setup()
{
    TSetupWindow::Setup();
    m_ECUSelect.SetupIfRequired();
    m_ECUSelect.hide();
    const int top = IE_TOP_MARGIN + TITLEBAR_HEIGHT + OB_TOP_ALIGNMENT;
    // Keeps the height at 1 or more, even where the margins use up the whole window height.
    const int height = std::max(1, SETUP_WINDOW_HEIGHT - top);
    SetFrameSize(SETUP_WINDOW_WIDTH, height);

    const QString profile = QStringLiteral("Profile") + TSystemSettings::IniExtension;
    m_PartASelector = new TFileTemplateSelector(this, TSystemSettings::FactoryImplementsFolder, profile);
    m_PartBSelector = new TFileTemplateSelector(this, TSystemSettings::FactoryImplementsPartBFolder, profile);
    // Only the second selector offers "None": the drill template can be left out, the first
    // template cannot.
    m_PartBSelector->SetNoneEntry(true);
    for (TFileTemplateSelector *selector : {m_PartASelector, m_PartBSelector}) {
        selector->Setup();
        selector->setFixedSize(std::max(1, SETUP_WINDOW_WIDTH + FRAME_OVERLAP - IE_LEFT_BORDER), height);
        selector->move(IE_LEFT_BORDER, top);
        connect(selector, &TFileTemplateSelector::Click, this, &TNewFactoryImplement::OnClick);
    }
    m_PartASelector->show();
    m_PartBSelector->hide();

    TPushButton *up = AddControlButton(UpButton, QStringLiteral("icon-up"), tr("Go up one level to the parent folder"));
    connect(up, &QPushButton::clicked, this, &TNewFactoryImplement::OnUp);
    TPushButton *ok = GetOkButton();
    ok->show();
    connect(ok, &QPushButton::clicked, this, &TNewFactoryImplement::OnOk);
    // Has to follow AddControlButton, since the button is looked up by its number.
    UpdateUpButton();

    connect(m_PartASelector, &TFileTemplateSelector::TemplateSelected, this,
            &TNewFactoryImplement::OnPartATemplateSelected);
    connect(m_PartBSelector, &TFileTemplateSelector::TemplateSelected, this,
            &TNewFactoryImplement::OnPartBTemplateSelected);
    connect(&m_ECUSelect, &TWindow::Ok, this, &TNewFactoryImplement::OnECUConfirmed);
}

TFileTemplateSelector *TNewFactoryImplement::GetActiveSelector() const
{
    // isVisibleTo tells whether the selector would show if the page did, so the answer also holds
    // while the page is still hidden, as during Setup. With isVisible, part B would be taken then.
    return m_PartASelector && m_PartASelector->isVisibleTo(const_cast<TNewFactoryImplement *>(this))
               ? m_PartASelector
               : m_PartBSelector;
}

void TNewFactoryImplement::UpdateUpButton()
{
    TFileTemplateSelector *selector = GetActiveSelector();
    if (TPushButton *up = GetControlButton(UpButton))
        up->setVisible(selector && !selector->AtTopLevel());
}

void TNewFactoryImplement::showEvent(QShowEvent *event)
{
    SetupIfRequired();
    TGuidanceInfoProxy().SetEngageAllowed(false);
    // Each showing starts again at part A. The title is set here too, because choosing a drill
    // changes it.
    setWindowTitle(tr("Select New Implement Template"));
    m_PartASelector->LoadTemplates();
    m_PartBSelector->LoadTemplates();
    m_PartASelector->show();
    m_PartBSelector->hide();
    update();
    UpdateUpButton();
    TSetupWindow::showEvent(event);
}

void TNewFactoryImplement::hideEvent(QHideEvent *event)
{
    TGuidanceInfoProxy().SetEngageAllowed(true);
    TSetupWindow::hideEvent(event);
}

void TNewFactoryImplement::OnUp()
{
    if (TFileTemplateSelector *selector = GetActiveSelector())
        selector->OnUp();
    UpdateUpButton();
}

void TNewFactoryImplement::OnClick(int index)
{
    TFileTemplateSelector *selector = GetActiveSelector();
    // A click only opens folders; a template that is clicked waits for OK.
    if (selector && selector->IsFolderToOpen(index))
        OpenSelectedFolder();
}

void TNewFactoryImplement::OpenSelectedFolder()
{
    if (TFileTemplateSelector *selector = GetActiveSelector())
        selector->OpenSelectedFolder();
    UpdateUpButton();
}

void TNewFactoryImplement::OnOk()
{
    if (!TSteeringEngageRestrictions::IsSteeringDisengaged()) {
        TSteeringEngageRestrictions::ShowItemNotEditableWhileSteeringEngagedMessage();
        return;
    }
    TFileTemplateSelector *selector = GetActiveSelector();
    if (!selector)
        return;
    // On a folder, OK does the same as a click and opens it, so no folder gets to the template
    // check.
    if (selector->IsFolderToOpen(selector->GetSelectedRow())) {
        OpenSelectedFolder();
        return;
    }
    // "None" of the drill templates has nothing to check.
    if (!selector->IsNoneSelected()) {
        QFileInfo entry;
        if (!selector->GetFileInfo(selector->GetSelectedRow(), entry) || !ValidateTemplate(entry))
            return;
    }
    selector->OnOK();
    UpdateUpButton();
}

bool TNewFactoryImplement::ValidateTemplate(const QFileInfo &folder)
{
    if (!IsPlainTemplate(folder))
        return false;
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    QString error;
    // Without a controller or feature manager there is nothing to compare with, and the template
    // is accepted. The error dialog appears only when the capability check refuses; a folder that
    // fails the plain test is turned down without a message.
    if (!features || features->ValidateImplementCapabilities(ProfileOf(folder), &error))
        return true;
    m_ErrorDialog.SetTitle(tr("Operation not allowed"));
    m_ErrorDialog.SetMessage(error);
    m_ErrorDialog.ShowWindow(true);
    return false;
}

bool TNewFactoryImplement::IsDrillTemplate(QString &name) const
{
    // The name is written only when the result is true.
    if (FileInt(ImplementKindParam, m_PartAProfile) != DrillKind)
        return false;
    name = tr("Drill");
    return true;
}

QString TNewFactoryImplement::NamePrompt() const
{
    const TAppFeatures *features = GetAppFeatures();
    const TBrandSpecifics *brand = features ? features->GetBrandSpecifics() : nullptr;
    // The brand's restart warning goes in front of the prompt; without brand specifics the prompt
    // stands alone.
    return (brand ? brand->GetShutdownAndRestartWarning() : QString()) + NamePromptText();
}

void TNewFactoryImplement::OnPartATemplateSelected(QFileInfo file)
{
    // Stored first, because IsDrillTemplate and ShowECUSelectionIfNeeded read the kind from this
    // profile.
    m_PartAProfile = QFileInfo(ProfileOf(file));
    m_PartATemplate = file;
    QString drill;
    if (TVerdaController::HasInternalFolderFiles() && IsDrillTemplate(drill)) {
        setWindowTitle(tr("Select Template for ") + drill);
        m_PartASelector->hide();
        m_PartBSelector->LoadTemplates();
        m_PartBSelector->show();
        update();
        UpdateUpButton();
        // The request for a drill template appears once: as the second message of the ECU window
        // if that is needed, otherwise in its own dialog.
        if (!ShowECUSelectionIfNeeded())
            m_DrillTemplateDialog.ShowWindow(true);
        return;
    }
    // When the ECU window is shown, the name entry waits for OnECUConfirmed.
    if (!ShowECUSelectionIfNeeded())
        ShowNameEntry(m_PartAProfile.absoluteFilePath(), QString(), m_PartATemplate.fileName(), NamePrompt());
}

bool TNewFactoryImplement::ShowECUSelectionIfNeeded()
{
    // All three conditions must hold. A profile of kind 4 for the Zephon controller with condition
    // value 1 needs no question, so the template selection is reported to the controller at once
    // and the caller carries on.
    const bool needed = FileInt(ImplementKindParam, m_PartAProfile) == DrillKind
                        && FileInt(NewFactoryImplementControllerTypeParam, m_PartAProfile) == ZephonController
                        && FileInt(TemplateConditionParam, m_PartAProfile) == 0;
    if (!needed) {
        if (VerdaControllerPtr)
            VerdaControllerPtr->SetTemplateSelection(FactoryTemplateKind, true);
        return false;
    }
    QString drill;
    const bool drillWithPartB = TVerdaController::HasInternalFolderFiles() && IsDrillTemplate(drill);
    m_ECUSelect.SetMessages(ECUQuestionText(), drillWithPartB ? DrillTemplateText() : QString());
    m_ECUSelect.ShowWindow(true);
    return true;
}

void TNewFactoryImplement::OnECUConfirmed()
{
    QString drill;
    // The drill templates are listed already: the name comes once one is chosen.
    if (TVerdaController::HasInternalFolderFiles() && IsDrillTemplate(drill))
        return;
    ShowNameEntry(m_PartAProfile.absoluteFilePath(), QString(), m_PartATemplate.fileName(), NamePrompt());
}

void TNewFactoryImplement::OnPartBTemplateSelected(QFileInfo file)
{
    QString name = m_PartATemplate.fileName();
    if (file.fileName() != TFileTemplateSelector::NoneEntry) {
        m_PartBProfile = QFileInfo(ProfileOf(file));
        m_PartBTemplate = file;
        // Folders "A" and "B" give the default name "A_B"; with "None" it stays "A".
        name += QLatin1Char('_') + file.fileName();
    } else {
        // Clears a part B left from an earlier choice, which would otherwise be passed on with
        // this implement.
        m_PartBProfile = QFileInfo();
        m_PartBTemplate = QFileInfo();
    }
    // After "None" the second path is passed as an empty string.
    ShowNameEntry(m_PartAProfile.absoluteFilePath(),
                  m_PartBProfile.filePath().isEmpty() ? QString() : m_PartBProfile.absoluteFilePath(), name,
                  NamePrompt());
}

void TNewFactoryImplement::ShowNameEntry(const QString &partAProfile, const QString &partBProfile, const QString &name,
                                         const QString &message)
{
    auto *entry = qobject_cast<TNewFileWithMessage *>(TScreenNavigator::GetScreen(NewFileWithMessageScreen));
    // The cast gives null when the screen is absent or of another class, and the name entry is
    // then skipped.
    if (!entry)
        return;
    entry->SetSourceNames(partAProfile, partBProfile);
    entry->SetDefaultName(name);
    // The implement type is read from part A's profile, even when a part B was chosen.
    entry->SetFileType(TNewFile::ImplementTemplateKind, FileInt(NewFactoryImplementImplementTypeParam, QFileInfo(partAProfile)));
    if (!message.isEmpty())
        entry->SetMessage(message);
    // Shown last, once sources, name, type and message are in place.
    entry->ShowWindow(false);
}
