#ifndef CONSOLEDRIVE_H
#define CONSOLEDRIVE_H

#include <QString>

// The internal drive of a console set up for the recorded drive: the generic brand, the
// features of a console that guides, controls sections and records per-point data, a
// receiver of another maker on the first serial port, a three-boom sprayer implement
// and a field with a job, each in its INI file, the three of them active.
namespace ConsoleDrive {

// The sprayer: three booms of 24 m, each of eight 3 m sections, so that the pass back,
// one 20 m swath over, overlaps the first pass by 4 m, about one section of each boom.
constexpr int Booms = 3;
constexpr int Sections = 8;
constexpr double SectionWidth = 3.0;
constexpr double BoomWidth = Sections * SectionWidth;
// Every section's valve opens this late and closes this late, seconds.
constexpr double OnDelay = 0.6;
constexpr double OffDelay = 0.3;

extern const char ImplementName[];
extern const char JobName[];

// Writes the files; false when one cannot be written.
bool Write(const QString &drive);

// An AB line for the field from A to B (degrees), complete; the console guides along it
// once it is the active AB line (ABLinePath). False when the file cannot be written.
bool WriteABLine(const QString &drive, double aLatitude, double aLongitude, double bLatitude, double bLongitude);
QString ABLinePath(const QString &drive);

// The folders of the field and its job on the drive.
QString FieldFolder(const QString &drive);
QString JobFolder(const QString &drive);

// The format version the console keeps in a job's settings file, beside the job's file
// given (its coverage, say), in which it writes the job's coverage files (they do not
// record their own): 0 while it has stored none.
int JobFormatVersion(const QString &jobFile);

// The sprayer's profile on the drive.
QString ImplementProfile(const QString &drive);
// Makes the sprayer one whose sections the console does not work: it reports no section
// or rate control interface, so the master switch counts as on and every epoch of the
// job is recorded without an operator. False when the profile cannot be written.
bool LeaveSectionsToTheImplement(const QString &drive);

// Makes the console's master switch follow the console's digital input 1, served on the
// system bus, and gives the tractor a profile of its own (the default vehicle never
// applies). False when a file cannot be written.
bool FollowTheConsoleMasterSwitch(const QString &drive);

// A brand whose console has no legal notice, and so goes on without the operator's
// acknowledgement.
constexpr int BrandWithoutLegalNotice = 2;
// Makes the drive's console one of the brand. False when the file cannot be written.
bool SetBrand(const QString &drive, int brand);

// The drive for the real program on its own: written, of the brand without a legal
// notice, its master switch following the console's input. False when a file cannot be
// written.
bool WriteForTheProgram(const QString &drive);

} // namespace ConsoleDrive

#endif
