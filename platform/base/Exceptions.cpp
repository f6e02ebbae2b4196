/*
 * Builds the message of each error class; the base keeps it as a QString and as UTF-8 for what().
 */
#include "platform/base/Exceptions.h"

#include <utility>

// message_ is declared before utf8_, so the text is already moved in when utf8_ is made from it.
Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

EFOpenError::EFOpenError(const QString& fileName) : Exception(QStringLiteral("Cannot open file %1").arg(fileName)) {}

EFCreateError::EFCreateError(const QString& fileName)
    : Exception(QStringLiteral("Cannot create file %1").arg(fileName)) {}

EResNotFound::EResNotFound(const QString& name) : Exception(QStringLiteral("Resource %1 not found").arg(name)) {}

// Both names are filled in by one call, so a "%2" inside the first is left alone.
EConvertError::EConvertError(const QString& sourceClass, const QString& targetClass)
    : Exception(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceClass, targetClass)) {}

EOutOfResources::EOutOfResources(int64_t width, int64_t height)
    : Exception(QStringLiteral("Out of system resources: a picture of %1 x %2 pixels does not fit in memory")
                    .arg(width)
                    .arg(height)) {}

ELoadStreamError::ELoadStreamError() : Exception(QStringLiteral("Failed to Load Stream")) {}
