#ifndef TDASHBOARD_H
#define TDASHBOARD_H

#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

class TCustomizeEditWidget;
class TDashboardBlock;
class TSerializer;
enum EParamID : int;

// The strip of information blocks along the main screen's edge. Every second each
// registered block refreshes its figures.
class TDashboard : public QWidget
{
    Q_OBJECT

public:
    explicit TDashboard(QWidget *parent = nullptr);
    ~TDashboard() override;

    // The block becomes the dashboard's child; the dashboard keeps its settings under
    // the parameter id.
    void RegisterBlock(TDashboardBlock *block, EParamID id);
    // Shows or hides a registered block; other widgets are left alone.
    void SetBlockVisibility(TDashboardBlock *block, bool visible);

    // The parameter ids of the registered blocks, in registration order.
    QList<EParamID> GetBlockIds() const;

    // Which blocks show, written to and read back from a stream of the same run; a
    // stream of another set of blocks restores nothing.
    void SaveDashboardStateSnapshot(TSerializer &serializer) const;
    bool RestoreDashboardStateFromSnapshot(TSerializer &serializer);

    // Whether the operator may rearrange the blocks and choose what they show: while the
    // dashboard is editable, a tap on a block opens the block's customise list.
    void SetEditable(bool editable) { m_Editable = editable; }
    bool IsEditable() const { return m_Editable; }

    // A registered block without a name of its own is named "DashboardBlock<id>".
    // The block leaves the dashboard and has no parent any more; a block that is not
    // registered is left alone.
    void UnRegisterBlock(TDashboardBlock *block);

    // Registers the block on the main screen's dashboard under the id, or takes it off;
    // false, changing nothing, while the main screen has no dashboard.
    static bool SetMainScreenBlock(TDashboardBlock *block, EParamID id, bool registered);
    // Whether the block is registered on the main screen's dashboard now. A block left on
    // a dashboard that the screens have replaced is taken off it, so that the old one does
    // not take it along when it goes.
    static bool ReclaimMainScreenBlock(TDashboardBlock *block);

    // Each registered block reads its figures again.
    void RefreshBlocks();
    static constexpr int RefreshInterval = 1000;

    // The shown blocks side by side from the strip's left end, as many as fit, each of
    // the standard block size.
    void LayOutBlocks();
    // The room between two blocks and around them.
    static constexpr int BlockGap = 2;

    // The block's customise list, over the screen; one open at a time. Beside its Done,
    // Blocks opens the dashboard's own list.
    void OpenCustomizeEditor(TDashboardBlock *block);
    // The list in which the operator chooses the blocks the strip shows, one check per
    // registered block; an unticked block is left out of the strip, which gives the later
    // blocks room. Every block is ticked at first.
    void OpenBlockList();
    TCustomizeEditWidget *GetOpenCustomizeEditor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPair<TDashboardBlock *, EParamID>> m_Blocks;
    // Blocks the layout hid for want of room, as against those hidden by their owners.
    QSet<TDashboardBlock *> m_LaidOut;
    bool m_Editable = false;
    QTimer m_RefreshTimer;
    QPointer<TCustomizeEditWidget> m_OpenEditor;
    TCustomizeEditWidget *m_BlockList;
    // The blocks the operator has left out.
    QSet<TDashboardBlock *> m_LeftOut;
};

#endif
