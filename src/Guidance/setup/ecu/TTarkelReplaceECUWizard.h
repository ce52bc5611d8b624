#ifndef TTARKELREPLACEECUWIZARD_H
#define TTARKELREPLACEECUWIZARD_H

#include "TManageECUWizard.h"

#include <QString>

class TShadowedLabel;

// Replaces one configured Tarkel section and rate ECU by a newly connected one: the new
// ECU's ISO NAME takes the old one's place, and the console restarts with it.
class TTarkelReplaceECUWizard : public TManageECUWizard
{
    Q_OBJECT

public:
    explicit TTarkelReplaceECUWizard(QWidget *parent);
    ~TTarkelReplaceECUWizard() override;

    void Setup() override;
    void ResetButtons() override;

    void ShowPage(int position) override;

    QString GetNewECUName() const { return m_newECUName; }
    TShadowedLabel *GetNoteLabel() const { return m_noteLabel; }

public slots:
    // An empty name is no detection.
    void OnECUDetected(QString name);
    void OnOk() override;

protected:
    std::array<TEditItem, 2> SummaryColumns() const override;
    void PrepareShowing() override;
    void ConnectDetected(bool connectIt) override;

private:
    TShadowedLabel *m_noteLabel = nullptr;
    QString m_newECUName;
};

#endif
