#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

// A read-only stream over one of the program's own resources, found by type and name the way the
// executable's resources are: TResourceStream("K5", "BITMAP") reads ":/BITMAP/K5".
class TResourceStream : public QIODevice {
    Q_OBJECT

public:
    // Throws EResNotFound "Resource %s not found" with the name when there is no such resource.
    TResourceStream(const QString& name, const QString& type);

    bool isSequential() const override { return false; }
    qint64 size() const override { return data_.size(); }

    static QString PathOf(const QString& name, const QString& type);

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

private:
    QByteArray data_;
};
