#ifndef TGUIDEWIDGET_H
#define TGUIDEWIDGET_H

#include <QWidget>

// A guide pane: rows of icons and texts shown beside the active window, picked by the
// guide id (group, step) that windows and menus declare.
class TGuideWidget : public QWidget
{
    Q_OBJECT

public:
    TGuideWidget(QWidget *parent, int group, int step);

    int GetGroup() const { return m_Group; }
    int GetStep() const { return m_Step; }

private:
    int m_Group;
    int m_Step;
};

#endif
