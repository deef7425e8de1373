#pragma once

// In-memory copy of a sectioned key=value text file. Sections and keys are found without
// regard to case; the first of duplicate keys wins. Everything the client does not know
// (other sections, other keys, comments, odd lines) is kept in place and written back
// unchanged, so a rewrite never loses another program's or an older version's content.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class SettingsFile {
public:
    enum class LoadResult { Loaded, Missing, Unreadable };

    // Replaces the content by the file's. A missing or unreadable file leaves it empty.
    LoadResult load(const QString &path);
    // Writes the whole content atomically (a crash leaves the old file), mode 0600. A file that
    // already holds exactly this content with that mode is left alone: every write ends in a
    // flush to the disk, and a start saves several times with nothing changed.
    bool save(const QString &path) const;

    void parse(const QByteArray &utf8);
    QByteArray toText() const;
    void clear();

    bool hasSection(const QString &section) const;
    // Appends an empty section unless it exists, so sections can be laid out in order.
    void addSection(const QString &section);
    bool hasKey(const QString &section, const QString &key) const;
    QStringList sectionNames() const;

    // Line breaks in values are stored as "*#13*" and "*#10*" and restored when read.
    // Readers give the default when the key is missing or its value is not of the type.
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    int readInteger(const QString &section, const QString &key, int def) const;
    qint64 readInt64(const QString &section, const QString &key, qint64 def) const;
    bool readBool(const QString &section, const QString &key, bool def) const; // non-zero is true
    double readFloat(const QString &section, const QString &key, double def) const;

    // Writers replace the key's value in place, or append the key (and the section).
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, qint64 value);
    void writeBool(const QString &section, const QString &key, bool value);    // "1" / "0"
    void writeFloat(const QString &section, const QString &key, double value); // shortest plain decimal

private:
    struct Line {
        bool isPair = false;
        QString key;   // for pairs
        QString value; // for pairs; the raw text of any other line
    };
    struct Section {
        QString name; // empty for the lines before the first section header
        QList<Line> lines;
    };

    const Line *findLine(const QString &section, const QString &key) const;
    Section &sectionFor(const QString &section);

    QList<Section> sections_;
};
