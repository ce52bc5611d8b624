#ifndef TVRCLOADFILES_H
#define TVRCLOADFILES_H

#include "TExportFilesWidget.h"
#include "TPopupWindow.h"

// The pop-up that shows, while the prescription-map thread opens map files, how far the
// current file is and how many files remain. The prescription-map wizard keeps the count
// and parents the pop-up to itself or to the map, as the load is its own or the thread's.
class TVRCLoadFiles : public TPopupWindow
{
    Q_OBJECT

public:
    static constexpr int ScreenId = 64;

    explicit TVRCLoadFiles(QWidget *parent);
    ~TVRCLoadFiles() override;

    void Setup() override;
    void ShowWindow(bool modal) override;

    TExportFilesWidget &GetBody() { return m_body; }
    const TExportFilesWidget &GetBody() const { return m_body; }

public slots:
    // The current file's percentage; values above 100 are ignored.
    void UpdateProgressBar(int percent);

private:
    TExportFilesWidget m_body;
};

#endif
