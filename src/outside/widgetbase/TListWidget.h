#ifndef TLISTWIDGET_H
#define TLISTWIDGET_H

#include <QIcon>
#include <QListWidget>
#include <QString>

// A list of one-line entries in the console's look, each a text of its own height with an
// optional icon.
class TListWidget : public QListWidget
{
    Q_OBJECT

public:
    explicit TListWidget(QWidget *parent);

    // Appends an entry height pixels high; its icon is iconSize pixels square (the list's
    // own size at 0).
    void AddString(const QString &text, int height, int iconSize, const QIcon &icon);
    int GetNumberOfItems() const { return count(); }
};

#endif
