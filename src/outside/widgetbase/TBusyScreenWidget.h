#ifndef TBUSYSCREENWIDGET_H
#define TBUSYSCREENWIDGET_H

#include <QWidget>

// The full-screen backdrop shown while the console is busy starting up.
class TBusyScreenWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TBusyScreenWidget(QWidget *parent = nullptr);
};

#endif
