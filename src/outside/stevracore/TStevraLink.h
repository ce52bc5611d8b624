#ifndef TSTEVRALINK_H
#define TSTEVRALINK_H

class TConnection;
class TUserLogAccessor;

// The link object of the steering-controller library: it speaks with the steering
// controller and the receiver inside it. The console calls it only under its own link
// lock.
class TStevraLink
{
public:
    virtual ~TStevraLink() = default;

    // Takes n bytes that arrived from the controller off the connection.
    virtual void ProcessReceivedBytes(int n) = 0;
    // A steering controller answers on the connection.
    virtual bool IsConnected() const = 0;
    // The controller's integrated receiver is ready.
    virtual bool IsReceiverReady() const = 0;

    // The wayline the controller steers along, in the controller's plane (second axis
    // north): its kind (1 straight, 3 curve family, 4 pivot) with three pattern flags,
    // the reference origin of the plane, then the points.
    virtual void SetPatternKind(int kind, bool flagA, bool flagB, bool flagC) = 0;
    virtual void SetReferenceOrigin(double latitude, double longitude, double height) = 0;
    virtual void SetWayline(int count, const double *xs, const double *ys) = 0;
    virtual void ClearWayline() = 0;
    virtual void SetPathOffset(double offset) = 0;
    virtual void SetSmoothingRadius(float radius) = 0;
    virtual void SetSwathShift(int shift) = 0;
    virtual void SetImplementGeometry(bool front, bool trailed, float towOffset, float lookAhead, float swathWidth,
                                      float overlap) = 0;
    // Curve recording by the controller: relative to the existing wayline or not, then
    // start, pause, the recording option and the end.
    virtual void SetRecordRelative(bool relative) = 0;
    virtual void StartRecording() = 0;
    virtual void SetRecordingPaused(bool paused) = 0;
    virtual void SetRecordingOption(bool option) = 0;
    virtual void FinishRecording() = 0;
    // The controller's own guidance for the current position: its swath (in its own
    // numbering), cross-track error and the wayline heading; false when it has none.
    virtual bool GetGuidance(int &swath, double &crossTrack, double &lineHeading) const = 0;
};

// The library's five entry points, resolved by these names.
extern "C" {
using TStevraInitialise = int (*)(TUserLogAccessor *userLog);
using TStevraGetLink = TStevraLink *(*)(TConnection *connection, int options);
using TStevraFinalise = void (*)();
using TStevraWaitUntilEmpty = int (*)();
using TStevraDestroy = void (*)();
}

#endif
