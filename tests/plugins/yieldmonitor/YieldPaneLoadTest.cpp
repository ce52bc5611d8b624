#include <QCoreApplication>
#include <QLibrary>

#include <gtest/gtest.h>

class QWidget;
class TFeatureManager;
class TConfigManager;
class TScreen;
class TAppUserLevels;

// The console loads the plug-in by file name and finds its two plain entry points.
TEST(YieldPanePlugin, LoadsByFileNameAndResolvesEntryPoints)
{
    // Plug-ins are built into the library folder beside the program folder, under the
    // file name the console asks for.
    QLibrary plugin(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libyieldpane.so.1"));
    ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();

    // The parent, the feature manager, the configuration, the main screen and the user
    // levels, as the console passes them.
    using Initialise = void (*)(QWidget *, TFeatureManager *, TConfigManager *, TScreen *, TAppUserLevels *);
    using Finalise = void (*)();
    auto initialise = reinterpret_cast<Initialise>(plugin.resolve("Initialise"));
    auto finalise = reinterpret_cast<Finalise>(plugin.resolve("Finalise"));
    ASSERT_NE(initialise, nullptr);
    ASSERT_NE(finalise, nullptr);
    initialise(nullptr, nullptr, nullptr, nullptr, nullptr);
    finalise();

    EXPECT_TRUE(plugin.unload());
}
