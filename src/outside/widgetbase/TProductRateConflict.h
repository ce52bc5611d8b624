#ifndef TPRODUCTRATECONFLICT_H
#define TPRODUCTRATECONFLICT_H

#include <QWidget>

// The dialog that shows the operator the products whose rates contradict each other.
class TProductRateConflict : public QWidget
{
    Q_OBJECT

public:
    explicit TProductRateConflict(QWidget *parent);
};

#endif
