#pragma once

#include "platform/base/Exceptions.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

// The small picture files of tests/fixtures/pictures, the readers' inputs.
QString FixturePath(const QString& name);
QByteArray FixtureBytes(const QString& name);

// The message of the exception of type E that action throws, or a note saying what happened instead.
template <class E>
QString MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const E& error) {
        return error.Message();
    } catch (const std::exception& other) {
        return QStringLiteral("another error: %1").arg(QString::fromUtf8(other.what()));
    }
    return QStringLiteral("no error");
}

// Pixels (as ARGB) in which the two pictures differ, or -1 when their sizes differ.
int DifferingPixels(const QImage& first, const QImage& second);
