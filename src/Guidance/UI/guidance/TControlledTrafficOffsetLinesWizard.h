#ifndef TCONTROLLEDTRAFFICOFFSETLINESWIZARD_H
#define TCONTROLLEDTRAFFICOFFSETLINESWIZARD_H

#include "TControlledTrafficGenerationWizard.h"

// The "Offset Lines" wizard: a new set of project lines made from an existing one with
// offset lines beside each of its lines, by the row spacing of that set.
class TControlledTrafficOffsetLinesWizard : public TControlledTrafficGenerationWizard
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 182;

    explicit TControlledTrafficOffsetLinesWizard(QWidget *parent);

    void Setup() override;

signals:
    void RequestOffsetLines(QString sourceFilePath, QString targetFileName, float rowSpacing);
    void AbortOffsetLines();
    void OffsetLinesWizardClosed();

public slots:
    void OnOk() override;
    void OnCancel() override;
    void OnOffsetLinesFinished(bool succeeded);
    void OnOffsetLinesProgress(int percentComplete);

protected:
    // The sets of the active field.
    QString ListRoot() const override;
    QString ActiveEntry() const override;
    bool TakeSource() override;
    void RequestGeneration() override;
    void EmitAbort() override { emit AbortOffsetLines(); }
    void EmitClosed() override { emit OffsetLinesWizardClosed(); }
    QString ValueRefusal() const override;
    QString SuccessText() const override;
    QString FailureText() const override;
    QString AbortedText() const override;
    QString RetryText() const override;
};

#endif
