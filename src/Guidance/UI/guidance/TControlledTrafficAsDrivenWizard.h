#ifndef TCONTROLLEDTRAFFICASDRIVENWIZARD_H
#define TCONTROLLEDTRAFFICASDRIVENWIZARD_H

#include "TMessageDialog.h"
#include "TWizardWindow.h"

#include <QString>

#include <memory>

class QPushButton;
class QShowEvent;
class TFileListControl;
class TProgressDialog;

// The "Generate As-Driven Lines" wizard: the operator picks a job on the internal
// drive, names the new set of project lines, and the controlled-traffic manager makes
// the lines from the job's coverage in its own thread. A set made successfully becomes
// the active project lines.
class TControlledTrafficAsDrivenWizard : public TWizardWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 180;

    enum EStep
    {
        JobStep = 2,
        FileNameStep = 3,
        GeneratingStep = 4,
        ResultStep = 5,
    };

    explicit TControlledTrafficAsDrivenWizard(QWidget *parent);
    ~TControlledTrafficAsDrivenWizard() override;

    void Setup() override;
    void MakeSystemConnections() override;
    // 1 starts with the proposed name at once, 2 proposes name, 3 opens the name's
    // editor, 0 leaves the name page to the operator. Used once.
    void SetFileNameMode(int mode, const QString &name);

    int GetCurrentStep() const { return m_step; }
    TFileListControl *GetFileList() const { return m_fileList; }
    TMessageDialog &GetMessageDialog() { return m_messageDialog; }
    TProgressDialog *GetProgressDialog() const { return m_progressDialog.get(); }
    QString GetFileName() const { return m_fileName; }
    QString GetLinesFolder() const { return m_linesFolder; }

signals:
    void GenerateAsDrivenLines(QString targetCoveragePath, QString asDrivenLinesFolderPath, QString fileName);
    void AbortGenerateAsDrivenLines();
    void AsDrivenWizardClosed();

public slots:
    void OnNext();
    void OnBack();
    void OnAbort();
    void OnOk() override;
    void OnCancel() override;
    void OnPropertyWidgetValueChanged();
    void OnFileListWidgetMouseReleased(int row);
    void OnFileListWidgetPathChanged();
    void OnGenerateAsDrivenLinesFinished(bool succeeded);
    void OnAsDrivenLinesProgress(int percentComplete);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void UpdateStep();
    void UpdateNextButton();
    void ShowJobPage();
    void ShowFileNamePage();
    void ShowResultPage();
    void SelectActiveJob();
    void CheckFileName();
    void ShowMessage(const QString &title, const QString &text);
    // Step 2: takes the selected job when its coverage can be used.
    bool TakeJob();

    TFileListControl *m_fileList = nullptr;
    bool m_restart = true;
    int m_step = JobStep;
    QString m_instructions[6];
    QString m_jobName;
    QString m_listFolder;
    QString m_fileName;
    QString m_linesFolder;
    bool m_succeeded = false;
    bool m_aborted = false;
    TMessageDialog m_messageDialog;
    std::unique_ptr<TProgressDialog> m_progressDialog;
    int m_fileNameMode = 0;
    QString m_presetFileName;
    QPushButton *m_next = nullptr;
    QPushButton *m_back = nullptr;
};

#endif
