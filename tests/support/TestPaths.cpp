/*
 * Looks up paths by name in test-paths.txt, which is read from the running program's own folder on
 * the first look-up and kept in one table for the process. Every look-up goes through that table,
 * so even a mere question whether a name exists aborts the program when the list cannot be read.
 */
#include "TestPaths.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstdio>
#include <cstdlib>

namespace TestSupport {

namespace {

// Read once; the strings live as long as the process, so callers may keep the pointers.
const QHash<QByteArray, QByteArray> &Paths()
{
    static const QHash<QByteArray, QByteArray> paths = [] {
        // The program's own folder, without needing an application object (benchmarks).
        const QString file = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath() +
                             QStringLiteral("/test-paths.txt");
        QFile list(file);
        if (!list.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s: build the tests with CMake\n", qPrintable(file));
            std::abort();
        }
        QHash<QByteArray, QByteArray> read;
        for (const QByteArray &line : list.readAll().split('\n')) {
            // Split at the first equals sign: "A=b=c" gives A the value "b=c". Lines without a
            // name before the sign, empty ones too, are skipped.
            const int equals = line.indexOf('=');
            if (equals > 0)
                read.insert(line.left(equals), line.mid(equals + 1));
        }
        return read;
    }();
    return paths;
}

} // namespace

const char *TestPath(const char *name)
{
    const auto found = Paths().constFind(name);
    if (found == Paths().constEnd()) {
        std::fprintf(stderr, "test-paths.txt names no path \"%s\"\n", name);
        std::abort();
    }
    return found->constData();
}

// For names that may be absent: TestPath would abort on them.
bool HasTestPath(const char *name)
{
    return Paths().contains(name);
}

QString TestDataFile(const QString &name)
{
    return QString::fromUtf8(TestPath("TestData")) + QLatin1Char('/') + name;
}

} // namespace TestSupport
