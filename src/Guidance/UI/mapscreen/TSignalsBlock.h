#ifndef TSIGNALSBLOCK_H
#define TSIGNALSBLOCK_H

#include "TDashboardBlock.h"

#include <QPixmap>

// The narrow dashboard block of the signal strengths: the receiver's cellular modem and
// the console's Wi-Fi adaptor, each with its symbol and 0 to 5 bars.
class TSignalsBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    // One bar icon: full size, 34 x 34 and 16 x 16.
    struct SBarIcons
    {
        QPixmap full;
        QPixmap medium;
        QPixmap small;
    };

    TSignalsBlock();

    // The bar icon of the element: its gauge, primary and secondary pictures.
    virtual void SetElementIcons(int index, const SBarIcons &icons);

    void refreshData() override;
    void drawIcon(QPainter *painter, const QRect &rect, const QPixmap &pixmap, int index) override;
    int GetMinimumWidth() const override;
    int GetMaximumWidth() const override;

    // Element indexes, -1 for an element the console does not have.
    int GetCellIndex() const { return m_cellIndex; }
    int GetWifiIndex() const { return m_wifiIndex; }
    // The bars an element shows since the last refresh, -1 before it.
    int GetShownBars(int index) const;
    // 0 plain, 1 2G, 2 3G.
    int GetNetworkKind() const { return m_networkKind; }

    // The bars of a Wi-Fi strength in percent, and the network kind of a modem's type.
    static int WifiBars(int strength);
    static int NetworkKind(int networkType);

private:
    SBarIcons m_barIcons[6];
    QPixmap m_cellIcons[3][2];
    int m_networkKind = 0;
    QPixmap m_wifiIcons[2];
    int m_cellIndex = -1;
    int m_wifiIndex = -1;
    int m_shownBars[2] = {-1, -1};
};

#endif
