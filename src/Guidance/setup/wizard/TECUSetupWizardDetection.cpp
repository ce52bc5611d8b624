/*
 * Walks the operator through detecting ECUs one by one: connect, detecting, detected, then a
 * summary. BeginECUDetection either schedules a start or first waits for the ISO manager, and
 * StartECUDetection then switches the detection on. Each outcome handler records what it learned
 * and ends in FinishDetection, which stops both timers and shows the next step. The counters
 * m_tankCount, m_ecuCount and m_currentBinEcu double as the slot to fill and as the source of the
 * numbers in DetectionInstruction, so they must be updated before the step is shown.
 */
#include "TECUSetupWizard.h"

#include "ConsoleAccess.h"
#include "ParamIds.h"
#include "SetupShared.h"
#include "TConfigManager.h"
#include "TFeatureManager.h"
#include "TTableWidget.h"
#include "TVerdaController.h"

#include <QTimer>

#include <algorithm>

// The detection of the makers' ECUs one at a time, and what each detection records.

namespace {

// Values of GetECUClass, used as well as indexes into m_detectedKindCount. Class 2, counted
// between these two, is the further RK-62 modules.
constexpr int MasterModuleClass = 1;
constexpr int IOUnitClass = 3;

} // namespace

// Leads to one of two waits. If the ISO manager can be used now, the start timer runs; otherwise
// the restart timer runs until OnISOManagerReady or the timeout ends the wait.
void TECUSetupWizard::BeginECUDetection()
{
    if (!UsesDetectedEcus())
        return;
    TVerdaController *controller = VerdaControllerPtr;
    TFeatureManager *features = ConsoleFeatures();
    if (controller && controller->IsIsoControlInterfaceMissing(m_ecuType)) {
        if (features)
            features->ResetDetectionResults();
        controller->RestartIsoManager(m_ecuType);
        m_isoManagerRestartTimer->start();
        m_isoManagerRestarting = true;
        return;
    }
    if (controller && controller->IsoManagerQuery(m_ecuType)) {
        // Old results are dropped only before the first module. Once a module has been found, its
        // master name must survive, because the following modules are reached through it.
        if (m_ecuType == ZephonECU && m_ecuCount == 0 && features) {
            features->ResetDetectionResults();
            features->SetDetectionMasterName(ZephonECU, QString());
        }
        m_detectionStartTimer->start();
        return;
    }
    if (controller)
        controller->SetIsoManagerState(m_ecuType);
    // Also reached without a controller, so that the wait is still bounded by the timer and the
    // wizard does not stay in the detecting step.
    m_isoManagerRestartTimer->start();
    m_isoManagerRestarting = true;
}

void TECUSetupWizard::StartECUDetection()
{
    // A start that comes due after the detection ended would report its outcome into
    // whatever step the operator has moved on to.
    if (m_step != DetectingECUStep)
        return;
    // Clears the failure of an earlier attempt, since DetectionInstruction tests this flag before
    // it looks at any detected ECU.
    m_detectionFailed = false;
    if (TFeatureManager *features = ConsoleFeatures())
        features->SetDetectionMode(m_ecuType, false);
}

void TECUSetupWizard::OnISOManagerReady(const QList<int> &ecuReadyList)
{
    // Has to stay ahead of the timers: this can run while the wizard is hidden, and the timers are
    // used below without the null test made in FinishDetection.
    SetupIfRequired();
    m_isoManagerRestartTimer->stop();
    // A wizard that is not shown detects nothing: the links come up on every start of the
    // ISOBUS manager, also long after the last set-up.
    if (!isVisible())
        return;
    // The link also comes up again while the wizard shows another step; only a detection
    // under way is started, and only once however often the link is reported ready.
    if (m_step == DetectingECUStep && UsesDetectedEcus() && ecuReadyList.contains(m_ecuType))
        m_detectionStartTimer->start();
}

// Counts as a failed detection only while one is awaited; in another step the timeout is ignored,
// so it cannot pull the operator back.
void TECUSetupWizard::OnISOManagerRestartTimeout()
{
    if (m_step == DetectingECUStep)
        OnECUDetectionFailed();
}

// Callers record their result first, because the texts of the new step are built from the counts
// and from m_detectionFailed.
void TECUSetupWizard::FinishDetection(int step)
{
    // The outcome is in: neither a late start nor the wait for the ISO manager may report
    // another one.
    if (m_detectionStartTimer)
        m_detectionStartTimer->stop();
    if (m_isoManagerRestartTimer)
        m_isoManagerRestartTimer->stop();
    m_step = step;
    ++m_stepNumber;
    ShowStep();
}

