/*
 * Works out which section-control limit mode may be used from the available features, the
 * controller variant and the loaded job. ValidateLimitMode has GetSupportedLimitModes build an
 * ordered list, checks the request against it and takes the list's first entry when the request is
 * refused. The order of that list therefore decides the fallback. The look-ahead states are
 * separate from this and are read under their own lock.
 */
#include "TASCCoordinator.h"

#include "FeatureQueries.h"
#include "TConfigManager.h"
#include "TInformation.h"
#include "TJobInfo.h"

#include <QCoreApplication>
#include <QReadLocker>

namespace {

constexpr EFeature HeadlandFeature = EFeature(69);
constexpr EFeature ImplementDepthFeature = EFeature(72);

constexpr EParamID ControllerVariantParam = EParamID(6564);
constexpr EParamID JobNameParam = EParamID(12700);

// The variant whose implements limit differently.
constexpr int LimitingVariant = 1;

QString Translate(const char *text)
{
    return QCoreApplication::translate("TASCCoordinator", text);
}

// Without a configuration manager the invalid QVariant converts to 0 or to an empty string, so the
// callers see variant 0 and no loaded job.
QVariant Param(EParamID id)
{
    return ConfigManager ? ConfigManager->GetParam(id) : QVariant();
}

// Why headland cannot be used now; empty when it can. Removes headland from the
// fallback choice when the job has it switched off.
QString HeadlandLimitProblem(QList<int> &modes)
{
    if (!modes.contains(TASCCoordinator::HeadlandMode))
        return Translate("Headland is not supported.");
    if (Param(JobNameParam).toString().isEmpty())
        return Translate("Cannot limit to headland when no job is loaded.");
    if (!JobInfoPtr)
        return QString();
    QReadLocker locker(&JobInfoPtr->GetLock());
    if (!JobInfoPtr->GetJobName().isEmpty() && JobInfoPtr->GetHeadlandWidth() == 0.0f) {
        // A list of 3, 0, 1 becomes 0, 1, so the caller falls back to 0 and not to the headland
        // just refused.
        modes.removeAll(TASCCoordinator::HeadlandMode);
        return Translate("Cannot limit to headland when headland is disabled.");
    }
    return QString();
}

} // namespace

TASCCoordinator::TASCCoordinator()
    : TThreadedObject(QStringLiteral("ASCCoordinator"))
{
}

TASCCoordinator::~TASCCoordinator() = default;

TVehImplementState TASCCoordinator::GetLookAheadState(unsigned boom) const
{
    QReadLocker locker(&m_LookAheadLock);
    // The index is tested under the same lock as the read, so the list cannot shrink in between.
    return boom < m_LookAheadStates.size() ? m_LookAheadStates[boom] : TVehImplementState();
}

// With both features and variant 1 the list is 3, 1, 2; with neither feature and variant 0 it is
// 0, 1.
void TASCCoordinator::GetSupportedLimitModes(int variant, QList<int> &modes)
{
    modes.clear();
    if (IsFeatureAvailable(HeadlandFeature))
        modes << HeadlandMode;
    if (IsFeatureAvailable(ImplementDepthFeature)) {
        if (variant == LimitingVariant)
            modes << FieldBoundaryMode << SafetyZoneMode;
        else
            modes << UnlimitedMode << FieldBoundaryMode;
    } else {
        modes << UnlimitedMode << FieldBoundaryMode;
        if (variant == LimitingVariant)
            modes << SafetyZoneMode;
    }
}

bool TASCCoordinator::ValidateLimitMode(int mode, int *result, QString *message)
{
    QList<int> modes;
    GetSupportedLimitModes(Param(ControllerVariantParam).toInt(), modes);
    // Indexed by the mode, so the order must follow ELimitMode from 0 to 2. The texts are only
    // marked here and translated when one is used.
    static const char *const Unsupported[] = {
        QT_TRANSLATE_NOOP("TASCCoordinator", "Unlimited is not supported."),
        QT_TRANSLATE_NOOP("TASCCoordinator", "Field Boundary is not supported."),
        QT_TRANSLATE_NOOP("TASCCoordinator", "Safety Zone is not supported."),
    };
    QString problem;
    if (mode >= UnlimitedMode && mode < HeadlandMode && !modes.contains(mode))
        problem = Translate(Unsupported[mode]);
    else if (mode >= HeadlandMode)
        problem = HeadlandLimitProblem(modes);

    const bool valid = problem.isEmpty();
    int chosen = mode;
    // A request for 0 against the list 1, 2 is refused and gives 1.
    if (!valid && !modes.isEmpty())
        chosen = modes.first();
    if (result)
        *result = chosen;
    if (message)
        *message = problem;
    return valid;
}

void TASCCoordinator::OnGPSData()
{
}

void TASCCoordinator::Initialise()
{
}

void TASCCoordinator::Finalise()
{
}
