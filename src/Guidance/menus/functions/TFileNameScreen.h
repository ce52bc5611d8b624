#ifndef TFILENAMESCREEN_H
#define TFILENAMESCREEN_H

#include <QObject>

#include <functional>

// The screen that takes the name of a new file of one kind: the menus prepare it for the
// kind before they show it, and may hear when it saved the file.
class TFileNameScreen
{
public:
    enum EKind
    {
        JobKind = 0,
        GuidelineKind = 1,
        NudgedGuidelineKind = 2,
        VehicleKind = 3,
        VehicleCopyKind = 4,
        ImplementKind = 5,
        ImplementCopyKind = 6,
        ImplementTemplateKind = 7,
        TankGroupingKind = 10,
    };

    // Prepares the window for the kind: title, icons, the name row and its proposal.
    // subtype is the vehicle or implement type of the profile kinds.
    virtual void SetFileType(int kind, int subtype) = 0;
    // From now on calls saved, in the receiver's thread and while it lives, whenever the
    // window saved a file, in place of what the receiver heard of it before.
    virtual void NotifyFileSaved(QObject *receiver, const std::function<void()> &saved) = 0;

protected:
    ~TFileNameScreen() = default;
};

#endif
