#include "IniFile.h"

#include "settings/StoreLayout.h"

#include <QCryptographicHash>
#include <QStringDecoder>
#include <utility>

namespace gorv::ini {

std::optional<QString> Document::value(const QString& section, const QString& key) const {
    const auto s = index_.constFind(section);
    if (s == index_.cend()) return std::nullopt;
    const Section& sec = sections_[static_cast<std::size_t>(*s)];
    const auto k = sec.index.constFind(key);
    if (k == sec.index.cend()) return std::nullopt;
    return sec.keys[static_cast<std::size_t>(*k)].second;
}

// Finds the section or appends an empty one. The reference holds only until another section is
// added, since the vector may then move its elements.
Document::Section& Document::section(const QString& name) {
    const auto it = index_.constFind(name);
    if (it != index_.cend()) return sections_[static_cast<std::size_t>(*it)];
    index_.insert(name, static_cast<int>(sections_.size()));
    sections_.emplace_back().name = name;
    return sections_.back();
}

void Document::set(const QString& section, const QString& key, const QString& value) {
    Section& s = this->section(section);
    const auto it = s.index.constFind(key);
    if (it != s.index.cend()) {
        // Overwriting in place keeps the key's position, and so the order of the written file.
        s.keys[static_cast<std::size_t>(*it)].second = value;
        return;
    }
    s.index.insert(key, static_cast<int>(s.keys.size()));
    s.keys.emplace_back(key, value);
}

// A section that loses its last key stays in the document, but serialize leaves it out.
void Document::remove(const QString& section, const QString& key) {
    const auto s = index_.constFind(section);
    if (s == index_.cend()) return;
    Section& sec = sections_[static_cast<std::size_t>(*s)];
    const auto k = sec.index.constFind(key);
    if (k == sec.index.cend()) return;
    sec.keys.erase(sec.keys.begin() + *k);
    // Erasing shifts the later keys down by one, so their indexed positions are stale: with four
    // keys, removing position 1 moves 2 and 3 to 1 and 2.
    sec.index.clear();
    for (int i = 0; i < static_cast<int>(sec.keys.size()); ++i)
        sec.index.insert(sec.keys[static_cast<std::size_t>(i)].first, i);
}

QString merged(const QString& key, const QString& earlier, const QString& later) {
    if (!store::growsOnly(key)) return later;
    const bool a = store::isWrittenCount(earlier), b = store::isWrittenCount(later);
    // When just one copy is a proper count, it wins whatever its place: "x" and "5" give "5". When
    // both are, "7" before "5" keeps "7"; when neither is, the later copy stays.
    if (a != b) return a ? earlier : later;
    return a && earlier.toLongLong() > later.toLongLong() ? earlier : later;
}

namespace {

const QByteArray kCheckPrefix = QByteArrayLiteral("; check sha256:");
const QByteArray kGenerationPrefix = QByteArrayLiteral("; generation ");
const QByteArray kSectionPrefix = QByteArrayLiteral("; section sha256:");

// The result includes the line feed, so parse can compare it byte for byte with the start of a
// file.
QByteArray checkLine(QByteArrayView body) {
    return kCheckPrefix + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + '\n';
}

// A section's check: its name, then each of its key lines, each with its line feed.
QByteArray sectionHash(QByteArrayView content) {
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

// The cast matters where char is signed: bytes of 0x80 and above would be negative and pass as
// control bytes. A raw tab counts as one; escape writes it as \t.
bool isControl(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

std::optional<QString> utf8(QByteArrayView bytes) {
    bool ascii = true;
    for (const char c : bytes)
        ascii &= static_cast<unsigned char>(c) < 0x80;
    if (ascii) return QString::fromLatin1(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder converts lazily: storing into a QString is what runs it, so hasError has an
    // answer only afterwards. Being stateless, it also reports a sequence cut off at the end.
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

bool isHex(QChar c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A value as QSettings writes one string: surrounding spaces dropped unless
// quoted, backslash escapes, "@@" for a leading "@". nullopt: a quote left open.
std::optional<QString> unescape(const QString& raw) {
    if (!raw.contains(u'"') && !raw.contains(u'\\') && !raw.startsWith(u'@')) return raw.trimmed();
    QString out;
    out.reserve(raw.size());
    bool quoted = false;
    qsizetype i = 0;
    const qsizetype n = raw.size();
    while (i < n && !quoted && raw[i].isSpace())
        ++i;
    qsizetype keepUpTo = 0; // output length up to the last char that is not an unquoted space
    while (i < n) {
        const QChar c = raw[i++];
        if (c == u'"') {
            quoted = !quoted;
            // A closing quote protects the spaces inside it: for "a " followed by two spaces, the
            // length kept is 2 and the outer spaces are cut off at the end.
            keepUpTo = out.size();
            continue;
        }
        // A backslash as the very last character has nothing to escape and is kept as an ordinary
        // character.
        if (c == u'\\' && i < n) {
            const QChar e = raw[i++];
            switch (e.unicode()) {
            case 'a':
                out += QChar(7);
                break;
            case 'b':
                out += QChar(8);
                break;
            case 'f':
                out += QChar(12);
                break;
            case 'n':
                out += QChar(10);
                break;
            case 'r':
                out += QChar(13);
                break;
            case 't':
                out += QChar(9);
                break;
            case 'v':
                out += QChar(11);
                break;
            case 'x': {
                uint code = 0;
                // Takes as many hex digits as follow, so \x41 before a "g" is "A", but before a
                // "b" it reads on to 0x41B. Only the low 16 bits are kept.
                while (i < n && isHex(raw[i]))
                    code = code * 16 + static_cast<uint>(QString(raw[i++]).toUInt(nullptr, 16));
                out += QChar(static_cast<char16_t>(code));
                break;
            }
            default:
                if (e >= u'0' && e <= u'7') {
                    uint code = e.unicode() - u'0';
                    // At most two more digits, three in all: \101 is 1 * 64 + 0 * 8 + 1 = 65, "A",
                    // and a fourth digit is plain text.
                    for (int d = 0; d < 2 && i < n && raw[i] >= u'0' && raw[i] <= u'7'; ++d)
                        code = code * 8 + (raw[i++].unicode() - u'0');
                    out += QChar(static_cast<char16_t>(code));
                } else {
                    out += e; // \" \' \\ \? and anything else stands for itself
                }
            }
            // An escaped character survives the trimming even if it is white space, such as a \t
            // at the end.
            keepUpTo = out.size();
            continue;
        }
        out += c;
        if (quoted || !c.isSpace()) keepUpTo = out.size();
    }
    if (quoted) return std::nullopt;
    out.truncate(keepUpTo);
    if (out.startsWith(QStringLiteral("@@"))) out.remove(0, 1);
    return out;
}

QString escape(const QString& value) {
    QString out;
    if (value.startsWith(u'@')) out += u'@';
    // Outer spaces would be trimmed on reading without quotes, and QSettings would split a bare
    // comma into a list. The empty test comes first because front and back need a character.
    const bool quote =
        !value.isEmpty() && (value.front().isSpace() || value.back().isSpace() ||
                             value.contains(u';') || value.contains(u',') || value.contains(u'='));
    if (quote) out += u'"';
    for (const QChar c : value) {
        if (c == u'"' || c == u'\\') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            out += QStringLiteral("\\n");
        } else if (c == u'\r') {
            out += QStringLiteral("\\r");
        } else if (c == u'\t') {
            out += QStringLiteral("\\t");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            // The octal form is padded to three digits so that a digit after it is not swallowed:
            // character 1 followed by "7" becomes \0017 and reads back as the same two characters.
            out += QStringLiteral("\\%1").arg(c.unicode(), 3, 8, QChar(u'0'));
        } else {
            out += c;
        }
    }
    if (quote) out += u'"';
    return out;
}

} // namespace

struct Parser {
    Parsed result;
    Document::Section* current = nullptr;
    bool inSection = false; // false before the first header and after a header that was lost
    // Records' keys outside [WinLose], or outside any section: filed there by
    // their shape if the file proves damaged.
    struct Stray {
        QString section, key, value; // section empty: outside any
    };
    std::vector<Stray> strays;
    // Each section as read: its check line (if it came first), its lines' hash,
    // and whether any of its lines was damaged.
    struct Seen {
        QString name;
        QByteArray expected, content;
        bool damaged = false, first = true;
        bool records = false; // holds a key of the records' shape
    };
    std::vector<Seen> seen;
    bool outsideDamaged = false; // damage before the first section or of a header

    void damaged() {
        result.damaged = true;
        if (!seen.empty() && inSection)
            seen.back().damaged = true;
        else
            outsideDamaged = true;
    }

    void header(const QString& name) {
        const bool again = result.document.index_.contains(name);
        current = &result.document.section(name);
        inSection = true;
        seen.push_back({name, {}, name.toUtf8() + '\n', false, true});
        if (again) damaged(); // merged into the first
    }

    void line(QByteArrayView bytes) {
        if (!seen.empty() && inSection) {
            Seen& s = seen.back();
            const bool first = std::exchange(s.first, false);
            if (first && bytes.startsWith(kSectionPrefix)) {
                s.expected = bytes.sliced(kSectionPrefix.size()).toByteArray();
                return;
            }
            // Its key lines: no blank line, comment or the next section's header.
            const QByteArrayView trimmed = bytes.trimmed();
            if (!trimmed.isEmpty() && !trimmed.startsWith(';') && !trimmed.startsWith('['))
                s.content += bytes.toByteArray() + '\n';
        }
        take(bytes);
    }

    void take(QByteArrayView bytes) {
        if (bytes.endsWith('\r')) {
            damaged();
            bytes.chop(1);
        }
        qsizetype lastControl = -1;
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (isControl(bytes[i])) lastControl = i;
        if (lastControl >= 0) {
            // What a crash leaves: a run of NULs (or other debris) that may end
            // right before a whole section header.
            damaged();
            const QByteArrayView rest = bytes.sliced(lastControl + 1);
            const auto text = utf8(rest);
            if (text && text->size() > 2 && text->startsWith(u'[') && text->endsWith(u']'))
                header(text->mid(1, text->size() - 2));
            else
                lost(rest);
            return;
        }
        const auto text = utf8(bytes);
        if (!text) {
            damaged();
            lost(bytes);
            return;
        }
        const QString trimmed = text->trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';')) return; // QSettings skips comments
        if (trimmed.startsWith(u'[')) {
            if (trimmed.size() > 2 && trimmed.endsWith(u']')) {
                header(trimmed.mid(1, trimmed.size() - 2));
            } else {
                inSection = false;
                damaged();
            }
            return;
        }
        const qsizetype eq = text->indexOf(u'=');
        const QString key = eq > 0 ? text->left(eq).trimmed() : QString();
        const auto value = eq > 0 ? unescape(text->mid(eq + 1)) : std::nullopt;
        const bool record = store::recordKeyOf(key) != store::RecordKey::None;
        if (record && !seen.empty() && inSection) seen.back().records = true;
        if (value && store::growsOnly(key) && !store::isWrittenCount(*value)) damaged();
        if (key.isEmpty() || !value || !inSection) {
            damaged();
            if (record && value) strays.push_back({QString(), key, *value});
            return;
        }
        if (record && current->name != store::kWinLose)
            strays.push_back({current->name, key, *value});
        const auto at = current->index.constFind(key);
        if (at != current->index.cend()) {
            damaged();
            auto& slot = current->keys[static_cast<std::size_t>(*at)].second;
            slot = merged(key, slot, *value);
            return;
        }
        current->index.insert(key, static_cast<int>(current->keys.size()));
        current->keys.emplace_back(key, *value);
    }

    // A line that could not be read: if it looks like a header, the keys under
    // it cannot be told where they belong, so they are not filed anywhere.
    void lost(QByteArrayView bytes) {
        // Other unreadable lines leave the section open, as the keys after them still belong to
        // it.
        if (bytes.trimmed().startsWith('[')) inSection = false;
    }

    // Each section by its check, once the file proves changed.
    void judgeSections(bool wholeSound) {
        if (wholeSound) return;
        bool anyCheck = false;
        for (const Seen& s : seen)
            anyCheck |= !s.expected.isEmpty();
        if (!anyCheck) return; // a file of an older version, or one written by hand
        bool edited = false, damage = outsideDamaged;
        for (Seen& s : seen) {
            const bool sound =
                !s.expected.isEmpty() && sectionHash(s.content) == s.expected && !s.damaged;
            Parsed::Part part = Parsed::Part::Sound;
            if (!sound)
                part = !s.damaged && !s.records && s.name != store::kWinLose
                           ? Parsed::Part::Edited
                           : Parsed::Part::Damaged;
            // A name seen twice is one section, judged by its worst part.
            const auto there = result.parts.constFind(s.name);
            if (there != result.parts.cend() && *there > part) part = *there;
            result.parts.insert(s.name, part);
            edited |= part == Parsed::Part::Edited;
            damage |= part == Parsed::Part::Damaged;
        }
        // Only an edit of a setting is the player's, not damage.
        if (damage)
            result.damaged = true;
        else if (edited)
            result.damaged = false;
    }
};

Parsed parse(const QByteArray& bytes) {
    Parser p;
    qsizetype start = 0;
    bool wholeSound = false;
    if (bytes.startsWith(kCheckPrefix)) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView body = QByteArrayView(bytes).sliced(end < 0 ? bytes.size() : end + 1);
        wholeSound = end >= 0 && bytes.first(end + 1) == checkLine(body);
        p.result.check = wholeSound ? Check::Sound : Check::Broken;
        // Changed somewhere: the sections' own checks say where, when there are any.
        if (!wholeSound) p.result.damaged = true;
        start = end < 0 ? bytes.size() : end + 1;
    }
    if (QByteArrayView(bytes).sliced(start).startsWith(kGenerationPrefix)) {
        const qsizetype end = bytes.indexOf('\n', start);
        const QByteArray digits =
            bytes.mid(start + kGenerationPrefix.size(),
                      (end < 0 ? bytes.size() : end) - start - kGenerationPrefix.size());
        bool ok = false;
        p.result.generation = digits.toULongLong(&ok);
        if (!ok || digits.isEmpty() || digits.front() == '+' || digits.front() == '0') {
            p.result.generation = 0;
            p.damaged();
        }
    }
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            // A last line without its line feed may have been cut anywhere.
            p.damaged();
            break;
        }
        p.line(QByteArrayView(bytes).sliced(start, end - start));
        start = end + 1;
    }
    p.judgeSections(wholeSound);
    if (p.result.damaged) {
        // A header lost or changed leaves the records under no section or a
        // wrong one: they go back under [WinLose].
        Document& d = p.result.document;
        for (const Parser::Stray& stray : p.strays) {
            if (!stray.section.isEmpty()) d.remove(stray.section, stray.key);
            const auto there = d.value(store::kWinLose, stray.key);
            d.set(store::kWinLose, stray.key,
                  there ? merged(stray.key, *there, stray.value) : stray.value);
        }
    }
    return std::move(p.result);
}

QByteArray serialize(const Document& document, std::uint64_t generation) {
    QByteArray sections;
    sections.reserve(4096);
    for (const auto& section : document.sections()) {
        if (section.keys.empty()) continue;
        const QByteArray name = section.name.toUtf8();
        QByteArray lines;
        for (const auto& [key, value] : section.keys)
            lines += (key + u'=' + escape(value)).toUtf8() + '\n';
        if (!sections.isEmpty()) sections += '\n';
        sections +=
            '[' + name + "]\n" + kSectionPrefix + sectionHash(name + '\n' + lines) + '\n' + lines;
    }
    const QByteArray body = kGenerationPrefix + QByteArray::number(generation) + '\n' + sections;
    return checkLine(body) + body;
}

} // namespace gorv::ini
