#ifndef TINLINEEDIT_H
#define TINLINEEDIT_H

#include "EditContainer.h"
#include "TSetupWindow.h"

#include <QList>
#include <QPoint>
#include <QRect>

#include <array>
#include <cstddef>
#include <functional>

class QLabel;
class QValidator;
class TBaseToolBar;
enum EParamID : int;
struct TEditItem;
class TEditProperty;
class TEditWidget;
class TPushButton;
class TTextEditWidget;

// A set-up page of property rows, edited in place. The page hands the base its array
// of rows with setProperties; a touched row opens its editor unless the row's editable
// check refuses, in which case the row's refusal notice runs instead.
class TInlineEdit : public TSetupWindow
{
    Q_OBJECT

public:
    // tabBar: the page shows a tab bar above its rows.
    TInlineEdit(QWidget *parent, bool tabBar);
    // The page stops watching for its editor before it goes.
    ~TInlineEdit() override;

    bool HasTabBar() const { return m_TabBar; }

    // The page's rows, which the page owns and keeps alive; count of them. Each row's
    // reference value becomes the value it shows once the page refreshed it.
    virtual void setProperties(TEditProperty *rows, int count);
    // The rows a page needs at most.
    static constexpr int MaximumPropertyCount = 42;
    // A page that hands its rows without their count uses them up to its highest filled
    // one (a row with a label, title, options, texts or option keys).
    template <std::size_t Size>
    void setProperties(std::array<TEditProperty, Size> &rows)
    {
        setProperties(rows.data(), FilledPropertyCount(rows.data(), int(Size)));
    }
    static int FilledPropertyCount(const TEditProperty *rows, int size);
    int GetPropertyCount() const { return m_Count; }
    // Null for an index outside the rows.
    TEditProperty *GetProperty(int row) const;
    // Brings the rows' values up to date; the base draws them again.
    virtual void RefreshProperties();
    // The row being edited, -1 while none is; it stays after the editing ends, so that
    // an override of OnFinishedEditing knows which row changed.
    int GetEditedRow() const { return m_EditedRow; }
    bool IsEditing() const { return m_Editing; }
    // The value the editor holds for the row being edited.
    void SetEditedValue(double value);
    double GetEditedValue() const { return m_EditedValue; }
    // Whether an editing finished with another value or text than the row had, since
    // the rows were given.
    bool HasAnyPropertyValueChanged() const { return m_AnyValueChanged; }
    // Keep and put back the page's settings, around a cancelled session.
    virtual void StoreSettings();
    virtual void RestoreSettings();

public slots:
    // The operator touched the row: its editor opens, preset with the row's value,
    // unless the row is hidden, disabled or refused by its editable check.
    virtual void OnEditOption(int row);
    // The framework has finished editing a row; the row takes the edited value (kept
    // inside its range; a withdrawn option is not taken) and it is answered. 0 when no
    // row was being edited.
    virtual double OnFinishedEditing();
    // The editing is abandoned; the row keeps its value, which is answered.
    virtual double OnCancelEditing();
    // The editor's value changed while the operator is still editing; the editor
    // holds it until the editing finishes.
    virtual void OnValueChange(double value);
    // The operator activated a row that carries a custom action; nothing in the base.
    virtual void OnEditOptionCustom(int row);
    // Another tab became the active one; nothing in the base.
    virtual void OnActivePropertyPageChanged();
    // The operator is about to leave the shown tab for another one; nothing in the base.
    virtual void OnActivePropertyPageLeaving();

signals:
    // The number editor stepped to another value (GetEditedValue) while the operator is
    // still editing.
    void ValueChanged();

public:
    // The text the editor holds for a text row being edited; the row takes it as its
    // text when the editing finishes. An address row takes only four dotted parts of 0
    // to 255 and keeps its text otherwise; a taken address is held here as the row
    // took it (each part without leading zeros), a refused one as it was typed, so that
    // the page can say why.
    void SetEditedText(const QString &text) { m_EditedText = text; }
    QString GetEditedText() const { return m_EditedText; }

protected:
    // The page draws its shown rows under its title: each row's label and value.
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_EditedText;
    QLabel *m_TitleLabel = nullptr;

private:
    const bool m_TabBar;
    TEditProperty *m_Rows = nullptr;
    int m_Count = 0;
    int m_EditedRow = -1;
    bool m_Editing = false;
    bool m_AnyValueChanged = false;
    double m_EditedValue = 0.0;

public:
    // The shown tab's index: the page's channel or boom. 0 while the tab bar is hidden.
    // With a general settings tab in front, that tab is page -1 and the others count
    // from 0.
    int GetActivePropertyPage() const { return m_ActivePage - (m_GeneralSettingsTab ? 1 : 0); }
    // The operator chose the tab: it becomes active and the page reads itself again.
    void SetActivePropertyPage(int page);
    void SetGeneralSettingsTab(bool inFront) { m_GeneralSettingsTab = inFront; }
    bool HasGeneralSettingsTab() const { return m_GeneralSettingsTab; }
    // The first tab becomes the active one, quietly: the page reads itself as it wishes.
    void ResetToFirstTab() { m_ActivePage = 0; }
    // A page without a tab bar ignores these. Tabs are numbered from 0; setting their
    // number shows each of them.
    void SetTabBarVisibility(bool visible);
    bool IsTabBarVisible() const;
    void SetNumberOfTabBarButtons(int count);
    int GetNumberOfTabBarButtons() const { return m_TabCount; }
    void SetTabBarButtonVisibility(int index, bool visible);
    bool IsTabBarButtonVisible(int index) const;
    // Null outside the tabs.
    TPushButton *GetTabButton(int index) const;
    // The page lays out its tabs here and runs the base last, which keeps the active tab
    // on a shown one (the first shown, or 0 while the bar is hidden).
    virtual void UpdateTabBar();
    // Whether the page's values may be kept; the page tells the operator why not.
    virtual bool validate();
    // The window title and a tab's tool tip; the base has none.
    virtual QString GetScreenTitle(const QString &suffix);
    virtual QString GetIndexedButtonTooltip(int index, const QString &suffix);
    // Drops the edits not kept: the page reads itself again.
    virtual void ResetSettings();
    // The window title again, from the page's title for the text.
    virtual void UpdateTitle(const QString &text);
    // Every tab's tool tip again, as the page words it now.
    virtual void UpdateTabBarTooltips();
    // Opens the row's editor even for a row with a custom action, once the page's own
    // action let it; a hidden or disabled row stays shut.
    void OpenEditor(int row);

private:
    TBaseToolBar *m_TabBarWidget = nullptr;
    int m_TabCount = 0;
    // The index of the active tab, whatever the page numbers.
    int m_ActivePage = 0;
    bool m_GeneralSettingsTab = false;

public:
    // The top-right corner of the last shown tab button, in the page's coordinates; null
    // while no tab button is shown, so that a page can place a note beside the tabs.
    QPoint GetLastButtonPosition() const;

