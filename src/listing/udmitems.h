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

class IShell;
class QWidget;
class TImage;
class TRectangle;

class TdmItems : public QObject {
    Q_OBJECT
public:
    explicit TdmItems(QObject *parent = nullptr);
    ~TdmItems() override;

    // The full title block. `aheight` and `mustreload` are not used.
    int showtitle(QWidget *parent, int atop, int aheight, tItem thisitem, bool putdx, bool putarrow, bool mustreload);
    // One line of the look-around list, as wide as the parent.
    int showshorttitleInDeBuurt(QWidget *parent, int atop, tItem thisitem);
    // The owner's compact row (page "D"). The height and the flags are not used.
    int showshorttitle(QWidget *parent, int atop, int aheight, tItem thisitem, bool putdx, bool putarrow,
                       bool mustreload);
    // The small-ad row (pages "A7A" and "A7B"). The height is not used.
    int showsmallItem(QWidget *parent, int atop, int aheight, tItem thisitem);

    // ---- Field blocks of the detail page "B1B1" and the piece editor "P" -----------------
    // Each takes the parent, the Y where the block starts, a design height (contact rows and
    // spacers use it) and the ad; it returns the Y below the block, or `atop` when it shows
    // nothing. On "P" every piece is shown (empty ones with a placeholder) and a tap opens
    // the piece's editor; elsewhere contact rows open their link.
    int showalerttext(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showFreetext(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showDate(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showStreet(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showPhone(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showWebsite1(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showemail(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showsm_url(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showExtraWebsite(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showExtraWebsiteCaptionOnly(QWidget *parent, int atop, int aheight, tItem thisitem);
    int showExtraWebsiteURLOnly(QWidget *parent, int atop, int aheight, tItem thisitem);
    // Photo `fotonr` (1 to 3) and its caption. `mustreload` is not used.
    int showphoto(QWidget *parent, int atop, int aheight, tItem thisitem, int fotonr, bool mustreload = false);
    int showCaption(QWidget *parent, int atop, int aheight, tItem thisitem, int fotonr);
    // The blocks the detail page and the piece editor both start with: the title, the dates of an
    // agenda ad, the alert and free texts and the contact rows up to the e-mail.
    int showAdHead(QWidget *parent, int atop, const tItem &thisitem);
    // Photos 1 to 3, each with its caption under it.
    int showPhotosWithCaptions(QWidget *parent, int atop, const tItem &thisitem);
    // An invisible spacer of the given design height.
    int addEmptySpace(QWidget *parent, int atop, int aheight);
    // The row that opens the ad's agenda "K3".
    int showAgendaButton(QWidget *parent, int atop, int aheight, tItem thisitem);

    // ---- Agenda, what's-new, interest and story blocks ---------------------------------
    // An agenda event: on "K" headed by the ad's title, on "K3" by the event's date and place.
    // The height, `putdx` and `mustreload` are not used.
    int showagenda(QWidget *parent, int atop, int aheight, tItem thisitem, bool putdx, bool putarrow, bool mustreload);
    // A section title and an entry of the what's-new list.
    int showTodayTitle(QWidget *parent, int atop, int aheight, const QString &atekst);
    int showTodayBody(QWidget *parent, int atop, int aheight, int aitemid, const QString &aplaats,
                      const QString &atitle, const QString &atekst, const QString &aurl, const QString &aheadline);
    // An interest line; `kind` 0 offers to delete it, 1 to subscribe. The height is not used.
    int showInteresse(QWidget *parent, int atop, int aheight, TInteresse thisitem, int kind);
    // The pieces of a local story.
    int showshorttitleCouleurLocale(QWidget *parent, int atop, int aheight, tCouleurLocale story, bool putdx,
                                    bool putarrow, bool mustreload);
    int showByCouleurLocale(QWidget *parent, int atop, int aheight, tCouleurLocale story);
    int showCouleurLocaleText(QWidget *parent, int atop, int textnr, tCouleurLocale story);
    int showCouleurLocaleStreet(QWidget *parent, int atop, int textnr, tCouleurLocale story);
    int showCouleurLocaleWebsite(QWidget *parent, int atop, int textnr, tCouleurLocale story);
    int showCouleurLocalePhoto(QWidget *parent, int atop, int photonr, tCouleurLocale story);
    int addEmptySpaceCouleurLocale(QWidget *parent, int atop, int aheight);

    // The link a contact row opens for a value ("tel://...", "mailto:...", a web address with
    // "http://" put in front when it has no scheme); empty for a blank value.
    static QString PhoneLink(const QString &phone);
    static QString WebLink(const QString &address);
    static QString MailLink(const QString &address);

    // Taps on field blocks (the click variants act only where clicks stand for taps).
    void RectAlertTap(TRectangle *block, const tItem &item); // text pieces on "P": editor "P2"
    void RectAlertClick(TRectangle *block, const tItem &item);
    void RectTextTap(TRectangle *block, const tItem &item); // contact pieces on "P": editor "P3"
    void RectTextClick(TRectangle *block, const tItem &item);
    void RectPhotoTap(TRectangle *block, const tItem &item); // photos on "P": editor "M2A2"
    void RectPhotoClick(TRectangle *block, const tItem &item);
    void RectDateTap();             // the date on "P": date page "C"
    void LinkTap(QWidget *row);     // opens the link the row carries
    void MapTap(const tItem &item); // the street: the ad on the map "WX2"
    void imgTap(TImage *image);     // a photo on "B1B1": the picture viewer "W2"
    void imgClick(TImage *image);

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
    // Short messages to the user (text, seconds); the program connects it to the main window.
    std::function<void(const QString &text, int seconds)> toast;
    // Asks numbered question `nr` (the interest blocks' delete question).
    std::function<void(int nr)> askQuestion;
    // The tips composer's send button follows the ticked interests.
    std::function<void()> enableSendButton;

private:
    void go(const QString &code, const QString &returnpage);
    double s() const;
    QWidget *addBadge(QWidget *host, const tItem &item, double outerWidth, double outerHeight);
};

// The one listing module of the program (nullptr before it is created).
extern TdmItems *dmItems;

// Lets the module's blocks open pages in the window `shell`, show its toasts and size themselves
// by the display scale. The window must outlive the module, or connect it again.
void ConnectListingToShell(TdmItems &items, IShell &shell);
