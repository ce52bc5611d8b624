#ifndef TDIAGNOSTICSWIDGET_H
#define TDIAGNOSTICSWIDGET_H

#include <QBasicTimer>
#include <QWidget>

class QFormLayout;
class QLabel;
class QVBoxLayout;
class TProgressBar;

// The form of the memory usage page: a label over a bar for each of main memory, the
// USB drive and the internal file system.
class TDiagnosticsWidgetClass
{
public:
    QFormLayout *formLayout = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QLabel *label_16 = nullptr;
    TProgressBar *progressBar = nullptr;
    QLabel *label_17 = nullptr;
    TProgressBar *progressBar_2 = nullptr;
    QLabel *label_18 = nullptr;
    TProgressBar *progressBar_3 = nullptr;

    void setupUi(QWidget *widget);
    void retranslateUi(QWidget *widget);
};

// How full main memory, the USB drive and the file system are, as used percentages,
// read again every second while the page is shown.
class TDiagnosticsWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RefreshInterval = 1000;

    explicit TDiagnosticsWidget(QWidget *parent);
    ~TDiagnosticsWidget() override;

    void SetMiniWindowFonts();
    void UpdateMainMemory();
    void UpdateUSBMemory();
    void UpdateFileSystem();

    const TDiagnosticsWidgetClass &GetForm() const { return *m_ui; }
    bool IsRefreshing() const { return m_refreshTimer.isActive(); }

protected:
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void UpdateAll();

    QBasicTimer m_refreshTimer;
    TDiagnosticsWidgetClass *m_ui;
};

#endif
