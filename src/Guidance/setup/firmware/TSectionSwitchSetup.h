#ifndef TSECTIONSWITCHSETUP_H
#define TSECTIONSWITCHSETUP_H

#include "TEditProperty.h"
#include "TInlineTableEdit.h"

#include <QList>

#include <array>

// "Section Switching Setup": where the implement's section switches come from (none, a
// virtual switch box on the screen, or switches the section/rate ECU senses), how many
// switches each boom has, and per boom which switch drives which section.
class TSectionSwitchSetup : public TInlineTableEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 111;

    explicit TSectionSwitchSetup(QWidget *parent);

    void Setup() override;
    void RefreshProperties() override;
    using TInlineTableEdit::setProperties;
    void setProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    void UpdateTabBar() override;
    QString GetScreenTitle(const QString &text) override;
    QString GetIndexedButtonTooltip(int index, const QString &text) override;
    // Leaving the page confirms it.
    bool SafeToCloseWindow() override;

    // The most switches the boom may have with the switch box type: the type's limit, but
    // no more than the boom's sections.
    int GetMaxSwitches(int type, int boom) const;
    // The boom's sections spread evenly over the page's switch count.
    void RebuildSwitchMapping(int boom);
    // The page's switch count and mapping become the boom's.
    void StoreBoomSettings(int boom);

    int GetSwitchBoxType() const { return m_switchBoxType; }
    int GetSwitchCount() const { return m_switchCount; }
    QList<int> GetSectionSwitchMap() const { return m_sectionSwitchMap; }

public slots:
    double OnFinishedEditing() override;
    void OnNewTableValue(int row, int column, double value) override;

protected:
    void OnActivePropertyPageChanged() override;
    // The boom shown keeps its switches and map before another boom is read.
    void OnActivePropertyPageLeaving() override;

private:
    enum ERow
    {
        TypeRow,
        SwitchesRow,
    };

    // The general page: the general tab when there is one, else the first page.
    bool IsGeneralPage() const;

    std::array<TEditProperty, 2> m_rows;
    TEditProperty m_column;
    int m_switchBoxType = 0;
    int m_switchCount = 1;
    QList<int> m_sectionSwitchMap;
};

#endif
