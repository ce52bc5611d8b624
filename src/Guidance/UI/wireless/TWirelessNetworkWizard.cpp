#include "TWirelessNetworkWizard.h"

#include "ScreenGlobals.h"
#include "TListControl.h"
#include "TPropertyWidget.h"
#include "TPushButton.h"
#include "TVerdaController.h"
#include "TWirelessNetworkManager.h"
#include "TWirelessNetworkTools.h"
#include "WizardFrame.h"

#include <QPixmap>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>

namespace {

const QString WirelessNetworkWizardBlankLine = QStringLiteral("\n\n");
const QString WirelessNetworkWizardLineBreak = QStringLiteral("\n");
// The characters the rule refuses, as the operator is told them.
const QString RefusedCharacters = QStringLiteral("\" / \\");
constexpr int WEPKeyLength = 26;
constexpr int WPAKeyLength = 64;

struct SEncryptionKind
{
    const char *name;
    bool wpa;
    const char *suffix;
};

// Kinds 1 to 4 of EWirelessEncryptionType.
const SEncryptionKind WirelessNetworkWizardKinds[] = {
    {"WEP", false, ""},
    {"WPA", true, ""},
    {"WPA2", true, "2"},
    {"WPA/WPA2", true, "/WPA2"},
};

const SEncryptionKind *Kind(int encryption)
{
    return encryption >= WirelessWEP && encryption <= WirelessWPAWPA2 ? &WirelessNetworkWizardKinds[encryption - WirelessWEP] : nullptr;
}

} // namespace

TWirelessNetworkWizard::TWirelessNetworkWizard(QWidget *parent)
    : TWizardWindow(parent)
    , m_abortDialog(this, tr("Abort Wireless Networking Wizard"), QString(), TMessageDialog::OkCancelDialog, false,
                    QPixmap())
    , m_keyLengthDialog(this, tr("Incorrect Wireless Key Length"), QString(), TMessageDialog::OkDialog, false,
                        QPixmap())
    , m_invalidCharacterDialog(this, tr("Invalid Character"), QString(), TMessageDialog::OkDialog, false, QPixmap())
    , m_manager(VerdaControllerPtr ? VerdaControllerPtr->m_wirelessNetworkManager : nullptr)
    , m_networkList(new TListControl(GetContentWidget(), QStringLiteral("WirelessNetworkList")))
    , m_keyField(new TPropertyWidget(GetContentWidget(), -1))
    , m_waiting(new QTimer(this))
{
    connect(m_networkList, &TListControl::MouseReleased, this, &TWirelessNetworkWizard::OnNetworkListItemClicked);
    m_keyField->setAllowHideText(true);
    m_keyField->SetPropertyName(QString());
    m_keyField->setAllowEmptyStrings(false);
    m_keyField->setMaxLength(WPAKeyLength);
    connect(m_keyField, &TPropertyWidget::ValueChanged, this, &TWirelessNetworkWizard::OnKeyEntry);
    m_waiting->setSingleShot(true);
    connect(m_waiting, &QTimer::timeout, this, &TWirelessNetworkWizard::OnWaiting);
    if (m_manager) {
        connect(m_manager, &TWirelessNetworkManager::ScanComplete, this, &TWirelessNetworkWizard::OnScanComplete);
        connect(m_manager, &TWirelessNetworkManager::WirelessConnectionComplete, this,
                &TWirelessNetworkWizard::OnWirelessConnectionComplete);
        connect(m_manager, &TWirelessNetworkManager::WirelessDisconnectComplete, this,
                &TWirelessNetworkWizard::OnWirelessDisconnectComplete);
    }
}

TWirelessNetworkWizard::~TWirelessNetworkWizard()
{
    delete m_networkList;
    if (m_manager)
        disconnect(m_manager.data(), nullptr, this, nullptr);
}

