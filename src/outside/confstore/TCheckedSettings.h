#ifndef TCHECKEDSETTINGS_H
#define TCHECKEDSETTINGS_H

#include <QSettings>
#include <QString>

#include <memory>

class QTemporaryFile;

// Qt's INI settings on one file, which every settings file of the console is read through.
//
// Qt turns a stored "@Variant(...)" or "@DateTime(...)" value back into a variant when it
// first touches the value's section (and again when it writes the file), and it reserves
// a list's stored count before it reads a single element: one damaged value such as a
// list claiming two billion elements throws std::bad_alloc out of any later call and
// aborts the console at every start. So the file is checked before Qt sees it: a line
// with a value Qt could not read back safely is logged once and removed from the file
// (atomically, under the lock Qt's own writers take); every other line stays byte for
// byte as it was. A file that cannot be rewritten is read from a cleaned copy instead,
// which cannot be written either: sync() reports AccessError as it would for the file
// itself. fileName() then names the copy.
class TCheckedSettings : public QSettings
{
public:
    explicit TCheckedSettings(const QString &fileName, QObject *parent = nullptr);
    ~TCheckedSettings() override;

private:
    struct SSource;
    static SSource Check(const QString &fileName);
    TCheckedSettings(SSource source, QObject *parent);

    std::unique_ptr<QTemporaryFile> m_CleanCopy;
};

#endif
