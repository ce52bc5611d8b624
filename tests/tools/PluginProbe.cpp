// Loaded into the console's program ahead of everything else (LD_PRELOAD) by the plug-in
// symbol test. Once the program's own initialisers have run, it runs in place of the
// program's main: with the application object that the plug-ins' own initialisers need,
// it loads each plug-in named in AGTERM_PLUGIN_PROBE (separated by ':') with every symbol
// bound at once, as the console's lazy binding would at the plug-in's calls, writes one
// line per plug-in and ends, 0 when all of them loaded.
#include <QApplication>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Main = int (*)(int, char **, char **);
using StartMain = int (*)(Main, int, char **, void (*)(), void (*)(), void (*)(), void *);

int LoadThePlugins(int argc, char **argv, char **)
{
    QApplication application(argc, argv);
    const char *list = std::getenv("AGTERM_PLUGIN_PROBE");
    std::string rest = list ? list : "";
    int failed = 0;
    int loaded = 0;
    while (!rest.empty()) {
        const std::string::size_type colon = rest.find(':');
        const std::string plugin = rest.substr(0, colon);
        rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
        if (plugin.empty())
            continue;
        if (dlopen(plugin.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            std::printf("loaded %s\n", plugin.c_str());
            ++loaded;
        } else {
            std::printf("failed %s\n", dlerror());
            ++failed;
        }
    }
    std::fflush(stdout);
    // The plug-ins' objects are never torn down: nothing of the program ran to own them.
    _exit(failed == 0 && loaded > 0 ? 0 : 1);
}

} // namespace

extern "C" int __libc_start_main(Main, int argc, char **argv, void (*init)(), void (*fini)(), void (*rtldFini)(),
                                 void *stackEnd)
{
    const auto start = reinterpret_cast<StartMain>(dlsym(RTLD_NEXT, "__libc_start_main"));
    return start(LoadThePlugins, argc, argv, init, fini, rtldFini, stackEnd);
}
