#ifndef TPERMANENTTOOLBAR_H
#define TPERMANENTTOOLBAR_H

#include <QWidget>

// The toolbar that stays on the main screen whatever window is shown.
class TPermanentToolBar : public QWidget
{
    Q_OBJECT

public:
    explicit TPermanentToolBar(QWidget *parent);
};

#endif
