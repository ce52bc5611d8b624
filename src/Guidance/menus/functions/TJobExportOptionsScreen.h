#ifndef TJOBEXPORTOPTIONSSCREEN_H
#define TJOBEXPORTOPTIONSSCREEN_H

#include "TJobExportOptions.h"

#include <QObject>

#include <functional>

class TWindow;

// The window in which the operator chooses what a job report export writes.
class TJobExportOptionsScreen
{
public:
    // The buttons by id, in the order of the record.
    enum EOption
    {
        AutoAdjustRangesOption = 0,
        CreateShapeFilesOption = 1,
        TaskDataFilesOption = 2,
        PerPointDataFilesOption = 3,
    };

    virtual ~TJobExportOptionsScreen() = default;

    virtual TWindow *GetWindow() = 0;
    // Shows or hides the button of that id; other ids are ignored.
    virtual void SetOptionVisible(int index, bool visible) = 0;
    // Calls selected, while the receiver lives, with the options the operator confirmed.
    virtual void NotifyOptionsSelected(QObject *receiver, const std::function<void(TJobExportOptions)> &selected,
                                       Qt::ConnectionType type) = 0;
};

#endif
