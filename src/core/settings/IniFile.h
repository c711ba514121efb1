// The store's file format: INI text as QSettings writes it (UTF-8, "[Section]",
// "key=value", QSettings' quoting), read by a parser of our own that salvages
// what is whole in a damaged file instead of refiling or dropping it.
//
// The first line is a comment that QSettings skips, "; check sha256:<hex>", the
// hash of every byte after it: any change or cut of a file this program wrote
// shows. The second, "; generation <n>", counts the writes, so that of two
// sound copies the later write can be told. Each section's first line,
// "; section sha256:<hex>", is the hash of its name and its key lines: damage
// in one section costs that section alone, and a setting edited by hand can be
// told from damage. A file without any (one written by hand) is judged by its
// lines alone.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace gorv::ini {

// Sections and keys in the order they first appear; written back in that order.
class Document {
  public:
    std::optional<QString> value(const QString& section, const QString& key) const;
    void set(const QString& section, const QString& key, const QString& value);
    bool isEmpty() const { return sections_.empty(); }

    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> keys;
        QHash<QString, int> index;
    };
    const std::vector<Section>& sections() const { return sections_; }
    void remove(const QString& section, const QString& key);

  private:
    friend struct Parser;
    Section& section(const QString& name);
    std::vector<Section> sections_;
    QHash<QString, int> index_;
};

enum class Check {
    Absent, // no check line: judged by its lines
    Sound,  // the bytes are the ones this program wrote
    Broken, // changed or cut since
};

struct Parsed {
    Document document;
    Check check = Check::Absent;
    // The bytes are not as this program wrote them: a broken check line, or
    // something it never writes: bytes that are not UTF-8, control bytes,
    // lines of no known kind, keys before the first section, a key or section
    // twice, a last line without its line feed, a count out of its range.
    // The records' keys of a damaged file are filed under [WinLose] by their
    // shape, wherever they stood.
    bool damaged = false;
    // The write that made it, from 1; 0 for a file without a generation line.
    std::uint64_t generation = 0;
    // For a file with section checks whose bytes are not all as written: each
    // section as it stands. A section of settings whose lines are all whole
    // but whose check fails was edited by hand, and is taken; the records'
    // section is guarded, and any change of it is damage. A file whose only
    // change is such an edit is not damaged.
    enum class Part : std::uint8_t { Sound, Edited, Damaged };
    QHash<QString, Part> parts;
    bool judgedBySection() const { return !parts.isEmpty(); }
};

Parsed parse(const QByteArray& bytes);
// Of two copies of one key: counters and longest streaks keep the larger (a
// smaller one can only be a leftover of an older file, a count never written
// loses to one that was); anything else keeps its later copy, as QSettings does.
QString merged(const QString& key, const QString& earlier, const QString& later);
QByteArray serialize(const Document& document, std::uint64_t generation);

} // namespace gorv::ini
