#ifndef TYIELDMONITORTANKTAB_H
#define TYIELDMONITORTANKTAB_H

#include "TDataBlock.h"
#include "TYieldMonitorEngine.h"

#include <QStringList>
#include <QWidget>

#include <array>

class TMessageDialog;
class TProductRateSetup;
class TPushButton;

// One tab of the yield monitor's window: the nine yield figures of its set, smoothed for
// display, and on the sub-total tabs a button that clears the tab's totals after a
// question.
class TYieldMonitorTankTab : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ItemCount = 9;

    TYieldMonitorTankTab(QWidget *parent, ETYieldMonitoringTab tab);
    ~TYieldMonitorTankTab() override;

    // The label of an item on a tab, and the text an item shows now.
    static QString ItemLabel(int item, int tab);
    QString GetItemText(int item) const;
    float GetItemValue(int item) const { return m_Filters[item].value; }
    TPushButton *GetResetButton() const { return m_ResetButton; }
    TPushButton *GetProductButton() const { return m_ProductButton; }
    TProductRateSetup *GetProductWindow() const { return m_ProductWindow; }
    TMessageDialog *GetClearDialog() const { return m_ClearDialog; }
    const TDataBlock &GetValueBlock() const { return m_Block; }

public slots:
    void ClearTotals();
    void OnJobLoaded();
    void Refresh();
    // The product chosen for one channel becomes the product of every rate channel.
    void OnProductChanged(int tankNum);

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct SFilter
    {
        float value = 0.0f;
        double weight = 0.1;
        bool first = true;
    };

    std::array<float, ItemCount> Samples() const;
    static float DensityOf(const QString &product);

    std::array<SFilter, ItemCount> m_Filters;
    TDataBlock m_Block;
    TPushButton *m_ResetButton = nullptr;
    TPushButton *m_ProductButton = nullptr;
    TMessageDialog *m_ClearDialog = nullptr;
    TProductRateSetup *m_ProductWindow = nullptr;
    const ETYieldMonitoringTab m_Tab;
};

#endif
