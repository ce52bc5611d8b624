#ifndef TESTPATHS_H
#define TESTPATHS_H

#include <QString>

namespace TestSupport {

// Where the files and programs that a test reads or starts are, by name ("TestData",
// "CanPeer", ...). The build writes them into test-paths.txt beside the test programs, so
// that no object holds the clone's folder: a second clone compiles to the same objects
// and every one of them comes from the compiler cache. A missing name ends the program.
const char *TestPath(const char *name);
bool HasTestPath(const char *name);

// A file of the recorded drives and streams under tests/data.
QString TestDataFile(const QString &name);

} // namespace TestSupport

#endif
