// The store's file format: INI text as QSettings writes it (UTF-8, "[Section]",
// "key=value", QSettings' quoting), read by a parser of our own that salvages
// what is whole in a damaged file instead of refiling or dropping it.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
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
        mutable QByteArray text;        // serialized, kept until the section changes: a big file
        mutable bool textValid = false; // is not written out key by key at every sync
    };
    const std::vector<Section>& sections() const { return sections_; }

  private:
    friend struct Parser;
    Section& section(const QString& name);
    std::vector<Section> sections_;
    QHash<QString, int> index_;
};

struct Parsed {
    Document document;
    // The bytes hold something this program never writes: bytes that are not
    // UTF-8, control bytes, lines of no known kind, keys before the first
    // section, a key or section twice, a last line without its line feed.
    bool damaged = false;
};

Parsed parse(const QByteArray& bytes);
QByteArray serialize(const Document& document);

} // namespace gorv::ini
