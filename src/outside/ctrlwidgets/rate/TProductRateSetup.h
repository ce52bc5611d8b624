#ifndef TPRODUCTRATESETUP_H
#define TPRODUCTRATESETUP_H

#include "TWindow.h"

class QListWidget;

// The product choice of one rate channel: the configuration's products in a list, the
// channel's own one picked. OK makes the picked product the channel's and says so.
class TProductRateSetup : public TWindow
{
    Q_OBJECT

public:
    TProductRateSetup(QWidget *parent, int channel);

    void Setup() override;
    void ShowWindow(bool restore) override;

    int GetChannel() const { return m_Channel; }
    QListWidget *GetProductList() const { return m_List; }

signals:
    // The channel's product is the one picked now.
    void ProductChanged(int channel);

public slots:
    void OnOk() override;

private:
    QListWidget *m_List = nullptr;
    const int m_Channel;
};

#endif
