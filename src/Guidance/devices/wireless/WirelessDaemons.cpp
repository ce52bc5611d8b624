/*
 * Helpers for stopping a daemon by its pid file, reading a feature switch and judging process
 * errors.
 */
#include "WirelessDaemons.h"

#include "EFeature.h"
#include "TAppFeatures.h"
#include "TProcessLauncher.h"
#include "TWirelessNetworkTools.h"

namespace WirelessDaemons {

bool IsFeatureOn(const TAppFeatures *features, int feature)
{
    // Without a feature list every feature counts as off.
    return features && features->IsEnabled(EFeature(feature));
}

bool StartKill(QProcess &process, const TWirelessNetworkTools &tools, const QString &pidFile,
               const QString &processText)
{
    const QString id = tools.FindProcessId(pidFile, processText);
    if (id.isEmpty())
        return false;
    TProcessLauncher::Start(process, QStringLiteral("kill"), {id});
    return true;
}

bool EndsTheStep(QProcess::ProcessError error)
{
    // QProcess emits no finished signal after FailedToStart, so waiting for one would stall the
    // sequence.
    return error == QProcess::FailedToStart;
}

} // namespace WirelessDaemons
