#ifndef TDASHBOARD_H
#define TDASHBOARD_H

#include <QWidget>

// The strip of information blocks along the main screen's edge.
class TDashboard : public QWidget
{
    Q_OBJECT

public:
    explicit TDashboard(QWidget *parent = nullptr);
};

#endif
