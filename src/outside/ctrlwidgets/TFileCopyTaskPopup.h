#ifndef TFILECOPYTASKPOPUP_H
#define TFILECOPYTASKPOPUP_H

#include "TPopupWindow.h"

#include <QFileInfo>
#include <QPointer>

class QLabel;
class TFileCopyTask;
class TMessageDialog;
class TProgressBar;

// The progress of a copy task over the main screen. While it asks itself, a destination
// that exists is put to the operator (overwrite, skip or stop); otherwise whoever watches
// the task answers. When the task ends, the pop-up hides and announces Complete; a file
// the task refused for its size is named to the operator with the reason.
class TFileCopyTaskPopup : public TPopupWindow
{
    Q_OBJECT

public:
    TFileCopyTaskPopup(QWidget *parent, TFileCopyTask *task);

    // use: the pop-up answers conflicts itself; multiple: the copy holds several items,
    // so the answer may cover all of them.
    void SetUsingFileExistsDialog(bool use, bool multiple);
    bool IsUsingFileExistsDialog() const { return m_UseFileExistsDialog; }
    bool IsMultiple() const { return m_Multiple; }
    // Whether the pop-up tells the operator of a refused file and a failure itself (the
    // default), or leaves that to whoever watches the task.
    void SetTellingRefusals(bool tell) { m_TellRefusals = tell; }
    // The question the pop-up asks at a conflict; null until one came.
    TMessageDialog *GetFileExistsDialog() const { return m_FileExistsDialog; }
    QString GetProgressText() const;
    void Setup() override;

signals:
    void Complete();

private slots:
    void OnState(int state, QFileInfo file);
    void OnProgress(int percent, int copied, int skipped);
    void OnRefused(QFileInfo file, QString reason);
    void OnOverwrite();
    void OnSkip();
    void OnStop();

private:
    QPointer<TFileCopyTask> m_Task;
    QLabel *m_Text;
    TMessageDialog *m_FileExistsDialog = nullptr;
    bool m_UseFileExistsDialog = true;
    bool m_Multiple = false;
    bool m_TellRefusals = true;
    QString m_Refusal; // why the job's last refused file was refused, until the job ends
};

#endif
