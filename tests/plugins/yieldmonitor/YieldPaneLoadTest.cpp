#include <QCoreApplication>
#include <QLibrary>

#include <gtest/gtest.h>

// The console loads the plug-in by file name and finds its two plain entry points.
TEST(YieldPanePlugin, LoadsByFileNameAndResolvesEntryPoints)
{
    // Plug-ins are built into the library folder beside the program folder.
    QLibrary plugin(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libyieldpane.so"));
    ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();

    using Entry = void (*)();
    auto initialise = reinterpret_cast<Entry>(plugin.resolve("Initialise"));
    auto finalise = reinterpret_cast<Entry>(plugin.resolve("Finalise"));
    ASSERT_NE(initialise, nullptr);
    ASSERT_NE(finalise, nullptr);
    initialise();
    finalise();

    EXPECT_TRUE(plugin.unload());
}