// Takes the name reported for a sprayer or spreader ECU; seeder modules come through the overload
// with the ECU object. The step advances even if no slot was free and the name was dropped.
void TECUSetupWizard::OnECUDetected(QString newECUISOName)
{
    if (m_implementFunction == Sprayer) {
        // The ECU becomes the next channel while a channel is left for it.
        if (m_tankCount >= 0 && m_tankCount < TankSlots) {
            // The count is the index of the next free channel: with two ECUs stored, the third
            // name goes to index 2 and the count becomes 3.
            m_ecuName[std::size_t(m_tankCount)] = newECUISOName;
            ++m_tankCount;
        }
    } else if (m_implementFunction == Spreader && m_currentBinEcu >= 0 && m_currentBinEcu < BinECUSlots) {
        // The slot is the row picked in OnTableItemClicked, not the next free one, as bin ECUs may
        // be detected in any sequence.
        const std::size_t k = std::size_t(m_currentBinEcu);
        ++m_detectedBinEcuCount;
        m_binEcuDetected[k] = true;
        auto name = [this, &newECUISOName](int channel) {
            if (channel >= 0 && channel < TankSlots)
                m_ecuName[std::size_t(channel)] = newECUISOName;
        };
        // One ECU can serve two bins. The first channel takes the name for every kind, the second
        // only for kinds 0 and 3; the lambda ignores channel numbers outside the tank slots.
        name(m_binEcuChannels[k][0]);
        if (m_binEcuKind[k] == 0 || m_binEcuKind[k] == 3)
            name(m_binEcuChannels[k][1]);
    }
    FinishDetection(ECUDetectedStep);
}

void TECUSetupWizard::OnECUDetected(TECUPtr ecu)
{
    // The kind, label and model arrays are filled at the same index n, so the entries of one
    // module stay together.
    if (ecu && m_implementFunction == Seeder && m_ecuCount >= 0 && m_ecuCount < ECUSlots) {
        const std::size_t n = std::size_t(m_ecuCount);
        const int ecuClass = int(ecu->GetECUClass());
        // Kept as hexadecimal text without leading zeros; the same text is later handed on as the
        // master name.
        m_ecuName[n] = QString::number(ecu->GetISOName(), 16);
        m_ecuLabel[n] = ecu->GetName();
        m_ecuKind[n] = ecuClass;
        m_ecuModelName[n] = ecu->GetECUClassString();
        // Classes beyond the counters are still stored as an ECU but not counted by kind.
        if (ecuClass >= 0 && ecuClass < int(m_detectedKindCount.size()))
            ++m_detectedKindCount[std::size_t(ecuClass)];
        // Raised before the search below, so that a master module found just now is included in
        // it.
        ++m_ecuCount;
        if (ecuClass == MasterModuleClass) {
            // The link of the seeder's modules talks through the first master module.
            for (int unit = 0; unit < m_ecuCount; ++unit) {
                // Stops at the first match: with kinds 1, 3, 1 the name of unit 0 is set again and
                // the newest master does not replace it.
                if (m_ecuKind[std::size_t(unit)] != MasterModuleClass)
                    continue;
                if (TFeatureManager *features = ConsoleFeatures())
                    features->SetDetectionMasterName(ZephonECU, m_ecuName[std::size_t(unit)]);
                break;
            }
        }
    }
    FinishDetection(ECUDetectedStep);
}

void TECUSetupWizard::OnECUDetectionFailed()
{
    m_detectionFailed = true;
    FinishDetection(ECUDetectedStep);
}

void TECUSetupWizard::OnMultipleNewECUsDetected()
{
    // No name is recorded here, as it is not clear which of the ECUs belongs to the current slot.
    // The step shown next asks for a restart of the detection.
    m_multipleNewECUsDetected = true;
    FinishDetection(SaveConfigurationStep);
}

void TECUSetupWizard::OnRetryButtonClicked()
{
    m_detectionFailed = false;
    m_step = ConnectECUStep;
    // One of the two is the increment made by FinishDetection, so a failure shown as step 7
    // returns to step 5.
    m_stepNumber -= 2;
    ShowStep();
}

void TECUSetupWizard::OnSkipButtonClicked()
{
    // The counters stay as they are, so a skipped ECU leaves no gap and its number goes to the
    // next one detected. A seeder continues with its ECU step, the others with the summary.
    m_step = m_implementFunction == Seeder ? ECUStep : ECUSummaryStep;
    ++m_stepNumber;
    ShowStep();
}

void TECUSetupWizard::OnRestartButtonClicked()
{
    // Sprayer and seeder start over at the connect step with a count of zero. A spreader returns
    // to its summary, where the operator picks the ECU to detect.
    switch (m_implementFunction) {
    case Sprayer:
        m_tankCount = 0;
        m_step = ConnectECUStep;
        // Undoes the progress values that OnAddECUButtonClicked has moved towards 90.
        m_progressConnect = 35.0f;
        m_progressDetecting = 45.0f;
        m_progressDetected = 55.0f;
        break;
    case Spreader:
        LayoutSpreaderBins();
        m_step = ECUSummaryStep;
        break;
    case Seeder:
        m_step = ConnectECUStep;
        m_ecuCount = 0;
        break;
    default:
        break;
    }
    m_multipleNewECUsDetected = false;
    m_detectionFailed = false;
    m_stepNumber = m_restartStepNumber;
    ShowStep();
}

