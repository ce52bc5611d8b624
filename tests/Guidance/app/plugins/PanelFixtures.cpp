// GUI plug-ins of other makers as the console loads them by file name: the spreader's
// panel takes the feature set as a sixth argument, the scraper's panel five and has no
// "SetLLAdapter". Each records how it was initialised and finalised.
#include "PluginLog.h"

#include <QString>

namespace {

QString Given(std::initializer_list<const void *> arguments)
{
    QString given;
    for (const void *argument : arguments)
        given += argument ? QLatin1Char('1') : QLatin1Char('0');
    return given;
}

} // namespace

extern "C" {

#ifdef AGTERM_SIX_ARGUMENT_PANEL
__attribute__((visibility("default"))) void Initialise(void *parent, void *featureManager, void *config,
                                                       void *mainScreen, void *userLevels, void *features)
{
    LogPluginCall(QStringLiteral(AGTERM_PANEL_NAME " initialise ")
                  + Given({parent, featureManager, config, mainScreen, userLevels, features}));
}
#else
__attribute__((visibility("default"))) void Initialise(void *parent, void *featureManager, void *config,
                                                       void *mainScreen, void *userLevels)
{
    LogPluginCall(QStringLiteral(AGTERM_PANEL_NAME " initialise ")
                  + Given({parent, featureManager, config, mainScreen, userLevels}));
}
#endif

__attribute__((visibility("default"))) void Finalise()
{
    LogPluginCall(QStringLiteral(AGTERM_PANEL_NAME " finalise"));
}

}