void TWirelessNetworkWizard::Setup()
{
    const SWizardFrame frame =
        SetUpWizardFrame(*this, SETUP_WINDOW_HEIGHT, tr("Wireless Networking"), QStringLiteral("WiFi"));
    m_next = frame.next;
    m_previous = frame.previous;
    m_networkList->Setup();
    m_networkList->hide();
    m_keyField->hide();
    connect(m_next, &QPushButton::clicked, this, &TWirelessNetworkWizard::OnNext);
    connect(m_previous, &QPushButton::clicked, this, &TWirelessNetworkWizard::OnPrevious);
    connect(GetOkButton(), &QPushButton::clicked, this, &TWirelessNetworkWizard::OnOK);

    m_abortDialog.Setup();
    m_keyLengthDialog.Setup();
    m_invalidCharacterDialog.Setup();
    connect(&m_abortDialog, &TWindow::Ok, this, &TWirelessNetworkWizard::OnCancelMessageConfirmed);
    connect(&m_keyLengthDialog, &TWindow::Ok, this, &TWirelessNetworkWizard::OnOkKeyTooShortMessageConfirmed);
    connect(&m_invalidCharacterDialog, &TWindow::Ok, this,
            &TWirelessNetworkWizard::OnInvalidCharacterMessageConfirmed);

    const QString next = tr("Press \"Next\" to continue.");
    const QString scanAgain = tr("Press \"Previous\" to scan again.");
    m_texts[1] = tr("This wizard will guide you through the process of connecting to a wireless network.") + WirelessNetworkWizardBlankLine
                 + next;
    m_texts[2] = tr("Looking for wireless access points.");
    m_texts[3] = tr("Unable to scan for wireless networks. Is the usb WiFi dongle connected?") + WirelessNetworkWizardBlankLine + scanAgain;
    m_texts[4] = tr("Select a network to connect to.") + WirelessNetworkWizardLineBreak + scanAgain;
    m_texts[5] = tr("Enter Password to connect to network.") + WirelessNetworkWizardLineBreak + next;
    m_texts[6] = tr("Connecting to wireless network.");
    m_texts[7] = tr("Unable to connect to the selected network. Is the wireless key correct?") + WirelessNetworkWizardBlankLine
                 + tr("Press \"Previous\" to retry.");
    m_texts[8] = tr("You are now connected to a wireless network.") + WirelessNetworkWizardBlankLine + tr("Press \"Okay\" to continue.");
}

void TWirelessNetworkWizard::Disconnect()
{
    if (m_manager)
        m_manager->Disconnect();
}

bool TWirelessNetworkWizard::PassesCharacterRule(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar character : text) {
        if (character == QLatin1Char('"') || character == QLatin1Char('/') || character == QLatin1Char('\\'))
            return false;
        // Above Latin-1 counts as 0; 128 to 255 read as signed bytes are negative.
        const int value = character.unicode() > 0xFF ? 0 : static_cast<signed char>(character.unicode());
        if (value < 32 || value == 127)
            return false;
    }
    return true;
}

void TWirelessNetworkWizard::showEvent(QShowEvent *event)
{
    TWizardWindow::showEvent(event);
    m_step = 1;
    if (m_next)
        m_next->move(GetOkButton()->pos());
    UpdateStep();
}

void TWirelessNetworkWizard::hideEvent(QHideEvent *event)
{
    TWizardWindow::hideEvent(event);
}

QString TWirelessNetworkWizard::SelectedNetwork() const
{
    return m_networkList->GetSelectedRow() >= 0 ? m_networkList->GetSelectedItem() : QString();
}

void TWirelessNetworkWizard::UpdateStep()
{
    if (!m_next)
        return;
    for (QPushButton *button : {m_next, m_previous, GetCancelButton()}) {
        SetButtonVisibility(button, true);
        button->setEnabled(true);
    }
    SetButtonVisibility(GetOkButton(), false);
    GetOkButton()->setEnabled(true);
    m_networkList->hide();
    m_keyField->hide();
    SetInstructionText(m_texts.at(std::size_t(m_step)));
    SetStep(m_step, StepCount);
    QWidget *content = GetContentWidget();
    const int top = GetInstructionTextEndPosition().y() - content->y();
    switch (m_step) {
    case 1:
        SetButtonVisibility(m_previous, false);
        m_progress = 0;
        break;
    case 2:
        m_previous->setEnabled(false);
        m_next->setEnabled(false);
        m_progress = 20;
        break;
    case 3:
        m_next->setEnabled(false);
        m_progress = 40;
        break;
    case 4:
        m_networkList->SetListGeometry(0, top, content->width(), content->height() - TASK_WINDOW_CONTROLS_HEIGHT - top,
                                       10, true);
        m_networkList->show();
        m_next->setEnabled(false);
        m_progress = 40;
        break;
    case 5:
        m_keyField->setGeometry(20, top + 20, content->width() - 40, PROPERTY_WIDGET_HEIGHT_MULTILINE);
        m_keyField->SetPropertyIcon(QStringLiteral("Key"));
        m_keyField->show();
        m_progress = 60;
        break;
    case 6:
        m_previous->setEnabled(false);
        m_next->setEnabled(false);
        m_progress = 80;
        break;
    case 7:
        SetButtonVisibility(m_next, false);
        SetButtonVisibility(GetOkButton(), true);
        GetOkButton()->setEnabled(false);
        m_progress = 100;
        break;
    case 8:
        SetButtonVisibility(m_next, false);
        SetButtonVisibility(GetOkButton(), true);
        GetCancelButton()->setEnabled(false);
        m_progress = 100;
        break;
    default:
        break;
    }
    GetProgressBar()->setValue(int(m_progress));
    update();
}

