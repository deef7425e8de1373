#pragma once

// Builds the visual blocks that show one ad on any screen: the full title block, the line of the
// look-around list, the owner's compact row and the small-ad row, with the badge, and acts on a
// tap on a block.
//
// A builder gets the parent, the vertical position where its block starts and a copy of the ad;
// it adds the block to the parent and returns the position just below it, so a screen stacks
// blocks by calling builders one after another. Blocks are laid out for the parent's width at
// the time they are built; a screen rebuilds its blocks when its width changes. A screen clears
// its blocks by deleting the parent's children; pictures still on their way skip freed blocks.

#include "common/uCommon.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QListWidget;
class QWidget;
class TRectangle;

class TdmItems : public QObject {
    Q_OBJECT
public:
    explicit TdmItems(QObject *parent = nullptr);
    ~TdmItems() override;

    // The full title block. `aheight` and `mustreload` are not used.
    int showtitle(QWidget *parent, int atop, int aheight, tItem thisitem, bool putdx, bool putarrow, bool mustreload);
    // One line of the look-around list; returns 0.
    int showshorttitleInDeBuurt(QListWidget *parent, tItem thisitem);
    // The owner's compact row (page "D"). The height and the flags are not used.
    int showshorttitle(QWidget *parent, int atop, int aheight, tItem thisitem, bool putdx, bool putarrow,
                       bool mustreload);
    // The small-ad row (pages "A7A" and "A7B"). The height is not used.
    int showsmallItem(QWidget *parent, int atop, int aheight, tItem thisitem);

    // True when text on this background must be light.
    static bool needlightcolor(QColor Color);
    static bool needlightcolor(quint32 argb);

    // Tap on a block: the action depends on the page it was tapped on. The click handlers act
    // only where clicks stand for taps; the blocks themselves send one tap per click.
    void Rectangle1Tap(TRectangle *block);
    void Rectangle1Click(TRectangle *block);
    // Tap on the detail page's block by a team member: a mailing about this ad.
    void MailTap(TRectangle *block);
    void MailClick(TRectangle *block);
    // Saves a picture of the page area as "mailplaatje.jpg" in the data folder.
    bool SaveAdPlaatje();

    // Used by the interest blocks.
    int deleteInteresseID = 0;
    int subscribeInteresseID = 0;
    QString interessetext;
    int FLastDistance = 0;
    QPoint FLastPosition;

    // Where the blocks send the user and what the mailing picture shows. The program connects
    // these to the main window; tests record them.
    std::function<void(const QString &code, bool toleft, const QString &returnpage)> showPage;
    std::function<QWidget *()> pageArea;
    // Display scale, the smaller screen side and the orientation, as the main window has them.
    std::function<double()> scale;
    std::function<double()> screenMin;
    std::function<bool()> isLandscape;

private:
    void go(const QString &code, const QString &returnpage);
    double s() const;
    QWidget *addBadge(QWidget *host, const tItem &item, double outerWidth, double outerHeight);
};

// The one listing module of the program (nullptr before it is created).
extern TdmItems *dmItems;
