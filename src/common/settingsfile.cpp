/*
 * Holds a settings file in memory as a list of sections, each a list of lines in file order, so
 * comments, blank lines and unknown keys survive a load and a save. load() hands the bytes to
 * parse(), and save() turns the list back into text with toText(). The typed readers and writers
 * all pass through readString() and writeString(), which escape line breaks and match names
 * without regard to case. The first section has no name and holds the lines before the first
 * header; lookups by name skip it.
 */
#include "common/settingsfile.h"
#include "common/texthelpers.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace {

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The file at path holds exactly text and no one but its owner may read it.
bool holdsAlready(const QString &path, const QByteArray &text)
{
    // Any of these bits makes save() write the file again even when the text is the same, which is
    // how looser rights get tightened.
    constexpr QFileDevice::Permissions kLooser =
        QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QFile file(path);
    // The cheap checks come first, so the content is read only when the sizes agree. A missing
    // file has size 0 and can pass that test for an empty text; open() then fails.
    if (file.size() != text.size() || (file.permissions() & kLooser) || !file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == text;
}

} // namespace

SettingsFile::LoadResult SettingsFile::load(const QString &path)
{
    clear();
    QFile file(path);
    // Missing and unreadable are kept apart because LoadSettings() moves an unreadable file aside,
    // while a missing one is an ordinary first start.
    if (!file.exists())
        return LoadResult::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::Unreadable;
    const QByteArray bytes = file.readAll();
    // readAll() cannot report a failure and may return only part of the data. Parsing that part
    // would let the next save cut the file short.
    if (file.error() != QFileDevice::NoError)
        return LoadResult::Unreadable;
    parse(bytes);
    return LoadResult::Loaded;
}

bool SettingsFile::save(const QString &path) const
{
    const QByteArray text = toText();
    // An unchanged file is not rewritten, so frequent saves cost one read.
    if (holdsAlready(path, text))
        return true;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure
    // before that leaves the old settings intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Before commit, so the file never appears with looser rights.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(text) != text.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void SettingsFile::parse(const QByteArray &utf8)
{
    clear();
    QString text = QString::fromUtf8(utf8);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Always present after parsing, even when the file starts with a header; toText() relies on
    // its being first.
    sections_.append(Section{});
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        // Every carriage return before the line break goes: a single one would leave the
        // others in the value, and the next save and load would drop one more each time.
        while (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // "a=1\n" splits into "a=1" and an empty rest. Keeping the rest would add a blank line
        // with every load and save.
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the final line break ends the last line, it does not start a new one
        const QString trimmed = raw.trimmed();
        // "[ map ]" gives the name "map". A repeated header starts a second section of the same
        // name, and both are written back.
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            sections_.append(Section{trimmed.mid(1, trimmed.size() - 2).trimmed(), {}});
            continue;
        }
        Line line;
        const int eq = raw.indexOf(QLatin1Char('='));
        // Lines such as "=x", ";a=b" or plain text are not pairs. They are kept verbatim and never
        // found by a key.
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';')) && !raw.left(eq).trimmed().isEmpty()) {
            line.isPair = true;
            line.key = raw.left(eq).trimmed();
            // Only the first "=" separates, so "a=b=c" has the value "b=c". Unlike the key, the
            // value is not trimmed, so its blanks survive.
            line.value = raw.mid(eq + 1);
        } else {
            line.value = raw;
        }
        sections_.last().lines.append(line);
    }
}