void TWirelessNetworkWizard::ProcessStep()
{
    if (m_step == 2) {
        if (m_manager && m_manager->StartScan()) {
            m_waiting->start(WaitingPeriod);
        } else {
            m_step = 3;
            UpdateStep();
        }
    } else if (m_step == 6) {
        const QString ssid = SelectedNetwork();
        if (ssid.isEmpty() || !m_accessPoints.contains(ssid)) {
            m_step = 7;
            UpdateStep();
            return;
        }
        m_waiting->start(WaitingPeriod);
        // A link that is up goes down first; the connection follows its end.
        if (m_manager && m_manager->IsActive())
            m_manager->Disconnect();
        else
            OnWirelessDisconnectComplete();
    }
}

void TWirelessNetworkWizard::OnWirelessDisconnectComplete()
{
    if (!m_manager || m_step != 6)
        return;
    const QString ssid = SelectedNetwork();
    const int encryption = m_accessPoints.value(ssid).encryption;
    if (!m_manager->Connect(ssid, encryption, m_key)) {
        m_step = 7;
        UpdateStep();
    }
}

void TWirelessNetworkWizard::OnScanComplete(EWirelessNetworkError error)
{
    if (!isVisible() || m_step != 2)
        return;
    m_networkList->Clear();
    if (m_manager) {
        m_accessPoints = m_manager->GetAccessPoints();
        if (error == WirelessSuccess) {
            for (auto it = m_accessPoints.cbegin(); it != m_accessPoints.cend(); ++it)
                m_networkList->AddString(it.key(), 0, QString());
            m_step = 4;
        } else {
            m_step = 3;
        }
    }
    UpdateStep();
}

void TWirelessNetworkWizard::OnWirelessConnectionComplete(EWirelessNetworkError error)
{
    if (!isVisible())
        return;
    m_step = error == WirelessSuccess ? 8 : 7;
    UpdateStep();
}

void TWirelessNetworkWizard::OnNetworkListItemClicked(int row)
{
    if (m_next)
        m_next->setEnabled(row >= 0);
}

void TWirelessNetworkWizard::OnKeyEntry()
{
    m_key = m_keyField->GetPropertyValue();
}

void TWirelessNetworkWizard::OnWaiting()
{
    if (!isVisible())
        return;
    if (m_step == 2) {
        m_progress += 5;
        if (m_progress >= 40)
            m_progress = 20;
    } else if (m_step == 6) {
        m_progress += 5;
        if (m_progress >= 100)
            m_progress = 80;
    } else {
        return;
    }
    GetProgressBar()->setValue(int(m_progress));
    update();
    m_waiting->start(WaitingPeriod);
}

void TWirelessNetworkWizard::ShowNotice(TMessageDialog &dialog, const QString &text)
{
    dialog.SetMessage(text + WirelessNetworkWizardBlankLine + tr("Press \"Okay\" to resume."));
    dialog.ShowWindow(true);
}

