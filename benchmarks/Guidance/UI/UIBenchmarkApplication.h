#ifndef UIBENCHMARKAPPLICATION_H
#define UIBENCHMARKAPPLICATION_H

#include <QApplication>
#include <QByteArray>

// The one application of the screens' benchmark program, made by whichever of its
// benchmarks runs first: Qt allows one per process, and two made side by side crash the
// program when they are destroyed at its exit.
inline QApplication &UIBenchmarkApplication()
{
    static int argc = 1;
    static char name[] = "bench_UI";
    static char *argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
    return application;
}

#endif