QByteArray SettingsFile::toText() const
{
    QString out;
    for (const Section &section : sections_) {
        // Only the nameless first section goes without a header; a later "[]" from the file is
        // written back as such.
        if (!section.name.isEmpty() || &section != &sections_.first())
            out += QLatin1Char('[') + section.name + QStringLiteral("]\n");
        for (const Line &line : section.lines) {
            if (line.isPair)
                out += line.key + QLatin1Char('=') + line.value + QLatin1Char('\n');
            else
                out += line.value + QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

void SettingsFile::clear() { sections_.clear(); }

bool SettingsFile::hasSection(const QString &section) const
{
    for (const Section &s : sections_)
        if (!s.name.isEmpty() && sameName(s.name, section))
            return true;
    return false;
}

bool SettingsFile::hasKey(const QString &section, const QString &key) const
{
    return findLine(section, key) != nullptr;
}

void SettingsFile::addSection(const QString &section) { sectionFor(section); }

QStringList SettingsFile::sectionNames() const
{
    QStringList names;
    for (const Section &s : sections_)
        if (!s.name.isEmpty())
            names << s.name;
    return names;
}

// The first match wins, and later sections of the same name are searched too. The pointer goes
// into the lists, so it must not be kept across a write.
const SettingsFile::Line *SettingsFile::findLine(const QString &section, const QString &key) const
{
    for (const Section &s : sections_) {
        if (s.name.isEmpty() || !sameName(s.name, section))
            continue;
        for (const Line &line : s.lines)
            if (line.isPair && sameName(line.key, key))
                return &line;
    }
    return nullptr;
}

SettingsFile::Section &SettingsFile::sectionFor(const QString &section)
{
    for (Section &s : sections_)
        if (!s.name.isEmpty() && sameName(s.name, section))
            return s;
    // Keeps the nameless section in front in a store that never parsed a file.
    if (sections_.isEmpty())
        sections_.append(Section{});
    sections_.append(Section{section, {}});
    // The reference holds only until the next section is appended.
    return sections_.last();
}

QString SettingsFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const Line *line = findLine(section, key);
    // A key present with an empty value gives the empty text, not def.
    return line ? UnescapeLineBreaks(line->value) : def;
}

int SettingsFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // Blanks around the number are accepted; "12a" or "3000000000", too large for an int, gives
    // def.
    const int value = readString(section, key).trimmed().toInt(&ok);
    return ok ? value : def;
}

qint64 SettingsFile::readInt64(const QString &section, const QString &key, qint64 def) const
{
    bool ok = false;
    const qint64 value = readString(section, key).trimmed().toLongLong(&ok);
    return ok ? value : def;
}

bool SettingsFile::readBool(const QString &section, const QString &key, bool def) const
{
    // Any number but 0 is true; a word such as "true" is no number and gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

double SettingsFile::readFloat(const QString &section, const QString &key, double def) const
{
    bool ok = false;
    const double value = readString(section, key).trimmed().toDouble(&ok);
    return ok ? value : def;
}

void SettingsFile::writeString(const QString &section, const QString &key, const QString &rawValue)
{
    // One line per value: a line break would end the value early and could plant keys or
    // sections of its own in the file.
    const QString value = EscapeLineBreaks(rawValue);
    // Creates the section if needed. With repeated sections the first is used, which is also where
    // findLine() looks first, so a read returns what was just written.
    Section &s = sectionFor(section);
    for (Line &line : s.lines) {
        if (line.isPair && sameName(line.key, key)) {
            line.value = value;
            return;
        }
    }
    // New keys go after the last pair, so trailing blank lines stay between sections.
    qsizetype at = s.lines.size();
    // With the lines "x=1" and "" the index goes from 2 to 1, and the new key lands between them.
    // A comment line stops the search.
    while (at > 0 && !s.lines[at - 1].isPair && s.lines[at - 1].value.trimmed().isEmpty())
        --at;
    s.lines.insert(at, Line{true, key, value});
}

void SettingsFile::writeInteger(const QString &section, const QString &key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

void SettingsFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsFile::writeFloat(const QString &section, const QString &key, double value)
{
    // Plain decimal digits, never an exponent ("0.0000001", not "1e-07"), as few as read back
    // to the same value.
    writeString(section, key, QString::number(value, 'f', QLocale::FloatingPointShortest));
}
