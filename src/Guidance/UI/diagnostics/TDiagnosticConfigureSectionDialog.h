#ifndef TDIAGNOSTICCONFIGURESECTIONDIALOG_H
#define TDIAGNOSTICCONFIGURESECTIONDIALOG_H

#include "TConfigManager.h"
#include "TTaskWindow.h"

#include <QVector>

class TPropertyWidget;

// "Set Section Number": which implement section a per-section diagnostic value is
// about, and on seeders that feed sections from several tanks also which tank. The
// section is stored counted from 0 in the dialog's own parameter, the tank's channel in
// the tank parameter shared by both dialogs.
class TDiagnosticConfigureSectionDialog : public TTaskWindow
{
    Q_OBJECT

public:
    TDiagnosticConfigureSectionDialog(QWidget *parent, EParamID sectionParam);
    ~TDiagnosticConfigureSectionDialog() override;

    // Whether the tank row is offered is decided here, once.
    void Setup() override;
    // Shows the stored section and tank.
    void ShowWindow(bool modal) override;

    TPropertyWidget *GetSectionRow() const { return m_sectionRow; }
    // Null without the tank row.
    TPropertyWidget *GetTankRow() const { return m_tankRow; }
    int GetSection() const { return m_section; }
    int GetTank() const { return m_tank; }
    const QVector<uint> &GetTankChannels() const { return m_tankChannels; }

public slots:
    // Stores the section and the tank, then closes.
    void OnOk() override;
    void OnInputChanged();
    void OnTankInputChanged();

private:
    void RefreshSectionRow();
    void RefreshTankRow();
    void RefreshRows();
    void PlaceRows();

    TPropertyWidget *m_sectionRow = nullptr;
    TPropertyWidget *m_tankRow = nullptr;
    int m_section = 0;
    int m_tank = 0;
    EParamID m_sectionParam;
    bool m_hasTankRow = false;
    QVector<uint> m_tankChannels;
};

#endif
