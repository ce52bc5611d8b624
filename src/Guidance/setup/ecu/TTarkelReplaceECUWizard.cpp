#include "TTarkelReplaceECUWizard.h"

#include "ParamIds.h"
#include "ScreenGlobals.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TRestartWarningMessage.h"
#include "TPushButton.h"
#include "TShadowedLabel.h"
#include "TTableWidget.h"
#include "TVerdaController.h"
#include "UIColors.h"

#include <QFont>

namespace {

constexpr int SummaryTableHeight = 400;
constexpr int TarkelDetection = 0;

} // namespace

TTarkelReplaceECUWizard::TTarkelReplaceECUWizard(QWidget *parent) : TManageECUWizard(parent)
{
    m_detectionMode = TarkelDetection;
}

TTarkelReplaceECUWizard::~TTarkelReplaceECUWizard() = default;

std::array<TEditItem, 2> TTarkelReplaceECUWizard::SummaryColumns() const
{
    return ReadOnlyColumns(tr("Name"), tr("ISO Name"));
}

void TTarkelReplaceECUWizard::Setup()
{
    TManageECUWizard::Setup();
    m_noteLabel = new TShadowedLabel(this);
    QFont font(QString::fromLatin1(CONDENSED_FONT));
    font.setPixelSize(14);
    font.setWeight(75);
    m_noteLabel->setFont(font);
    m_noteLabel->setAlignment(Qt::AlignLeft);
    m_noteLabel->SetTextColor(regularTextColor);
    m_noteLabel->hide();
}

void TTarkelReplaceECUWizard::PrepareShowing()
{
    SetTitle(tr("Replace Tarkel ECU"));
}

void TTarkelReplaceECUWizard::ConnectDetected(bool connectIt)
{
    TFeatureManager *features = VerdaControllerPtr ? VerdaControllerPtr->GetFeatureManager() : nullptr;
    if (!features)
        return;
    if (connectIt)
        connect(features, QOverload<QString>::of(&TFeatureManager::ECUDetected), this,
                &TTarkelReplaceECUWizard::OnECUDetected, Qt::UniqueConnection);
    else
        disconnect(features, QOverload<QString>::of(&TFeatureManager::ECUDetected), this,
                   &TTarkelReplaceECUWizard::OnECUDetected);
}

void TTarkelReplaceECUWizard::ResetButtons()
{
    ResetFrameButtons();
    m_noteLabel->hide();
}

void TTarkelReplaceECUWizard::ShowPage(int position)
{
    switch (position) {
    case TECUDiscoverState::ConnectPosition:
        ShowPageFrame(position, tr("Connect ECU"),
                      tr("Disconnect %1 and connect a new Tarkel ECU to the CAN bus, then press \"Next\".")
                          .arg(GetReplacedECUName()));
        break;
    case TECUDiscoverState::DetectingPosition:
        ShowPageFrame(position, tr("Detecting ECU"), tr("Attempting to detect new Tarkel ECU..."));
        break;
    case TECUDiscoverState::DetectedPosition:
        ShowPageFrame(position, tr("ECU Detected"), tr("New Tarkel ECU detected. Press \"Next\" to continue."));
        break;
    case TECUDiscoverState::DetectFailedPosition:
        ShowPageFrame(position, tr("ECU Detection Failed"),
                      tr("ECU detection failed. Press \"Retry ECU Detection\" to attempt to detect the ECU again."));
        break;
    case TECUDiscoverState::MultipleDetectedPosition:
        ShowPageFrame(position, tr("ECU Detection Error"),
                      tr("Multiple new ECUs were detected. Disconnect all implement ECUs that are used for sensors or "
                         "down force channels from the CAN bus and press \"Restart ECU Detection\" to restart the ECU "
                         "detection process, or press \"Cancel\" to abort the new ECU detection."));
        break;
    case TECUDiscoverState::SummaryPosition: {
        ShowPageFrame(position, tr("ECU"),
                      tr("The Tarkel ECU configuration summary:")
                          + TRestartWarningMessage::ShutdownAndRestartWarning());
        m_ecuTable->SetTableSize(1, 2, false, 1);
        m_ecuTable->RefreshProperties(m_columns.data());
        m_ecuTable->SetMaximumTableHeight(SummaryTableHeight, true);
        m_ecuTable->SetTableStringValue(0, 0, GetReplacedECUName());
        m_ecuTable->SetTableStringValue(0, 1, m_newECUName);
        m_ecuTable->show();
        m_noteLabel->setText(tr("Press \"Okay\" to apply these settings and restart the console."));
        m_noteLabel->setFixedWidth(GetContentWidget()->width() - 20);
        m_noteLabel->setWordWrap(true);
        m_noteLabel->move(15, m_ecuTable->height() + 100);
        m_noteLabel->show();
        break;
    }
    default:
        // A Tarkel detection carries no ECU class: no page tells of a wrong type.
        ShowPageFrame(position, QString(), QString());
        break;
    }
}

void TTarkelReplaceECUWizard::OnECUDetected(QString name)
{
    if (name.isEmpty())
        return;
    m_newECUName = name;
    GoTo(TECUDiscoverState::DetectedPosition);
}

void TTarkelReplaceECUWizard::OnOk()
{
    const int index = GetReplacedECUIndex();
    if (ConfigManager && index >= 0 && index < ParamIds::ChannelSlots)
        ConfigManager->SetParam(EParamID(ParamIds::FirstChannelECUName + index), m_newECUName, true);
    if (VerdaControllerPtr)
        VerdaControllerPtr->RefreshConfiguration(true);
    TManageECUWizard::OnOk();
}
