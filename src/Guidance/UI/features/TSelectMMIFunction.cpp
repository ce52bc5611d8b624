/*
 * Lets the operator pick a function from a tree, shown one level at a time. Open splits each path
 * into levels, and BuildList lists what lies directly below m_CurrentPath. Tapping an entry
 * appends its name and rebuilds: a group opens, while a function has nothing below it, so its name
 * is taken off again and OK is enabled. OnOk joins the levels and the selected name back into a
 * path and emits its index in the paths given to Open.
 */
#include "TSelectMMIFunction.h"

#include "ScreenGlobals.h"
#include "TListWidget.h"
#include "TPushButton.h"
#include "TSharedPixmapManager.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSet>

namespace {

// A control character, so level names may contain printable marks such as a slash without being
// split.
const QChar SelectMMIFunctionLevelSeparator(0x0007);
constexpr int IconSize = 28;
// The name of the icon an entry shows, for whoever reads the list.
constexpr int IconNameRole = Qt::UserRole + 1;

// One entry directly below the current path, as found in one function's path.
struct SChild
{
    QString name;
    bool listed;
    // The function's index, or -1 for a group.
    int index;
};

} // namespace

TSelectMMIFunction::TSelectMMIFunction(QWidget *parent)
    : TTaskWindow(parent)
{
}

void TSelectMMIFunction::Setup()
{
    TTaskWindow::Setup();
    SetTitle(tr("Select Function"));
    m_List = new TListWidget(GetContentWidget());
    m_List->setSelectionMode(QAbstractItemView::SingleSelection);
    m_UpButton = new TPushButton(GetContentWidget(), -1, QString());
    m_UpButton->setFixedHeight(2 * BUTTON_BLANK_AREA + LIST_ROW_HEIGHT + 2);
    m_UpButton->SetRightSideIcon(QStringLiteral("list-interactive--upLevel"));
    AddWidgetToLayout(m_UpButton);
    auto *listLayout = new QHBoxLayout;
    listLayout->setContentsMargins(3, 0, 3, 0);
    listLayout->addWidget(m_List);
    AddLayoutToLayout(listLayout);
    connect(m_List, &TListWidget::MouseReleased, this, &TSelectMMIFunction::OnListSelected);
    connect(m_UpButton, &QPushButton::clicked, this, &TSelectMMIFunction::OnUp);
    // Nothing is chosen yet; BuildList and Open enable the button once a function is.
    GetOkButton()->setEnabled(false);
}

// Loads a new set of functions and opens the level that holds the current one. An index outside
// the paths, such as -1, starts at the top level with nothing selected.
void TSelectMMIFunction::Open(int button, const QVector<QString> &paths, const QVector<bool> &listed,
                              const QVector<QString> &icons, int current)
{
    SetupIfRequired();
    m_UpButton->hide();
    m_List->show();
    m_Paths = paths;
    m_Icons = icons;
    m_Button = button;
    m_SplitPaths.clear();
    m_Listed.clear();
    m_CurrentPath.clear();
    for (const QString &path : paths)
        m_SplitPaths.append(path.split(SelectMMIFunctionLevelSeparator));
    for (bool flag : listed)
        m_Listed.append(flag);
    QString preselection;
    if (current >= 0 && current < m_SplitPaths.size()) {
        m_CurrentPath = m_SplitPaths[current];
        // takeLast leaves just the groups in m_CurrentPath, so BuildList shows the level around
        // the function.
        preselection = m_CurrentPath.takeLast();
    }
    BuildList();
    // Has to come after BuildList, which fills the list and disables OK.
    if (!preselection.isNull())
        GetOkButton()->setEnabled(m_List->SelectItem(preselection));
}

void TSelectMMIFunction::BuildList()
{
    const int depth = m_CurrentPath.size();
    QVector<SChild> children;
    for (int i = 0; i < m_SplitPaths.size(); ++i) {
        const QStringList &levels = m_SplitPaths[i];
        // A path that equals the current one has exactly depth levels and is skipped here, which
        // is why a tapped function ends up with no children.
        if (levels.size() <= depth || levels.mid(0, depth) != m_CurrentPath)
            continue;
        // The path is a function of this level if nothing follows the name: at depth 1, a
        // two-level path gets its index and a three-level path gets -1. A missing listed flag
        // counts as false.
        children.append({levels[depth], m_Listed.value(i, false), levels.size() == depth + 1 ? i : -1});
    }
    if (children.isEmpty()) {
        // The current path names the function just tapped: its level stays in view.
        if (!m_CurrentPath.isEmpty()) {
            m_CurrentPath.removeLast();
            GetOkButton()->setEnabled(true);
        }
    } else {
        GetOkButton()->setEnabled(false);
        m_List->Clear();
        m_List->setIconSize(QSize(IconSize, IconSize));
        QSet<QString> added;
        const auto add = [&](const SChild &child, const QString &iconName) {
            // A group turns up once for every function below it but gets a single row. Functions
            // are added first, so a function keeps the row if a group has the same name.
            if (added.contains(child.name))
                return;
            added.insert(child.name);
            const int rows = m_List->AddString(child.name, LIST_ROW_HEIGHT, 0,
                                               QIcon(TSharedPixmapManager::GetIcon(iconName, IconSize, false)));
            // AddString's result is used as the new row count, which puts the added entry at rows
            // - 1.
            m_List->item(rows - 1)->setData(IconNameRole, iconName);
            if (!child.listed)
                m_List->SetItemHidden(rows - 1, true);
        };
        for (const SChild &child : children) {
            if (child.index != -1)
                add(child, m_Icons.value(child.index));
        }
        for (const SChild &child : children) {
            if (child.index == -1)
                add(child, QStringLiteral("icon-plus"));
        }
    }
    const int height = SCREEN_HEIGHT < 273 ? 100 : 300;
    if (m_CurrentPath.isEmpty()) {
        m_UpButton->hide();
        // The hidden button's height goes to the list, so that both together ask for the same
        // height on every level.
        m_List->setMinimumHeight(height + m_UpButton->height());
    } else {
        m_UpButton->SetText(m_CurrentPath.last(), QStringLiteral("parent button"), true, QString(), false);
        m_UpButton->SetAlignment(Qt::AlignLeft | Qt::AlignVCenter, false);
        m_UpButton->show();
        m_List->setMinimumHeight(height);
    }
}

void TSelectMMIFunction::OnListSelected(int item)
{
    m_CurrentPath.append(m_List->GetItemText(item));
    BuildList();
}

// Goes back one level. The rebuilt list starts without a choice, so OK is disabled again.
void TSelectMMIFunction::OnUp()
{
    if (!m_CurrentPath.isEmpty())
        m_CurrentPath.removeLast();
    BuildList();
}

// Rebuilds the full path in the form Open received it: current path "A" and selected "B" give A,
// separator, B. A path that is not among the functions emits nothing, and the base OnOk runs in
// either case.
void TSelectMMIFunction::OnOk()
{
    QString path;
    for (const QString &level : m_CurrentPath)
        path += level + SelectMMIFunctionLevelSeparator;
    path += m_List->GetItemText(m_List->currentRow());
    const int item = m_Paths.indexOf(path);
    if (item >= 0)
        emit Selection(m_Button, item);
    TTaskWindow::OnOk();
}
