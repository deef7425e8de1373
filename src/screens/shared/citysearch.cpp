#include "screens/shared/citysearch.h"

#include "common/logfile.h"
#include "common/uCommon.h"
#include "net/udmhttp.h"
#include "protocol/jsonmembers.h"
#include "protocol/wire.h"
#include "ui/searchedit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>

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
constexpr int kVisibleRows = 6;
constexpr int kRowHeight = 20; // design sizes, times the display scale
constexpr int kFontSize = 14;
} // namespace

TCitySearch::TCitySearch(TSearchEdit *field, int requester, Receiver receiver, const QString &listName)
    : QObject(field), m_field(field), m_requester(requester), m_receiver(receiver)
{
    m_list = new QListWidget(field->parentWidget());
    m_list->setObjectName(listName);
    m_list->setAccessibleName(listName);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QListWidget { background: white; border: 1px solid #9aa5b1;"
                                         " border-radius: 4px; }"
                                         "QListWidget::item { padding-left: 6px; }"
                                         "QListWidget::item:selected { background: #dde8f7; }"));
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
    HideList();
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
    dmhttp->NewGetData(ckUDP, false, m_requester, citysearch::Request(text));
}

void TCitySearch::WatchTransport()
{
    if (!dmhttp || m_watched == dmhttp)
        return;
    m_watched = dmhttp;
    connect(dmhttp, &Tdmhttp::activity, this, [this](int delta) {
        if (delta >= 0)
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
    const bool stale = !text.isEmpty() && text != m_askedFor
                       && (m_askedFor.isEmpty() || !text.startsWith(m_askedFor) || m_list->count() > 0);
    if (m_waiting || stale)
        Search(text.isEmpty() ? m_askedFor : text);
}

void TCitySearch::ProcessCitylist(const QString &reply)
{
    m_busy = false;
    m_list->clear();
    m_places = citysearch::ParseReply(reply);
    // A late answer to a text the user has cleared meanwhile shows nothing.
    const bool cleared = !m_askedFor.isEmpty() && TypedText().isEmpty();
    if (m_places.isEmpty() || !m_field || cleared) {
        m_places.clear();
        m_list->hide();
    } else {
        QFont font = m_list->font();
        font.setBold(true);
        font.setPixelSize(qMax(1, qRound(kFontSize * m_scale)));
        for (const TCityChoice &place : m_places) {
            auto *item = new QListWidgetItem(place.zoekstring, m_list);
            item->setData(Qt::UserRole, place.id);
            item->setFont(font);
            item->setForeground(QColor(0x00, 0x00, 0xFF));
            item->setSizeHint(QSize(0, qRound(kRowHeight * m_scale)));
        }
        PlaceList();
    }
    AskWhenChannelFree();
}

void TCitySearch::PlaceList()
{
    if (!m_field || m_list->count() == 0)
        return;
    const int rows = qMin(m_list->count(), kVisibleRows);
    const int height = rows * qRound(kRowHeight * m_scale) + 2 * m_list->frameWidth() + 2;
    const QRect field = m_field->geometry();
    m_list->setGeometry(field.left(), field.bottom() + 1, field.width(), height);
    m_list->show();
    m_list->raise();
}

void TCitySearch::HideList()
{
    m_list->clear();
    m_list->hide();
    m_places.clear();
}

void TCitySearch::Choose(int row)
{
    if (row < 0 || row >= m_places.size() || !m_field)
        return;
    const TCityChoice place = m_places.at(row);
    m_field->setText(place.zoekstring);
    m_field->setTag(place.id);
    m_lasttext = TypedText();
    HideList();
    emit chosen(place);
}
