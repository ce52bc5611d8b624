// The farm-data service library as the console loads it once the legal notice is
// acknowledged: it records its calls, and leaves an object for deferred deletion that
// must be gone before it is unloaded. Its interface answers as a logged-in service.
#include "PluginLog.h"
#include "TThessorLink.h"

#include <QObject>
#include <QString>

namespace {

class TLeftForLater : public QObject
{
public:
    ~TLeftForLater() override { LogPluginCall(QStringLiteral("deleted")); }
};

class TLoggedInLink : public TThessorLink
{
public:
    bool IsLoggedIn() const override { return true; }
    bool IsLoginInProgress() const override { return false; }
};

TLoggedInLink Link;

} // namespace

extern "C" {

__attribute__((visibility("default"))) void Initialise(void *parent, void *config, void *mainScreen,
                                                       QObject *gpsCoordinator, const QString &version,
                                                       void *userLevels, void *features)
{
    LogPluginCall(QStringLiteral("initialise %1 %2%3%4%5%6%7")
                      .arg(version.isEmpty() ? QStringLiteral("-") : version)
                      .arg(parent != nullptr)
                      .arg(config != nullptr)
                      .arg(mainScreen != nullptr)
                      .arg(gpsCoordinator != nullptr)
                      .arg(userLevels != nullptr)
                      .arg(features != nullptr));
}

__attribute__((visibility("default"))) void Finalise()
{
    LogPluginCall(QStringLiteral("finalise"));
    (new TLeftForLater)->deleteLater();
}

__attribute__((visibility("default"))) TThessorLink *GetThessorInterface()
{
    return &Link;
}

}
