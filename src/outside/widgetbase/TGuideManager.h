#ifndef TGUIDEMANAGER_H
#define TGUIDEMANAGER_H

#include <QPointer>
#include <QWidget>

// Keeps the page over which the main screen's on-screen guides are laid: the page that
// shows the map, once it is made. The page may go first; the manager then has none.
class TGuideManager
{
public:
    void SetGuideParent(QWidget *parent) { m_GuideParent = parent; }
    QWidget *GetGuideParent() const { return m_GuideParent; }

private:
    QPointer<QWidget> m_GuideParent;
};

#endif
