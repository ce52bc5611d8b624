#ifndef TVIRTUALTERMINALSETUP_H
#define TVIRTUALTERMINALSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include <array>

class TMessageDialog;
class TVirtualTerminal;

// The set-up page of the console's ISOBUS virtual terminal: on or off the bus and its
// number (both handed to the terminal at once), and the layout of its keys, which comes
// into force on leaving the page once the terminal's layout check accepts it.
class TVirtualTerminalSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 153;
    // The terminal's own window.
    static constexpr int TerminalScreenId = 11;
    enum ERow
    {
        OnlineRow,
        NumberRow,
        SoftKeysPerColumnRow,
        SoftKeyLocationRow,
        WorkingSetKeyLocationRow,
        RowCount,
    };

    struct SKeyLocation
    {
        QString text;
        int code = 0;
        QString key;
    };

    explicit TVirtualTerminalSetup(QWidget *parent);
    ~TVirtualTerminalSetup() override;

    void Setup() override;
    void MakeSystemConnections() override;
    using TInlineEdit::setProperties;
    virtual void setProperties();
    bool SafeToCloseWindow() override;

    // The dialog every refusal is told in; null until the page is set up.
    TMessageDialog *GetErrorDialog() const { return m_errorDialog; }

public slots:
    void OnEditOption(int row) override;
    double OnFinishedEditing() override;
    void OnCommsEnabledChanged(bool enabled);

private:
    void ShowError(const QString &message);
    void ShowNumberUnavailable(int number);

    QMap<int, SKeyLocation> m_keyLocations;
    QList<int> m_softKeysPerColumn;
    QList<SKeyLocation> m_softKeyLocations;
    QList<SKeyLocation> m_workingSetKeyLocations;
    QPointer<TMessageDialog> m_errorDialog;
    int m_previousNumber = 1;
    QString m_shortName;
    QString m_longName;
    // The page fills the first rows and leaves their count to the base.
    std::array<TEditProperty, TInlineEdit::MaximumPropertyCount> m_rows;
};

#endif
