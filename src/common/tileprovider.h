#pragma once

// Map tiles as a map view asks for them. The map view (widget layer) draws what a provider gives;
// the network layer's tile client is one. The interface sits here, below both, so that neither
// includes the other.

#include <QImage>

class ITileProvider {
public:
    virtual ~ITileProvider() = default;
    // A frame of the view: every tile() call between begin and end marks that tile as wanted.
    virtual void beginFrame() = 0;
    // The tile when it is at hand, else a null image (the provider may go and fetch it).
    virtual QImage tile(int z, int x, int y) = 0;
    // The tile only when it is in memory; never fetches (used to draw a coarser stand-in).
    virtual QImage cachedTile(int z, int x, int y) const = 0;
    // The frame ended: tiles nobody wants any more may be dropped.
    virtual void endFrame() = 0;
};
