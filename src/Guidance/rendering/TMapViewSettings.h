#ifndef TMAPVIEWSETTINGS_H
#define TMAPVIEWSETTINGS_H

class QVariant;

// Where a mapped view's settings are: the view manager above, which hands itself to the
// handles it makes.
class TMapViewIndex
{
public:
    // The parameter set of the view.
    virtual int MapViewIndex(int view) const = 0;

protected:
    ~TMapViewIndex() = default;
};

// Told when a view's setting is written, so that the map is drawn again: the central
// controller hands one down at start (null while there is none).
class TMapViewChanges
{
public:
    virtual void RequestMapUpdate() = 0;

protected:
    ~TMapViewChanges() = default;
};
extern TMapViewChanges *MapViewChangesPtr;

// The settings of one map view: view mode, a zoom per view mode, the shown layers and
// the data they show. They live in the configuration store, one parameter per setting
// and parameter set; the handle only knows which set to read and write. A mapped handle
// asks the view manager for its view's set at every access, so it follows a swap of
// the two views. A value type, copied freely; usable from any thread.
class TMapViewSettings
{
public:
    // Base layers, of which exactly one is drawn, and the overlays of the layer bits.
    enum ELayerBit : int
    {
        GridBit = 0x1,
        AllFieldsBit = 0x2,
        FlagPointsBit = 0x4,
        LineNumbersBit = 0x8,
        CoverageBit = 0x10,
        GPSQualityBit = 0x20,
        AppliedRateBit = 0x40,
        NoBaseLayerBit = 0x100,
        CropSensorBit = 0x200,
        // The five base layers and the nine overlays.
        BaseLayerMask = 0x370,
        OverlayMask = 0x7C0F,
    };

    // Reads and writes the set of view itself.
    TMapViewSettings() = default;
    TMapViewSettings(const TMapViewIndex *viewManager, int view, bool mapped);

    int GetView() const { return m_View; }
    // The parameter set this handle works on now.
    int ResolvedIndex() const;

    // 0 fixed top view, 1 rotating top view, 2 perspective.
    int GetViewMode() const;
    void SetViewMode(int mode);
    // 1 becomes 2, 2 becomes 0, anything else 1.
    void CycleViewMode();

    // Zoom is a magnification: a larger value shows a smaller area. The setters keep
    // the value within the mode's limits and write only a change.
    float GetZoomMode0() const;
    float GetZoomMode1() const;
    float GetZoomMode2() const;
    void SetZoomMode0(float zoom);
    void SetZoomMode1(float zoom);
    void SetZoomMode2(float zoom);
    // The zoom of the current view mode; 0, and nothing set, for a mode outside 0-2.
    float GetZoom() const;
    void SetZoom(float zoom);
    void ZoomIn();
    void ZoomOut();

    int GetLayerFlags() const;
    // Writes only a change.
    void SetLayerFlags(int flags);
    void AddLayerFlags(int flags);

    // The prescription channel drawn over the map; -1 for none.
    bool HasOverlay() const;
    int GetOverlay() const;
    void SetOverlay(int overlay);
    // Switching on chooses channel 0.
    void SetOverlayEnabled(bool enabled);

    // The rate channel of the applied-rate layer.
    int GetLayerIndex() const;
    void SetLayerIndex(int index);
    // The boom whose coverage the coverage layer draws.
    int GetLayerSelection() const;
    void SetLayerSelection(int selection);
    // The task-data prescription drawn over the map; negative for none.
    int GetLayerOption() const;
    void SetLayerOption(int option);

    // The coverage path drawn by the base layer: the boom of the coverage layer, the
    // path of the applied-rate layer's channel, else 0.
    int GetLayerData() const;

private:
    QVariant Read(int base) const;
    void Write(int base, const QVariant &value) const;
    void WriteZoom(int base, float minimum, float zoom) const;
    void NotifyChanged() const;

    const TMapViewIndex *m_ViewManager = nullptr;
    int m_View = 0;
    bool m_Mapped = false;
};

#endif