void TWirelessNetworkWizard::ChooseNetwork()
{
    const QString ssid = SelectedNetwork();
    if (ssid.isEmpty())
        return;
    if (!PassesCharacterRule(ssid)) {
        ShowNotice(m_invalidCharacterDialog,
                   tr("Wireless network SSID cannot contain any of the following characters:") + WirelessNetworkWizardLineBreak
                       + RefusedCharacters);
        return;
    }
    TWirelessNetworkTools *tools = m_manager ? m_manager->GetTools() : nullptr;
    if (!tools || !m_accessPoints.contains(ssid))
        return;
    const int encryption = m_accessPoints.value(ssid).encryption;
    if (encryption == WirelessOpen) {
        m_keyField->SetPropertyName(QString());
        m_step = 6;
        return;
    }
    const SEncryptionKind *kind = Kind(encryption);
    if (!kind)
        return;
    const QString name = QLatin1String(kind->name);
    m_keyField->SetPropertyName(kind->wpa ? tr("Wireless %1 Key (case sensitive)").arg(name)
                                          : tr("Wireless %1 Key").arg(name));
    m_keyField->setMaxLength(kind->wpa ? WPAKeyLength : WEPKeyLength);
    m_key = tools->GetSavedNetworkKey(ssid);
    m_keyField->SetPropertyValue(m_key);
    m_step = 5;
}

void TWirelessNetworkWizard::AcceptKey()
{
    const QString ssid = SelectedNetwork();
    if (ssid.isEmpty() || !m_accessPoints.contains(ssid))
        return;
    const QString characters = tr("Wireless network key cannot contain any of the following characters:")
                               + WirelessNetworkWizardLineBreak + RefusedCharacters;
    const int encryption = m_accessPoints.value(ssid).encryption;
    if (encryption == WirelessOpen) {
        m_step = 6;
        return;
    }
    const SEncryptionKind *kind = Kind(encryption);
    TWirelessNetworkTools *tools = m_manager ? m_manager->GetTools() : nullptr;
    if (!kind || !tools)
        return;
    // A 64-digit hexadecimal key is refused: the connection hands every WPA key to the
    // pass-phrase program, which takes 8 to 63 characters only.
    const bool length = kind->wpa
                            ? TWirelessNetworkTools::IsValidWPAPassphrase(m_key)
                            : TWirelessNetworkTools::IsValidWEPHexKey(m_key)
                                  || TWirelessNetworkTools::IsValidWEPAsciiKey(m_key);
    if (!length) {
        ShowNotice(m_keyLengthDialog,
                   kind->wpa ? tr("The Wireless WPA%1 key must be between %2 and %3 ASCII characters or %4 "
                                  "hexadecimal digits.")
                                   .arg(QLatin1String(kind->suffix))
                                   .arg(8)
                                   .arg(63)
                                   .arg(64)
                             : tr("The Wireless WEP key must be either %1 or %2 hexadecimal digits, or is %3 or %4 "
                                  "ASCII characters.")
                                   .arg(10)
                                   .arg(26)
                                   .arg(5)
                                   .arg(13));
        return;
    }
    if (PassesCharacterRule(m_key))
        m_step = 6;
    else
        ShowNotice(m_invalidCharacterDialog, characters);
}

void TWirelessNetworkWizard::OnNext()
{
    switch (m_step) {
    case 1:
        m_step = 2;
        break;
    case 4:
        ChooseNetwork();
        break;
    case 5:
        AcceptKey();
        break;
    default:
        break;
    }
    UpdateStep();
    ProcessStep();
}

void TWirelessNetworkWizard::OnPrevious()
{
    switch (m_step) {
    case 3:
    case 4:
        m_step = 2;
        break;
    case 5:
    case 8:
        m_step = 4;
        break;
    case 6:
    case 7:
        m_step = 5;
        break;
    default:
        break;
    }
    UpdateStep();
    ProcessStep();
}

void TWirelessNetworkWizard::OnOK()
{
    m_step = 1;
    emit WizardFinished();
}

void TWirelessNetworkWizard::OnCancel()
{
    m_abortDialog.SetMessage(tr("Are you sure you want to abort the Wireless Networking Wizard?") + WirelessNetworkWizardBlankLine
                             + tr("Press \"Okay\" to abort, or \"Cancel\" to resume."));
    m_abortDialog.ShowWindow(true);
}

void TWirelessNetworkWizard::OnCancelMessageConfirmed()
{
    TWizardWindow::OnCancel();
    if (!m_manager) {
        emit WizardCancelled(false);
        return;
    }
    const int step = m_step;
    m_step = 1;
    if (step <= 5) {
        emit WizardCancelled(m_manager->IsActive());
    } else {
        m_manager->Disconnect();
        emit WizardCancelled(false);
    }
}
