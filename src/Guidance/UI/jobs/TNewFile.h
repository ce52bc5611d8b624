#ifndef TNEWFILE_H
#define TNEWFILE_H

#include "TTaskWindow.h"

// The name entry for a new job or a new guideline of the current guidance mode. OK
// and Cancel end the entry.
class TNewFile : public TTaskWindow
{
    Q_OBJECT

public:
    enum EKind
    {
        JobKind = 0,
        GuidelineKind = 1,
    };

    explicit TNewFile(QWidget *parent);

    // The name entry and the storing of the new file are not built yet: the window is not
    // offered, and the elements that would open it are greyed.
    bool IsOffered() const override { return false; }

    void SetFileType(int kind, int subtype);
    int GetFileType() const { return m_Kind; }
    // Kinds up to 11 but 1 and 8 always; guidelines only below guide-lock.
    static bool IsKindAllowed(int kind);
    // Asks the shown name entry, when it is empty, for the on-screen keyboard.
    void PopUpKeyboardIfEmpty();

signals:
    // The entry was stored under the entered name.
    void FileSaved();

private:
    int m_Kind = JobKind;
    int m_Subtype = 0;
};

#endif
