#pragma once

#include <QComboBox>
#include <QString>

#include <functional>

// A choice of font family: "the standard font" first, then the installed families, each shown in
// its own face. A family that is not installed here (a name stored with an ad made elsewhere)
// stays the choice: it is listed at the top as missing and shown in the face that stands in for
// it, so choosing nothing keeps the name unchanged.
class TFontPicker : public QComboBox {
    Q_OBJECT
public:
    explicit TFontPicker(QWidget *parent = nullptr);

    // The face that stands in for a family that is not installed (by default Qt's own choice).
    void setFallback(std::function<QString(const QString &)> fallback);
    // The caption of the standard font and the pattern of a missing one ("%1 (not installed)").
    void setTexts(const QString &standardName, const QString &missingPattern);

    // Shows `name` without telling anyone; an empty name is the standard font.
    void setFamily(const QString &name);
    QString family() const;
    // Takes `name` as a user's choice: shown, and familyChosen is sent.
    void choose(const QString &name);
    // True when the family shown is not installed here.
    bool showsMissing() const;

signals:
    void familyChosen(const QString &name);

private:
    void fill();
    QString faceOf(const QString &name) const;
    QString captionOf(const QString &name) const;
    int indexOfFamily(const QString &name) const;

    std::function<QString(const QString &)> m_fallback;
    QString m_standardName;
    QString m_missingPattern = QStringLiteral("%1 (?)");
    QString m_missing; // the family listed at the top as it is spelt, if any
};
