#ifndef TDASHBOARDBLOCK_H
#define TDASHBOARDBLOCK_H

#include <QWidget>

// One information block of the dashboard strip.
class TDashboardBlock : public QWidget
{
    Q_OBJECT

public:
    explicit TDashboardBlock(QWidget *parent = nullptr);
};

#endif