    // Whether a configuration parameter keeps the page's active tab, and which. A page
    // that has one opens on the tab the parameter holds, and a tab the operator chooses
    // is written to it (with notification) before the page reads itself again, so that
    // the pages sharing the parameter open on the same tab.
    virtual bool HasActivePropertyPageParameter();
    virtual EParamID GetActivePropertyPageParameter();
    // Makes the page the parameter holds the active one, quietly; a page outside the tabs
    // leaves the active one as it is.
    void LoadActivePropertyPage(EParamID id);
    // A hidden active tab gives way to the first shown one (to the first tab while the
    // bar is hidden).
    void EnsureActivePropertyPageVisible();
    // Checks the tab of the page shown, and only it.
    void MarkActiveTab();
    // The tab bar; null for a page without one until it is first laid out.
    TBaseToolBar *GetTabBar() const { return m_TabBarWidget; }
    // Whether the row's value differs from the reference value it was given.
    bool HasPropertyValueChanged(int row) const;
    // One row is drawn again with its present value.
    void RefreshProperty(int row);
    // The row takes the value, which is drawn; an index outside the rows is ignored.
    void SetCurrentValue(int row, double value);

public:
    // Whether the shown rows are taller than the page, so that the page scrolls.
    bool WillScroll() const;
    // The rows taken in pages of the page's height: each page's share in view in percent,
    // positive when its upper part is in view, negative when its lower part is. A page laid
    // out otherwise answers for its own parts.
    virtual QList<int> GetScrollState() const;
    // The rows' scroll position in pixels, kept within the rows; a change is announced
    // by ScrollAreaPanned.
    void ScrollTo(int offset);
    int GetScrollOffset() const { return m_ScrollOffset; }

protected:
    // Each area's (page coordinates) share in view in percent, negative when its
    // leading part, top or left, is out of view.
    QList<int> GetScrollState(const QList<QRect> &areas) const;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

protected:
    // Where the rows begin (under the title and the tabs) and how tall the shown rows are
    // together.
    int RowsTop() const;
    void resizeEvent(QResizeEvent *event) override;
    int GetRowsHeight() const;
    // Runs whenever the title or the tabs came, went or moved, and with them the rows.
    virtual void RowsMoved() {}

private:
    int GetViewHeight() const;
    void PlaceTabBar();

