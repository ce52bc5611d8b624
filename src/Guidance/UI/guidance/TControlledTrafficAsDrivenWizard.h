#ifndef TCONTROLLEDTRAFFICASDRIVENWIZARD_H
#define TCONTROLLEDTRAFFICASDRIVENWIZARD_H

#include "TControlledTrafficGenerationWizard.h"

// The "Generate As-Driven Lines" wizard: the operator picks a job on the internal
// drive, names the new set of project lines, and the controlled-traffic manager makes
// the lines from the job's coverage in its own thread. A set made successfully becomes
// the active project lines.
class TControlledTrafficAsDrivenWizard : public TControlledTrafficGenerationWizard
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 180;

    explicit TControlledTrafficAsDrivenWizard(QWidget *parent);

    void Setup() override;

signals:
    void GenerateAsDrivenLines(QString targetCoveragePath, QString asDrivenLinesFolderPath, QString fileName);
    void AbortGenerateAsDrivenLines();
    void AsDrivenWizardClosed();

public slots:
    void OnOk() override;
    void OnCancel() override;
    void OnGenerateAsDrivenLinesFinished(bool succeeded);
    void OnAsDrivenLinesProgress(int percentComplete);

protected:
    // The pages after the job and name ones count from 7 of 8.
    int Indicator(int step) const override { return step < 4 ? step + 2 : step + 3; }
    QString ActiveEntry() const override;
    bool TakeSource() override;
    void RequestGeneration() override;
    void EmitAbort() override { emit AbortGenerateAsDrivenLines(); }
    void EmitClosed() override { emit AsDrivenWizardClosed(); }
    QString SuccessText() const override;
    QString FailureText() const override;
    QString AbortedText() const override;
    QString RetryText() const override;
};

#endif
