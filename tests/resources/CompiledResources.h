#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Reading what the Windows resource compiler writes: the entries of a .res file, and the tree of
// named blocks inside a version record.
namespace CompiledResources {

// A type or a name: a number ("#3") or a text ("MAINICON").
struct Resource {
    QString type;
    QString name;
    uint16_t language = 0;
    QByteArray data;
};

// Every entry of a .res file except the empty one it starts with; nothing when it is malformed.
std::optional<std::vector<Resource>> ReadRes(const QByteArray& bytes);

struct VersionBlock {
    QString key;
    bool isText = false;
    QByteArray value;
    std::vector<VersionBlock> children;

    const VersionBlock* Child(const QString& childKey) const;
    QString Text() const;  // the UTF-16 value without its terminator
};

std::optional<VersionBlock> ReadVersionBlock(const QByteArray& bytes);

}  // namespace CompiledResources
