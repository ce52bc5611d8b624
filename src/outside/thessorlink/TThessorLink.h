#ifndef TTHESSORLINK_H
#define TTHESSORLINK_H

// The console's interface to the THESSOR farm-data service, which the service's own
// library "libthessorlink" implements when it is loaded.
class TThessorLink
{
public:
    virtual ~TThessorLink();

    virtual bool IsLoggedIn() const = 0;
    virtual bool IsLoginInProgress() const = 0;
};

#endif
