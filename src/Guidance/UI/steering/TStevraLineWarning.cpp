/*
 * Turns the controller's repeatability warning into a message that, for most warnings, joins what
 * cannot be set with the reason. MakeSystemConnections hooks up the signal, OnRepeatabilityWarning
 * builds the text and shows the dialog, and OnOK hides it.
 */
#include "TStevraLineWarning.h"

#include "TConfigManager.h"
#include "TVerdaController.h"

#include <QPixmap>

namespace {

constexpr EParamID StevraLineWarningGuidanceModeParam = EParamID(12730);

} // namespace

TStevraLineWarning::TStevraLineWarning(QWidget *parent)
    : TMessageDialog(parent, tr("Accuracy Warning"), QStringLiteral("nothing"), OkDialog, false, QPixmap())
{
}

void TStevraLineWarning::Setup()
{
    m_accuracyDegraded = tr("Position accuracy degraded.");
    m_sourceMismatch = tr("Correction source mismatch.");
    m_notRepeatable = tr("Repeatability cannot be guaranteed.");
    TMessageDialog::Setup();
    connect(this, &TMessageDialog::Yes, this, &TStevraLineWarning::OnOK);
}

void TStevraLineWarning::MakeSystemConnections()
{
    // The controller must exist by this call, or no warning reaches the dialog. A second call
    // would connect the slot twice.
    if (VerdaControllerPtr)
        connect(VerdaControllerPtr, &TVerdaController::RepeatabilityWarning, this,
                &TStevraLineWarning::OnRepeatabilityWarning);
}

void TStevraLineWarning::OnRepeatabilityWarning(int warningID)
{
    // Setup fills the message parts used below, so it has to run before the first warning is put
    // together.
    SetupIfRequired();
    QString pattern;
    switch (ConfigManager ? ConfigManager->GetParam(StevraLineWarningGuidanceModeParam).toInt() : -1) {
    case 0:
        pattern = tr("Point can not be set.");
        break;
    case 1:
    case 2:
    case 4:
    case 5:
        pattern = tr("Curve can not be set.");
        break;
    case 3:
        pattern = tr("Pivot can not be set.");
        break;
    default:
        // Also taken without a configuration, which gives -1.
        pattern = tr("Pattern can not be set.");
        break;
    }
    const QChar lineFeed = QLatin1Char('\n');
    switch (warningID) {
    case 0:
        SetMessage(pattern + lineFeed + tr("Selected correction source not available."));
        break;
    case 1:
        // In mode 4 this reads "Curve can not be set." with "Position accuracy degraded." on the
        // line below.
        SetMessage(pattern + lineFeed + m_accuracyDegraded);
        break;
    case 2:
    case 3:
        // Both of these warnings leave the pattern line out.
        SetMessage(m_sourceMismatch + lineFeed + m_notRepeatable);
        break;
    case 4:
        SetMessage(pattern + lineFeed
                   + tr("The selected correction source is not supported by the current receiver configuration."));
        break;
    default:
        break;
    }
    ShowWindow(false);
}

void TStevraLineWarning::OnOK()
{
    HideWindow();
}
