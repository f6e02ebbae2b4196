#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The fixture files of one test program, in the folder that its TARVIK_FIXTURES names.
inline QString FixturePath(const QString& name) { return QStringLiteral(TARVIK_FIXTURES "/") + name; }

// A fixture's bytes; a missing or unreadable fixture fails the test instead of reading as empty.
inline QByteArray FixtureBytes(const QString& name) {
    QFile file(FixturePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "fixture " << name.toStdString() << " cannot be read";
        return {};
    }
    return file.readAll();
}
