#ifndef TWORKTOZEROCONTROLLER_H
#define TWORKTOZEROCONTROLLER_H

#include <QObject>

// Work to zero: the implement runs its product down to an empty tank at the end of a job.
class TWorkToZeroController : public QObject
{
    Q_OBJECT

public:
    // The one controller of the process, made on first use; the central controller
    // moves it into its main worker thread.
    static TWorkToZeroController *Instance();

    // Whether the configured implement can work to zero: a sprayer with one tank whose
    // rate the console controls. It needs the central controller and its feature
    // manager; without them it cannot.
    static bool IsAvailable();
};

#endif
