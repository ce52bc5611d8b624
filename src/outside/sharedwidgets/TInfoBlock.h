#ifndef TINFOBLOCK_H
#define TINFOBLOCK_H

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QGridLayout;
class QLabel;
class QTableWidget;
struct TEditItem;

// A block of label and value lines, one under the other, each with an optional third
// text and an optional widget of the owner's at its end. Entries are known by the id
// AddEntry gives them.
class TInfoBlock : public QWidget
{
    Q_OBJECT

public:
    explicit TInfoBlock(QWidget *parent);

    // Appends a line; the block takes the widget, which may be null.
    int AddEntry(const QString &label, const QString &value, const QString &third, QWidget *widget);
    // Gives the line a new value and third text; an unknown id changes nothing.
    void ChangeEntry(int id, const QString &value, const QString &third);
    // Takes every entry away; the next one added is numbered 0 again.
    void Clear();

    // Appends a table of rows and columns below the lines; each column is described by
    // its item (Shown, and Title as the header), columns items long. Tables are known by
    // ids of their own, from 0.
    int CreateTableEntry(int rows, int columns, const TEditItem *columnItems);
    void SetTableSize(int id, int rows, int columns);
    // A cell outside the table, or a table never created, changes nothing.
    void SetTableValue(int id, int row, int column, const QString &text);
    // What the table shows; empty or 0 for an unknown table or cell.
    QString GetTableValue(int id, int row, int column) const;
    int GetTableRowCount(int id) const;
    // The headers of the columns shown, left to right.
    QStringList GetTableHeaders(int id) const;

    int GetEntryCount() const { return m_Entries.size(); }
    // Empty for an unknown id.
    QString GetEntryLabel(int id) const;
    QString GetEntryValue(int id) const;
    QString GetEntryThirdText(int id) const;

private:
    struct SEntry
    {
        QLabel *label;
        QLabel *value;
        QLabel *third;
    };

    QTableWidget *Table(int id) const;

    QGridLayout *m_Layout;
    QList<SEntry> m_Entries;
    QList<QTableWidget *> m_Tables;
};

#endif
