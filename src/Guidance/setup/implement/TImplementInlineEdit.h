#ifndef TIMPLEMENTINLINEEDIT_H
#define TIMPLEMENTINLINEEDIT_H

#include "TInlineEdit.h"

// A settings page of the implement whose rows show one product channel (tank) at a time,
// with a tab per channel that carries the page's kind of product. Each showing builds
// the rows once, lays out the tabs and reads the channel of the active tab; leaving the
// page keeps what the operator set, once the page agrees.
class TImplementInlineEdit : public TInlineEdit
{
    Q_OBJECT

public:
    // Product kinds: 1 liquid, 2 granular, 3 NH3 channels get a tab; 0 (or any other)
    // every channel that has an ECU channel.
    TImplementInlineEdit(QWidget *parent, int productKind);

    void UpdateTabBar() override;
    // Leaving the page confirms it: the page validates, then stores the channel shown.
    bool SafeToCloseWindow() override;

    // A page that hides further channel tabs answers true and decides per channel.
    virtual bool UsesChannelTabFilter();
    virtual bool IsChannelTabAllowed(int channel);

    // Whether the tab of the channel is shown; false on a page without a tab bar.
    bool IsChannelTabVisible(int channel) const;

    int GetProductKind() const { return m_productKind; }
    bool HasGeneralTab() const { return m_hasGeneralTab; }

    // The page's rows, built once before the page first reads the configuration; the
    // page hands them on with TInlineEdit::setProperties.
    using TInlineEdit::setProperties;
    virtual void setProperties();

protected:
    void showEvent(QShowEvent *event) override;
    void OnActivePropertyPageChanged() override;
    // What the operator set on the tank shown is kept before another tank is read.
    void OnActivePropertyPageLeaving() override;

    // The family's titles: the page's title and the active implement, then with flags 2
    // the channel's name (after the products when parameter 7097 says so).
    QString ChannelScreenTitle(const QString &title, int index, int flags, const QString &text) const;
    // The running implement logic of the channel shown reads its settings again.
    void NotifyChannelLogic();
    // The rows are built once, before the page first lays out its tabs; a page that
    // needs them earlier in its showing builds them here.
    void BuildRowsIfRequired();

    int m_productKind;
    bool m_hasGeneralTab = false;

private:
    bool m_rowsBuilt = false;
};

#endif
