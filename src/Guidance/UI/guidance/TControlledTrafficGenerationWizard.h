#ifndef TCONTROLLEDTRAFFICGENERATIONWIZARD_H
#define TCONTROLLEDTRAFFICGENERATIONWIZARD_H

#include "TMessageDialog.h"
#include "TWizardWindow.h"

#include <QMap>
#include <QString>
#include <QVector>

#include <memory>

class QPushButton;
class QShowEvent;
class TFileListControl;
class TProgressDialog;

// The flow the wizards share that make a new set of project lines in the
// controlled-traffic manager's thread: a source picked from a folder of the internal
// drive, the name of the new set (checked against the sets there), for some a value,
// the run with its progress dialog and abort, and the result. The subclass names the
// pages' steps and texts and talks to the manager.
class TControlledTrafficGenerationWizard : public TWizardWindow
{
    Q_OBJECT

public:
    enum EPage
    {
        FilePage,
        NamePage,
        ValuePage,
        GeneratingPage,
        ResultPage,
    };

    ~TControlledTrafficGenerationWizard() override;

    // 1 starts with the proposed name at once, 2 proposes name, 3 opens the name's
    // editor, 0 leaves the name page to the operator. Used once.
    void SetFileNameMode(int mode, const QString &name);

    void MakeSystemConnections() override;

    int GetCurrentStep() const { return m_step; }
    TFileListControl *GetFileList() const { return m_fileList; }
    TMessageDialog &GetMessageDialog() { return m_messageDialog; }
    TProgressDialog *GetProgressDialog() const { return m_progressDialog.get(); }
    QString GetFileName() const { return m_fileName; }
    QString GetLinesFolder() const { return m_linesFolder; }

public slots:
    void OnNext();
    void OnBack();
    void OnAbort();
    void OnPropertyWidgetValueChanged();
    void OnFileListWidgetMouseReleased(int row);
    void OnFileListWidgetPathChanged();

protected:
    // The page of each step, in the order the operator meets them.
    struct SPage
    {
        int step;
        EPage page;
    };

    TControlledTrafficGenerationWizard(QWidget *parent, const QVector<SPage> &pages);

    // The base Setup, the file list over folder of the internal drive and the progress
    // dialog of that title. Subclasses then connect the manager.
    void SetupFlow(const QString &folder, const QString &progressTitle);
    void showEvent(QShowEvent *event) override;

    // The step indicator's number for a step.
    virtual int Indicator(int step) const { return step + 2; }
    // The folder whose sub-folder the file page lists: the internal drive unless the
    // subclass says otherwise.
    virtual QString ListRoot() const;
    // The entry of the file page selected when it opens.
    virtual QString ActiveEntry() const = 0;
    // Takes the selected entry as the source, or tells the operator why it cannot be
    // used; on success the subclass sets the proposed name.
    virtual bool TakeSource() = 0;
    // Asks the manager for the run.
    virtual void RequestGeneration() = 0;
    virtual void EmitAbort() = 0;
    virtual void EmitClosed() = 0;
    // The value page's refusal of a value not above 0.
    virtual QString ValueRefusal() const { return QString(); }
    virtual QString SuccessText() const = 0;
    virtual QString FailureText() const = 0;
    virtual QString AbortedText() const = 0;
    virtual QString RetryText() const = 0;

    // The manager's answers.
    void Finished(bool succeeded);
    void Progress(int percentComplete);
    // OK and Cancel of the subclasses; abort sends the abort request first while the
    // lines are being generated.
    void Close(bool ok, bool abort);

    void SetInstruction(int step, const QString &text) { m_instructions[step] = text; }
    void ShowMessage(const QString &title, const QString &text);
    // The proposed name, free in the lines folder.
    void ProposeName(const QString &name);
    // The source as list folder + name + "/" + name + extension.
    QString SourcePath(const QString &extension) const;
    QString SelectedName() const { return m_selectedName; }
    float GetValue() const { return m_value; }
    void SetValueRow(const QString &caption);
    // Whether Cancel stays usable while the lines are being generated.
    void SetCancelWhileGenerating(bool enabled) { m_cancelWhileGenerating = enabled; }

    TMessageDialog m_messageDialog;

private:
    EPage PageOf(int step) const;
    int IndexOf(int step) const;
    void GoTo(EPage page);
    void UpdateStep();
    void UpdateNextButton();
    void ShowFilePage();
    void ShowNamePage();
    void ShowValuePage();
    void ShowResultPage();
    void SelectActiveEntry();
    bool CheckFileName();
    void StartGeneration();

    QVector<SPage> m_pages;
    TFileListControl *m_fileList = nullptr;
    QString m_folder;
    bool m_restart = true;
    int m_step = 1;
    QMap<int, QString> m_instructions;
    QString m_selectedName;
    QString m_listFolder;
    QString m_fileName;
    QString m_linesFolder;
    float m_value = 1.0f;
    QString m_valueCaption;
    bool m_succeeded = false;
    bool m_aborted = false;
    bool m_cancelWhileGenerating = false;
    std::unique_ptr<TProgressDialog> m_progressDialog;
    int m_fileNameMode = 0;
    QString m_presetFileName;
    QPushButton *m_next = nullptr;
    QPushButton *m_back = nullptr;
};

#endif