void TECUSetupWizard::OnAddECUButtonClicked()
{
    // Must run before m_step changes, while the wizard still stands on the step whose answers are
    // to be stored.
    StoreStepAnswers();
    m_step = ConnectECUStep;
    const float progress = m_progress;
    // Each added ECU uses half of what is left up to 90, so progress that starts below 90 never
    // reaches it. From 55 the share is 17.5, which gives 63.75, 68.125 and 72.5.
    const float rest = (90.0f - progress) * 0.5f;
    m_progressConnect = progress + 0.5f * rest;
    m_progressDetecting = progress + 0.75f * rest;
    m_progressDetected = progress + rest;
    ++m_stepNumber;
    ShowStep();
}

void TECUSetupWizard::OnTableItemClicked(int row, int column)
{
    if (m_step != ECUSummaryStep || m_implementFunction != Spreader || column != 4)
        return;
    // The row is the index of the bin ECU. Rows already detected are refused, otherwise
    // m_detectedBinEcuCount would count the same ECU twice.
    if (row < 0 || row >= std::min(m_binEcuCount, int(BinECUSlots)) || m_binEcuDetected[std::size_t(row)])
        return;
    m_currentBinEcu = row;
    m_step = ConnectECUStep;
    ++m_stepNumber;
    ShowStep();
}

void TECUSetupWizard::StoreAssignedIsoName()
{
    if (!ConfigManager)
        return;
    constexpr EParamID AssignedNameParam = EParamID(6566);
    ConfigManager->SetParam(AssignedNameParam, QVariant::fromValue<quint64>(m_assignedIsoName), true);
    // A name of zero is stored as well, but the mask then keeps its previous value.
    if (m_assignedIsoName != 0)
        ConfigManager->SetParam(ParamIds::ISOBUSECUNameMask, QVariant::fromValue<quint64>(0x0000E0FF00FFFEF0ull), true);
}

