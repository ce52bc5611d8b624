/*
 * Decides from the current step and the answers so far which wizard buttons are shown and which
 * can be pressed. UpdateButtons sets a common state and then lets the case for m_step change what
 * differs. It assigns no answers itself, so it has to run again when one it depends on changes, as
 * the tank row's edit handler does.
 */
#include "TECUSetupWizard.h"

#include "SetupShared.h"
#include "SRateSectionCapabilities.h"
#include "TAppFeatures.h"
#include "TPushButton.h"

// Which buttons each step offers. Every step starts from the same state, so a button a
// step hid or greyed comes back on the next one.

namespace {

constexpr int TarkelECU = 0;
// These three options mean that nothing has been selected yet. OnPropertyWidgetValueChanged tests
// the same numbers during editing, so both places must change together.
constexpr int RavenSelectModel = 8;
constexpr int BogballeSelectModel = 4;
constexpr int SelectYieldMonitor = 2;

// Accepts a missing button and then does nothing.
void Enable(QPushButton *button, bool enabled)
{
    if (button)
        button->setEnabled(enabled);
}

} // namespace

void TECUSetupWizard::UpdateButtons()
{
    QPushButton *ok = GetOkButton();
    QPushButton *cancel = GetCancelButton();
    SetButtonVisibility(m_nextButton, true);
    SetButtonVisibility(m_previousButton, true);
    SetButtonVisibility(cancel, true);
    SetButtonVisibility(ok, false);
    SetButtonVisibility(m_addECUButton, false);
    SetButtonVisibility(m_retryButton, false);
    SetButtonVisibility(m_skipButton, false);
    SetButtonVisibility(m_restartButton, false);
    Enable(m_nextButton, true);
    Enable(m_previousButton, true);
    Enable(ok, true);

    const bool zephon = m_ecuType == ZephonECU && m_zephonSystem == 1;
    const SRateSectionCapabilities capabilities =
        m_features ? m_features->GetRateSectionCapabilities() : SRateSectionCapabilities();
    switch (m_step) {
    case ImplementControlStep:
        SetButtonVisibility(m_previousButton, false);
        break;
    case ECUStep:
        SetButtonVisibility(m_addECUButton, zephon);
        if (zephon)
            Enable(m_previousButton, false);
        break;
    case TanksStep:
        if (m_editActiveImplement) {
            // An edit that changes nothing has nowhere to go: with 3 existing tanks and 3 chosen,
            // Next is greyed unless down force can still be added.
            const bool downForce = CanAddDownForce();
            Enable(m_previousButton, downForce);
            if (m_tankCount == m_existingTankCount && !downForce)
                Enable(m_nextButton, false);
        }
        break;
    case RavenModelStep:
        Enable(m_nextButton, m_ravenModel != RavenSelectModel);
        break;
    case BogballeModelStep:
        Enable(m_nextButton, m_bogballeModel != BogballeSelectModel);
        break;
    case YieldMonitorTypeStep:
        Enable(m_nextButton, m_yieldMonitorType != SelectYieldMonitor);
        break;
    case ConnectECUStep:
        // Once an ECU has been counted, the way back to the earlier answers is closed.
        if ((m_implementFunction == Sprayer && m_tankCount != 0) || (m_implementFunction == Seeder && m_ecuCount != 0))
            Enable(m_previousButton, false);
        break;
    case DetectingECUStep:
        Enable(m_nextButton, false);
        Enable(m_previousButton, false);
        break;
    case ECUDetectedStep:
        Enable(m_previousButton, false);
        if (m_detectionFailed) {
            // Skip needs something to go on with, so it is withheld while a sprayer or seeder has
            // no ECU yet. Other functions always get it after a failure.
            const bool nothingYet = (m_implementFunction == Sprayer && m_tankCount == 0)
                                    || (m_implementFunction == Seeder && m_ecuCount == 0);
            SetButtonVisibility(m_skipButton, !nothingYet);
            Enable(m_nextButton, false);
            SetButtonVisibility(m_retryButton, true);
        }
        break;
    case ECUSummaryStep:
        if (m_implementFunction == Sprayer) {
            Enable(m_previousButton, false);
            // The capability record names no ECU maximum of its own: a sprayer's ECUs are
            // its channels, so the channel maximum bounds them.
            if (m_tankCount < int(capabilities.maxSprayerTanks)) {
                PlaceAddECUButton();
                // The section limit matters only for a TarkelECU without rate control; in other
                // cases the channel maximum alone decides.
                const bool room = !HasSectionControl()
                                  || SectionControlChannelCount() < int(capabilities.maxSectionControlECUs);
                SetButtonVisibility(m_addECUButton, m_ecuType != TarkelECU || HasRateControl() || room);
            }
        } else if (m_implementFunction == Spreader) {
            if (m_detectedBinEcuCount > 0)
                Enable(m_previousButton, false);
            // Next waits until every expected bin ECU has been detected.
            if (m_detectedBinEcuCount < m_binEcuCount)
                Enable(m_nextButton, false);
        }
        break;
    case AddDownForceStep:
        Enable(m_previousButton, false);
        Enable(m_nextButton, true);
        break;
    case SaveConfigurationStep:
        SetButtonVisibility(m_nextButton, false);
        SetButtonVisibility(ok, true);
        // With several new ECUs found, saving and going back are both blocked, which leaves
        // Restart and Cancel.
        if ((m_ecuType == TarkelECU || m_ecuType == ZephonECU) && m_multipleNewECUsDetected) {
            SetButtonVisibility(m_restartButton, true);
            Enable(ok, false);
            Enable(m_previousButton, false);
        }
        break;
    default:
        break;
    }
}
