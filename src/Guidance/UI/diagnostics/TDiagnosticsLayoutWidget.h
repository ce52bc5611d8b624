#ifndef TDIAGNOSTICSLAYOUTWIDGET_H
#define TDIAGNOSTICSLAYOUTWIDGET_H

#include "DiagnosticCodeTypes.h"

#include <QList>
#include <QString>
#include <QWidget>

class TDiagnosticAddressManager;
class TDiagnosticTroubleCodesWidget;
struct TEditItem;
class TGraph;
class TProperty;
class TPropertyWidget;
class TPushButton;
class TScrollArea;

// The value row height of an address on a component page: the relay over-current state
// of the implement lists every relay and needs room for them.
int DiagnosticsRowHeightOverride(int component, int code, int height);

// One page of the full diagnostics window, for one component: a chosen set of its
// addresses as value rows, refreshed while on screen; a graph of one address; on the
// implement page the channel that decides which addresses exist and which channel
// their values are read for. Nothing chosen here is stored.
class TDiagnosticsLayoutWidget : public QWidget
{
    Q_OBJECT

public:
    TDiagnosticsLayoutWidget(QWidget *parent, EDiagnosticComponent component);
    ~TDiagnosticsLayoutWidget() override;

    EDiagnosticComponent GetComponent() const { return m_component; }
    int GetGraphIndex() const { return m_graphIndex; }
    TPropertyWidget *GetAddressSelector() const { return m_addressSelector; }
    TPropertyWidget *GetGraphSelector() const { return m_graphSelector; }
    TPropertyWidget *GetChannelSelector() const { return m_channelSelector; }
    TGraph *GetGraph() const { return m_graph; }
    const QList<int> &GetChannels() const { return m_channels; }
    const QList<TProperty *> &GetRows() const { return m_rows; }
    // The rows in the column, top to bottom.
    QList<TProperty *> GetShownRows() const;
    TPushButton *GetButton(const QString &name) const;
    TDiagnosticTroubleCodesWidget *GetTroubleCodes() const { return m_troubleCodes; }
    const QString &GetTroubleCodeTitle() const { return m_troubleCodeTitle; }
    // Sets the title over the trouble codes from the list's mode.
    virtual void UpdateTroubleCodeTitle();

public slots:
    void OnRefresh();
    void OnAddressesChanged();
    void OnAddressesCancelled();
    void OnGraphSelectionChanged();
    void OnNextGraph();
    void OnPreviousGraph();
    void OnChannelSelectionChanged();
    void OnNextChannel();
    void OnPreviousChannel();
    void OnActiveRecentToggle();
    void OnFilter();
    void OnResetAll();
    void OnGraphCollectNewData();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void RefreshChannelList(TEditItem &item);
    void StepGraph(int step);
    void StepChannel(int step);
    bool ChannelControlsShown() const;
    int LastIndex() const { return m_last - m_first; }

    EDiagnosticComponent m_component;
    int m_graphIndex = 0;
    TPropertyWidget *m_addressSelector = nullptr;
    TPropertyWidget *m_graphSelector = nullptr;
    TPropertyWidget *m_channelSelector = nullptr;
    QList<int> m_channels;
    TGraph *m_graph = nullptr;
    TScrollArea *m_scrollArea = nullptr;
    QWidget *m_rowsContainer = nullptr;
    TPushButton *m_previousGraph = nullptr;
    TPushButton *m_nextGraph = nullptr;
    TPushButton *m_previousChannel = nullptr;
    TPushButton *m_nextChannel = nullptr;
    TDiagnosticTroubleCodesWidget *m_troubleCodes = nullptr;
    QString m_troubleCodeTitle;
    TPushButton *m_activeRecentToggle = nullptr;
    TPushButton *m_reset = nullptr;
    TPushButton *m_filter = nullptr;
    QList<TProperty *> m_rows;
    TDiagnosticAddressManager *m_addressManager = nullptr;
    int m_first = 0;
    int m_last = -1;
};

#endif
