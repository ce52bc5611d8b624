#ifndef TTASKCONTROLLERSETUP_H
#define TTASKCONTROLLERSETUP_H

#include "TEditProperty.h"
#include "TInlineEdit.h"

#include <QPointer>

#include <array>

class TAppUserLevels;
class TRestartWarningMessage;

// The set-up page "Task Controller Setup" of the console's ISOBUS task controller: its
// version (after a confirmed restart), its number on the bus (handed to the running
// server at once), and whether a task also stops and starts with the master switch.
class TTaskControllerSetup : public TInlineEdit
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 154;
    enum ERow
    {
        VersionRow,
        NumberRow,
        StopTaskRow,
        StartTaskRow,
        RowCount,
    };
    // The access-level controls of the version and number rows.
    static constexpr int VersionControl = 110;
    static constexpr int NumberControl = 111;

    TTaskControllerSetup(QWidget *parent, TAppUserLevels *userLevels);
    ~TTaskControllerSetup() override;

    using TInlineEdit::setProperties;
    virtual void setProperties();
    bool SafeToCloseWindow() override { return true; }

    // The warning a version change asks through; null until the first one.
    TRestartWarningMessage *GetRestartWarning() const { return m_restartWarning; }
    int GetPendingVersion() const { return m_pendingVersion; }

public slots:
    void RefreshProperties() override;
    double OnFinishedEditing() override;
    void OnRestartWarningOk();
    void OnRestartWarningCancel();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void StoreNumber(int value);

    // The page fills the first rows and leaves their count to the base.
    std::array<TEditProperty, TInlineEdit::MaximumPropertyCount> m_rows;
    int m_pendingVersion = 0;
    QPointer<TRestartWarningMessage> m_restartWarning;
    TAppUserLevels *const m_userLevels;
};

#endif
