#include "screens/shared/citysearch.h"

#include "common/logfile.h"
#include "common/uCommon.h"
#include "net/udmhttp.h"
#include "protocol/jsonmembers.h"
#include "protocol/wire.h"
#include "ui/kineticscroll.h"
#include "ui/searchedit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace citysearch {

QStringList Request(const QString &typed)
{
    // Encoded like the keyword lookup, so "&" or "%" in a place name cannot add to the lookup.
    return {QStringLiteral("q=2"), QStringLiteral("a=") + QString::fromLatin1(wire::percentEncode(typed))};
}

QList<TCityChoice> ParseReply(const QString &reply)
{
    QList<TCityChoice> places;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.trimmed().toUtf8());
    if (!doc.isArray())
        return places;
    for (const QJsonValue &value : doc.array()) {
        const QJsonObject o = value.toObject();
        TCityChoice place;
        place.zoekstring = jsonmember::Text(o, "zs");
        place.id = jsonmember::Int(o, "id");
        place.plaats = jsonmember::Text(o, "pl");
        place.lat = jsonmember::Float(o, "lt");
        place.long_ = jsonmember::Float(o, "lg");
        place.land = jsonmember::Text(o, "co");
        place.postcode = jsonmember::Text(o, "pc");
        if (!place.zoekstring.isEmpty())
            places.append(place);
    }
    return places;
}

bool MustSearch(const QString &text, const QString &before, bool listHasLines)
{
    return (listHasLines && text != before) || text.size() < before.size() || text.size() < 2;
}

} // namespace citysearch

namespace {
constexpr int kVisibleRows = 5;
// Design sizes, times the display scale: a row a finger can hit on a phone.
constexpr int kRowHeight = 44;
constexpr int kFontSize = 14;
constexpr int kPinSize = 18;
const QColor kPlaceBlue{0x00, 0x00, 0xFF};

// The red pin the app marks places with, drawn at `side` logical pixels.
QIcon PinIcon(int side, qreal dpr)
{
    QPixmap pixmap(QSize(side, side) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 24.0, side / 24.0);
    QPainterPath pin;
    pin.moveTo(12, 22);
    pin.cubicTo(12, 22, 4.5, 14.4, 4.5, 9.2);
    pin.cubicTo(4.5, 5, 7.8, 2, 12, 2);
    pin.cubicTo(16.2, 2, 19.5, 5, 19.5, 9.2);
    pin.cubicTo(19.5, 14.4, 12, 22, 12, 22);
    p.fillPath(pin, QColor(0xD9, 0x3A, 0x3A));
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12, 9.2), 2.8, 2.8);
    p.end();
    return QIcon(pixmap);
}
} // namespace

TCitySearch::TCitySearch(TSearchEdit *field, int requester, Receiver receiver, const QString &listName)
    : QObject(field), m_field(field), m_requester(requester), m_receiver(receiver)
{
    m_list = new QListWidget(field->parentWidget());
    m_list->setObjectName(listName);
    m_list->setAccessibleName(listName);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setUniformItemSizes(true);
    // A card like the app's fields: white, a light blue edge, a line between the places.
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #B0C4DE;"
                                         " border-radius: 8px; outline: none; }"
                                         "QListWidget::item { border-bottom: 1px solid #E3EAF3; padding-left: 8px;"
                                         " color: #0000FF; }"
                                         "QListWidget::item:last { border-bottom: none; }"
                                         "QListWidget::item:hover, QListWidget::item:selected {"
                                         " background: #E8F0FE; color: #0000FF; }"));
    m_list->hide();
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Choose(m_list->row(item)); });
    connect(field, &QLineEdit::textEdited, this, [this] { Typing(); });
    connect(field, &TSearchEdit::clearClicked, this, [this] {
        m_field->clear();
        Typing();
    });
    receivers::Register(m_receiver, [this](const QString &reply) { ProcessCitylist(reply); });
}

TCitySearch::~TCitySearch() { receivers::Unregister(m_receiver); }

void TCitySearch::setScale(double scale) { m_scale = scale > 0 ? scale : 1; }

void TCitySearch::ShowCity(const QString &text, int cityId)
{
    m_field->setText(text);
    m_field->setTag(cityId);
    m_lasttext.clear();
    Settled();
}

QString TCitySearch::TypedText() const { return m_field ? m_field->text().trimmed().toUpper() : QString(); }

void TCitySearch::Typing()
{
    if (!m_field)
        return;
    if (m_field->tag() != 0) {
        m_field->setTag(0);
        emit edited();
    }
    // Letters typed while a lookup is out are asked for when its answer is in.
    m_typedMeanwhile = m_typedMeanwhile || m_busy;
    const QString text = TypedText();
    if (text.isEmpty()) {
        HideList();
        m_lasttext.clear();
        return;
    }
    if (m_list->count() > 0)
        PlaceList();
    if (citysearch::MustSearch(text, m_lasttext, m_list->count() > 0))
        Search(text);
    m_lasttext = text;
}

void TCitySearch::SearchEmpty() { Search(QString()); }