// The texts of the detection steps, by the scheme of the implement.
QString TECUSetupWizard::DetectionInstruction() const
{
    const bool zephon = m_ecuType == ZephonECU && m_zephonSystem == 1;
    // Clamped only for use as an array index; with no ECU chosen (-1) it reads slot 0, while
    // binNumber keeps following the unclamped value.
    const std::size_t current = std::size_t(std::clamp(m_currentBinEcu, 0, int(BinECUSlots) - 1));
    const int binNumber = m_currentBinEcu + 1;
    const QString binLabel = GetBinEcuLabel(m_currentBinEcu);
    // The master is RK-62 number 1, so the further modules count from 2. With one master, one
    // module and two PX-47s, the connect text offers RK-62 number 3 or PX-47 number 3.
    const int masters = m_detectedKindCount[1];
    const int modules = m_detectedKindCount[2];
    const int units = m_detectedKindCount[IOUnitClass];
    switch (m_step) {
    case ConnectECUStep:
        switch (m_implementFunction) {
        case Sprayer:
            if (m_tankCount == 0)
                return m_implementControl == 1
                           ? tr("Ensure that only one of the ECUs to be used for section control is connected to "
                                "the CAN bus and then press \"Next\".")
                           : tr("Ensure that only one of the ECUs to be used for section and/or rate control is "
                                "connected to the CAN bus and then press \"Next\".");
            return tr("Connect ECU number %1 and then press \"Next\".").arg(m_tankCount + 1);
        case Spreader:
            // The request to disconnect all other ECUs is needed only for the first of several;
            // later on, those already detected may stay connected.
            if (m_binEcuCount < 2 || m_detectedBinEcuCount > 0)
                return tr("Connect ECU %1 (%2) and then press \"Next\".").arg(binNumber).arg(binLabel);
            return tr("Ensure ECU %1 (%2) is connected to the CAN bus and all other ECUs are not, and then press "
                      "\"Next\".")
                .arg(binNumber)
                .arg(binLabel);
        case Seeder:
            if (!zephon)
                return QString();
            if (m_ecuCount == 0)
                return tr("Ensure only an Zephon RK-62 is connected to the CAN bus, then press \"Next\".");
            // Masters and modules share the limit of three RK-62s, so both are added up before
            // another one is offered.
            if (masters + modules > 2)
                return tr("The maximum number of %1 Zephon RK-62s has been reached. Connect Zephon PX-47 number %2 "
                          "and then press \"Next\".")
                    .arg(3)
                    .arg(units + 1);
            if (units < 6)
                return tr("Connect Zephon RK-62 number %1 or Zephon PX-47 number %2 and then press \"Next\".")
                    .arg(modules + 2)
                    .arg(units + 1);
            return tr("The maximum number of %1 Zephon PX-47s has been reached. Connect Zephon RK-62 number %2 and "
                      "then press \"Next\".")
                .arg(6)
                .arg(modules + 2);
        default:
            return QString();
        }
    case DetectingECUStep:
        switch (m_implementFunction) {
        case Sprayer:
            // The ECU is not counted yet, hence the + 1; the detected text below uses the plain
            // count for the same ECU.
            return tr("Attempting to detect ECU number %1...").arg(m_tankCount + 1);
        case Spreader:
            return tr("Attempting to detect ECU %1 (%2)...").arg(binNumber).arg(binLabel);
        case Seeder:
            return tr("Attempting to detect ECU number %1...").arg(m_ecuCount + 1);
        default:
            return QString();
        }
    case ECUDetectedStep: {
        const QString retryOrSkip = tr("ECU detection failed. Press \"Retry ECU Detection\" to attempt to detect the "
                                       "ECU again, or press \"Skip ECU Detection\" to skip this ECU.");
        const QString retryOrCancel = tr("ECU detection failed. Press \"Retry ECU Detection\" to attempt to detect the "
                                         "ECU again, or press \"Cancel\" to abort the implement setup.");
        if (m_detectionFailed) {
            switch (m_implementFunction) {
            case Sprayer:
                // Skipping is offered only when at least one ECU is already recorded; with none,
                // the choice is to retry or cancel.
                return m_tankCount > 0 ? retryOrSkip : retryOrCancel;
            case Spreader:
                return tr("ECU detection failed. Press \"Retry ECU Detection\" to attempt to detect ECU %1 (%2) again "
                          ", or press \"Skip ECU Detection\" to skip this ECU.")
                    .arg(binNumber)
                    .arg(binLabel);
            case Seeder:
                return m_ecuCount > 0 ? retryOrSkip : retryOrCancel;
            default:
                return QString();
            }
        }
        switch (m_implementFunction) {
        case Sprayer:
            return tr("ECU %1 detected. Press \"Next\" to continue.").arg(m_tankCount);
        case Spreader: {
            const QString detected = tr("ECU %1 (%2) detected. ").arg(binNumber).arg(binLabel);
            switch (m_binEcuKind[current]) {
            case 0:
                return detected + tr("Enter names for the bins that are controlled by this ECU:");
            case 4:
                return detected + tr("Press \"Next\" to continue.");
            default:
                return detected + tr("Enter a name for the bin that is controlled by this ECU:");
            }
        }
        case Seeder: {
            if (!zephon || m_ecuCount <= 0)
                return QString();
            // The newest module is at m_ecuCount - 1, because OnECUDetected has already raised the
            // count. The clamp to ECUSlots keeps the index inside the array.
            switch (m_ecuKind[std::size_t(std::min(m_ecuCount, int(ECUSlots)) - 1)]) {
            case MasterModuleClass:
                return tr("Zephon RK-62 detected. Press \"Next\" to continue.");
            case 2:
                // The module just found is already in the count, so the first one after the master
                // reads as number 2.
                return tr("Zephon RK-62 %1 detected. Press \"Next\" to continue.").arg(modules + 1);
            case IOUnitClass:
                return tr("Zephon PX-47 %1 detected. Press \"Next\" to continue.").arg(units);
            default:
                return QString();
            }
        }
        default:
            return QString();
        }
    }
    case ECUSummaryStep:
        switch (m_implementFunction) {
        case Sprayer:
            return tr("%1 ECUs detected:").arg(m_tankCount) + QLatin1Char('\n');
        case Spreader: {
            const int bins = std::clamp(m_binEcuCount, 0, int(BinECUSlots));
            // Looks only at the slots in use. With no bin ECUs the range is empty, all_of yields
            // true and the text says that everything has been detected.
            const bool all = std::all_of(m_binEcuDetected.begin(), m_binEcuDetected.begin() + bins,
                                         [](bool detected) { return detected; });
            return all ? tr("All ECUs have been detected. Press \"Next\" to continue.")
                       : tr("Press \"Click to detect\" to begin detecting an ECU.");
        }
        case Seeder:
            return tr("Enter a name and a type for each tank:") + QLatin1Char('\n');
        default:
            return QString();
        }
    case SaveConfigurationStep:
        return tr("Multiple new ECUs were detected. Disconnect all implement ECUs that are used for section control or "
                  "application rate control from the CAN bus and press \"Restart ECU Detection\" to restart the ECU "
                  "detection process, or press \"Cancel\" to abort the implement setup.");
    default:
        return QString();
    }
}
