#ifndef TSEEDERSETTINGSDOWNFORCEPACKINGFIXED_H
#define TSEEDERSETTINGSDOWNFORCEPACKINGFIXED_H

#include "TEditItem.h"
#include "TSetupWindow.h"
#include "TStatusDialog.h"

#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QString>

#include <array>

class TEditButton;
class TShadowedLabel;

// The pack force of each of three draft force ranges. Two thresholds split the draft
// force into a low range (up to just below the lower threshold), a medium range (between
// them) and a high range (above the higher one); the ranges stand side by side, each with
// its pack force button and its range text, the medium one with the two
// threshold buttons. The window closes, and stores the five values, only while the lower
// threshold does not exceed the higher one; otherwise its status dialog tells why.
class TSeederSettingsDownforcePackingFixed : public TSetupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 169;
    enum EItem
    {
        MediumDraftLowerItem,
        MediumDraftHigherItem,
        LowPackingItem,
        MediumPackingItem,
        HighPackingItem,
        ItemCount
    };
    enum ERange
    {
        LowRange,
        MediumRange,
        HighRange,
        RangeCount
    };

    explicit TSeederSettingsDownforcePackingFixed(QWidget *parent);
    ~TSeederSettingsDownforcePackingFixed() override;

    void Setup() override;
    bool SafeToCloseWindow() override;

    TStatusDialog *GetStatusDialog() const { return m_StatusDialog; }
    TEditButton *GetDraftLowerButton() const { return m_DraftLowerButton; }
    TEditButton *GetDraftHigherButton() const { return m_DraftHigherButton; }
    TEditButton *GetPackForceButton(int range) const;
    TShadowedLabel *GetLowRangeLabel() const { return m_LowRangeLabel; }
    TShadowedLabel *GetHighRangeLabel() const { return m_HighRangeLabel; }
    TShadowedLabel *GetToLabel() const { return m_ToLabel; }
    // The layout's offsets from the setup window's size, never below 0.
    static int OffsetX();
    static int OffsetY();

public slots:
    void OnMediumDraftLower(double draftForce);
    void OnMediumDraftHigher(double draftForce);
    void OnPackForceLow(double packForce);
    void OnPackForceMedium(double packForce);
    void OnPackForceHigh(double packForce);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void UpdateRangeLabels();
    void UpdateStatus();

    std::array<TEditItem, ItemCount> m_Items;
    TEditButton *m_DraftLowerButton = nullptr;
    TEditButton *m_DraftHigherButton = nullptr;
    std::array<TEditButton *, RangeCount> m_PackForceButtons {};
    TShadowedLabel *m_LowRangeLabel = nullptr;
    TShadowedLabel *m_ToLabel = nullptr;
    TShadowedLabel *m_HighRangeLabel = nullptr;
    float m_MediumDraftLower = 0;
    float m_MediumDraftHigher = 0;
    float m_PackForceLow = 0;
    float m_PackForceMedium = 0;
    float m_PackForceHigh = 0;
    // On the window's parent, which may go first at exit.
    QPointer<TStatusDialog> m_StatusDialog;
    QMap<int, QString> m_StatusMessages;
    QMap<int, QPixmap> m_StatusIcons;
};

#endif
