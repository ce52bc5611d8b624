#ifndef TPRODUCTSETUP_H
#define TPRODUCTSETUP_H

#include "TWindow.h"

// The setup page of the application products of one type: granular (0), liquid (1)
// or NH3 (2).
class TProductSetup : public TWindow
{
    Q_OBJECT

public:
    explicit TProductSetup(QWidget *parent);

    // Set once, right after construction; the title follows it.
    void SetProductType(int type);
    int GetProductType() const { return m_ProductType; }

private:
    int m_ProductType = 0;
};

#endif
