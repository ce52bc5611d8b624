#ifndef TFILECHOOSERSCREEN_H
#define TFILECHOOSERSCREEN_H

// The screen that lets the operator choose a stored file of one kind: the menus prepare
// it for the kind before they show it.
class TFileChooserScreen
{
public:
    enum EKind
    {
        JobKind = 0,
        GuidelineKind = 1,
        BoundaryShapefileKind = 9,
        FieldKind = 11,
    };

    // Prepares the window for one kind of file; callers call it before each showing.
    virtual void SetFileType(int kind) = 0;

protected:
    ~TFileChooserScreen() = default;
};

#endif
