#ifndef TJOBEXPORTOPTIONSWINDOW_H
#define TJOBEXPORTOPTIONSWINDOW_H

#include "TJobExportOptions.h"
#include "TJobExportOptionsScreen.h"
#include "TLabel.h"
#include "TTaskWindow.h"

#include <array>

class TPushButton;

// What a job report export writes besides the report: four check buttons whose states
// OK hands over in one record. The owner decides before each showing which of them are
// offered; the states carry over from one showing to the next.
class TJobExportOptionsWindow : public TTaskWindow, public TJobExportOptionsScreen
{
    Q_OBJECT

public:
    static constexpr int OptionCount = 4;

    explicit TJobExportOptionsWindow(QWidget *parent);

    void Setup() override;
    TWindow *GetWindow() override { return this; }
    void SetOptionVisible(int index, bool visible) override;
    void NotifyOptionsSelected(QObject *receiver, const std::function<void(TJobExportOptions)> &selected,
                               Qt::ConnectionType type) override;
    // Null for an id outside 0 to 3.
    TPushButton *GetOptionButton(int index) const;
    const TLabel &GetCaption() const { return m_Caption; }

signals:
    // Hidden buttons report their check states too.
    void JobExportOptionsSelected(TJobExportOptions options);

public slots:
    void OnOk() override;

private:
    TLabel m_Caption;
    std::array<TPushButton *, OptionCount> m_Options {};
};

#endif
