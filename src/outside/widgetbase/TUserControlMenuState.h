#ifndef TUSERCONTROLMENUSTATE_H
#define TUSERCONTROLMENUSTATE_H

#include "TMenuState.h"

#include <QSet>

class TAppUserLevels;

// A menu whose elements are controls of the access level: an element whose control the
// current user may not use is hidden, and shown again once the user may; the menu's own
// hiding of elements is left alone.
class TUserControlMenuState : public TMenuState
{
    Q_OBJECT

public:
    TUserControlMenuState(const QString &name, TAppUserLevels *userLevels);

protected:
    void HandleElementAdded(const TElementState &element) override;
    // Hides again every element whose control the current user may not use, after the
    // menu set the visibility of its elements itself; with the menu's lock held for
    // writing. Announces nothing.
    void ReapplyUserLevel();

private:
    void ApplyUserLevel();

    TAppUserLevels *m_UserLevels;
    // The elements hidden because of the user level.
    QSet<int> m_HiddenByLevel;
};

#endif
