#pragma once

// The city field with its suggestions, one component for every screen that asks for a place
// (the meta data editor, the guided tour, the profile, the small-ad editor). Typing asks the
// server's place lookup on the first UDP channel ("q=2", the text upper-cased and
// percent-encoded); the places found show in a list just under the field; choosing one puts
// its search text in the field and its id in the field's tag and tells the screen.

#include "net/receivers.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QListWidget;
class QListWidgetItem;
class TSearchEdit;
class Tdmhttp;

// One place the lookup found.
struct TCityChoice {
    int id = 0;
    QString plaats;     // the place's name
    QString zoekstring; // the text shown in the list and, once chosen, in the field
    QString postcode;
    QString land;     // country code
    double lat = 0;   // degrees, 0 when the server sent none
    double long_ = 0; // degrees
};

namespace citysearch {

// The lookup for `typed` (trimmed and upper-cased by the caller): "q=2", "a=" + encoded text.
QStringList Request(const QString &typed);
// The places of a reply; none for "", "false", "[]" or anything that is not an array.
QList<TCityChoice> ParseReply(const QString &reply);
// Whether typing `text` after `before` asks the server again: always while the list shows
// places and the text changed, when the text got shorter, and for texts of under 2 characters.
bool MustSearch(const QString &text, const QString &before, bool listHasLines);

} // namespace citysearch

class TCitySearch : public QObject {
    Q_OBJECT
public:
    // `field` is the screen's city field; the suggestion list becomes a sibling of it (so it
    // scrolls with the page) named `listName`. `requester` and `receiver` are the screen's
    // lookup number and its receiver of the reply.
    TCitySearch(TSearchEdit *field, int requester, Receiver receiver, const QString &listName);
    ~TCitySearch() override;

    // The screen shows a place it already has: the field's text and id, no list.
    void ShowCity(const QString &text, int cityId);
    // Typing in the field (connected to its edits; screens and tests may call it).
    void Typing();
    // A search with an empty text, as when the field or a neighbour is entered.
    void SearchEmpty();
    // The reply of the lookup.
    void ProcessCitylist(const QString &reply);
    void HideList();

    QListWidget *list() const { return m_list; }
    bool citylistbusy() const { return m_busy; }
    const QString &lasttext() const { return m_lasttext; }
    const QList<TCityChoice> &places() const { return m_places; }
    // Sizes of the list's lines (design sizes times this).
    void setScale(double scale);
    // Chooses the place of row `row` as a tap does.
    void Choose(int row);

signals:
    void chosen(const TCityChoice &place);
    // The typed text no longer names the chosen place (the field's id went back to 0).
    void edited();

private:
    void Search(const QString &text);
    void AskWhenChannelFree();
    void WatchTransport();
    void PlaceList();
    void KeepInView();
    // The field shows a place now (chosen, or the screen's): earlier lookups answer nothing.
    void Settled();
    int RowHeight() const;
    QString TypedText() const;

    QPointer<TSearchEdit> m_field;
    QListWidget *m_list = nullptr;
    int m_requester;
    Receiver m_receiver;
    bool m_busy = false;           // a lookup of this field is on its way
    bool m_waiting = false;        // a lookup waits for the channel
    bool m_typedMeanwhile = false; // the field changed while a lookup was out
    QString m_lasttext;            // the last text typed, upper case
    QString m_askedFor;            // the text of the lookup on its way
    int m_shown = 0;               // counts the places the field was given
    int m_askedShown = 0;          // m_shown when the lookup on its way was sent
    QList<TCityChoice> m_places;
    QPointer<Tdmhttp> m_watched;
    double m_scale = 1;
};
