#ifndef TJOBCONTROLLER_H
#define TJOBCONTROLLER_H

#include <QObject>
#include <QString>

class TAppFeatures;

// The jobs of the console: loading, saving and closing the current job.
class TJobController : public QObject
{
    Q_OBJECT

public:
    // Becomes the one controller behind JobControllerPtr.
    explicit TJobController(TAppFeatures *features);
    ~TJobController() override;

    // Makes a new job of that name and loads it.
    void CreateNewJob(const QString &name);

signals:
    // True while the task controller saves the current task, false when it is done.
    void TCSaving(bool saving);
};

// The one job controller; null before it exists and after it is gone.
extern TJobController *JobControllerPtr;

#endif
