#ifndef TASCSECTIONS_H
#define TASCSECTIONS_H

#include "TEditProperty.h"
#include "TInlineTableEdit.h"

#include <QList>
#include <QPointer>

#include <vector>

class TAppUserLevels;
class TMessageDialog;
class TShadowedLabel;

// One section of the section table's working list.
struct TSectionTableRow
{
    // In the base length unit of units kind 1, the unit of the total-width limit.
    double width = 0.1;
    // Units kind 13.
    double lowSpeedShutoff = 0.0;
    int nozzles = 0;
    // The section-control ECU channel driving the section; -1 for none.
    int ecuChannel = -1;
};

// The setup page "Section Setup": the sections of each boom, their widths and,
// depending on the implement controller, their nozzles, low speed shutoff and
// section-control ECU, and the reverse section drive. One tab per boom when the
// implement has two or more booms that are not Down Force booms.
//
// The page edits its own copy of the boom's sections; StoreSettings writes it back, and
// closing makes the central controller rebuild sections, swath widths and swaths. Only
// the reverse section drive and the section set-up marker are written at once.
//
// With the Tarkel section/rate ECU on a sprayer, the sections of a boom can be split
// between up to three section-control ECU channels, kept as the boom's condensed section
// list; the "ECU" column moves an ECU to a block of up to ten sections. With the Zephon
// relay module the sections of a boom take consecutive relays from its first section
// relay, one or two each, and several booms may share the module. With ISOBUS the
// section set-up may belong to the implement ECU and cannot be edited here. GUI thread.
class TASCSections : public TInlineTableEdit
{
    Q_OBJECT

public:
    TASCSections(QWidget *parent, TAppUserLevels *levels);
    ~TASCSections() override;

protected:
    // While the page is open auto-steering cannot be engaged.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

public:
    void Setup() override;
    // Checks the ECU assignment and the total width, stores, and hands the stored boom
    // widths to the central controller; false keeps the page open.
    bool SafeToCloseWindow() override;
    void RefreshProperties() override;

public slots:
    // A property row was edited: the section count, or the reverse section drive.
    double OnFinishedEditing() override;

public:
    void setProperties() override;
    void StoreSettings() override;
    void RestoreSettings() override;
    // False, with the "Invalid Section Setup" dialog, when the widths add up to more
    // than 100.
    bool validate() override;
    void UpdateTabBar() override;
    QString GetScreenTitle(const QString &suffix) override;
    QString GetIndexedButtonTooltip(int index, const QString &suffix) override;

public slots:
    void OnNewTableValue(int row, int column, double value) override;

public:
    // The totals of the widths and nozzles in the column titles.
    virtual void UpdateColumnTitles();

    // Controller type 3 with the Zephon relay module.
    bool IsRelayModuleMode() const;
    // 2 for a Granular boom whose sections take two relays each, else 1; -1 for the
    // page's boom.
    int GetRelaysPerSection(int boom) const;
    // The booms whose sections follow and precede this boom's on the same relay module,
    // by their first relays; the lower boom on equal first relays; -1 for none.
    int GetNextBoomOnSameModule() const;
    int GetPreviousBoomOnSameModule() const;
    // The first relay's limits between the neighbouring booms, and the available-sections
    // hint.
    void RefreshRelayModuleRows();
    // Gives the sections their relays from the first relay on, and writes the available
    // sections of this boom and of the previous one when the first relay moved.
    void StoreRelayAssignment();
    void AssignSectionRelays(int boom, int section, int module, int relay, int relaysPerSection);
    // Section control takes the relay: drill control or the auxiliary relay on it is
    // switched off, and the warning says so.
    void ReleaseConflictingRelayFunction(int module, int relay);
    int GetAvailableSections() const { return m_AvailableSections; }
    // 1-based.
    int GetFirstRelay() const { return m_FirstRelay; }
    bool IsWarningPending() const { return m_WarningPending; }
    TMessageDialog *GetWarningDialog() const { return m_WarningDialog; }
    TShadowedLabel *GetHintLabel() const { return m_HintLabel; }

    // The ECU assignment of the boom from its condensed section list, with the low speed
    // shutoff of each section.
    void RestoreECUAssignment();
    void RefreshECUColumn();
    // Takes the ECU off its sections and gives it the sections from start, ten at most.
    void AssignECUToSections(int start, int ecu);

    // The boom the page shows: the boom of the active tab.
    int GetBoom() const;
    const std::vector<TSectionTableRow> &GetSections() const { return m_Sections; }
    // The section-control ECU channels of the boom, ascending.
    const std::vector<unsigned> &GetECUList() const { return m_ECUList; }
    TMessageDialog *GetInvalidSetupDialog() const { return m_InvalidSetupDialog; }
    // The one "Operation Not Permitted" dialog for a section set-up that belongs to the
    // implement ECU; null before the first page was built.
    static TMessageDialog *GetNotPermittedDialog();

public slots:
    // The central controller read the implement geometry over ISOBUS: the page reads
    // itself again.
    void OnImplementGeometryRetrievedFromISOBUS();
    void OnWarningMsgOk();

private:
    bool IsECUSprayerMode() const;
    bool IsSectionSetupOwnedByECU() const;
    bool IsSectionSetupEditable() const;
    void ShowSectionNotEditableMessage() const;
    void ShowInvalidSetup(const QString &text);
    void OnECUChosen(int row);
    // The boom's condensed section list from the sections' ECUs.
    void RebuildCondensedList();
    // Every section has an ECU and every ECU has a section; otherwise says which not.
    bool CheckECUAssignment();
    void RestoreRelayAssignment();
    void PlaceHint();
    // The boom of the page's module whose first relay is nearest above (next) or below.
    int FindBoomOnSameModule(bool next) const;

    QPointer<TMessageDialog> m_InvalidSetupDialog;
    bool m_WarningPending = false;
    QPointer<TMessageDialog> m_WarningDialog;
    QString m_WarningText;
    int m_AvailableSections = 1;
    int m_FirstRelay = 1;
    // The first relay as the page read it; a store after it moved reassigns the relays.
    int m_SavedFirstRelay = 1;
    std::vector<TSectionTableRow> m_Sections;
    std::vector<unsigned> m_ECUList;
    TShadowedLabel *m_HintLabel = nullptr;
    TAppUserLevels *m_UserLevels;

    // The boom of each tab, as the tab bar was last laid out.
    QList<int> m_TabBooms;
    TEditProperty m_Rows[3];
    TEditProperty m_Columns[4];
};

#endif
