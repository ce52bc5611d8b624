#include "SyncedCut.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <algorithm>

namespace SyncedCut {

namespace {

QString Parent(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

// The path with the folder's prefix moved from one name to another; as it was elsewhere.
QString Moved(const QString &path, const QString &from, const QString &to)
{
    if (path == from)
        return to;
    return path.startsWith(from + QLatin1Char('/')) ? to + path.mid(from.size()) : path;
}

void MoveKeys(QHash<QString, qint64> &synced, const QString &from, const QString &to)
{
    QHash<QString, qint64> moved;
    for (auto entry = synced.constBegin(); entry != synced.constEnd(); ++entry)
        moved.insert(Moved(entry.key(), from, to), entry.value());
    synced.swap(moved);
}

} // namespace

QString Canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : folder + QLatin1Char('/') + info.fileName();
}

SModelledCut ReadJournal(const QString &journal, bool zeroed)
{
    SModelledCut cut;
    cut.zeroed = zeroed;
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return cut;
    struct SFolderRename
    {
        QString from;
        QString to;
        bool durable = false;
    };
    QVector<SFolderRename> folders;
    QString pendingFrom;
    QString pendingTo;
    bool pendingFolder = false;
    const auto rename = [&](const QString &from, const QString &to, bool folder) {
        if (folder) {
            MoveKeys(cut.synced, from, to);
            folders.append({from, to, false});
        } else if (cut.synced.contains(from)) {
            cut.synced.insert(to, cut.synced.take(from));
        } else {
            cut.synced.remove(to);
        }
    };
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const bool undone = line.startsWith("U ");
        if (!pendingFrom.isEmpty() && !undone)
            rename(pendingFrom, pendingTo, pendingFolder);
        pendingFrom.clear();
        if (line.startsWith("S ")) {
            const int space = line.indexOf(' ', 2);
            cut.synced.insert(Canonical(QString::fromLocal8Bit(line.mid(space + 1))), line.mid(2, space - 2).toLongLong());
        } else if (line.startsWith("D ")) {
            const QString folder = QFileInfo(QString::fromLocal8Bit(line.mid(2))).canonicalFilePath();
            for (SFolderRename &renamed : folders) {
                if (!renamed.durable && QFileInfo(Parent(renamed.to)).canonicalFilePath() == folder)
                    renamed.durable = true;
            }
        } else if (line.startsWith("R ") || line.startsWith("F ")) {
            const QList<QByteArray> names = line.mid(2).split('\t');
            if (names.size() != 2)
                continue;
            pendingFolder = line.startsWith("F ");
            pendingFrom = Canonical(QString::fromLocal8Bit(names[0]));
            pendingTo = Canonical(QString::fromLocal8Bit(names[1]));
        }
    }
    if (!pendingFrom.isEmpty() && !QFileInfo::exists(pendingFrom))
        rename(pendingFrom, pendingTo, pendingFolder);
    for (const SFolderRename &renamed : qAsConst(folders)) {
        if (renamed.durable)
            cut.keptFolderRenames.append(qMakePair(renamed.from, renamed.to));
    }
    for (int at = folders.size() - 1; at >= 0; --at) {
        if (folders[at].durable)
            continue;
        MoveKeys(cut.synced, folders[at].to, folders[at].from);
        cut.lostFolderRenames.prepend(qMakePair(folders[at].from, folders[at].to));
    }
    return cut;
}

QHash<QString, QPair<qint64, QDateTime>> DriveFiles(const QString &drive)
{
    QHash<QString, QPair<qint64, QDateTime>> files;
    QDirIterator entries(drive, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QFileInfo info(entries.next());
        files.insert(info.canonicalFilePath(), qMakePair(info.size(), info.lastModified()));
    }
    return files;
}

bool ApplyCut(const QString &drive, const QHash<QString, QPair<qint64, QDateTime>> &before, SModelledCut cut)
{
    for (int at = cut.lostFolderRenames.size() - 1; at >= 0; --at) {
        const QString &from = cut.lostFolderRenames[at].first;
        const QString &to = cut.lostFolderRenames[at].second;
        if (QFileInfo::exists(to) && !QFileInfo::exists(from) && !QDir().rename(to, from))
            return false;
    }
    const auto after = DriveFiles(drive);
    for (auto file = after.constBegin(); file != after.constEnd(); ++file) {
        const QString &path = file.key();
        // Where the file was before the program ran: back through the folders' renames.
        QString origin = path;
        for (int at = cut.keptFolderRenames.size() - 1; at >= 0; --at)
            origin = Moved(origin, cut.keptFolderRenames[at].second, cut.keptFolderRenames[at].first);
        const auto kept = before.constFind(origin);
        if (kept != before.constEnd() && *kept == file.value())
            continue;
        const auto synced = cut.synced.constFind(path);
        if (synced != cut.synced.constEnd())
            QFile::resize(path, std::min(*synced, file.value().first));
        else if (cut.zeroed)
            QFile::resize(path, 0);
        else
            QFile::remove(path);
    }
    return true;
}

} // namespace SyncedCut
