#ifndef TTASKWINDOW_H
#define TTASKWINDOW_H

#include "TWindow.h"

#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;

// A window beside the map in which the operator carries out one task: a title with
// its icon, the content, and the standard OK and Cancel buttons below it.
class TTaskWindow : public TWindow
{
    Q_OBJECT

public:
    explicit TTaskWindow(QWidget *parent);

    void ShowWindow(bool modal) override;
    void HideWindow() override;

    void SetTitle(const QString &title);
    QString GetTitle() const;
    // The icon of the console's image resources by name.
    void SetTitleIcon(const QString &name);
    QString GetTitleIcon() const { return m_TitleIcon; }
    // Where the window's own controls go.
    QWidget *GetContentWidget() const { return m_Content; }
    // Appends the widget to the content, below what is there.
    void AddWidgetToLayout(QWidget *widget);
    QPushButton *GetOkButton() const { return m_Ok; }
    QPushButton *GetCancelButton() const { return m_Cancel; }
    // The help page the window's guide button opens: a chapter and a page.
    void SetGuideId(int chapter, int page);
    int GetGuideChapter() const { return m_GuideChapter; }
    int GetGuidePage() const { return m_GuidePage; }
    // The window's width in pixels, taken by Setup.
    void SetPresetSize(int size) { m_PresetSize = size; }
    int GetPresetSize() const { return m_PresetSize; }

    void Setup() override;

signals:
    void WindowShown();
    void WindowHidden();

public slots:
    // OK: the window closes.
    virtual void OnOk();
    virtual void OnCancel();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *m_Title;
    QString m_TitleIcon;
    QWidget *m_Content;
    QVBoxLayout *m_ContentLayout;
    QPushButton *m_Ok;
    QPushButton *m_Cancel;
    int m_GuideChapter = -1;
    int m_GuidePage = -1;
    int m_PresetSize = 0;
    bool m_Shown = false;
};

#endif