    int m_ScrollOffset = 0;
    int m_PanFrom = -1;
    int m_PanOffset = 0;

public:
    // The editor of the page's text rows, made on the first call; from then on a text
    // row's editor opens in it over the rows, and its OK and Cancel end the row's editing.
    // A page that never asks for it edits its text rows through SetEditedText alone.
    TTextEditWidget *GetTextEditor();

private:
    TTextEditWidget *m_TextEditor = nullptr;
    QValidator *m_AddressValidator = nullptr;

public:
    // The editor a touched row opened, while it is open: the option list of a choice row
    // (a multiple selection ticks its options), the keypad of a number row. Null while
    // none is open.
    TEditWidget *GetOpenEditor() const;
    // The row under the point (page coordinates), -1 for none.
    int RowAt(const QPoint &point) const;
    // The rows in view as a reader of the screen sees them, one entry each:
    // "label<TAB>value<TAB>x,y,width,height<TAB>enabled", in the page's coordinates, then
    // where the label and the value are drawn ("x,y,width,height,flags" each) and the
    // font's pixel size, for a reader that checks they fit.
    Q_INVOKABLE QStringList ShownRows() const;
    // The operator has chosen in the editor: the row's value (the option's index, the
    // typed number) goes through OnFinishedEditing, and the page's values are kept by
    // StoreSettings once validate lets them.
    void ConfirmEdit(double value);

protected:
    // Opens the editor for the edit item over the page: a choice list, or a keypad for a
    // number. Accepted, the editor's value goes to accepted; cancelled, to cancelled.
    // Pages that edit something other than a row (a table's cell) use it as well.
    TEditWidget *OpenEditWidget(const TEditItem &item, const QString &title, const std::function<void(double)> &accepted,
                                const std::function<void()> &cancelled);
    void CloseEditWidget();

private:
    // An open editor ends unkept when the operator touches outside it or the page goes
    // out of sight (Next, Back, Menu or Exit of the setup window): its editing is then
    // cancelled. A touch on the page itself only closes the editor.
    void WatchTheEditor();
    bool OnWatchedEvent(QObject *watched, QEvent *event);
    void DismissEditor();
    QObject *m_EditorWatch = nullptr;

    TEditWidget *m_OptionEditor = nullptr;
    TEditWidget *m_Keypad = nullptr;
    std::function<void(double)> m_Accepted;
    std::function<void()> m_Cancelled;
    // The options a multiple selection ended with, taken by the row as the edit finishes.
    EditContainer<bool> m_EditedSelection {false};
    // Where a finger went down on the rows, and whether it has panned them since.
    QPoint m_PressedAt;
    bool m_Panned = false;
};

#endif
