#ifndef SHAPELIBSCRATCHFOLDER_H
#define SHAPELIBSCRATCHFOLDER_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// shapelib names the files it creates after a layer name, with suffixes of its own. The
// library writes into this private folder beside the destination instead, and the one
// file wanted is then renamed to exactly the path the caller asked for. The folder goes
// with the object.
class ShapelibScratchFolder
{
public:
    // A hidden folder in the folder of destination; invalid when it cannot be made.
    explicit ShapelibScratchFolder(const QString &destination);

    bool IsValid() const { return m_Folder.isValid(); }
    // The layer name to hand to shapelib, encoded for the file system.
    QByteArray Layer() const;
    // Renames the layer's file with suffix (".shp", ".shx", ".dbf") to destination,
    // replacing what was there.
    bool MoveTo(const char *suffix, const QString &destination) const;

private:
    QTemporaryDir m_Folder;
};

#endif
