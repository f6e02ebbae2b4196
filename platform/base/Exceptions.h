#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>

// The program's error hierarchy. Every error carries the message the error box shows;
// the classes tell callers which errors they may swallow (only invalid pictures).
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// A file that cannot be opened for reading: "Cannot open file %s".
class EFOpenError : public Exception {
public:
    explicit EFOpenError(const QString& fileName);
};

// A file that cannot be created or written: "Cannot create file %s".
class EFCreateError : public Exception {
public:
    explicit EFCreateError(const QString& fileName);
};

// A resource of the program that does not exist: "Resource %s not found".
class EResNotFound : public Exception {
public:
    explicit EResNotFound(const QString& name);
};

// Bytes that no reader of the chosen picture format accepts, or a format nobody claims.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// A picture too large to hold in memory: not a damaged picture, so it is never swallowed as one.
class EOutOfResources : public Exception {
public:
    EOutOfResources(int64_t width, int64_t height);
};

// A picture that cannot be turned into the requested kind: "Cannot assign a %s to a %s".
class EConvertError : public Exception {
public:
    EConvertError(const QString& sourceClass, const QString& targetClass);
};

// A rich text view that could load its content neither as rich text nor as plain text.
class ELoadStreamError : public Exception {
public:
    ELoadStreamError();
};

// Raised by the readers of picture files for bytes they cannot accept; each picture class turns it
// into its own invalid-picture message, so it never reaches an error box itself.
struct MalformedBytes : std::runtime_error {
    using std::runtime_error::runtime_error;
};
