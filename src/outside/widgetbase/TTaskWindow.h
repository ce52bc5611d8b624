#ifndef TTASKWINDOW_H
#define TTASKWINDOW_H

#include "TWindow.h"

#include <QMap>
#include <QPoint>
#include <QString>

class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLabel;
class QPushButton;
class QScrollBar;
class QVBoxLayout;
class TPushButton;
class TScrollArea;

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
    // Appends a layout of the window's own to the content, below what is there.
    void AddLayoutToLayout(QLayout *layout);
    QPushButton *GetOkButton() const { return m_Ok; }
    QPushButton *GetCancelButton() const { return m_Cancel; }
    // The page of the job assistant's guide that belongs to the window, a group and a
    // step; the main screen's guide turns to it while the window is up.
    void SetGuideId(int chapter, int page);
    // The window has no page of its own: the guide keeps the page of the menus.
    void ResetGuideId();
    int GetGuideChapter() const { return m_GuideChapter; }
    int GetGuidePage() const { return m_GuidePage; }
    // Whether the window opens over the whole main screen instead of beside the map.
    void SetFullScreen(bool fullScreen) { m_FullScreen = fullScreen; }
    bool IsFullScreen() const { return m_FullScreen; }
    // The window's width in pixels, taken by Setup.
    void SetPresetSize(int size) { m_PresetSize = size; }
    int GetPresetSize() const { return m_PresetSize; }

    // The height of the content in pixels, taken by Setup; a subclass sets it before it
    // runs the base Setup. 0 leaves the height to the layout.
    void SetWindowContentHeight(int height) { m_ContentHeight = height; }
    int GetWindowContentHeight() const { return m_ContentHeight; }

    // Control button index of the strip beside OK and Cancel (wizards use 0 as Back and
    // 4 as Next); a second call for an index gives that button a new icon and tool tip.
    TPushButton *AddControlButton(int index, const QString &iconName, const QString &toolTip);
    // Null for an index without a button.
    TPushButton *GetControlButton(int index) const;
    // Shows or hides control button index, or the given button (OK and Cancel too).
    void SetButtonVisibility(int index, bool visible);
    void SetButtonVisibility(QPushButton *button, bool visible);

    // The content laid out on a grid instead of a column: the widget at row and column,
    // spanning rows and columns, aligned by the Qt flags (0 fills the cell).
    void AddWidgetToGridLayout(QWidget *widget, int row, int column, int rowSpan, int columnSpan,
                               Qt::Alignment alignment = Qt::Alignment());
    // Appends an empty gap of that many pixels to the content's column.
    void AddSpacerToLayout(int pixels);
    // Fits the window to its content: its height follows the content's preferred one,
    // and with fitWidth also its width.
    void ResizeToScrollArea(bool fitWidth);

    void Setup() override;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void PlaceOverMainScreen();
    // Tells the main screen of the guide page while the window is up.
    void DeclareGuidePage();

    QLabel *m_Title;
    QString m_TitleIcon;
    QWidget *m_Content;
    QVBoxLayout *m_ContentLayout;
    QPushButton *m_Ok;
    QPushButton *m_Cancel;
    int m_GuideChapter = -1;
    int m_GuidePage = -1;
    int m_PresetSize = 0;
    int m_ContentHeight = 0;
    bool m_FullScreen = false;
    QGridLayout *m_Grid = nullptr;
    QHBoxLayout *m_ControlRow = nullptr;
    QMap<int, TPushButton *> m_ControlButtons;

public:
    // The standard buttons follow the window's layout; kept for the windows that ask
    // for them to be placed again after a change of size.
    void PositionControlButtons();
    // Where the window asks to open, in its parent's coordinates, and the move there
    // (nothing until a position is asked for).
    void SetPreferredWindowPosition(const QPoint &position);
    QPoint GetPreferredWindowPosition() const { return m_PreferredPosition; }
    void AdjustWindowPosition();

private:
    QPoint m_PreferredPosition;
    bool m_PreferredPositionSet = false;

    // --- Content taller than the window --------------------------------------------
public:
    // The content scrolls vertically inside the window from now on; OnMaxScrollLimit
    // runs each time the operator scrolls it to its end.
    void UseScrollingContent();
    // Null until the content scrolls.
    TScrollArea *GetContentScrollArea() const { return m_ScrollArea; }
    QScrollBar *GetContentScrollBar() const;
    // The height the content may take in the tallest task window, beside the title and
    // the standard buttons.
    int GetMaximumContentheight() const;

protected slots:
    // Nothing in the base.
    virtual void OnMaxScrollLimit();

private:
    TScrollArea *m_ScrollArea = nullptr;

    // --- Background ----------------------------------------------------------------
public:
    // How much the window's background hides what lies behind it, 0 to 1.
    static constexpr double DefaultBackgroundOpacity = 1.0;
    void SetBackgroundOpacity(double opacity);
    double GetBackgroundOpacity() const { return m_BackgroundOpacity; }

private:
    void ApplyBackground();
    double m_BackgroundOpacity = DefaultBackgroundOpacity;
};

#endif
