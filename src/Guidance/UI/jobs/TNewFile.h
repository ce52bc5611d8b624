#ifndef TNEWFILE_H
#define TNEWFILE_H

#include "TFileNameScreen.h"
#include "TTaskWindow.h"

#include <QPoint>
#include <QString>

class QLabel;
class QVBoxLayout;
class TMessageDialog;
class TPropertyWidget;

// The name entry for a new stored item: a job, a guideline of the current guidance
// mode, a nudged guideline under a new name, a vehicle or implement profile (by type, as
// a copy or from a template) and a seeder tank grouping. The caller picks the kind with
// SetFileType, may hand over a default and source names, and shows the window; OK has
// the central controller check the name and runs the kind's operation.
class TNewFile : public TTaskWindow, public TFileNameScreen
{
    Q_OBJECT

public:
    // A vehicle or implement type: the icon of its row and the base name of its proposals.
    struct SProfileType;

    explicit TNewFile(QWidget *parent);

    void SetFileType(int kind, int subtype) override;
    void NotifyFileSaved(QObject *receiver, const std::function<void()> &saved) override;
    int GetFileType() const { return m_Kind; }
    int GetSubtype() const { return m_Subtype; }
    // Proposed instead of the generated name by the next SetFileType, once.
    void SetDefaultName(const QString &name) { m_DefaultName = name; }
    // The profile a copy is made of (or a new implement's template), and the file whose
    // settings a new implement from a template takes over.
    void SetSourceNames(const QString &source, const QString &settingsSource);
    // Kinds up to 11 but 8; a guideline only below guide-lock.
    static bool CanCreateFileType(int kind);
    // Opens the name row's editor of the shown window, so that the keyboard comes up.
    void PopUpKeyboardIfVisible();

    TPropertyWidget *GetNameRow() const { return m_NameRow; }
    TMessageDialog *GetMessageDialog() const { return m_MessageDialog; }
    TMessageDialog *GetAbortDialog() const { return m_AbortDialog; }

    void Setup() override;

signals:
    // The nudged guideline was stored under the entered name.
    void FileSaved();
    void TankGroupingNameEntered(QString name);

public slots:
    void OnOk() override;
    void OnCancel() override;
    // The operator confirmed abandoning a new implement: the console restarts its setup.
    void OnCancelMessageConfirmed();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Ties WindowShown/WindowHidden of the window to the busy flag of the kind's controller.
    void ConnectBusySignals(int kind, bool connectThem);
    void PrepareForKind();
    // The name row of a vehicle or implement profile of the type (null: unknown type),
    // proposing a unique name among the folder's profiles.
    void PrepareProfileRow(const QString &rowName, const QPoint &iconPosition, const SProfileType *type,
                           const QString &folder);
    void RunOperation(const QString &name);

    int m_Kind = JobKind;
    int m_Subtype = 0;
    TPropertyWidget *m_NameRow;
    TMessageDialog *m_MessageDialog;
    TMessageDialog *m_AbortDialog;
    QString m_DefaultName;
    QString m_SourceName;
    QString m_SettingsSource;
};

// The name entry with one line of explanation above the name row: a new implement
// from a factory template.
class TNewFileWithMessage : public TNewFile
{
    Q_OBJECT

public:
    explicit TNewFileWithMessage(QWidget *parent);

    void SetMessage(const QString &text);
    QString GetMessage() const;
    QLabel *GetMessageLabel() const { return m_Label; }

    void Setup() override;

private:
    QLabel *m_Label;
    QVBoxLayout *m_Layout;
};

#endif
