/*
 * Fills a combo box with font families and keeps each row's real name in its item data, apart from
 * the caption shown. Row 0 is the standard font with an empty name; row 1 is the unlisted family
 * when m_missing is set, otherwise the first installed one. A pick by the user and choose() emit
 * familyChosen, while setFamily() does not.
 */
#include "ui/fontpicker.h"

#include <QFontDatabase>

namespace {
constexpr int kFamilyRole = Qt::UserRole;
}

TFontPicker::TFontPicker(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    setMaxVisibleItems(12);
    fill();
    // QComboBox sends activated for a user's pick only, so setCurrentIndex() in setFamily() causes
    // no familyChosen.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (index >= 0)
            emit familyChosen(itemData(index, kFamilyRole).toString());
    });
}

void TFontPicker::setFallback(std::function<QString(const QString &)> fallback)
{
    m_fallback = std::move(fallback);
    const QString shown = family();
    fill();
    setFamily(shown);
}

void TFontPicker::setTexts(const QString &standardName, const QString &missingPattern)
{
    m_standardName = standardName;
    // A pattern without a place for the name is ignored and the earlier one stays.
    if (missingPattern.contains(QLatin1String("%1")))
        m_missingPattern = missingPattern;
    setItemText(0, m_standardName);
    if (!m_missing.isEmpty())
        setItemText(1, captionOf(m_missing));
}

QString TFontPicker::captionOf(const QString &name) const
{
    return QFontDatabase::hasFamily(name) ? name : m_missingPattern.arg(name);
}

QString TFontPicker::faceOf(const QString &name) const
{
    if (QFontDatabase::hasFamily(name))
        return name;
    return m_fallback ? m_fallback(name) : name;
}

void TFontPicker::fill()
{
    clear();
    // Row 1 went with clear(); a name left here would make setFamily() remove an installed family.
    m_missing.clear();
    addItem(m_standardName, QString());
    for (const QString &name : QFontDatabase::families()) {
        if (QFontDatabase::isPrivateFamily(name))
            continue;
        addItem(name, name);
        QFont face(name);
        setItemData(count() - 1, face, Qt::FontRole);
    }
}

int TFontPicker::indexOfFamily(const QString &name) const
{
    // The match is exact, and an empty name finds row 0.
    for (int i = 0; i < count(); ++i)
        if (itemData(i, kFamilyRole).toString() == name)
            return i;
    return -1;
}

void TFontPicker::setFamily(const QString &name)
{
    int index = indexOfFamily(name);
    if (index < 0) {
        // A name the list does not hold as it is spelt (most often one not installed here): it
        // is listed at the top, in place of an earlier one, and kept as it is spelt.
        if (!m_missing.isEmpty())
            removeItem(1);
        m_missing = name;
        insertItem(1, captionOf(name), name);
        setItemData(1, QFont(faceOf(name)), Qt::FontRole);
        index = 1;
    }
    setCurrentIndex(index);
}

QString TFontPicker::family() const
{
    return currentIndex() >= 0 ? itemData(currentIndex(), kFamilyRole).toString() : QString();
}

void TFontPicker::choose(const QString &name)
{
    setFamily(name);
    emit familyChosen(family());
}

bool TFontPicker::showsMissing() const
{
    // A family can sit in row 1 and still be installed, such as a private one that fill() skips,
    // hence the last test.
    return !m_missing.isEmpty() && currentIndex() == 1 && !QFontDatabase::hasFamily(m_missing);
}
