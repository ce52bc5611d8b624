#ifndef TYIELDMONITORBLOCK_H
#define TYIELDMONITORBLOCK_H

#include "TDashboardBlock.h"

#include <QPixmap>

#include <array>

// The yield monitor's dashboard block, "Yield Data": up to nine current yield figures,
// smoothed, beside the grain bin. The engine makes three, which the operator places and
// fills through the dashboard.
class TYieldMonitorBlock : public TDashboardBlock
{
    Q_OBJECT

public:
    static constexpr int ItemCount = 9;

    explicit TYieldMonitorBlock(int blockIndex);
    ~TYieldMonitorBlock() override;

    void refreshData() override;

    int GetBlockIndex() const { return m_BlockIndex; }
    float GetItemValue(int item) const { return m_Filters[item].value; }
    // Where the bin is drawn; a change of state repaints only this much of the block.
    static QRect BinArea() { return QRect(QPoint(0, 6), QPoint(33, 42)); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct SFilter
    {
        float value = 0.0f;
        double alpha = 0.1;
        bool first = true;
    };

    QString FormatItem(int item, float value, float density) const;
    // The bin, small (34 pixels) or large (75), at the block's bin place.
    void DrawBin(QPainter *painter, bool large) const;

    std::array<SFilter, ItemCount> m_Filters;
    bool m_LastOnline = false;
    double m_PreviousWetHarvested = -1.0;
    const int m_ItemCount = ItemCount;
    const int m_BlockIndex;
    QPixmap *m_Empty = nullptr;
    // The bin at its four levels of content, small and large.
    std::array<QPixmap, 4> m_SmallBins;
    std::array<QPixmap, 4> m_LargeBins;
};

#endif
