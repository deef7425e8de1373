#pragma once

#include <QImage>
#include <QtGlobal>

namespace ormsvale::server {

// The demo galleries' pictures: one drawn scene for each of the gallery captions of the demo
// data (democatalogue.h, galleryCaptions), in the same order, so that the shop window shows what
// its caption says: bread from the oven at seven, the shop window in the snow, the team at work,
// the dish of the house, the new season's goods, the street at dusk, work by hand, the open
// door, the workshop behind the curtain and the terrace by the harbour. `variation` shifts
// colours and places a little, so that two galleries with one caption differ. No lettering:
// the gallery shows the caption under the picture, and text needs the GUI thread.
inline constexpr int kGallerySceneWidth = 624; // the gallery's proportions, 1.3 : 1
inline constexpr int kGallerySceneHeight = 480;
QImage drawGalleryScene(int scene, quint32 variation);

} // namespace ormsvale::server
