// The two plain entry points the console resolves by name when it loads the plug-in.
// Everything else of the plug-in stays hidden.

class QWidget;
class TAppUserLevels;
class TConfigManager;
class TFeatureManager;
class TScreen;

namespace {

// What the console hands over; it keeps owning all of it. The plug-in builds no screen
// yet, so nothing uses them before Finalise lets them go.
struct SConsoleObjects
{
    QWidget *parent = nullptr;
    TFeatureManager *featureManager = nullptr;
    TConfigManager *config = nullptr;
    TScreen *mainScreen = nullptr;
    TAppUserLevels *userLevels = nullptr;
};

SConsoleObjects Console;

} // namespace

extern "C" {

__attribute__((visibility("default"))) void Initialise(QWidget *parent, TFeatureManager *featureManager,
                                                       TConfigManager *config, TScreen *mainScreen,
                                                       TAppUserLevels *userLevels)
{
    Console = {parent, featureManager, config, mainScreen, userLevels};
}

__attribute__((visibility("default"))) void Finalise()
{
    Console = SConsoleObjects();
}

}
