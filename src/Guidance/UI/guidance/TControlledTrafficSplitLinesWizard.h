#ifndef TCONTROLLEDTRAFFICSPLITLINESWIZARD_H
#define TCONTROLLEDTRAFFICSPLITLINESWIZARD_H

#include "TControlledTrafficGenerationWizard.h"

// The "Split Lines" wizard: a new set of project lines with two lines in place of each
// line of an existing set, each at the given offset from it.
class TControlledTrafficSplitLinesWizard : public TControlledTrafficGenerationWizard
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 181;

    explicit TControlledTrafficSplitLinesWizard(QWidget *parent);

    void Setup() override;

signals:
    void RequestSplitLines(QString sourceFilePath, QString newFileCFFPath, QString newFileName, float offset);
    void AbortSplitLines();
    void SplitLinesWizardClosed();

public slots:
    void OnOk() override;
    void OnCancel() override;
    void OnSplitLinesFinished(bool succeeded);
    void OnSplitLinesProgress(int percentComplete);

protected:
    // The sets of the active field.
    QString ListRoot() const override;
    QString ActiveEntry() const override;
    bool TakeSource() override;
    void RequestGeneration() override;
    void EmitAbort() override { emit AbortSplitLines(); }
    void EmitClosed() override { emit SplitLinesWizardClosed(); }
    QString ValueRefusal() const override;
    QString SuccessText() const override;
    QString FailureText() const override;
    QString AbortedText() const override;
    QString RetryText() const override;
};

#endif
