#ifndef TWINDOWMANAGER_H
#define TWINDOWMANAGER_H

#include "EObstructionSide.h"

#include <QObject>

class TObstructionManager;

// Keeps which arrangement of windows the main screen returns to, and tells windows how
// far the screen's obstructions reach, so that they open clear of them.
class TWindowManager : public QObject
{
    Q_OBJECT

public:
    explicit TWindowManager(TObstructionManager *obstructions);

    void SetDefaultView(int view) { m_DefaultView = view; }
    int GetDefaultView() const { return m_DefaultView; }

    // The obstruction limits of the main screen (TObstructionManager).
    int GetObstructionLimit(EObstructionSide side, int position) const;
    int GetObstructionLimitBetween(EObstructionSide side, int from, int to) const;

signals:
    // An obstruction of any side moved, changed size, came or went.
    void ObstructionLimitChanged();

private:
    TObstructionManager *m_Obstructions;
    int m_DefaultView = 0;
};

#endif