void TCitySearch::Search(const QString &text)
{
    if (m_busy)
        return;
    WatchTransport();
    if (!dmhttp) {
        Log(QStringLiteral("city search: no connection module"));
        return;
    }
    m_askedFor = text;
    if (dmhttp->udpTaskRunning()) {
        // One lookup travels at a time; this one follows when the channel is free.
        m_waiting = true;
        return;
    }
    m_waiting = false;
    m_busy = true;
    m_askedShown = m_shown;
    dmhttp->NewGetData(ckUDP, false, m_requester, citysearch::Request(text));
    // Over the relay the lookup ran at once; when it found no answer, nothing is on its way.
    if (!dmhttp->udpTaskRunning() && idle.have_udp.load(std::memory_order_acquire) != m_requester)
        m_busy = false;
}

void TCitySearch::WatchTransport()
{
    if (!dmhttp || m_watched == dmhttp)
        return;
    m_watched = dmhttp;
    connect(dmhttp, &Tdmhttp::activity, this, [this](int delta) {
        // Only the end of the lookup channel's exchange counts: the end of a data query or a post
        // says nothing about this lookup.
        if (delta >= 0 || !dmhttp || dmhttp->udpTaskRunning())
            return;
        // An answer that waits for the idle pass comes through ProcessCitylist; asking anew now
        // would clear it before it is handed over.
        if (m_busy && idle.have_udp.load(std::memory_order_acquire) == m_requester)
            return;
        // A lookup that ended without a reply must not keep the field from asking again.
        m_busy = false;
        AskWhenChannelFree();
    });
}

// The list answers the text last asked for. When the user typed on meanwhile, the newest text is
// asked for, unless it only lengthens a text that found nothing.
void TCitySearch::AskWhenChannelFree()
{
    if (!dmhttp || dmhttp->udpTaskRunning() || m_busy)
        return;
    const QString text = TypedText();
    if (m_waiting) {
        Search(text.isEmpty() ? m_askedFor : text);
        return;
    }
    if (!m_typedMeanwhile)
        return;
    m_typedMeanwhile = false;
    const bool stale = !text.isEmpty() && text != m_askedFor
                       && (m_askedFor.isEmpty() || !text.startsWith(m_askedFor) || m_list->count() > 0);
    if (stale)
        Search(text);
}

void TCitySearch::ProcessCitylist(const QString &reply)
{
    m_busy = false;
    m_list->clear();
    m_places = citysearch::ParseReply(reply);
    // A late answer to a text the user has cleared meanwhile shows nothing, nor one asked before
    // the field showed a place (a choice, or the screen's own).
    const bool cleared = !m_askedFor.isEmpty() && TypedText().isEmpty();
    const bool outdated = m_askedShown != m_shown;
    if (m_places.isEmpty() || !m_field || cleared || outdated) {
        m_places.clear();
        m_list->hide();
    } else {
        QFont font = m_list->font();
        font.setBold(true);
        font.setPixelSize(qMax(1, qRound(kFontSize * m_scale)));
        const int pin = qRound(kPinSize * m_scale);
        m_list->setIconSize(QSize(pin, pin));
        const QIcon icon = PinIcon(pin, m_list->devicePixelRatioF());
        for (const TCityChoice &place : m_places) {
            auto *item = new QListWidgetItem(icon, place.zoekstring, m_list);
            item->setData(Qt::UserRole, place.id);
            item->setData(Qt::AccessibleTextRole, place.zoekstring);
            item->setFont(font);
            item->setForeground(kPlaceBlue);
            item->setSizeHint(QSize(0, RowHeight()));
        }
        PlaceList();
    }
    AskWhenChannelFree();
}

int TCitySearch::RowHeight() const { return qRound(kRowHeight * m_scale); }

void TCitySearch::PlaceList()
{
    if (!m_field || m_list->count() == 0)
        return;
    const int rows = qMin(m_list->count(), kVisibleRows);
    const int height = rows * RowHeight() + 2 * m_list->frameWidth() + 2;
    const QRect field = m_field->geometry();
    m_list->setGeometry(field.left(), field.bottom() + 1, field.width(), height);
    m_list->show();
    m_list->raise();
    KeepInView();
}

// The field and its suggestions show whole on a page that scrolls: the user sees what is typed
// and what it finds, even while the page was still on its way to the field.
void TCitySearch::KeepInView()
{
    for (QWidget *w = m_field->parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(m_field))
            continue;
        QWidget *content = area->widget();
        const int top = m_field->mapTo(content, QPoint(0, 0)).y();
        const int bottom = m_list->mapTo(content, QPoint(0, m_list->height())).y();
        ui::ShowBand(area, top, bottom, qRound(8 * m_scale));
        return;
    }
}

void TCitySearch::HideList()
{
    m_list->clear();
    m_list->hide();
    m_places.clear();
}

void TCitySearch::Settled()
{
    // What was asked or waiting for the text before answers nothing now.
    ++m_shown;
    m_waiting = false;
    m_typedMeanwhile = false;
    HideList();
}

void TCitySearch::Choose(int row)
{
    if (row < 0 || row >= m_places.size() || !m_field)
        return;
    const TCityChoice place = m_places.at(row);
    m_field->setText(place.zoekstring);
    m_field->setTag(place.id);
    m_lasttext = TypedText();
    Settled();
    emit chosen(place);
}
